// Reading a plain-text level's header and grid.
#include "world/rules/Level.h"

#include "world/rules/LevelError.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace Vellmarch::Rules
{
  namespace
  {
    // Lines are split on '\n', and one trailing '\r' is dropped from each, so CRLF files read the
    // same. A final newline adds no empty line, but blank lines in the middle are kept. For
    // example, "a\r\nb\n" gives "a" and "b".
    std::vector<std::string> SplitLines(std::string_view text)
    {
      std::vector<std::string> lines;
      size_t start = 0;
      while (start < text.size())
      {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
          end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
          line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
      }
      return lines;
    }

    // A header line is "Key: value" with a key made of letters; grid rows never contain letters.
    bool SplitHeader(const std::string& line, std::string& key, std::string& value)
    {
      const size_t colon = line.find(':');
      // A key needs at least one letter, and any other character before the colon, a space
      // included, makes the line a non-header. The first such line ends the headers.
      if (colon == std::string::npos || colon == 0)
        return false;
      for (size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(line[i])))
          return false;
      key = line.substr(0, colon);
      size_t valueStart = colon + 1;
      // Only spaces are trimmed around the value; tabs stay.
      while (valueStart < line.size() && line[valueStart] == ' ')
        ++valueStart;
      value = line.substr(valueStart);
      while (!value.empty() && value.back() == ' ')
        value.pop_back();
      return true;
    }

    std::vector<int> ParseIntegers(const std::string& text, int line)
    {
      std::vector<int> numbers;
      std::istringstream parts(text);
      std::string part;
      // Each comma-separated part is one number. "1,,2" or ",1" gives an empty part and throws,
      // while a single trailing comma in "1,2," yields no extra part.
      while (std::getline(parts, part, ','))
      {
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        if (first == std::string::npos)
          throw LevelError("Light: empty number in \"" + text + "\"", line);
        const std::string_view digits(part.data() + first, last - first + 1);
        int value = 0;
        // from_chars takes a leading '-' but not '+', and fails for values outside int. The end
        // check refuses trailing characters, so "12a" and "1 2" throw.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
          throw LevelError("Light: \"" + std::string(digits) + "\" is not a number", line);
        numbers.push_back(value);
      }
      return numbers;
    }

    LevelLight ParseLight(const std::string& value, int line)
    {
      const std::vector<int> numbers = ParseIntegers(value, line);
      // Two numbers are a position; five add a colour. x and y are not range-checked here.
      if (numbers.size() != 2 && numbers.size() != 5)
        throw LevelError("Light: expected x,y or x,y,r,g,b but got \"" + value + "\"", line);
      LevelLight light;
      light.x = numbers[0];
      light.y = numbers[1];
      light.line = line;
      if (numbers.size() == 5)
      {
        for (size_t i = 2; i < 5; ++i)
          if (numbers[i] < 0 || numbers[i] > 255)
            throw LevelError("Light: colour values must be 0 to 255", line);
        light.color = std::array<int, 3>{numbers[2], numbers[3], numbers[4]};
      }
      return light;
    }

    Facing ParseFacing(const std::string& value, int line)
    {
      if (value == "North")
        return Facing::North;
      if (value == "East")
        return Facing::East;
      if (value == "South")
        return Facing::South;
      if (value == "West")
        return Facing::West;
      throw LevelError("Facing: expected North, East, South or West but got \"" + value + "\"", line);
    }
  }

  Level ParseLevel(std::string_view text)
  {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark is removed, so the first header's key starts with a letter.
    if (text.starts_with(byteOrderMark))
      text.remove_prefix(byteOrderMark.size());
    const std::vector<std::string> lines = SplitLines(text);
    Level level;
    bool hasName = false;
    bool hasAuthor = false;
    bool hasFacing = false;

    size_t index = 0;
    for (; index < lines.size(); ++index)
    {
      std::string key;
      std::string value;
      // The first line that is not a header starts the grid. A blank line there is therefore taken
      // as an empty first row, and a header written after the grid has begun fails the character
      // check below.
      if (!SplitHeader(lines[index], key, value))
        break;
      // Line numbers in messages are 1-based.
      const int line = static_cast<int>(index) + 1;
      // Name, Author and Facing may each appear once, while Light may repeat.
      auto once = [&](bool& seen)
      {
        if (seen)
          throw LevelError("header \"" + key + "\" given twice", line);
        seen = true;
      };
      if (key == "Name")
      {
        once(hasName);
        if (value.empty())
          throw LevelError("Name: the level needs a name", line);
        level.name = value;
      }
      else if (key == "Author")
      {
        once(hasAuthor);
        // Author may be empty, unlike Name.
        level.author = value;
      }
      else if (key == "Facing")
      {
        once(hasFacing);
        level.facing = ParseFacing(value, line);
      }
      else if (key == "Light")
        level.lights.push_back(ParseLight(value, line));
      else
        throw LevelError("unknown header \"" + key + "\"", line);
    }
    // The missing-header checks run after the loop, so headers may come in any order.
    if (!hasName)
      throw LevelError("missing header \"Name\"");
    if (!hasAuthor)
      throw LevelError("missing header \"Author\"");
    if (!hasFacing)
      throw LevelError("missing header \"Facing\"");

    level.firstRowLine = static_cast<int>(index) + 1;
    size_t end = lines.size();
    // Trailing empty lines are dropped, but empty lines inside the grid stay as empty rows. A line
    // of spaces is not empty and is kept.
    while (end > index && lines[end - 1].empty())
      --end;
    for (size_t row = index; row < end; ++row)
    {
      const std::string& line = lines[row];
      const size_t bad = line.find_first_not_of("# $.@*+");
      if (bad != std::string::npos)
        throw LevelError("unexpected character '" + line.substr(bad, 1) + "' in column " + std::to_string(bad + 1) +
                             " (allowed: # $ . @ * + and space)",
                         static_cast<int>(row) + 1);
      level.rows.push_back(line);
    }
    // This also catches a file made only of headers.
    if (level.rows.empty())
      throw LevelError("the level has no grid");
    return level;
  }

  Level LoadLevelFile(const std::string& path)
  {
    // Binary mode keeps each '\r', so SplitLines strips it the same way on every platform.
    std::ifstream file(path, std::ios::binary);
    if (!file)
      throw LevelError("cannot open the file");
    std::ostringstream text;
    text << file.rdbuf();
    return ParseLevel(text.str());
  }
}
