// Reading, checking and writing solutions in the move notation.
#include "world/rules/SolutionNotation.h"

#include "world/rules/Position.h"

#include <array>
#include <cctype>
#include <optional>

namespace Vellmarch::Rules
{
  namespace
  {
    // Deeper groups than any solution needs would only spend the stack.
    constexpr int MaxGroupDepth = 32;

    bool IsBlank(char c)
    {
      return std::isspace(static_cast<unsigned char>(c)) != 0;
    }

    bool IsDigit(char c)
    {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    }

    // Writes runs and groups out as single letters, up to the first thing it cannot read.
    class RunReader
    {
    public:
      explicit RunReader(std::string_view text) : mText(text) {}

      // The letters in playing order; when reading stopped early, those before the fault.
      std::string Read()
      {
        std::string letters;
        if (ReadSequence(letters, 0) && mAt < mText.size())
          Fail(SolutionFault::InvalidLetter, mText[mAt]); // a ")" that closes no group
        return letters;
      }

      SolutionFault fault = SolutionFault::None;
      char faultLetter = '\0';

    private:
      bool Fail(SolutionFault found, char letter)
      {
        fault = found;
        faultLetter = letter;
        return false;
      }

      void SkipBlanks()
      {
        while (mAt < mText.size() && IsBlank(mText[mAt]))
          ++mAt;
      }

      bool Append(std::string& letters, std::string_view part, std::size_t count)
      {
        if (!part.empty() && count > (MaxSolutionMoves - letters.size()) / part.size())
        {
          // The moves that fit are still played, so that an earlier fault is found first.
          while (letters.size() + part.size() <= MaxSolutionMoves)
            letters += part;
          return Fail(SolutionFault::TooLong, part.front());
        }
        for (std::size_t copy = 0; copy < count; ++copy)
          letters += part;
        return true;
      }

      // Items up to the end of the text or a ")"; false at a fault, with the letters before it
      // appended once.
      bool ReadSequence(std::string& letters, int depth)
      {
        while (true)
        {
          SkipBlanks();
          if (mAt == mText.size() || mText[mAt] == ')')
            return true;
          std::size_t count = 1;
          if (IsDigit(mText[mAt]))
          {
            count = 0;
            while (mAt < mText.size() && IsDigit(mText[mAt]))
            {
              count = count * 10 + static_cast<std::size_t>(mText[mAt++] - '0');
              if (count > MaxSolutionMoves)
                return Fail(SolutionFault::TooLong, mText[mAt - 1]);
            }
            if (count == 0)
              return Fail(SolutionFault::InvalidLetter, '0');
            SkipBlanks();
          }
          if (mAt == mText.size())
            return Fail(SolutionFault::InvalidLetter, '\0');
          const char letter = mText[mAt];
          if (DirectionOfLetter(letter))
          {
            ++mAt;
            if (!Append(letters, std::string_view(&letter, 1), count))
              return false;
            continue;
          }
          if (letter != '(')
            return Fail(SolutionFault::InvalidLetter, letter);
          if (depth == MaxGroupDepth)
            return Fail(SolutionFault::TooLong, letter);
          ++mAt;
          std::string group;
          if (!ReadSequence(group, depth + 1))
          {
            Append(letters, group, 1);
            return false;
          }
          if (mAt == mText.size())
          {
            Append(letters, group, 1);
            return Fail(SolutionFault::InvalidLetter, '(');
          }
          ++mAt; // the ")"
          if (!Append(letters, group, count))
            return false;
        }
      }

      std::string_view mText;
      std::size_t mAt = 0;
    };

    // The fault of a move the board does not allow, if any.
    std::optional<SolutionFault> FaultOf(StepOutcome outcome, bool capital, LetterCase letterCase)
    {
      if (outcome == StepOutcome::Blocked)
        return SolutionFault::Wall;
      if (letterCase == LetterCase::MustMatch && capital && outcome == StepOutcome::Moved)
        return SolutionFault::NoBlockToPush;
      if (letterCase == LetterCase::MustMatch && !capital && outcome != StepOutcome::Moved)
        return SolutionFault::StepIntoBlock;
      if (outcome == StepOutcome::BlockStuck)
        return SolutionFault::BlockStuck;
      return std::nullopt;
    }
  }

  SolutionCheck CheckSolution(const Board& board, std::string_view text, LetterCase letterCase)
  {
    RunReader reader(text);
    const std::string letters = reader.Read();
    SolutionCheck check;
    const auto fail = [&check](SolutionFault fault, char letter)
    {
      check.fault = fault;
      check.faultMove = check.moves + 1;
      check.faultLetter = letter;
      return check;
    };
    Position position(board);
    // Goals that only blocks in sealed pockets hold are covered before any push.
    check.completed = position.IsComplete();
    check.letters.reserve(letters.size());
    for (const char letter : letters)
    {
      if (check.completed)
        return fail(SolutionFault::AfterSolved, letter);
      const Direction direction = *DirectionOfLetter(letter);
      const StepOutcome outcome = position.OutcomeOf(direction);
      const bool capital = std::isupper(static_cast<unsigned char>(letter)) != 0;
      if (const std::optional<SolutionFault> fault = FaultOf(outcome, capital, letterCase))
        return fail(*fault, letter);
      position.Step(direction);
      const bool push = outcome == StepOutcome::Pushed;
      check.letters += push ? PushLetter(direction) : StepLetter(direction);
      ++check.moves;
      if (push)
      {
        ++check.pushes;
        check.completed = position.IsComplete();
      }
    }
    if (reader.fault != SolutionFault::None)
      return fail(check.completed ? SolutionFault::AfterSolved : reader.fault, reader.faultLetter);
    if (!check.completed)
      check.fault = SolutionFault::NotSolved;
    return check;
  }

  std::string WriteSolution(std::span<const SolutionMove> moves)
  {
    std::string letters;
    letters.reserve(moves.size());
    for (const SolutionMove& move : moves)
      letters += move.push ? PushLetter(move.direction) : StepLetter(move.direction);
    return letters;
  }

  bool IsSolutionText(std::string_view text)
  {
    bool letter = false;
    for (const char c : text)
    {
      if (DirectionOfLetter(c))
        letter = true;
      else if (!IsBlank(c) && !IsDigit(c) && c != '(' && c != ')')
        return false;
    }
    return letter;
  }

  bool CountPlainLetters(std::string_view letters, std::uint32_t& moves, std::uint32_t& pushes)
  {
    moves = 0;
    pushes = 0;
    // A table and no branches: the solution book counts every letter it loads, and letters
    // of a solution follow no pattern a branch could learn. 1 a step, 2 a push, 0 no move.
    static const std::array<std::uint8_t, 256> kinds = [] {
      std::array<std::uint8_t, 256> table{};
      for (const Direction direction : kClockwise)
      {
        table[static_cast<unsigned char>(StepLetter(direction))] = 1;
        table[static_cast<unsigned char>(PushLetter(direction))] = 2;
      }
      return table;
    }();
    bool plain = true;
    for (const char letter : letters)
    {
      const std::uint8_t kind = kinds[static_cast<unsigned char>(letter)];
      plain &= kind != 0;
      pushes += kind >> 1;
    }
    moves = static_cast<std::uint32_t>(letters.size());
    return plain;
  }
}
