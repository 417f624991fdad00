// Every benchmark prints its measured values also as tab-separated "row" lines, which
// bench/table.sh gathers into the one table that `make bench` ends with.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Bench
{
  __attribute__((format(printf, 1, 2))) inline std::string Format(const char* format, ...)
  {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
  }

  // An empty goal means the value is shown for information only.
  inline void Row(const std::string& benchmark, const std::string& measure, const std::string& value,
                  const std::string& goal = "", bool met = true)
  {
    std::printf("row\t%s\t%s\t%s\t%s\t%s\n", benchmark.c_str(), measure.c_str(), value.c_str(), goal.c_str(),
                goal.empty() ? "" : met ? "met" : "MISSED");
    std::fflush(stdout);
  }
}
