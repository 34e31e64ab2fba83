#pragma once
// A mapped view of a file mapping, unmapped when it goes.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tessalo {

class TMappedView {
 public:
  // The whole mapping; IsValid() tells whether mapping it worked.
  TMappedView(HANDLE mapping, DWORD access);
  ~TMappedView();
  TMappedView(const TMappedView&) = delete;
  TMappedView& operator=(const TMappedView&) = delete;

  bool IsValid() const { return address_ != nullptr; }
  uint8_t* Address() const { return static_cast<uint8_t*>(address_); }
  // The bytes of the view; the mapping's size rounded up to whole pages.
  size_t Size() const { return size_; }

 private:
  void* address_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tessalo
