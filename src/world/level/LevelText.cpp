// Reading levels in the plain-text notation.
#include "world/level/LevelText.h"

#include "world/level/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Vellmarch
{
  namespace
  {
    // These are the characters a row keeps after NormalRow; the padding characters are extra.
    const std::string GridChars = "# $.@*+";
    // Floor written as "-" or "_" by files that must survive mail and forums.
    const std::string FloorPadding = "-_";

    // ClassifyLines gives each line one of these kinds. Parse acts on Blank, Header and Grid lines
    // and passes over Comment and Text lines.
    enum class LineKind : std::uint8_t
    {
      Blank = 0,
      Comment = 1,
      Header = 2,
      Grid = 3,
      Text = 4
    };

    // Drops any trailing whitespace that std::isspace knows, "\r" included.
    std::string TrimRight(std::string text)
    {
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
      return text;
    }

    // Strips only leading spaces and tabs, then any trailing whitespace.
    std::string Trim(const std::string& text)
    {
      const std::size_t first = text.find_first_not_of(" \t");
      return first == std::string::npos ? std::string() : TrimRight(text.substr(first));
    }

    std::string Lower(std::string text)
    {
      for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    }

    bool IsGridChar(char c)
    {
      return GridChars.find(c) != std::string::npos;
    }

    bool IsRowChar(char c)
    {
      return IsGridChar(c) || FloorPadding.find(c) != std::string::npos;
    }

    // A row as the checks read it: padding becomes the floor it stands for.
    std::string NormalRow(std::string row)
    {
      // "#-$_.#" becomes "# $ .#". Padding at the end becomes spaces that TrimRight then drops, so
      // a row never ends in floor.
      for (char& c : row)
        if (FloorPadding.find(c) != std::string::npos)
          c = ' ';
      return TrimRight(row);
    }

    // "Comment-End", "Comment End", "CommentEnd" or "Comment_End", with or without a colon.
    bool EndsCommentBlock(const std::string& line)
    {
      // "Comment-End:" lowers to "comment-end:", loses the colon and the dash, and then matches.
      std::string key = Lower(Trim(line));
      if (!key.empty() && key.back() == ':')
        key.pop_back();
      std::erase_if(key, [](char c) { return c == '-' || c == ' ' || c == '_'; });
      return key == "commentend";
    }

    // "Key: value" with a key that starts with a letter; grid rows hold no letters.
    bool SplitHeader(const std::string& line, std::string& key, std::string& value)
    {
      // The first character must be a letter, so a line with leading blanks, or a grid row, is
      // never a header.
      if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
        return false;
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos)
        return false;
      // Key characters may only be letters, digits, space, "-" or "_". "Title: A:B" splits at the
      // first colon into "title" and "A:B".
      for (std::size_t i = 0; i < colon; ++i)
      {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_')
          return false;
      }
      key = Lower(Trim(line.substr(0, colon)));
      value = Trim(line.substr(colon + 1));
      return true;
    }

    // Order matters here: headers are found before grid rows, and a first visible "#" makes a grid
    // row even when text follows on the line.
    LineKind Classify(const std::string& line, bool inGrid)
    {
      if (line.empty())
        return LineKind::Blank;
      if (line[0] == ';')
        return LineKind::Comment;
      std::string key;
      std::string value;
      if (SplitHeader(line, key, value))
        return LineKind::Header;
      // Leading spaces and padding are skipped to find the first visible character.
      const std::size_t first = line.find_first_not_of(" " + FloorPadding);
      if (first != std::string::npos && line[first] == '#')
        return LineKind::Grid;
      // A row needs a wall: a line of dashes alone is a separator, not floor.
      if (std::all_of(line.begin(), line.end(), IsRowChar) && line.find('#') != std::string::npos)
        return LineKind::Grid;
      // Inside a grid, a line is still a row when it starts with a level character and holds a
      // "#", even with other characters in it. Outside a grid, such a line is text.
      if (inGrid && line.find('#') != std::string::npos && first != std::string::npos && IsRowChar(line[first]))
        return LineKind::Grid;
      return LineKind::Text;
    }

    // Accepts an optional minus sign and digits, with blanks around them. "12a", "+5", an empty
    // field and a value beyond int all give no value.
    std::optional<int> ParseInt(const std::string& text)
    {
      const std::string digits = Trim(text);
      int value = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
      return value;
    }

    std::optional<LevelLight> ParseLight(const std::string& value, int line)
    {
      std::vector<int> numbers;
      std::size_t start = 0;
      while (true)
      {
        const std::size_t comma = value.find(',', start);
        // When no comma is left, comma - start exceeds what remains, and substr takes the rest of
        // the value.
        const std::optional<int> number = ParseInt(value.substr(start, comma - start));
        if (!number)
          return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string::npos)
          break;
        start = comma + 1;
      }
      // "3,4" gives a light without colour and "3,4,255,0,10" one with colour. Three or four
      // numbers, or an empty field such as "3,,4", give none.
      if (numbers.size() != 2 && numbers.size() != 5)
        return std::nullopt;
      LevelLight light{numbers[0], numbers[1], std::nullopt, line};
      if (numbers.size() == 5)
      {
        std::array<std::uint8_t, 3> color{};
        for (std::size_t i = 0; i < 3; ++i)
        {
          if (numbers[i + 2] < 0 || numbers[i + 2] > 255)
            return std::nullopt;
          color[i] = static_cast<std::uint8_t>(numbers[i + 2]);
        }
        light.color = color;
      }
      return light;
    }

    // Header values gathered for one level, and the first problem they had.
    struct Headers
    {
      // Keys other than these, such as other programs' headers, are passed over. A title, author
      // or facing written twice keeps the last value, while lights add up.
      void Take(const std::string& key, const std::string& value, int line)
      {
        if (key == "title" || key == "name")
          title = value;
        else if (key == "author")
          author = value;
        else if (key == "facing")
        {
          // When Rules::DirectionNamed gives no direction, facing stays empty, and Parse then
          // chooses one as for a level without the line.
          facing = Rules::DirectionNamed(value);
          if (!facing)
            Note({"Facing must be North, East, South or West", line});
        }
        else if (key == "light")
        {
          if (const std::optional<LevelLight> light = ParseLight(value, line))
            lights.push_back(*light);
          else
            Note({"a Light needs x,y or x,y,r,g,b (colours 0 to 255)", line});
        }
      }

      // Only the first problem is kept, so a level reports the earliest-read bad header.
      void Note(const LevelProblem& found)
      {
        if (!problem)
          problem = found;
      }

      // The later headers' own title, author and facing win, earlier lights go first, and the
      // problem on the lower line is kept. Parse calls this on the empty headers of a new draft,
      // so there it copies everything.
      void MergeInto(Headers& later) const
      {
        if (later.title.empty())
          later.title = title;
        if (later.author.empty())
          later.author = author;
        if (!later.facing)
          later.facing = facing;
        later.lights.insert(later.lights.begin(), lights.begin(), lights.end());
        if (problem && (!later.problem || problem->line < later.problem->line))
          later.problem = problem;
      }

      std::string title;
      std::string author;
      std::optional<Rules::Direction> facing;
      std::vector<LevelLight> lights;
      std::optional<LevelProblem> problem;
    };

    // Holds a grid being read, together with the headers that belong to it.
    struct LevelDraft
    {
      Headers headers;
      std::vector<std::string> rows;
      // Indices of the grid's first and last line.
      std::size_t first = 0;
      std::size_t last = 0;
    };

    // The free cells in a straight line from the start, blocks included.
    int ViewLength(const TextLevel& level, Rules::Direction facing)
    {
      // Walks from the player one step at a time and stops at a wall or at '\0', meaning off the
      // grid or past a row's end. Blocks and goals count as free.
      auto [x, y] = level.Player();
      const Rules::Step step = Rules::StepOf(facing);
      int length = 0;
      while (true)
      {
        x += step.dx;
        y += step.dy;
        const char c = level.CharAt(x, y);
        if (c == '#' || c == '\0')
          return length;
        ++length;
      }
    }

    // Directions are tried in Rules::kClockwise order, and only a strictly longer view replaces
    // the best. On a tie the one met first stays, and North wins any tie with it: views of 2
    // north, 5 east and 5 south give east.
    Rules::Direction OpenestFacing(const TextLevel& level)
    {
      Rules::Direction best = Rules::Direction::North;
      for (Rules::Direction facing : Rules::kClockwise)
        if (ViewLength(level, facing) > ViewLength(level, best))
          best = facing;
      return best;
    }

    std::string MessageFor(const std::string& fileName, int number, const std::string& title,
                           const LevelProblem& problem)
    {
      std::string message = fileName + ", level " + std::to_string(number);
      if (!title.empty())
        message += " \"" + title + "\"";
      return message + ", line " + std::to_string(problem.line) + ": " + problem.reason;
    }


    // Matches any "Comment:" header, with or without text after the colon.
    bool IsCommentStart(const std::string& line)
    {
      std::string key;
      std::string value;
      return SplitHeader(line, key, value) && key == "comment";
    }

    // The kind of every line. A "Comment:" line that a comment end line follows (before the
    // next "Comment:") opens a block whose lines, blank and dashed ones too, are all comment.
    std::vector<LineKind> ClassifyLines(const std::vector<std::string>& lines)
    {
      std::vector<LineKind> kinds(lines.size(), LineKind::Blank);
      bool inGrid = false;
      for (std::size_t index = 0; index < lines.size(); ++index)
      {
        if (IsCommentStart(lines[index]))
        {
          // Searches forward for a comment end, but stops at the next "Comment:" line so that one
          // block never swallows another's opening.
          std::size_t end = index + 1;
          while (end < lines.size() && !EndsCommentBlock(lines[end]) && !IsCommentStart(lines[end]))
            ++end;
          // Only a closed block becomes comment, from the opening line through the end line. An
          // unclosed "Comment:" line is classified as a header, which Headers::Take passes over.
          if (end < lines.size() && EndsCommentBlock(lines[end]))
          {
            std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(index),
                      kinds.begin() + static_cast<std::ptrdiff_t>(end) + 1, LineKind::Comment);
            index = end;
            inGrid = false;
            continue;
          }
        }
        kinds[index] = Classify(lines[index], inGrid);
        // inGrid follows only the previous line, so Classify's last rule extends a grid line by
        // line, and any other kind of line breaks it.
        inGrid = kinds[index] == LineKind::Grid;
      }
      return kinds;
    }

    // A bare line that can name a level: a quoted name or a number alone, not a separator.
    std::optional<std::string> TitleLine(const std::vector<std::string>& lines, const std::vector<LineKind>& kinds,
                                         std::size_t index)
    {
      // Only Text lines qualify; headers, comments and grid rows never become titles.
      if (index >= lines.size() || kinds[index] != LineKind::Text)
        return std::nullopt;
      std::string title = Trim(lines[index]);
      // Matching quotes are stripped, so "'Level 5'" gives "Level 5".
      if (title.size() >= 2 && (title.front() == '\'' || title.front() == '"') && title.back() == title.front())
        title = Trim(title.substr(1, title.size() - 2));
      // A line with no letter or digit, such as "----" or "***", names nothing.
      if (std::none_of(title.begin(), title.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return std::nullopt;
      return title;
    }

    // The title line next to a grid: the nearest line above it, else the line right below it
    // unless that one names the level that follows.
    std::string TitleNextTo(const std::vector<std::string>& lines, const std::vector<LineKind>& kinds,
                            const LevelDraft& draft)
    {
      // Blank lines above are skipped, so a title may stand apart from its grid. Any other kind of
      // line ends the search upward.
      std::size_t above = draft.first;
      while (above > 0 && kinds[above - 1] == LineKind::Blank)
        --above;
      if (above > 0)
        if (const std::optional<std::string> title = TitleLine(lines, kinds, above - 1))
          return *title;
      // Below the grid, only the very next line counts. With grid A, then the line "Two", a blank
      // and grid B, "Two" is not A's title because a grid follows it; B finds it above itself
      // instead.
      const std::size_t below = draft.last + 1;
      const std::optional<std::string> title = TitleLine(lines, kinds, below);
      if (!title)
        return {};
      std::size_t after = below + 1;
      while (after < kinds.size() && kinds[after] == LineKind::Blank)
        ++after;
      return after < kinds.size() && kinds[after] == LineKind::Grid ? std::string() : *title;
    }
  }

  char TextLevel::CharAt(int x, int y) const
  {
    // Anything off the grid, or past the end of a short row, reads as '\0', which callers treat
    // like the edge.
    if (y < 0 || y >= Height() || x < 0)
      return '\0';
    const std::string& row = rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '\0';
  }

  // Returns the longest row's length; shorter rows are not padded.
  int TextLevel::Width() const
  {
    std::size_t width = 0;
    for (const std::string& row : rows)
      width = std::max(width, row.size());
    return static_cast<int>(width);
  }

  std::vector<std::array<int, 2>> TextLevel::CellsOf(const std::string& chars) const
  {
    std::vector<std::array<int, 2>> cells;
    // Goes row by row and left to right, so cells come in reading order.
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
        if (chars.find(CharAt(x, y)) != std::string::npos)
          cells.push_back({x, y});
    return cells;
  }

  std::array<int, 2> TextLevel::Player() const
  {
    // Returns the first "@" or "+" in reading order. The grid must hold one, since front() needs a
    // non-empty list.
    return CellsOf("@+").front();
  }

  namespace LevelText
  {
    std::vector<std::string> Lines(const std::string& text)
    {
      std::vector<std::string> lines;
      // A UTF-8 byte-order mark at the start is skipped.
      std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
      // The "<=" makes text that ends in a line break give a last empty line, and makes empty text
      // give one empty line.
      while (start <= text.size())
      {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
          end = text.size();
        lines.push_back(TrimRight(text.substr(start, end - start)));
        // "\r\n" counts as one break, while a lone "\r" or "\n" ends a line by itself.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
          ++end;
        start = end + 1;
      }
      return lines;
    }

    LevelTextFile Parse(const std::string& text, const std::string& fileName)
    {
      // Parse works in two passes. The first groups grid lines into drafts along with their
      // headers; the second names and checks each draft.
      const std::vector<std::string> lines = LevelText::Lines(text);
      const std::vector<LineKind> kinds = ClassifyLines(lines);
      std::vector<LevelDraft> drafts;
      Headers pending;
      // The level whose paragraph is still open: header lines after its grid are its own.
      constexpr std::size_t None = static_cast<std::size_t>(-1);
      std::size_t open = None;
      for (std::size_t index = 0; index < lines.size(); ++index)
      {
        const std::string& line = lines[index];
        switch (kinds[index])
        {
        // A blank line closes the paragraph, so headers after it wait in pending for the next
        // grid.
        case LineKind::Blank:
          open = None;
          break;
        case LineKind::Comment:
        case LineKind::Text:
          break;
        case LineKind::Header:
        {
          std::string key;
          std::string value;
          // The key and value are split again because Classify kept only the kind.
          SplitHeader(line, key, value);
          (open != None ? drafts[open].headers : pending).Take(key, value, static_cast<int>(index) + 1);
          break;
        }
        case LineKind::Grid:
          // A grid line after any other kind of line starts a new level, so a comment or text line
          // between rows splits the grid in two.
          if (index == 0 || kinds[index - 1] != LineKind::Grid)
          {
            drafts.emplace_back();
            open = drafts.size() - 1;
            // Headers read since the last paragraph go to the new level, and pending starts over.
            pending.MergeInto(drafts.back().headers);
            pending = Headers();
            drafts.back().first = index;
          }
          drafts[open].rows.push_back(NormalRow(line));
          drafts[open].last = index;
          break;
        }
      }

      LevelTextFile file;
      int number = 0;
      for (LevelDraft& draft : drafts)
      {
        TextLevel level;
        // Every draft is numbered, skipped ones too, so the numbers keep their place in the file.
        level.number = ++number;
        level.firstLine = static_cast<int>(draft.first) + 1;
        level.title = draft.headers.title.empty() ? TitleNextTo(lines, kinds, draft) : draft.headers.title;
        level.author = draft.headers.author;
        level.rows = std::move(draft.rows);
        level.lights = std::move(draft.headers.lights);
        try
        {
          // A header problem is thrown so it shares the catch with LevelCheck::Check; either way
          // the level is skipped with one message.
          if (draft.headers.problem)
            throw *draft.headers.problem;
          LevelCheck::Check(level);
        }
        catch (const LevelProblem& problem)
        {
          file.messages.push_back(MessageFor(fileName, level.number, level.title, problem));
          continue;
        }
        // The facing is chosen only after the check, on a level that has passed it.
        level.facing = draft.headers.facing ? *draft.headers.facing : OpenestFacing(level);
        // ownTitle is decided before the default name fills an empty title.
        level.ownTitle = !level.title.empty();
        if (!level.ownTitle)
          level.title = "Level " + std::to_string(level.number);
        file.levels.push_back(std::move(level));
      }
      // Only a text with no grid at all gets this message; if every level failed, their own
      // messages say why.
      if (drafts.empty())
        file.messages.push_back(fileName + ": no level found");
      return file;
    }

    LevelTextFile Load(const std::string& path)
    {
      // The file is opened in binary mode so that line endings reach Lines unchanged.
      std::ifstream file(path, std::ios::binary);
      std::ostringstream text;
      if (file)
        text << file.rdbuf();
      // A stream that did not open or went bad gives this message and no level.
      if (!file || file.bad())
        return {{}, {path + ": the file cannot be read"}};
      return Parse(text.str(), path);
    }

    TextLevel LoadSingle(const std::string& path)
    {
      LevelTextFile file = Load(path);
      // The first message is thrown as the reason, with line left at 0, so a file with one good
      // and one bad level fails here.
      if (!file.messages.empty())
        throw LevelProblem{file.messages.front()};
      // Zero or several playable levels also fail.
      if (file.levels.size() != 1)
        throw LevelProblem{path + ": holds " + std::to_string(file.levels.size()) + " levels, not one"};
      return std::move(file.levels.front());
    }

    std::string DisplayName(const TextLevel& level, const std::string& fileName)
    {
      return level.ownTitle ? level.title : fileName + ", level " + std::to_string(level.number);
    }

    std::string ContentKey(const TextLevel& level)
    {
      // Computes a 64-bit FNV-1a hash over every row byte plus a "\n" after each row, so ["ab",
      // "c"] and ["a", "bc"] hash differently. Rows are already normalized, so "-" or "_" padding
      // and trailing blanks give the same key; title, author and headers do not count.
      std::uint64_t hash = 14695981039346656037ull;
      for (const std::string& row : level.rows)
      {
        for (const char c : row + "\n")
        {
          hash ^= static_cast<unsigned char>(c);
          hash *= 1099511628211ull;
        }
      }
      char hex[17];
      // sizeof hex leaves room for the 16 digits and the terminating null.
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
      return std::string("custom:") + hex;
    }
  }
}
