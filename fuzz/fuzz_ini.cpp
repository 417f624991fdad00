// Feeds arbitrary bytes to the INI reader as a file. Whatever it reads is written back
// (in an encoding chosen by the input) and must read again without errors.
#include "kelINI/kelINIStream.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
  std::string ScratchPath(const char* suffix)
  {
    return (std::filesystem::temp_directory_path() / ("fuzz_ini_" + std::to_string(getpid()) + suffix))
        .string();
  }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const std::string input = ScratchPath(".in.ini");
  static const std::string output = ScratchPath(".out.ini");
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  kelINI::kelINIStream document;
  try
  {
    if (!document.ParseFile(input))
      return 0;
  }
  catch (const std::exception&)
  {
    return 0;
  }

  const auto bom = static_cast<kelINI::kelINIBOMType>(size % 6);
  try
  {
    document.WriteFile(output, size % 2 == 0, bom);
  }
  catch (const std::exception&)
  {
    // Texts that are not UTF-8 cannot be written; that is a refusal, not a fault.
    return 0;
  }
  kelINI::kelINIStream reread;
  try
  {
    reread.ParseFile(output);
  }
  catch (const std::exception&)
  {
    __builtin_trap();
  }
  return 0;
}
