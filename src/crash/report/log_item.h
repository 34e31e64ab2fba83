#pragma once
// The numbered groups of a report: "Title:" over a dash line, then field lines
// "  G.F Label: value". Hidden fields keep their numbers; Render aligns the values,
// drops groups left without fields and lengthens the dash lines.

#include <string>
#include <string_view>

namespace tessalo {

class TLogItem {
 public:
  // `firstNumber` is the number before the first group: 0 for the general part.
  explicit TLogItem(int firstNumber = 0) : group_(firstNumber) {}

  void BeginGroup(std::string_view title);
  // Counts the field also when it is hidden.
  void AddField(std::string_view name, std::string_view value, bool visible = true);
  int GroupNumber() const { return group_; }
  int FieldNumber() const { return field_; }
  const std::string& Text() const { return text_; }

  std::string Render() const;

 private:
  std::string text_;
  int group_;
  int field_ = 0;
};

// A value as its field line carries it: line breaks made CR LF, ": " made ":_", blank
// lines made ".", and every line after the first indented by one space.
std::string ItemValueText(std::string_view value);

}  // namespace tessalo
