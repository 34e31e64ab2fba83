#pragma once
// The disk-space panel: for every present drive from C to Z a label with its
// letter and a bar of its free space, built once when the panel is created.

#include <vector>

#include "framework/controls/label.h"
#include "framework/controls/progress_bar.h"
#include "framework/controls/scroll_box.h"

namespace tessalo {

class TFreeDiskSpace : public TScrollBox {
  TESSALO_CLASS(TFreeDiskSpace, TScrollBox)

 public:
  explicit TFreeDiskSpace(TComponent* owner);

  struct Row {
    TLabel* label;
    TProgressBar* bar;
  };
  TLabel* Title() const { return title_; }
  // Top to bottom.
  const std::vector<Row>& Rows() const { return rows_; }
  // Below the last row built.
  int NextTop() const { return nextTop_; }

 private:
  TLabel* title_;
  std::vector<Row> rows_;
  int nextTop_;
};

}  // namespace tessalo
