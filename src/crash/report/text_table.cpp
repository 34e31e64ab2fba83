/*
 * Implements TTextTable. The constructor sizes one space-filled buffer for every row it will hold,
 * each row rowWidth_ chars plus CR LF. AddRow and AddSpanningRow claim the next slot through
 * NextRow and copy cell text over the spaces, so short cells are padded without any padding being
 * written. TakeRows cuts the buffer down to the rows written and hands it over.
 */
#include "crash/report/text_table.h"

#include <algorithm>
#include <cstring>

namespace tessalo {
namespace {

// Copies at most `width` chars. The rest of the cell keeps the spaces already in the buffer, and
// empty text writes nothing.
void CopyCell(char* to, std::string_view text, size_t width) {
  const size_t length = std::min(text.size(), width);
  if (length > 0) {
    std::memcpy(to, text.data(), length);
  }
}

}  // namespace

TTextTable::TTextTable(std::vector<size_t> widths, size_t rows)
    : widths_(std::move(widths)), rows_(rows) {
  // One bar per column plus the closing bar: widths {3, 5} give 2 + 1 + 8 = 11, as in
  // "|abc|defgh|".
  rowWidth_ = widths_.size() + 1;
  for (size_t width : widths_) {
    rowWidth_ += width;
  }
  buffer_.assign(rows_ * (rowWidth_ + 2), ' ');
}

std::string TTextTable::HeadingRow(const std::vector<std::string_view>& labels) const {
  std::string row(rowWidth_, ' ');
  size_t at = 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    row[at++] = '|';
    const std::string_view label = i < labels.size() ? labels[i] : std::string_view();
    CopyCell(&row[at], label, widths_[i]);
    at += widths_[i];
  }
  row[at] = '|';
  return row;
}

char* TTextTable::NextRow() {
  // Once every row sized in the constructor is in use, callers get false and the row is dropped.
  if (written_ >= rows_) {
    return nullptr;
  }
  char* row = &buffer_[written_ * (rowWidth_ + 2)];
  ++written_;
  row[rowWidth_] = '\r';
  row[rowWidth_ + 1] = '\n';
  return row;
}

bool TTextTable::AddRow(const std::vector<std::string_view>& cells) {
  char* row = NextRow();
  if (row == nullptr) {
    return false;
  }
  size_t at = 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    row[at++] = '|';
    if (i < cells.size()) {
      CopyCell(row + at, cells[i], widths_[i]);
    }
    at += widths_[i];
  }
  row[at] = '|';
  return true;
}

bool TTextTable::AddSpanningRow(std::string_view text) {
  char* row = NextRow();
  if (row == nullptr) {
    return false;
  }
  row[0] = '|';
  // The single cell spans everything between the first and last bar, that is rowWidth_ - 2 chars.
  CopyCell(row + 1, text, rowWidth_ - 2);
  row[rowWidth_ - 1] = '|';
  return true;
}

std::string TTextTable::TakeRows() {
  // Drops the row slots that were reserved but never written before the text is moved out.
  buffer_.resize(written_ * (rowWidth_ + 2));
  written_ = 0;
  return std::move(buffer_);
}

// For example, label "Size" with values "12" and "123456" gives 6, and ColumnWidth("Id", {}, 8)
// gives 8.
size_t ColumnWidth(std::string_view label, const std::vector<std::string>& values, size_t minimum) {
  size_t width = std::max(minimum, label.size());
  for (const std::string& value : values) {
    width = std::max(width, value.size());
  }
  return width;
}

}  // namespace tessalo
