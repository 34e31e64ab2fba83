/*
 * Converts a TFaultOptionsData to and from a flat byte stream by walking OptionFields in order and
 * visiting each member pointer with TFieldWriter or TFieldReader. Their overloads fix the encoding
 * per member type: one byte for bools and bytes, the stream's integer calls for uint16_t and
 * int32_t, an int32 length plus scrambled bytes for texts, a count plus each filter for filters,
 * and bare entries for the text table. The stream carries no names or tags, so reader and writer
 * stay in step only through the shared table. Reading stops at the first field the stream cannot
 * supply and then yields nothing.
 */
#include "crash/options/options_stream.h"

#include "crash/options/option_fields.h"
#include "crash/options/stream_bytes.h"

namespace tessalo {
namespace {

// The smallest stored filter: a bool, two empty texts and four bytes.
constexpr size_t kSmallestFilterSize = 1 + 4 + 4 + 4;

// The count is the text's own byte length; ReadText reads exactly that many bytes back and passes
// them to ScrambleInPlace with the same key.
void WriteText(TStreamWriter& writer, const std::string& text, uint8_t key) {
  writer.WriteInt32(static_cast<int32_t>(text.size()));
  writer.WriteBytes(ScrambleText(text, key));
}

// The layout ReadFilter expects: the on byte, class name, message, then scope, dialog, handler and
// action as one byte each, so a filter with two empty texts takes 13 bytes.
void WriteFilter(TStreamWriter& writer, const TFaultExceptionFilter& filter, uint8_t key) {
  writer.WriteByte(filter.filterOn ? 1 : 0);
  WriteText(writer, filter.classNameText, key);
  WriteText(writer, filter.messageText, key);
  writer.WriteByte(filter.scope);
  writer.WriteByte(filter.dialogChoice);
  writer.WriteByte(filter.handlerChoice);
  writer.WriteByte(filter.actionChoice);
}

// std::visit hands each overload the member's exact type, so bool and uint8_t fields, though both
// one byte, reach different overloads.
class TFieldWriter {
 public:
  TFieldWriter(TStreamWriter& writer, uint8_t key) : writer_(writer), key_(key) {}

  void operator()(bool value) { writer_.WriteByte(value ? 1 : 0); }
  void operator()(uint8_t value) { writer_.WriteByte(value); }
  void operator()(uint16_t value) { writer_.WriteUInt16(value); }
  void operator()(int32_t value) { writer_.WriteInt32(value); }
  void operator()(const std::string& text) { WriteText(writer_, text, key_); }
  void operator()(const TShownFields& bits) { writer_.WriteBytes(bits); }
  void operator()(const TFaultExceptionsFilters& filters) {
    // The count goes first so the reader can check it against the bytes left.
    writer_.WriteInt32(filters.Count());
    for (int i = 0; i < filters.Count(); ++i) {
      WriteFilter(writer_, filters.Item(i), key_);
    }
  }
  // All 158 entries go out without a count; the reader fills the fixed-size array and needs
  // exactly that many.
  void operator()(const TCustomizedTexts& texts) {
    for (const std::string& text : texts) {
      WriteText(writer_, text, key_);
    }
  }

 private:
  TStreamWriter& writer_;
  uint8_t key_;
};

// A failed or negative length, or a failing ReadBytes, gives nothing.
std::optional<std::string> ReadText(TStreamReader& reader, uint8_t key) {
  std::optional<int32_t> length = reader.ReadInt32();
  if (!length || *length < 0) {
    return std::nullopt;
  }
  std::optional<std::string> text = reader.ReadBytes(static_cast<size_t>(*length));
  if (text) {
    ScrambleInPlace(*text, key);
  }
  return text;
}

std::optional<TFaultExceptionFilter> ReadFilter(TStreamReader& reader, uint8_t key) {
  std::optional<uint8_t> on = reader.ReadByte();
  if (!on) {
    return std::nullopt;
  }
  std::optional<std::string> className = ReadText(reader, key);
  if (!className) {
    return std::nullopt;
  }
  std::optional<std::string> message = ReadText(reader, key);
  if (!message) {
    return std::nullopt;
  }
  std::optional<std::string> choices = reader.ReadBytes(4);
  if (!choices) {
    return std::nullopt;
  }
  TFaultExceptionFilter filter;
  filter.filterOn = *on != 0;
  filter.classNameText = std::move(*className);
  filter.messageText = std::move(*message);
  // Each choice byte is cast as read, with no check against its enum's values.
  filter.scope = static_cast<TFilterScope>(static_cast<uint8_t>((*choices)[0]));
  filter.dialogChoice = static_cast<TFilterDialog>(static_cast<uint8_t>((*choices)[1]));
  filter.handlerChoice = static_cast<TFilterHandler>(static_cast<uint8_t>((*choices)[2]));
  filter.actionChoice = static_cast<TFaultAction>(static_cast<uint8_t>((*choices)[3]));
  return filter;
}

// Reads one field into its member; false when the stream does not hold it.
class TFieldReader {
 public:
  TFieldReader(TStreamReader& reader, uint8_t key) : reader_(reader), key_(key) {}

  // Any nonzero byte reads as true; on a short stream value is set to false and false is returned.
  bool operator()(bool& value) {
    std::optional<uint8_t> byte = reader_.ReadByte();
    value = byte.value_or(0) != 0;
    return byte.has_value();
  }
  bool operator()(uint8_t& value) { return Take(reader_.ReadByte(), value); }
  bool operator()(uint16_t& value) { return Take(reader_.ReadUInt16(), value); }
  bool operator()(int32_t& value) { return Take(reader_.ReadInt32(), value); }
  bool operator()(std::string& text) { return Take(ReadText(reader_, key_), text); }
  bool operator()(TShownFields& bits) {
    std::optional<std::string> bytes = reader_.ReadBytes(bits.size());
    if (!bytes) {
      return false;
    }
    for (size_t i = 0; i < bits.size(); ++i) {
      bits[i] = static_cast<uint8_t>((*bytes)[i]);
    }
    return true;
  }
  bool operator()(TFaultExceptionsFilters& filters) {
    // Example: with 130 bytes left after the count, at most 130 / 13 = 10 filters fit, so a count
    // of 11 fails before any filter is read or the list cleared.
    std::optional<int32_t> count = reader_.ReadInt32();
    // A count that the rest of the stream cannot hold is damage, not a reason to
    // reserve memory for it.
    if (!count || *count < 0 ||
        static_cast<size_t>(*count) > reader_.Remaining() / kSmallestFilterSize) {
      return false;
    }
    filters.Clear();
    for (int32_t i = 0; i < *count; ++i) {
      std::optional<TFaultExceptionFilter> filter = ReadFilter(reader_, key_);
      if (!filter) {
        return false;
      }
      filters.Add(std::move(*filter));
    }
    return true;
  }
  // Each entry reads as a text, and the first failure stops the whole table.
  bool operator()(TCustomizedTexts& texts) {
    for (std::string& text : texts) {
      if (!(*this)(text)) {
        return false;
      }
    }
    return true;
  }

 private:
  // Assigns only when the read succeeded, leaving the member untouched otherwise.
  template <typename T>
  static bool Take(std::optional<T> read, T& value) {
    if (!read) {
      return false;
    }
    value = std::move(*read);
    return true;
  }

  TStreamReader& reader_;
  uint8_t key_;
};

}  // namespace

std::vector<uint8_t> WriteOptionsStream(const TFaultOptionsData& options, uint8_t textKey) {
  TStreamWriter writer;
  TFieldWriter write(writer, textKey);
  for (const TOptionField& field : OptionFields()) {
    // options.*member selects the field through its pointer, and the lambda's deduced type picks
    // the TFieldWriter overload.
    std::visit([&](auto member) { write(options.*member); }, field.member);
  }
  return writer.TakeBytes();
}

std::optional<TFaultOptionsData> ReadOptionsStream(std::span<const uint8_t> stream,
                                                   uint16_t version, uint8_t textKey) {
  // Only the version's range is checked; every accepted version is read with the same field table.
  if (version < kOldestOptionsVersion || version > kOptionsVersion) {
    return std::nullopt;
  }
  TStreamReader reader(stream);
  TFieldReader read(reader, textKey);
  // Fields start at their defaults, but a failing field discards the whole object, so partly read
  // options are never returned.
  TFaultOptionsData options;
  for (const TOptionField& field : OptionFields()) {
    bool ok = std::visit([&](auto member) { return read(options.*member); }, field.member);
    if (!ok) {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tessalo
