// A file of records the game can do without (bests, solutions): a BSON document of lists side
// by side, read with its damage set aside for the player and reported, written atomically.
#pragma once

#include "kelJSON/kelJSONData.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace Vellmarch::RecordFile
{
  // The file's document when it exists and holds every named list. A file that exists but
  // cannot be read is renamed to path + ".corrupt" and reported with one line on the standard
  // error stream, naming the records as what ("The <what> in <path> could not be read; ...");
  // none then, as for a missing file.
  std::optional<kelJSON::kelJSONData> Read(const std::string& path, const std::string& what,
                                           std::initializer_list<const char*> lists);

  // The list of the document's name; the document must come from Read with that name.
  const kelJSON::kelJSONArray& List(const kelJSON::kelJSONData& document, const char* name);

  // Writes the document atomically (temporary file, flush to disk, rename), making the folder;
  // false on failure, the previous file kept.
  bool Write(const std::string& path, const kelJSON::kelJSONData& document);

  std::shared_ptr<kelJSON::kelJSONData> Text(const std::string& text);
  std::shared_ptr<kelJSON::kelJSONData> NewList();
  void Add(kelJSON::kelJSONData& list, std::shared_ptr<kelJSON::kelJSONData> value);
}
