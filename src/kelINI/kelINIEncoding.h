// Recognises the encoding of an INI file from its first bytes and converts file
// bytes to UTF-8 text and back.
#pragma once

#include "kelINI/kelINIData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelINI
{
  struct kelINIDetectedEncoding
  {
    kelINIBOMType mEncoding = kelINIBOMType::None;
    std::size_t mSkippedBytes = 0;
    // Set when the file announces its encoding (by a mark or by its zero bytes).
    const char* mName = nullptr;
  };

  kelINIDetectedEncoding DetectEncoding(std::string_view bytes);
  std::string DecodeToUTF8(std::string_view bytes, const kelINIDetectedEncoding& detected);

  std::string ByteOrderMark(kelINIBOMType bom);
  std::string EncodeFromUTF8(std::string_view text, kelINIBOMType bom);
} // namespace kelINI
