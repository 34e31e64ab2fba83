#pragma once
// The speed test's log memo.

#include "framework/controls/edits.h"

namespace tessalo {

class TVormMemo : public TMemo {
  TESSALO_CLASS(TVormMemo, TMemo)

 public:
  explicit TVormMemo(TComponent* owner);

 protected:
  void DefineProperties(PropertyList& list) override;
};

}  // namespace tessalo
