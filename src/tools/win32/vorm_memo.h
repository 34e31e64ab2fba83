#pragma once
// The speed test's log memo: Ctrl+A selects the whole text, and Insert
// switches between inserting and overwriting typed characters.

#include <string>

#include "framework/controls/edits.h"

namespace tessalo {

class TVormMemo : public TMemo {
  TESSALO_CLASS(TVormMemo, TMemo)

 public:
  explicit TVormMemo(TComponent* owner);

  // True: typed characters are inserted; false: they overwrite.
  bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool insert) { insertMode_ = insert; }
  // Adds one line below the last one.
  void AppendLine(const std::string& line);

 protected:
  void InitializeWindow() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A key set to 0 is consumed.
  virtual void KeyDown(WORD& key, bool shift, bool ctrl, bool alt);
  virtual void KeyPress(char& key);

 private:
  bool insertMode_ = true;
};

}  // namespace tessalo
