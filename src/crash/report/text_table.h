#pragma once
// The report's tables: "|cell|cell|" rows of fixed column widths. The rows are written
// into one buffer sized and filled with spaces up front, cells copied in place.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

class TTextTable {
 public:
  // Room for `rows` rows of the given column widths.
  TTextTable(std::vector<size_t> widths, size_t rows);

  // The row width without its line break: the widths and one "|" around each cell.
  size_t RowWidth() const { return rowWidth_; }
  // "-" over the row width.
  std::string DashLine() const { return std::string(rowWidth_, '-'); }
  // "|Label|Label|" with every label padded to its width.
  std::string HeadingRow(const std::vector<std::string_view>& labels) const;

  // The next row: its cells, cut at their widths. Returns false when the table is full.
  bool AddRow(const std::vector<std::string_view>& cells);
  // A row of one cell over the whole table, padded or cut.
  bool AddSpanningRow(std::string_view text);

  // The rows written so far, each with CR LF.
  std::string TakeRows();

 private:
  char* NextRow();

  std::vector<size_t> widths_;
  size_t rowWidth_;
  size_t rows_;
  size_t written_ = 0;
  std::string buffer_;
};

// The widest of a label and the values of its column, at least `minimum`.
size_t ColumnWidth(std::string_view label, const std::vector<std::string>& values,
                   size_t minimum = 0);

}  // namespace tessalo
