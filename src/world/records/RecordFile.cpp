// Reading and writing the records files, and setting a damaged one aside.
#include "world/records/RecordFile.h"

#include "kelJSON/kelJSONStream.h"
#include "world/records/SaveGameFiles.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace Vellmarch::RecordFile
{
  namespace
  {
    using kelJSON::kelJSONData;
    using kelJSON::kelJSONDataType;
    namespace Index = kelJSON::kelJSONValueIndex;

    // Every named list is checked to be an array here, so List can later take it out of the
    // document without a failed variant access.
    bool ReadDocument(const std::string& path, kelJSONData& document, std::initializer_list<const char*> lists)
    {
      try
      {
        if (!kelJSON::kelJSONStream().ParseFile(path, document, kelJSON::kelJSONType::BSON) ||
            document.mType != kelJSONDataType::Object)
          return false;
        for (const char* name : lists)
          if (!document.contains(name) || document[name].mType != kelJSONDataType::Array)
            return false;
        return true;
      }
      catch (const std::exception&)
      {
        // A throwing parser is treated the same as one that answers false: the file counts as
        // damaged.
        return false;
      }
    }
  }

  std::optional<kelJSONData> Read(const std::string& path, const std::string& what,
                                  std::initializer_list<const char*> lists)
  {
    std::error_code error;
    // An error while checking makes exists report false, so the file is treated as missing and
    // left in place.
    if (!std::filesystem::exists(path, error))
      return std::nullopt;
    kelJSONData document;
    if (ReadDocument(path, document, lists))
      return document;
    const std::string kept = path + ".corrupt";
    // Setting the file aside lets the next write start a fresh file while the damaged one is kept:
    // "bests.bson" becomes "bests.bson.corrupt". When the rename fails, the message says the
    // records are ignored instead.
    std::filesystem::rename(path, kept, error);
    std::cerr << "The " << what << " in " << path << " could not be read; "
              << (error ? "they are ignored" : "the file was kept as " + kept) << ".\n";
    return std::nullopt;
  }

  const kelJSON::kelJSONArray& List(const kelJSONData& document, const char* name)
  {
    // Relies on Read having checked this name: a value that is no array makes std::get throw.
    return std::get<Index::Array>(document[name].mValue);
  }

  bool Write(const std::string& path, const kelJSONData& document)
  {
    try
    {
      // Any standard exception from converting or writing the document comes out as false, the
      // same as a failed write.
      return SaveGameFiles::WriteDocument(path, document);
    }
    catch (const std::exception&)
    {
      return false;
    }
  }

  std::shared_ptr<kelJSONData> Text(const std::string& text)
  {
    return std::make_shared<kelJSONData>(kelJSONDataType::String, std::in_place_index<Index::Text>, text);
  }

  std::shared_ptr<kelJSONData> NewList()
  {
    return std::make_shared<kelJSONData>(kelJSONDataType::Array);
  }

  void Add(kelJSONData& list, std::shared_ptr<kelJSONData> value)
  {
    std::get<Index::Array>(list.mValue).push_back(std::move(value));
  }
}
