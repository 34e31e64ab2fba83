/*
 * Holds the built-in English texts of the reporter's dialogs, captions, report fields and messages
 * as one ordered table. From it, the default TCustomizedTexts is built once, and
 * DefaultCustomizedTexts returns that object. Texts are found by index, so the table's order is
 * the order of the text identifiers, and the group comments give each group's index range.
 */
#include "crash/options/customized_texts.h"

#include <string_view>

namespace tessalo {
namespace {

// Several texts repeat, such as "ID", "Name" and "Type", because each index serves one field in
// one place; merging them would shift every later index. The empty entry at 153 keeps the last
// group at 154-157.
constexpr std::string_view kDefaults[] = {
    // Message captions.
    "Information.",
    "Question.",
    "Error.",
    // The detailed dialog.
    "Error occurred",
    "An error has occurred during program execution.\r\n"
    "Please read the following information for further details.",
    "General",
    "General Information",
    "Call Stack",
    "Call Stack Information",
    "Modules",
    "Modules Information",
    "Processes",
    "Processes Information",
    "Assembler",
    "Assembler Information",
    "CPU",
    "CPU Information",
    "&OK",
    "&Terminate",
    "&Restart",
    "&Details",
    "&Help",
    "&Send this error via Internet",
    "&Attach a Screenshot image",
    "&Copy to Clipboard",
    "Go to the Support Page",
    // The classic dialog.
    "The application has encountered a problem. We are sorry for the inconvenience.",
    "Restart application.",
    "Terminate application.",
    "Please tell us about this problem.",
    "We have created an error report that you can send to us. We will treat this report as "
    "confidential and anonymous.",
    "To see what data the error report contains,",
    "click here.",
    "What were you doing when the problem happened (optional)?",
    "Email address (optional):",
    "&Send Error Report",
    "&Don't Send",
    // General data of the report (37-91).
    "Application",
    "Start Date",
    "Name/Description",
    "Version Number",
    "Parameters",
    "Compilation Date",
    "Up Time",
    "Exception",
    "Date",
    "Address",
    "Module Name",
    "Module Version",
    "Type",
    "Message",
    "ID",
    "Count",
    "Status",
    "Note",
    "User",
    "ID",
    "Name",
    "Email",
    "Company",
    "Privileges",
    "Active Controls",
    "Form Class",
    "Form Text",
    "Control Class",
    "Control Text",
    "Computer",
    "Name",
    "Total Memory",
    "Free Memory",
    "Total Disk",
    "Free Disk",
    "System Up Time",
    "Processor",
    "Display Mode",
    "Display DPI",
    "Video Card",
    "Printer",
    "Operating System",
    "Type",
    "Build #",
    "Update",
    "Language",
    "Charset",
    "Network",
    "IP Address",
    "Submask",
    "Gateway",
    "DNS 1",
    "DNS 2",
    "DHCP",
    "Custom Information",
    // Call stack columns (92-97), threads (98-104), leaks (105-109).
    "Address",
    "Module",
    "Unit",
    "Class",
    "Procedure/Method",
    "Line",
    "Main",
    "Exception Thread",
    "Running Thread",
    "Calling Thread",
    "ID",
    "Priority",
    "Class",
    "Memory Leak",
    "Data",
    "Type",
    "Total size",
    "Count",
    // The send dialog (110-122).
    "Send.",
    "Message",
    "Resolving DNS...",
    "Login...",
    "Connecting with server...",
    "Connected with server.",
    "Sending message...",
    "Message sent.",
    "Select project...",
    "Searching...",
    "Modifying...",
    "Disconnecting...",
    "Disconnected.",
    // The steps dialog (123-125).
    "Request",
    "Please describe the steps to reproduce the error:",
    "&OK",
    // Modules list (126-132), processes list (133-140), CPU (141-143).
    "Handle",
    "Name",
    "Description",
    "Version",
    "Size",
    "Modified",
    "Path",
    "ID",
    "Name",
    "Description",
    "Version",
    "Memory",
    "Priority",
    "Threads",
    "Path",
    "Registers",
    "Stack",
    "Memory Dump",
    // Send results (144-152).
    "The message was sent successfully.",
    "Sorry, sending the message didn't work.",
    "These BUG is just closed.\r\nContact the program support to obtain an update.",
    "Unknown error.",
    "Invalid login request.",
    "Invalid search request.",
    "Invalid selection request.",
    "Invalid insert request.",
    "Invalid modify request.",
    "",
    // Other messages (154-157).
    "Multi Free memory leak.",
    "Memory Overrun leak.",
    "The application seems to be frozen.",
    "Invalid email.",
};
// Ties the table length to the count of text identifiers, so an added or dropped entry stops the
// build instead of shifting texts. A reordered entry is not caught.
static_assert(std::size(kDefaults) == kCustomizedTextCount);

TCustomizedTexts MakeDefaults() {
  TCustomizedTexts texts;
  for (size_t i = 0; i < kCustomizedTextCount; ++i) {
    // Each view is copied into an owned string of the result.
    texts[i] = std::string(kDefaults[i]);
  }
  return texts;
}

}  // namespace

const TCustomizedTexts& DefaultCustomizedTexts() {
  // Built on the first call only; later calls return the same object, so callers may keep the
  // reference.
  static const TCustomizedTexts texts = MakeDefaults();
  return texts;
}

}  // namespace tessalo
