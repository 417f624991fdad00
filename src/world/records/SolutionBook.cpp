// Reading, updating and writing the levels' best solutions.
#include "world/records/SolutionBook.h"

#include "core/FileLocations.h"
#include "text/Utils.h"
#include "world/records/RecordFile.h"
#include "world/rules/SolutionNotation.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <tuple>

namespace Vellmarch
{
  namespace
  {
    using kelJSON::kelJSONArray;
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;

    // Moves and pushes are counted from the letters by Rules::CountPlainLetters; letters it
    // rejects give none, so such a solution is neither loaded nor recorded.
    std::optional<SolutionBook::Solution> SolutionOf(std::string letters)
    {
      SolutionBook::Solution solution{std::move(letters), 0, 0};
      if (!Rules::CountPlainLetters(solution.letters, solution.moves, solution.pushes))
        return std::nullopt;
      return solution;
    }

    // The text of the list's entry, taken out of the document, which is read only once.
    std::optional<std::string> TakeText(const kelJSONArray& list, std::size_t index)
    {
      if (index >= list.size() || list[index]->mType != kelJSONDataType::String)
        return std::nullopt;
      // The list holds shared pointers to non-const nodes, so the text can be moved out even
      // through a const list; the document is a local of Load and is gone after it.
      return std::move(std::get<kelJSON::kelJSONValueIndex::Text>(list[index]->mValue));
    }

    bool FewerMoves(const SolutionBook::Solution& a, const SolutionBook::Solution& b)
    {
      // Ties on moves are broken by pushes, and only a strictly smaller pair counts: {30 moves, 8
      // pushes} beats {30, 9}, but an equal pair does not replace the kept one.
      return std::tie(a.moves, a.pushes) < std::tie(b.moves, b.pushes);
    }

    bool FewerPushes(const SolutionBook::Solution& a, const SolutionBook::Solution& b)
    {
      // The same with pushes first: here {40 moves, 8 pushes} beats {30, 9}, although it loses on
      // moves.
      return std::tie(a.pushes, a.moves) < std::tie(b.pushes, b.moves);
    }
  }

  std::string SolutionBook::DefaultPath()
  {
    return FileLocations::PlayerPath(Utils::HighscoreFilePath + "/solutions.bson");
  }

  SolutionBook::SolutionBook(std::string path) : mPath(std::move(path))
  {
  }

  void SolutionBook::Load()
  {
    // Clearing first leaves no solutions from an earlier Load when the file is missing or damaged.
    mEntries.clear();
    const std::optional<kelJSONData> document =
      RecordFile::Read(mPath, "solutions", {"Keys", "FewestMoves", "FewestPushes"});
    if (!document)
      return;
    const kelJSONArray& keys = RecordFile::List(*document, "Keys");
    const kelJSONArray& byMoves = RecordFile::List(*document, "FewestMoves");
    const kelJSONArray& byPushes = RecordFile::List(*document, "FewestPushes");
    std::size_t skipped = 0;
    for (std::size_t index = 0; index < std::max({keys.size(), byMoves.size(), byPushes.size()}); ++index)
    {
      std::optional<std::string> key = TakeText(keys, index);
      std::optional<std::string> movesText = TakeText(byMoves, index);
      std::optional<std::string> pushesText = TakeText(byPushes, index);
      std::optional<Solution> fewestMoves = movesText ? SolutionOf(std::move(*movesText)) : std::nullopt;
      // An empty fewest-pushes text stands for the same letters as fewest moves, as Save writes
      // it; a text that is not empty is counted on its own.
      std::optional<Solution> fewestPushes =
        pushesText ? (pushesText->empty() ? fewestMoves : SolutionOf(std::move(*pushesText))) : std::nullopt;
      // Entries that lack a key or whose letters do not count are skipped, and so are the entries
      // past the shortest of lists of unequal length; a key found twice keeps its later entry.
      if (!key || !fewestMoves || !fewestPushes)
      {
        ++skipped;
        continue;
      }
      mEntries.insert_or_assign(std::move(*key), Entry{std::move(*fewestMoves), std::move(*fewestPushes)});
    }
    if (skipped != 0)
      std::cerr << "The solutions in " << mPath << " hold " << skipped << " unusable entries; they are ignored.\n";
  }

  SolutionBook::Improvement SolutionBook::Record(const std::string& key, std::string_view letters)
  {
    // The letters are counted before the key is checked, so both refusals share one message and
    // return a default Improvement.
    const std::optional<Solution> solution = SolutionOf(std::string(letters));
    if (key.find('\0') != std::string::npos || !solution)
    {
      std::cerr << "A solution that is not plain move letters, or a level key with a NUL character, cannot be kept in "
                << mPath << ".\n";
      return {};
    }
    Improvement improvement;
    const auto found = mEntries.find(key);
    if (found == mEntries.end())
    {
      // A level with no entry takes the solution as both its fewest moves and its fewest pushes,
      // so both flags are set.
      mEntries.emplace(key, Entry{*solution, *solution});
      improvement = {true, true};
    }
    else
    {
      Entry& entry = found->second;
      // One solution can improve one record and not the other: with {30, 9} kept for moves and
      // {40, 8} for pushes, a new {32, 7} replaces only the fewest pushes.
      improvement.fewestMoves = FewerMoves(*solution, entry.fewestMoves);
      improvement.fewestPushes = FewerPushes(*solution, entry.fewestPushes);
      if (improvement.fewestMoves)
        entry.fewestMoves = *solution;
      if (improvement.fewestPushes)
        entry.fewestPushes = *solution;
    }
    // The file is written only when something improved; a failed write still keeps the improvement
    // in memory.
    if (improvement.Any() && !Save())
      std::cerr << "The solutions could not be written to " << mPath << ".\n";
    return improvement;
  }

  const SolutionBook::Entry* SolutionBook::Find(const std::string& key) const
  {
    const auto found = mEntries.find(key);
    // The pointer points into the book; Load clears every entry, so a pointer taken before Load
    // must not be used after it.
    return found == mEntries.end() ? nullptr : &found->second;
  }

  bool SolutionBook::Save() const
  {
    // Three lists side by side: the file format keeps no documents inside documents.
    auto keys = RecordFile::NewList();
    auto byMoves = RecordFile::NewList();
    auto byPushes = RecordFile::NewList();
    for (const auto& [key, entry] : mEntries)
    {
      RecordFile::Add(*keys, RecordFile::Text(key));
      RecordFile::Add(*byMoves, RecordFile::Text(entry.fewestMoves.letters));
      const bool same = entry.fewestPushes.letters == entry.fewestMoves.letters;
      // An empty text when both records share their letters keeps each solution only once in the
      // file, and Load reads the empty text back as the fewest-moves letters.
      RecordFile::Add(*byPushes, RecordFile::Text(same ? std::string() : entry.fewestPushes.letters));
    }
    kelJSONData document(kelJSONDataType::Object);
    document.insert("Keys", keys);
    document.insert("FewestMoves", byMoves);
    document.insert("FewestPushes", byPushes);
    return RecordFile::Write(mPath, document);
  }
}
