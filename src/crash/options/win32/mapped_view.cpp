/*
 * Maps the whole mapping and records the view's size as the region size VirtualQuery reports from
 * its start.
 */
#include "crash/options/win32/mapped_view.h"

namespace tessalo {

TMappedView::TMappedView(HANDLE mapping, DWORD access) {
  address_ = MapViewOfFile(mapping, access, 0, 0, 0);
  if (address_ == nullptr) {
    return;
  }
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(address_, &region, sizeof region) == sizeof region) {
    // Stays 0 when the query fails, so Size() is then 0 even for a valid view.
    size_ = region.RegionSize;
  }
}

TMappedView::~TMappedView() {
  if (address_ != nullptr) {
    UnmapViewOfFile(address_);
  }
}

}  // namespace tessalo
