/*
 * UniqueResource holds a single handle and frees it through its traits' Close. The traits also say
 * which value means no handle, which differs between handle families, so one template covers all
 * of them. Ownership moves and is never copied, and a moved-from object holds the invalid value.
 * Each scoped guard acquires in its constructor and releases in its destructor, and cannot be
 * copied, so every acquire has one release.
 */
#pragma once
// One RAII owner per Win32 handle family, plus guards for GDI selections and DCs.

#include <windows.h>

#include <utility>

namespace tessalo {

template <typename Traits>
class UniqueResource {
 public:
  using Type = typename Traits::Type;

  UniqueResource() = default;
  explicit UniqueResource(Type value) : value_(value) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
  // Moving an object onto itself does no harm: Release clears this object first, so Reset finds
  // nothing to close and takes the handle back.
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~UniqueResource() { Reset(); }

  Type Get() const { return value_; }
  bool IsValid() const { return value_ != Traits::Invalid(); }
  explicit operator bool() const { return IsValid(); }
  Type Release() { return std::exchange(value_, Traits::Invalid()); }
  // Closes the current handle only if it is valid, then takes the new one; called with no
  // argument, it just frees.
  void Reset(Type value = Traits::Invalid()) {
    if (IsValid()) {
      Traits::Close(value_);
    }
    value_ = value;
  }

 private:
  Type value_ = Traits::Invalid();
};

// CreateFile reports failure with INVALID_HANDLE_VALUE, so files use that value rather than null.
struct FileHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { CloseHandle(h); }
};
// FindFirstFile also fails with INVALID_HANDLE_VALUE, and its handle must be closed with
// FindClose, not CloseHandle.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { FindClose(h); }
};
struct KernelHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { CloseHandle(h); }
};
template <typename T>
struct GdiObjectTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { DeleteObject(h); }
};
struct RegKeyTraits {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { RegCloseKey(h); }
};
struct MemoryDcTraits {
  using Type = HDC;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { DeleteDC(h); }
};
// DestroyWindow only works on the thread that created the window, so this owner must be destroyed
// on that thread.
struct WindowTraits {
  using Type = HWND;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { DestroyWindow(h); }
};

using UniqueFile = UniqueResource<FileHandleTraits>;
using UniqueFind = UniqueResource<FindHandleTraits>;
using UniqueHandle = UniqueResource<KernelHandleTraits>;
using UniqueFont = UniqueResource<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = UniqueResource<GdiObjectTraits<HRGN>>;
using UniqueKey = UniqueResource<RegKeyTraits>;
using UniqueMemoryDc = UniqueResource<MemoryDcTraits>;
using UniqueWindow = UniqueResource<WindowTraits>;

// Selects an object into a DC and puts the previous one back.
class ScopedSelectObject {
 public:
  // SelectObject returns the object it replaced. The destructor puts that object back, so whatever
  // was selected here is out of the DC before anyone deletes it.
  ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelectObject() { SelectObject(dc_, previous_); }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

class ScopedGetDc {
 public:
  // The client-area DC from GetDC must be handed back through ReleaseDC with the same window.
  explicit ScopedGetDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ScopedGetDc() { ReleaseDC(window_, dc_); }
  ScopedGetDc(const ScopedGetDc&) = delete;
  ScopedGetDc& operator=(const ScopedGetDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The DC of the whole window, frame included.
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
  ~ScopedWindowDc() { ReleaseDC(window_, dc_); }
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

class ScopedPaint {
 public:
  // BeginPaint validates the update region and fills paint_. EndPaint in the destructor ends the
  // same paint cycle.
  explicit ScopedPaint(HWND window) : window_(window) { BeginPaint(window, &paint_); }
  ~ScopedPaint() { EndPaint(window_, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;
  HDC Dc() const { return paint_.hdc; }
  const RECT& Area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

}  // namespace tessalo
