#pragma once
// The per-drive free-space panel.

#include "framework/control.h"

namespace tessalo {

class TFreeDiskSpace : public TWinControl {
  TESSALO_CLASS(TFreeDiskSpace, TWinControl)

 public:
  explicit TFreeDiskSpace(TComponent* owner);

 protected:
  void FillCreateParams(CreateParams& params) override;
};

}  // namespace tessalo
