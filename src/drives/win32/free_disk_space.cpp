#include "drives/win32/free_disk_space.h"

namespace tessalo {

TFreeDiskSpace::TFreeDiskSpace(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 300, 100};
}

void TFreeDiskSpace::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.exStyle |= WS_EX_CONTROLPARENT;
}

}  // namespace tessalo
