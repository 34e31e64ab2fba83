#pragma once
// Ownership of a WinINet handle.

#include <windows.h>

#include <wininet.h>

#include <memory>
#include <type_traits>

namespace tessalo {

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};

using TInternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleCloser>;

}  // namespace tessalo
