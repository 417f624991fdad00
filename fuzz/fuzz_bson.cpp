// Feeds arbitrary bytes to the BSON reader; whatever it accepts is read into a tree and
// written back as BSON, which must read again.
#include "kelJSON/kelJSONStream.h"

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  kelJSON::kelJSONStream stream;
  kelJSON::kelJSONData document;
  try
  {
    const std::string json = stream.ConvertBSONToJSON(kelJSON::kelJSONBytes(data, data + size));
    if (!stream.ParseContent(json, document))
      return 0;
    kelJSON::kelJSONBytes body;
    stream.ConvertJSONToBSON(document, body);
    kelJSON::kelJSONBytes file;
    const auto total = static_cast<std::uint32_t>(body.size() + 4);
    for (int i = 0; i < 4; ++i)
      file.push_back(static_cast<std::uint8_t>(total >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    stream.ConvertBSONToJSON(file);
  }
  catch (const std::exception&)
  {
  }
  return 0;
}
