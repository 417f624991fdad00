/*
 * Decodes a BSON file with Python's bson module and returns what the script prints, so tests can
 * check files against an independent reader. The script lives in a temporary folder that exists
 * until the call returns. It prints members sorted by key as key=type:value, joined by ";". For
 * example, {"b": Int64(5), "a": "x"} prints "a=str:x;b=i64:5", and a Timestamp with time 1 and inc
 * 2 prints u64:4294967298.
 */
#include "support/PythonBSON.h"

#include "support/TempDirectory.h"

#include <array>
#include <cstdio>

namespace Vellmarch::Test
{
  std::string ReadBSONWithPython(const std::filesystem::path& document)
  {
    const TempDirectory folder;
    const std::filesystem::path script = folder.Write("read_bson.py", R"(import sys
import bson
from bson.timestamp import Timestamp

def shown(value):
    if isinstance(value, Timestamp):
        return "u64:%d" % ((value.time << 32) | value.inc)
    if type(value).__name__ == "Int64":
        return "i64:%d" % value
    if isinstance(value, int):
        return "i32:%d" % value
    return "str:" + value

with open(sys.argv[1], "rb") as file:
    document = bson.decode(file.read())
sys.stdout.buffer.write(";".join(k + "=" + shown(v) for k, v in sorted(document.items())).encode("utf-8"))
)");
    // Merging stderr into stdout makes a Python error come back as the result text. The absolute
    // path keeps the file findable wherever the script runs.
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" +
                                std::filesystem::absolute(document).string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // If the process cannot start, the result is empty.
    if (!pipe)
      return output;
    std::array<char, 512> buffer{};
    // Reads at most 511 characters at a time and appends each chunk until end of file.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
      output += buffer.data();
    pclose(pipe);
    return output;
  }
}
