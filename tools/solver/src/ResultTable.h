#pragma once
// The solver's table of levels: one row per file, printed aligned for a terminal or as Markdown.
#include <ostream>
#include <string>
#include <vector>

namespace Vellmarch::Tools
{
  class ResultTable
  {
  public:
    using Row = std::vector<std::string>;

    void Add(Row row) { mRows.push_back(std::move(row)); }
    void Print(std::ostream& out, bool markdown) const;

  private:
    static const Row& Header();
    std::vector<Row> mRows;
  };
}
