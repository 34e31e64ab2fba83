#include "tools/win32/vorm_memo.h"

namespace tessalo {

TVormMemo::TVormMemo(TComponent* owner) : TMemo(owner) {}

void TVormMemo::DefineProperties(PropertyList& list) {
  TMemo::DefineProperties(list);
  list.AddIgnored("BevelKind");
}

}  // namespace tessalo
