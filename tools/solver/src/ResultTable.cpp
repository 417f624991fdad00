// Printing the solver program's table of levels, aligned for a terminal or as Markdown.
#include "ResultTable.h"

#include <algorithm>
#include <iomanip>

namespace Vellmarch::Tools
{
  // Print indexes every row by the header's column numbers, so each added row must have exactly
  // these eight fields.
  const ResultTable::Row& ResultTable::Header()
  {
    static const Row header = {"Level", "Name", "Size", "Blocks", "Pushes", "Moves", "States", "Time"};
    return header;
  }

  void ResultTable::Print(std::ostream& out, bool markdown) const
  {
    const Row& header = Header();
    std::vector<size_t> widths(header.size());
    // Each column's width is the longest text among the header and all rows. For example, "Time"
    // (4) with a row "12.5 ms" (7) gives 7.
    for (size_t column = 0; column < header.size(); ++column)
    {
      widths[column] = header[column].size();
      for (const Row& row : mRows)
        widths[column] = std::max(widths[column], row[column].size());
    }
    // The first two columns are text and read best left-aligned; the rest are numbers.
    auto printRow = [&](const Row& row)
    {
      if (markdown)
        out << "| ";
      for (size_t column = 0; column < row.size(); ++column)
      {
        if (column > 0)
          out << (markdown ? " | " : "  ");
        // std::left and std::right persist on the stream, so each field sets its own alignment
        // before std::setw pads it.
        out << (column < 2 ? std::left : std::right) << std::setw(static_cast<int>(widths[column])) << row[column];
      }
      out << (markdown ? " |" : "") << '\n';
    };
    printRow(header);
    if (markdown)
    {
      out << '|';
      for (size_t column = 0; column < widths.size(); ++column)
        out << ' ' << (column < 2 ? std::string(widths[column], '-') : std::string(widths[column] - 1, '-') + ":")
            << " |";
      out << '\n';
    }
    for (const Row& row : mRows)
      printRow(row);
    // The last field printed may have left the stream right-aligned; this leaves it left-aligned
    // for whoever writes next.
    out << std::left;
  }
}
