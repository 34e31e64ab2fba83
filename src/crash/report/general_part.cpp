/*
 * Collects the report's facts into numbered groups of a TLogItem and renders them. Each field
 * names a label index into the customized texts, a value and a bit of the shown-field mask, and
 * AddGroup passes all three on. TLogItem keeps the numbering, while Render drops groups left with
 * no visible field. GeneralPart numbers its groups 1 to 7, and InsertedGroups starts separate
 * items at 7, so each of its groups is numbered 8.
 */
#include "crash/report/general_part.h"

#include "crash/report/access_violation_message.h"
#include "crash/report/log_item.h"

namespace tessalo {
namespace {

// The last bit of the 48-bit mask gates the custom data group; the fields use bits 0 to 46.
constexpr int kCustomDataBit = 47;
constexpr size_t kPrivilegeNameWidth = 31;

// Text made only of whitespace trims to empty; otherwise spaces, tabs, CR and LF are removed from
// both ends.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string WithDescription(const std::string& name, const std::string& description) {
  return description.empty() ? name : name + " - (" + description + ")";
}

std::string PrivilegesText(const std::vector<TPrivilege>& privileges) {
  std::string text;
  for (const TPrivilege& privilege : privileges) {
    if (!text.empty()) {
      text += "\r\n";
    }
    std::string name = privilege.name;
    // Names are padded to 31 characters so that the ON/OFF marks line up; longer names are kept
    // whole.
    name.resize(std::max(name.size(), kPrivilegeNameWidth), ' ');
    text += name + (privilege.enabled ? " - ON" : " - OFF");
  }
  return text;
}

// The list builders append " - " after every entry, so the last one is cut here; an empty list
// stays empty.
std::string WithoutListEnd(std::string text) {
  if (text.ends_with(" - ")) {
    text.resize(text.size() - 3);
  }
  return text;
}

std::string DhcpText(const std::vector<TNetworkAdapter>& adapters) {
  std::string text;
  for (const TNetworkAdapter& adapter : adapters) {
    text += adapter.dhcp ? "ON              - " : "OFF             - ";
  }
  return WithoutListEnd(text);
}

// Adds the fields of one group, each (label text, value) with its show bit.
struct TField {
  int label;
  std::string value;
  int bit;
};

void AddGroup(TLogItem& item, const TCustomizedTexts& texts, const TShownFields& shown, int title,
              const std::vector<TField>& fields, bool groupShown = true) {
  item.BeginGroup(texts[title]);
  for (const TField& field : fields) {
    item.AddField(texts[field.label], field.value, groupShown && IsFieldShown(shown, field.bit));
  }
}

}  // namespace

bool IsFieldShown(const TShownFields& shown, int bit) {
  // Bit b is bit b % 8 of byte b / 8, lowest bit first, so bit 19 is bit 3 of shown[2]. Negative
  // or out-of-range bits read as hidden.
  return bit >= 0 && bit < 48 && (shown[bit / 8] >> (bit % 8) & 1) != 0;
}

std::string NameField(const TApplicationFacts& application) {
  return WithDescription(application.fileName, application.description);
}

std::string ModuleField(const TExceptionFacts& exception) {
  return WithDescription(exception.moduleName, exception.moduleDescription);
}

std::string TypeField(const TExceptionFacts& exception) {
  return exception.typeName.empty() ? "Unknown exception type" : exception.typeName;
}

std::string AdapterListText(const std::vector<TNetworkAdapter>& adapters,
                            std::string TNetworkAdapter::*address) {
  std::string text;
  for (const TNetworkAdapter& adapter : adapters) {
    // The member pointer picks which address of each adapter goes into the list, so one builder
    // serves all five address fields.
    text += PaddedIpAddress(adapter.*address) + " - ";
  }
  return WithoutListEnd(text);
}

std::string GeneralPart(const TReportFacts& facts, const TShownFields& shown,
                        const TCustomizedTexts& texts) {
  const TApplicationFacts& app = facts.application;
  const TExceptionFacts& exception = facts.exception;
  const TComputerFacts& computer = facts.computer;
  TLogItem item(0);
  AddGroup(item, texts, shown, 37,
           {{38, LongDateText(app.startTime), 0},
            {39, NameField(app), 1},
            {40, app.version == "0.0.0.0" ? std::string() : app.version, 2},
            {41, Trimmed(app.parameters), 3},
            {42, app.compiled ? LongDateText(*app.compiled) : std::string(), 4},
            {43, DurationText(app.upSeconds), 5}});
  // An exception address of 0 shows as empty; without an exception object, the message is the
  // fixed "Unknown error message.".
  AddGroup(
      item, texts, shown, 44,
      {{45, LongDateText(exception.time), 6},
       {46, exception.address == 0 ? std::string() : HexText(exception.address, 16), 7},
       {47, ModuleField(exception), 8},
       {48, exception.moduleVersion, 9},
       {49, TypeField(exception), 10},
       {50,
        exception.isExceptionObject ? MessageWithStop(exception.message) : "Unknown error message.",
        11},
       {51, facts.exceptionId, 12},
       {52, "1", 13},
       {53, "New", 14},
       {54, "", 15}});
  // Field numbers follow the order of each list, not the show bits: in this group field 3.4 uses
  // bit 20 and field 3.5 uses bit 19.
  AddGroup(item, texts, shown, 55,
           {{56, facts.user.logonName, 16},
            {57, facts.user.owner, 17},
            {58, facts.user.email, 18},
            {59, facts.user.company, 20},
            {60, PrivilegesText(facts.user.privileges), 19}});
  // The controls group shows only for a windowed control; otherwise all its fields are hidden and
  // the group disappears.
  AddGroup(item, texts, shown, 61,
           {{62, facts.controls.formClass, 21},
            {63, facts.controls.formText, 22},
            {64, facts.controls.controlClass, 23},
            {65, facts.controls.controlText, 24}},
           facts.controls.windowed);
  AddGroup(item, texts, shown, 66,
           {{67, computer.name, 25},
            {68, MegabytesText(computer.totalMemory), 26},
            {69, MegabytesText(computer.freeMemory), 27},
            {70, GigabytesText(computer.totalDisk), 28},
            {71, GigabytesText(computer.freeDisk), 29},
            {72, DurationText(computer.upSeconds), 30},
            {73, computer.processor, 31},
            {74,
             std::to_string(computer.screenWidth) + " x " + std::to_string(computer.screenHeight) +
                 ", " + std::to_string(computer.bitsPerPixel) + " bit",
             32},
            {75, std::to_string(computer.dpi), 33},
            {76, computer.videoCard, 34},
            {77, computer.printer, 35}});
  AddGroup(item, texts, shown, 78,
           {{79, facts.system.type, 36},
            {80, std::to_string(facts.system.build), 37},
            {81, Trimmed(facts.system.update), 38},
            {82, facts.system.language, 39},
            {83, std::to_string(facts.system.charset), 40}});
  AddGroup(item, texts, shown, 84,
           {{85, AdapterListText(facts.adapters, &TNetworkAdapter::ipAddress), 41},
            {86, AdapterListText(facts.adapters, &TNetworkAdapter::subnetMask), 42},
            {87, AdapterListText(facts.adapters, &TNetworkAdapter::gateway), 43},
            {88, AdapterListText(facts.adapters, &TNetworkAdapter::dns1), 44},
            {89, AdapterListText(facts.adapters, &TNetworkAdapter::dns2), 45},
            {90, DhcpText(facts.adapters), 46}});
  return item.Render();
}

std::string InsertedGroups(const TReportFacts& facts, const TShownFields& shown,
                           const TCustomizedTexts& texts) {
  std::string text;
  // Custom data has no show bits of its own: kCustomDataBit gates the whole group, and each name
  // and value is trimmed.
  if (IsFieldShown(shown, kCustomDataBit) && !facts.customData.empty()) {
    TLogItem custom(7);
    custom.BeginGroup(texts[91]);
    for (const auto& [name, value] : facts.customData) {
      custom.AddField(Trimmed(name), Trimmed(value));
    }
    text += "\r\n" + custom.Render() + "\r\n";
  }
  if (!facts.steps.empty()) {
    TLogItem request(7);
    request.BeginGroup(texts[123]);
    // The steps form one field with an empty label; multi-line text becomes continuation lines
    // through ItemValueText.
    request.AddField("", facts.steps);
    text += "\r\n" + request.Render() + "\r\n";
  }
  return text;
}

}  // namespace tessalo
