// Writing a level with its solution as text, and finding levels and solutions in pasted text.
#include "world/level/LevelShare.h"

#include "world/rules/SolutionNotation.h"

#include <algorithm>
#include <cctype>

namespace Vellmarch
{
  namespace
  {
    // Trims only spaces and tabs at both ends: "  ab \t" gives first 2 and last 3, and so "ab". A
    // line of blanks gives an empty string.
    std::string Trim(std::string_view text)
    {
      const std::size_t first = text.find_first_not_of(" \t");
      if (first == std::string_view::npos)
        return {};
      const std::size_t last = text.find_last_not_of(" \t");
      return std::string(text.substr(first, last - first + 1));
    }

    // The move text on a "Solution" line after the word, a count in brackets and a colon;
    // empty when the line holds none. No value when the line is no "Solution" line.
    std::optional<std::string> SolutionLine(const std::string& line)
    {
      // The word is matched without regard to case at the start of the trimmed line, so
      // "SOLUTION:" counts. A line shorter than the word cannot match.
      std::string text = Trim(line);
      constexpr std::string_view Word = "solution";
      if (text.size() < Word.size() ||
          !std::equal(Word.begin(), Word.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
      std::string rest = Trim(std::string_view(text).substr(Word.size()));
      // A bracketed count is skipped up to its ")". "Solution (12 moves, 3 pushes):" leaves ":",
      // and then "" after the colon, so the header gives empty moves for the next lines to fill
      // in. An unclosed "(" empties the rest.
      if (!rest.empty() && rest.front() == '(')
      {
        const std::size_t close = rest.find(')');
        rest = close == std::string::npos ? std::string() : Trim(std::string_view(rest).substr(close + 1));
      }
      if (!rest.empty() && rest.front() == ':')
        rest = Trim(std::string_view(rest).substr(1));
      if (rest.empty())
        return std::string();
      // Text after the header is returned only when Rules::IsSolutionText accepts it, so a line
      // like "Solution is below" is no Solution line at all.
      return Rules::IsSolutionText(rest) ? std::optional<std::string>(rest) : std::nullopt;
    }

    // A line that may be a row of a level the reader skipped: a solution after it is not the
    // solution of an earlier level.
    bool LooksLikeGridRow(const std::string& line)
    {
      // The line needs a "#" and nothing but level characters and blanks, so an ordinary sentence
      // with a "#" in it does not count.
      return line.find('#') != std::string::npos &&
             line.find_first_not_of("# $.@*+-_\t") == std::string::npos;
    }

    struct SolutionBlock
    {
      std::size_t line = 0; // of the "Solution" line, from 1
      std::string moves;
    };

    std::vector<SolutionBlock> SolutionBlocks(const std::vector<std::string>& lines)
    {
      std::vector<SolutionBlock> blocks;
      for (std::size_t index = 0; index < lines.size(); ++index)
      {
        const std::optional<std::string> first = SolutionLine(lines[index]);
        if (!first)
          continue;
        SolutionBlock block{index + 1, *first};
        // Following lines join the block while each passes as solution text, trimmed and run
        // together. The index moves past them, so none is scanned again as a Solution line.
        while (index + 1 < lines.size() && Rules::IsSolutionText(lines[index + 1]))
          block.moves += Trim(lines[++index]);
        // The joined moves are checked once more as a whole, and a block that fails is dropped
        // without a message.
        if (Rules::IsSolutionText(block.moves))
          blocks.push_back(std::move(block));
      }
      return blocks;
    }
  }

  namespace LevelShare
  {
    std::string Write(const TextLevel& level, std::string_view solution)
    {
      std::string text = "Title: " + level.title + "\n";
      if (!level.author.empty())
        text += "Author: " + level.author + "\n";
      for (const std::string& row : level.rows)
        text += row + "\n";
      std::uint32_t moves = 0;
      std::uint32_t pushes = 0;
      // Nothing past the rows is written when the solution is empty or when
      // Rules::CountPlainLetters rejects it. That call also fills in the move and push counts for
      // the header.
      if (!Rules::CountPlainLetters(solution, moves, pushes) || solution.empty())
        return text;
      text += "\nSolution (" + std::to_string(moves) + " moves, " + std::to_string(pushes) + " pushes)\n";
      // A solution of 150 letters gives lines of 70, 70 and 10.
      for (std::size_t start = 0; start < solution.size(); start += LettersPerLine)
        text += std::string(solution.substr(start, LettersPerLine)) + "\n";
      return text;
    }

    SharedText Read(const std::string& text, const std::string& fileName)
    {
      SharedText shared;
      // Text that is solution text as a whole is taken as a lone solution without being parsed for
      // levels.
      if (Rules::IsSolutionText(text))
      {
        shared.solutionAlone = text;
        return shared;
      }
      const std::vector<std::string> lines = LevelText::Lines(text);
      const std::vector<SolutionBlock> blocks = SolutionBlocks(lines);
      LevelTextFile file = LevelText::Parse(text, fileName);
      // With no readable level but some solution block, the first block becomes the lone solution
      // and the reader's messages are dropped.
      if (file.levels.empty() && !blocks.empty())
      {
        shared.solutionAlone = blocks.front().moves;
        return shared;
      }
      shared.messages = std::move(file.messages);
      for (TextLevel& level : file.levels)
        shared.levels.push_back({std::move(level), {}});
      for (const SolutionBlock& block : blocks)
      {
        // The last level whose grid ends above the block, with no other grid between.
        SharedLevel* owner = nullptr;
        std::size_t ownerEnd = 0;
        for (SharedLevel& candidate : shared.levels)
        {
          const std::size_t end = static_cast<std::size_t>(candidate.level.firstLine) + candidate.level.rows.size() - 1;
          // The ">=" lets a later level in the list win a tie. Levels the reader skipped are not
          // in the list, so they are never candidates.
          if (end < block.line && end >= ownerEnd)
          {
            owner = &candidate;
            ownerEnd = end;
          }
        }
        const bool gridBetween = owner && std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(ownerEnd),
                                                      lines.begin() + static_cast<std::ptrdiff_t>(block.line - 1),
                                                      LooksLikeGridRow);
        // A second solution under the same level is refused too, so the first one stays.
        if (!owner || gridBetween || !owner->solution.empty())
        {
          shared.messages.push_back(fileName + ", line " + std::to_string(block.line) +
                                    ": the solution follows no level it could belong to");
          continue;
        }
        owner->solution = block.moves;
      }
      return shared;
    }
  }
}
