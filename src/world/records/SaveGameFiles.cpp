// Reading and writing the save game and the highscore.
#include "world/records/SaveGameFiles.h"

#include "core/FileLocations.h"
#include "kelJSON/kelJSONStream.h"
#include "text/Utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Vellmarch::SaveGameFiles
{
  namespace
  {
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;
    namespace Index = kelJSON::kelJSONValueIndex;

    // The save game keeps its numbers as signed 64-bit values and the highscore as unsigned ones;
    // each helper wraps one value in a new shared node, ready for insert.
    std::shared_ptr<kelJSONData> LongLongValue(std::int64_t value)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::LongLong, std::in_place_index<Index::LongLong>, value);
    }

    std::shared_ptr<kelJSONData> ULongLongValue(std::uint64_t value)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::ULongLong, std::in_place_index<Index::ULongLong>, value);
    }

    std::shared_ptr<kelJSONData> TextValue(const std::string& value)
    {
      return std::make_shared<kelJSONData>(kelJSONDataType::String, std::in_place_index<Index::Text>, value);
    }

    bool WriteAll(int descriptor, const kelJSON::kelJSONBytes& bytes)
    {
      std::size_t done = 0;
      while (done < bytes.size())
      {
        // write may store fewer bytes than asked, so the loop resumes after the stored part until
        // every byte is out; any error ends it with false.
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0)
          return false;
        done += static_cast<std::size_t>(written);
      }
      return true;
    }

    // The file form of a document: its length, then its elements.
    kelJSON::kelJSONBytes BSONFileBytes(const kelJSONData& document)
    {
      kelJSON::kelJSONBytes body;
      kelJSON::kelJSONStream stream;
      stream.ConvertJSONToBSON(document, body);
      // The length counts its own four bytes: a 12-byte body gives 16, written least significant
      // byte first as 16, 0, 0, 0.
      const auto size = static_cast<std::uint32_t>(body.size() + 4);
      kelJSON::kelJSONBytes bytes;
      bytes.reserve(body.size() + 4);
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(size >> shift));
      bytes.insert(bytes.end(), body.begin(), body.end());
      return bytes;
    }

    // A damaged file makes the BSON reader throw rather than answer false; either way the
    // file cannot be used, and the caller names which one.
    bool ReadBSONFile(const std::string& path, kelJSONData& document)
    {
      try
      {
        return kelJSON::kelJSONStream().ParseFile(path, document, kelJSON::kelJSONType::BSON);
      }
      catch (const std::exception&)
      {
        return false;
      }
    }

    // Drops every standard failure: a missing folder or a full disk must not stop the game.
    template <typename Write> void Silently(Write write)
    {
      try
      {
        write();
      }
      catch (const std::exception&)
      {
      }
    }
  }

  std::string SaveGamePath()
  {
    return FileLocations::PlayerPath(Utils::SaveGameFilePath + "/" + Utils::SaveGameFileName);
  }

  std::string HighscorePath()
  {
    return FileLocations::PlayerPath(Utils::HighscoreFilePath + "/" + Utils::HighscoreFileName);
  }

  bool HasSaveGame()
  {
    std::error_code error;
    // The error_code form makes a failed check read as no file instead of throwing.
    return std::filesystem::is_regular_file(SaveGamePath(), error);
  }

  bool HasHighscore()
  {
    std::error_code error;
    return std::filesystem::is_regular_file(HighscorePath(), error);
  }

  kelJSONData SaveGameDocument(const GameProgress& progress)
  {
    // The totals describe the start of the saved map, so after the last map they leave it out.
    const unsigned moves = progress.gameCompleted ? progress.totalMoves - progress.currentMoves : progress.totalMoves;
    // Example: totals of 300 moves and 90 pushes, with 40 and 10 on the completed last map, are
    // saved as 260 and 80.
    const unsigned pushes =
        progress.gameCompleted ? progress.totalPushes - progress.currentPushes : progress.totalPushes;
    kelJSONData document(kelJSONDataType::Object);
    document.insert("MapID", LongLongValue(progress.mapID));
    document.insert("PlayerName", TextValue(Utils::ConvertUnicodeEscapes(progress.playerName)));
    document.insert("State", TextValue("ContinueGame"));
    document.insert("TotalMoves", LongLongValue(moves));
    document.insert("TotalPushes", LongLongValue(pushes));
    return document;
  }

  kelJSONData HighscoreDocument(const GameProgress& progress)
  {
    // The sum is the check that ReadHighscore and ContinueFrom recompute: map 3 with 200 moves and
    // 50 pushes stores 253.
    const std::uint32_t sum = progress.mapID + progress.totalMoves + progress.totalPushes;
    kelJSONData document(kelJSONDataType::Object);
    document.insert("Highscore", ULongLongValue(sum));
    document.insert("MapID", ULongLongValue(progress.mapID));
    document.insert("PlayerName", TextValue(Utils::ConvertUnicodeEscapes(progress.playerName)));
    document.insert("TotalMoves", ULongLongValue(progress.totalMoves));
    document.insert("TotalPushes", ULongLongValue(progress.totalPushes));
    return document;
  }

  void WriteProgress(const GameProgress& progress)
  {
    const auto write = [](const std::string& path, const kelJSONData& document)
    {
      if (!WriteDocument(path, document))
        std::cerr << "Could not write \"" << path << "\": the previous file is kept." << std::endl;
    };
    // Each write runs inside its own Silently, so a standard exception while building or writing
    // the save game does not keep the highscore from being tried.
    Silently([&] { write(SaveGamePath(), SaveGameDocument(progress)); });
    // While either total is zero no highscore is written, so the file at that path is left as it
    // was.
    if (progress.totalMoves != 0 && progress.totalPushes != 0)
      Silently([&] { write(HighscorePath(), HighscoreDocument(progress)); });
  }

  bool WriteDocument(const std::string& path, const kelJSONData& document)
  {
    // The folder is made by the first write, never by a look for the file.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A folder that already exists is left alone; making one may fail without a throw, so the
    // second look decides.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    {
      std::filesystem::create_directories(folder, error);
      if (!std::filesystem::is_directory(folder, error))
        return false;
    }
    const kelJSON::kelJSONBytes bytes = BSONFileBytes(document);
    const std::string temporaryPath = path + ".tmp";
    // Writing beside the file means the path holds either its old content or the whole new
    // document, never part of one; 0644 lets the owner write and others read.
    const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
      return false;
    // fsync makes the bytes reach the disk before the rename can put them under the path.
    bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // close is called first in the expression, so the descriptor is closed even when writing or
    // flushing has already failed, and a failed close also fails the write.
    written = ::close(descriptor) == 0 && written;
    if (written && std::rename(temporaryPath.c_str(), path.c_str()) == 0)
      return true;
    // The temporary file is removed on every failure after it was opened, and the file at path
    // stays as it was.
    std::remove(temporaryPath.c_str());
    return false;
  }

  kelJSONData ReadSaveGame()
  {
    kelJSONData document;
    // A missing file and a damaged one both end in this exception.
    if (!ReadBSONFile(SaveGamePath(), document))
      throw std::runtime_error("Save game data could not be deserialized!");
    return document;
  }

  std::optional<kelJSONData> ReadHighscoreDocument()
  {
    kelJSONData document;
    if (!ReadBSONFile(HighscorePath(), document))
      return std::nullopt;
    return document;
  }

  ContinuePoint ContinueFrom(const kelJSONData& save, const std::optional<kelJSONData>& highscore,
                             std::uint32_t numberOfMaps)
  {
    // Stored in 32 bits, as the play state's counters are.
    const auto number = [](const kelJSONData& document, const char* key)
    { return static_cast<std::uint32_t>(std::stoll(document[key].toString())); };
    // Each value is read from its text by std::stoll and cut to 32 bits; a value that is not a
    // number makes std::stoll throw out of ContinueFrom.
    const ContinuePoint saved{number(save, "MapID"), number(save, "TotalMoves"), number(save, "TotalPushes")};
    // Without a highscore, or when the saved map is not below the map count, the save is used as
    // it is.
    if (!highscore || saved.mapID >= numberOfMaps)
      return saved;
    const kelJSONData& record = *highscore;
    for (const char* key : {"Highscore", "MapID", "PlayerName", "TotalMoves", "TotalPushes"})
      if (!record.contains(key))
        return saved;
    const auto count = [&record](const char* key) { return record[key].convertTo<unsigned long long>(false, 0); };
    // A highscore whose check sum does not add up is ignored: map 4 with 120 moves and 35 pushes
    // must be stored with 159.
    if (count("MapID") + count("TotalMoves") + count("TotalPushes") != count("Highscore"))
      return saved;
    const bool sameGame = count("MapID") == saved.mapID && save.contains("PlayerName") &&
                          record["PlayerName"].toString() == save["PlayerName"].toString();
    // The highscore must hold at least the saved totals and more in one of them, since a save
    // written after the last map holds the totals from before it. Example: saved map 4 at 100
    // moves and 30 pushes, and the same player's highscore for map 4 at 120 and 35, continue at
    // map 5 with 120 and 35.
    const bool mapDone = count("TotalMoves") >= saved.totalMoves && count("TotalPushes") >= saved.totalPushes &&
                         (count("TotalMoves") != saved.totalMoves || count("TotalPushes") != saved.totalPushes);
    if (!sameGame || !mapDone)
      return saved;
    return {saved.mapID + 1, static_cast<std::uint32_t>(count("TotalMoves")),
            static_cast<std::uint32_t>(count("TotalPushes"))};
  }

  HighscoreTexts ReadHighscore()
  {
    kelJSONData document;
    if (!ReadBSONFile(HighscorePath(), document))
      throw std::runtime_error("Highscore data could not be deserialized!");
    const auto number = [&document](const char* key) { return document[key].convertTo<unsigned long long>(false, 0); };
    // A readable file whose numbers do not add up to its stored sum throws rather than being
    // shown.
    if (number("MapID") + number("TotalMoves") + number("TotalPushes") != number("Highscore"))
      throw std::runtime_error("Highscore value in highscore data is corrupted!");
    return {document["PlayerName"].toString(), document["MapID"].toString(), document["TotalMoves"].toString(),
            document["TotalPushes"].toString()};
  }
}
