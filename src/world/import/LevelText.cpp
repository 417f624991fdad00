// Reading and checking levels in the plain-text notation.
#include "world/import/LevelText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace Vellmarch
{
  namespace
  {
    // The only characters CheckGrid lets into a row: wall, floor space, block, goal, player, block
    // on goal and player on goal. Any other floor character, such as '-' or '_', is reported as
    // unknown, so rows must already use spaces for floor.
    const std::string GridChars = "# $.@*+";
    // The index of a facing is also its index into StepX and StepY, and OpenestFacing returns
    // Facings[index]. Headers::Take compares values against these names exactly, so "north" is
    // refused.
    const std::string Facings[] = {"North", "East", "South", "West"};
    // North, east, south, west, as the facings.
    constexpr int StepX[] = {0, 1, 0, -1};
    // Rows grow downward, so north is a step of -1 in y.
    constexpr int StepY[] = {-1, 0, 1, 0};

    // Parse switches on this kind for every line to decide whether a grid run or a paragraph
    // starts, goes on or ends.
    enum class LineKind : std::uint8_t
    {
      Blank = 0,
      Comment = 1,
      Header = 2,
      Grid = 3,
      Text = 4
    };

    // Removes trailing whitespace of any kind, including the '\r' left by CRLF line ends. Trim
    // strips only leading spaces and tabs.
    std::string TrimRight(std::string text)
    {
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
      return text;
    }

    std::string Trim(const std::string& text)
    {
      const std::size_t first = text.find_first_not_of(" \t");
      // A text of only spaces and tabs gives an empty string.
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

    // "Key: value" with a key that starts with a letter; grid rows hold no letters.
    bool SplitHeader(const std::string& line, std::string& key, std::string& value)
    {
      // Only a line that starts with a letter can be a header, so a row starting with '#' or a
      // space is never taken for one.
      if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
        return false;
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos)
        return false;
      // The key may hold only letters, digits, spaces, '-' and '_'. A prose line such as "Note,
      // see: here" fails at the comma and stays text.
      for (std::size_t i = 0; i < colon; ++i)
      {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_')
          return false;
      }
      // The key is lowercased so "TITLE:" and "title:" match in Headers::Take; both sides are
      // trimmed.
      key = Lower(Trim(line.substr(0, colon)));
      value = Trim(line.substr(colon + 1));
      return true;
    }

    LineKind Classify(const std::string& line, bool inGrid)
    {
      // The order of tests matters. A header test that succeeds wins over the grid tests, so
      // "Title: #1" is a header.
      if (line.empty())
        return LineKind::Blank;
      if (line[0] == ';')
        return LineKind::Comment;
      std::string key;
      std::string value;
      if (SplitHeader(line, key, value))
        return LineKind::Header;
      // Lines are right-trimmed by SplitLines, so a non-empty line has a non-space character to
      // find here. A line led by '#' is a grid row even if it holds other characters, which
      // CheckGrid then reports.
      if (line[line.find_first_not_of(' ')] == '#')
        return LineKind::Grid;
      // A line made only of grid characters, such as "$.@", counts as a row even without a wall.
      if (std::all_of(line.begin(), line.end(), IsGridChar))
        return LineKind::Grid;
      // Inside a grid run, any line containing '#' continues the run. A row with a stray character
      // is then reported by CheckGrid rather than silently ending the level.
      if (inGrid && line.find('#') != std::string::npos)
        return LineKind::Grid;
      return LineKind::Text;
    }

    // Printable characters other than space are shown quoted. Everything else is shown as two hex
    // digits, for example a tab as 0x09.
    std::string Describe(char c)
    {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u > 32 && u < 127)
        return std::string("'") + c + "'";
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", u);
      return hex;
    }

    // The whole trimmed text must be the number. from_chars accepts a leading '-' but not '+', and
    // a value outside int range fails.
    std::optional<int> ParseInt(const std::string& text)
    {
      const std::string digits = Trim(text);
      int value = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
      return value;
    }

    // Each piece between commas must parse as an integer, so "3,,4" or a trailing comma fails.
    // When no comma is left, substr with npos takes the rest of the value.
    std::optional<LevelLight> ParseLight(const std::string& value)
    {
      std::vector<int> numbers;
      std::size_t start = 0;
      while (true)
      {
        const std::size_t comma = value.find(',', start);
        const std::optional<int> number = ParseInt(value.substr(start, comma - start));
        if (!number)
          return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string::npos)
          break;
        start = comma + 1;
      }
      // Two numbers give a position only; five add a colour. Any other count is refused.
      if (numbers.size() != 2 && numbers.size() != 5)
        return std::nullopt;
      // The position is not range-checked here; CheckLights does that once the grid is known.
      LevelLight light{numbers[0], numbers[1], std::nullopt};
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
      // Keys other than these four are ignored. A repeated key overwrites the earlier value, while
      // every Light line adds another light.
      void Take(const std::string& key, const std::string& value, int line)
      {
        if (key == "title" || key == "name")
          title = value;
        else if (key == "author")
          author = value;
        else if (key == "facing")
        {
          if (std::find(std::begin(Facings), std::end(Facings), value) == std::end(Facings))
            Note({"Facing must be North, East, South or West", line});
          // The facing is stored even when invalid. The noted problem rejects the level before the
          // value is used, because Parse throws it first.
          facing = value;
        }
        else if (key == "light")
        {
          // Each light keeps its header line so CheckLights can point at it.
          if (const std::optional<LevelLight> light = ParseLight(value))
            lights.push_back({*light, line});
          else
            Note({"a Light needs x,y or x,y,r,g,b (colours 0 to 255)", line});
        }
      }

      // Keeps only the first problem noted, which is the earliest line, since lines are taken in
      // file order.
      void Note(const LevelProblem& found)
      {
        if (!problem)
          problem = found;
      }

      // Fills only the fields later lacks. Lights are placed before later's own, and the problem
      // with the smaller line number is kept. Parse calls this on a fresh draft, so in practice it
      // copies everything over.
      void MergeInto(Headers& later) const
      {
        if (later.title.empty())
          later.title = title;
        if (later.author.empty())
          later.author = author;
        if (later.facing.empty())
          later.facing = facing;
        later.lights.insert(later.lights.begin(), lights.begin(), lights.end());
        if (problem && (!later.problem || problem->line < later.problem->line))
          later.problem = problem;
      }

      std::string title;
      std::string author;
      std::string facing;
      std::vector<std::pair<LevelLight, int>> lights;
      std::optional<LevelProblem> problem;
    };

    struct LevelDraft
    {
      Headers headers;
      std::vector<std::string> rows;
      int firstLine = 0;
    };

    // Within a row, characters are checked before width, so an unknown character is reported ahead
    // of a row that is too wide.
    void CheckGrid(const TextLevel& level)
    {
      for (std::size_t y = 0; y < level.rows.size(); ++y)
      {
        const std::string& row = level.rows[y];
        const int line = level.firstLine + static_cast<int>(y);
        for (std::size_t x = 0; x < row.size(); ++x)
          if (!IsGridChar(row[x]))
            throw LevelProblem{"unknown character " + Describe(row[x]) + " in column " + std::to_string(x + 1), line};
        if (row.size() > static_cast<std::size_t>(TextLevel::MaxSide))
          throw LevelProblem{"wider than " + std::to_string(TextLevel::MaxSide) + " cells", line};
      }
      // The line reported is that of the first row past the limit, firstLine + MaxSide.
      if (level.rows.size() > static_cast<std::size_t>(TextLevel::MaxSide))
        throw LevelProblem{"taller than " + std::to_string(TextLevel::MaxSide) + " cells",
                           level.firstLine + TextLevel::MaxSide};
    }

    void CheckPieces(const TextLevel& level)
    {
      // A '+' counts as the player, so a level with '@' and '+' has two players.
      const auto players = level.CellsOf("@+");
      if (players.empty())
        throw LevelProblem{"no player", level.firstLine};
      // Players come in reading order, so players[1][1] is the row of the second player.
      if (players.size() > 1)
        throw LevelProblem{"more than one player", level.firstLine + players[1][1]};
      // '*' counts both as goal and as block, and '+' as a goal. For example "*", "+" and "$" give
      // 2 goals and 2 blocks, which passes.
      const std::size_t goals = level.CellsOf(".+*").size();
      const std::size_t blocks = level.CellsOf("$*").size();
      if (goals == 0)
        throw LevelProblem{"no goal", level.firstLine};
      if (blocks < goals)
        throw LevelProblem{"fewer blocks (" + std::to_string(blocks) + ") than goals (" + std::to_string(goals) + ")",
                           level.firstLine};
    }

    void CheckLights(const TextLevel& level, const std::vector<bool>& inside,
                     const std::vector<std::pair<LevelLight, int>>& lights)
    {
      const int width = level.Width();
      std::vector<bool> taken(inside.size(), false);
      for (const auto& [light, line] : lights)
      {
        const std::string where = std::to_string(light.x) + "," + std::to_string(light.y);
        // The bounds are tested before inside is indexed; short-circuiting keeps the index within
        // the grid. A light on a wall or outside the flood fails.
        if (light.x < 0 || light.y < 0 || light.x >= width || light.y >= level.Height() ||
            !inside[static_cast<std::size_t>(light.x + light.y * width)])
          throw LevelProblem{"the Light at " + where + " is not inside the level", line};
        const std::size_t index = static_cast<std::size_t>(light.x + light.y * width);
        // taken is indexed like inside, so two Light lines naming the same cell collide here.
        if (taken[index])
          throw LevelProblem{"two Lights at " + where, line};
        taken[index] = true;
      }
    }

    // The free cells in a straight line from the start, blocks included.
    int ViewLength(const TextLevel& level, int facing)
    {
      // Works on a copy of the player position and walks it forward. Blocks and goals count as
      // free cells; walls and the nothing beyond the grid stop the walk.
      auto [x, y] = level.Player();
      int length = 0;
      while (true)
      {
        x += StepX[facing];
        y += StepY[facing];
        const char c = level.CharAt(x, y);
        if (c == '#' || c == '\0')
          return length;
        ++length;
      }
    }

    // Because the comparison is strict, an earlier facing keeps a tie. For example, north 2, east
    // 5 and south 5 give East. Needs a player, so it must run after CheckPieces.
    std::string OpenestFacing(const TextLevel& level)
    {
      int best = 0;
      for (int facing = 1; facing < 4; ++facing)
        if (ViewLength(level, facing) > ViewLength(level, best))
          best = facing;
      return Facings[best];
    }

    std::string MessageFor(const std::string& fileName, int number, const std::string& title,
                           const LevelProblem& problem)
    {
      std::string message = fileName + ", level " + std::to_string(number);
      if (!title.empty())
        message += " \"" + title + "\"";
      return message + ", line " + std::to_string(problem.line) + ": " + problem.reason;
    }

    std::vector<std::string> SplitLines(const std::string& text)
    {
      std::vector<std::string> lines;
      // Skips those three leading bytes when the text starts with them.
      std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
      // The `<=` makes a text ending in '\n' yield a final empty line, and empty text yields one
      // empty line. start then passes size() and the loop ends.
      while (start <= text.size())
      {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
          end = text.size();
        lines.push_back(TrimRight(text.substr(start, end - start)));
        start = end + 1;
      }
      return lines;
    }
  }

  // Returns '\0' for any cell above, below or left of the grid, or past the end of its own row.
  // The walks and floods treat '\0' as the nothing outside the level.
  char TextLevel::CharAt(int x, int y) const
  {
    if (y < 0 || y >= Height() || x < 0)
      return '\0';
    const std::string& row = rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '\0';
  }

  // The longest row. Shorter rows are not padded.
  int TextLevel::Width() const
  {
    std::size_t width = 0;
    for (const std::string& row : rows)
      width = std::max(width, row.size());
    return static_cast<int>(width);
  }

  // Scans each row only up to its own length, so cells past a short row's end are never listed.
  std::vector<std::array<int, 2>> TextLevel::CellsOf(const std::string& chars) const
  {
    std::vector<std::array<int, 2>> cells;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
        if (chars.find(CharAt(x, y)) != std::string::npos)
          cells.push_back({x, y});
    return cells;
  }

  // Takes the first player in reading order. Requires at least one player, so callers run it only
  // after CheckPieces.
  std::array<int, 2> TextLevel::Player() const
  {
    return CellsOf("@+").front();
  }

  namespace LevelText
  {
    LevelTextFile Parse(const std::string& text, const std::string& fileName)
    {
      const std::vector<std::string> lines = SplitLines(text);
      std::vector<LevelDraft> drafts;
      // Headers seen while no paragraph is open. They wait here for the next grid run.
      Headers pending;
      // The level whose paragraph is still open: header lines after its grid are its own.
      LevelDraft* open = nullptr;
      bool inGrid = false;
      for (std::size_t index = 0; index < lines.size(); ++index)
      {
        const std::string& line = lines[index];
        const int lineNumber = static_cast<int>(index) + 1;
        // SplitLines already right-trimmed each line, so a line of only whitespace classifies as
        // Blank.
        switch (Classify(line, inGrid))
        {
        // A blank line closes the paragraph, so headers after it belong to the next level.
        case LineKind::Blank:
          open = nullptr;
          inGrid = false;
          break;
        // Comments and text end a grid run but not the paragraph. A later grid run in the same
        // paragraph starts a new level, while later headers still go to the open one.
        case LineKind::Comment:
        case LineKind::Text:
          inGrid = false;
          break;
        case LineKind::Header:
        {
          std::string key;
          std::string value;
          // Split again, because Classify keeps only the kind of the line.
          SplitHeader(line, key, value);
          (open ? open->headers : pending).Take(key, value, lineNumber);
          inGrid = false;
          break;
        }
        case LineKind::Grid:
          // Each new grid run starts a draft.
          if (!inGrid)
          {
            drafts.emplace_back();
            // open is re-pointed right after emplace_back, which may move the drafts.
            open = &drafts.back();
            pending.MergeInto(open->headers);
            // Cleared so the same pending headers are not handed to a later level.
            pending = Headers();
            open->firstLine = lineNumber;
            inGrid = true;
          }
          open->rows.push_back(line);
          break;
        }
      }

      LevelTextFile file;
      int number = 0;
      for (LevelDraft& draft : drafts)
      {
        TextLevel level;
        // Every draft gets a number, rejected ones too, so numbers match the level's place in the
        // file.
        level.number = ++number;
        level.firstLine = draft.firstLine;
        level.title = draft.headers.title;
        level.author = draft.headers.author;
        level.facing = draft.headers.facing;
        level.rows = std::move(draft.rows);
        for (const auto& [light, line] : draft.headers.lights)
          level.lights.push_back(light);
        try
        {
          // The checks run in this order. A header problem comes first, then characters and size,
          // then pieces. InsideCells needs the player that CheckPieces guarantees.
          if (draft.headers.problem)
            throw *draft.headers.problem;
          CheckGrid(level);
          CheckPieces(level);
          CheckLights(level, InsideCells(level), draft.headers.lights);
        }
        catch (const LevelProblem& problem)
        {
          file.messages.push_back(MessageFor(fileName, level.number, level.title, problem));
          continue;
        }
        // Defaults are filled only for levels that passed, so OpenestFacing always has a player.
        if (level.facing.empty())
          level.facing = OpenestFacing(level);
        if (level.title.empty())
          level.title = "Level " + std::to_string(level.number);
        file.levels.push_back(std::move(level));
      }
      // Only when the text held no grid row at all; a file whose levels were all rejected has
      // messages but no such line.
      if (drafts.empty())
        file.messages.push_back(fileName + ": no level found");
      return file;
    }

    // A flood fill from the player over every non-wall cell, so blocks and goals are passable. Any
    // step into '\0', including past a short row's end, throws. For example, a floor cell at a
    // row's last column with no wall after it opens the level.
    std::vector<bool> InsideCells(const TextLevel& level)
    {
      const int width = level.Width();
      std::vector<bool> inside(static_cast<std::size_t>(width * level.Height()), false);
      auto index = [width](int x, int y) { return static_cast<std::size_t>(x + y * width); };
      const auto [startX, startY] = level.Player();
      // The start is marked before its neighbours are pushed, so it is never pushed again.
      inside[index(startX, startY)] = true;
      std::vector<std::array<int, 2>> todo{{startX, startY}};
      while (!todo.empty())
      {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int side = 0; side < 4; ++side)
        {
          const int nx = x + StepX[side];
          const int ny = y + StepY[side];
          const char c = level.CharAt(nx, ny);
          if (c == '\0')
            throw LevelProblem{"the outer wall is open next to cell " + std::to_string(x) + "," + std::to_string(y),
                               level.firstLine + y};
          // The mark check keeps each cell on the stack at most once.
          if (c != '#' && !inside[index(nx, ny)])
          {
            inside[index(nx, ny)] = true;
            todo.push_back({nx, ny});
          }
        }
      }
      // In this version every block, goal and block on goal must be inside. Nothing may sit in a
      // sealed pocket.
      for (const auto& [x, y] : level.CellsOf("$.*"))
        if (!inside[index(x, y)])
          throw LevelProblem{"the block or goal at cell " + std::to_string(x) + "," + std::to_string(y) +
                               " is out of the player's reach",
                             level.firstLine + y};
      return inside;
    }

    // Hashes only the rows, each followed by '\n', so ["ab","c"] and ["a","bc"] differ. Title,
    // author, facing and lights do not change the key.
    std::string ContentKey(const TextLevel& level)
    {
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
      // Sixteen zero-padded lowercase hex digits of the 64-bit hash.
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
      return std::string("custom:") + hex;
    }
  }
}
