// A JSON configuration document named in the resource list.
#pragma once

#include "kelJSON/kelJSONData.h"

#include <memory>
#include <string>

namespace Vellmarch
{
  class ConfigHandle
  {
  public:
    // Reads the document. A file the reader cannot read leaves mData empty (the reader has
    // reported it); a malformed one throws "Could not load JSON file: " and the reason.
    void Load(const std::string& path);

    std::string mFilePath;
    std::unique_ptr<kelJSON::kelJSONData> mData;
  };
}
