// Reads a BSON file with Debian's Python BSON codec, the independent peer our files must
// satisfy.
#pragma once

#include <filesystem>
#include <string>

namespace Vellmarch::Test
{
  // The document as sorted "key=kind:value" pairs joined by ";", with the kinds i64 (int64),
  // u64 (the unsigned timestamp element), i32 and str; or Python's error text.
  std::string ReadBSONWithPython(const std::filesystem::path& document);
}
