#pragma once
// Reader of the linker's detailed map file: walks its sections in order and hands
// every entry to a callback. Names are handed on as positions in the loaded text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

struct TDbgMapAddress {
  uint32_t segment = 0;
  uint32_t offset = 0;
};

class TDbgAbstractMapParser {
 public:
  // A position in Text(); kNoText names nothing.
  using TMapTextPos = size_t;
  static constexpr TMapTextPos kNoText = static_cast<size_t>(-1);

  virtual ~TDbgAbstractMapParser() = default;
  TDbgAbstractMapParser(const TDbgAbstractMapParser&) = delete;
  TDbgAbstractMapParser& operator=(const TDbgAbstractMapParser&) = delete;

  const std::string& Text() const { return text_; }
  // A name at a position: after "(" up to ")", otherwise up to a blank or "(".
  std::string MapText(TMapTextPos position) const;

 protected:
  explicit TDbgAbstractMapParser(std::string text) : text_(std::move(text)) {}

  // Runs the callbacks; the most derived constructor calls it once.
  void Parse();

  virtual void ClassTableItem(TDbgMapAddress /*address*/, uint32_t /*length*/,
                              TMapTextPos /*sectionName*/, TMapTextPos /*className*/) {}
  virtual void SegmentItem(TDbgMapAddress /*address*/, uint32_t /*length*/,
                           TMapTextPos /*className*/, TMapTextPos /*unitName*/) {}
  virtual void PublicsByNameItem(TDbgMapAddress /*address*/, TMapTextPos /*name*/) {}
  virtual void PublicsByValueItem(TDbgMapAddress /*address*/, TMapTextPos /*name*/) {}
  virtual void LineNumberUnitItem(TMapTextPos /*unitName*/, TMapTextPos /*unitFileName*/) {}
  virtual void LineNumbersItem(uint32_t /*line*/, TDbgMapAddress /*address*/) {}

 private:
  std::string text_;
};

}  // namespace tessalo
