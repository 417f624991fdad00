// Reading and writing the last custom level played.
#include "world/records/LastPlayedLevel.h"

#include "core/FileLocations.h"
#include "text/Utils.h"
#include "world/records/RecordFile.h"

namespace Vellmarch
{
  std::string LastPlayedLevel::DefaultPath()
  {
    return FileLocations::PlayerPath(Utils::HighscoreFilePath + "/last_level.bson");
  }

  std::optional<LastPlayedLevel> LastPlayedLevel::Load(const std::string& path)
  {
    // Read is given the names of the two lists the file must hold; a file it cannot use gives no
    // document and so no level.
    const std::optional<kelJSON::kelJSONData> document = RecordFile::Read(path, "last level played", {"Keys", "Files"});
    if (!document)
      return std::nullopt;
    const kelJSON::kelJSONArray& keys = RecordFile::List(*document, "Keys");
    const kelJSON::kelJSONArray& files = RecordFile::List(*document, "Files");
    // Only the first entry of each list is used, and both must be strings; an empty list or any
    // other type gives none.
    if (keys.empty() || files.empty() || keys[0]->mType != kelJSON::kelJSONDataType::String ||
        files[0]->mType != kelJSON::kelJSONDataType::String)
      return std::nullopt;
    return LastPlayedLevel{keys[0]->toString(), files[0]->toString()};
  }

  bool LastPlayedLevel::Save(const std::string& path) const
  {
    kelJSON::kelJSONData document(kelJSON::kelJSONDataType::Object);
    // Each value is written as a list of one text entry, the layout Load reads back.
    const auto listOf = [](const std::string& value)
    {
      std::shared_ptr<kelJSON::kelJSONData> list = RecordFile::NewList();
      RecordFile::Add(*list, RecordFile::Text(value));
      return list;
    };
    document.insert("Keys", listOf(key));
    document.insert("Files", listOf(fileName));
    return RecordFile::Write(path, document);
  }
}
