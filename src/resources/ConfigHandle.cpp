// Loading a JSON configuration document.
#include "resources/ConfigHandle.h"

#include "kelJSON/kelJSONStream.h"

#include <stdexcept>

namespace Vellmarch
{
  void ConfigHandle::Load(const std::string& path)
  {
    mFilePath = path;
    // The old document is dropped before parsing, so a failed load leaves mData empty rather than
    // holding the previous file.
    mData.reset();
    auto document = std::make_unique<kelJSON::kelJSONData>();
    try
    {
      kelJSON::kelJSONStream stream;
      // The document is kept only when the reader reports success.
      if (stream.ParseFile(path, *document, kelJSON::kelJSONType::JSON))
        mData = std::move(document);
    }
    catch (const std::exception& error)
    {
      throw std::runtime_error(std::string("Could not load JSON file: ") + error.what());
    }
  }
}
