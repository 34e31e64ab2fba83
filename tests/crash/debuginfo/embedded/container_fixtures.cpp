/*
 * Builds the sample containers for the tests. SampleDebugBlock writes two unit records through
 * TUnitRecordWriter, with names encoded for the given version and password. SampleContent wraps
 * that block with a fixed build date, flags, a symbol table and an options stream. It derives the
 * debug block's version from the stored container version, so the block matches the layout under
 * test.
 */
#include "container_fixtures.h"

#include "crash/options/options_stream.h"

namespace tessalo::fixtures {

std::vector<uint8_t> SampleDebugBlock(uint16_t version, const std::string& password) {
  const TDebugNameWriter names(version, password);
  // From kContinuationVersion on, a routine name is stored as separate class and routine parts.
  // Older versions get one joined name.
  const bool parts = version >= kContinuationVersion;
  const std::vector<std::string> formCreate =
      parts ? std::vector<std::string>{"TMainForm", "FormCreate"}
            : std::vector<std::string>{"TMainForm.FormCreate"};
  const std::vector<std::string> generate = {".btnGenerateClick"};
  const std::vector<std::string> trail = {"Trail"};

  TUnitRecordWriter mainForm(names, "main_form", 10, 0x100);
  mainForm.AddEntry(0, 0, &formCreate);
  mainForm.MoveTo(0x110, 12);
  mainForm.MoveTo(0x120, 13);
  mainForm.MoveTo(0x130, 20, &generate);
  mainForm.MoveTo(0x140, 22);
  mainForm.MoveTo(0x150, 40, &trail);

  const std::vector<std::string> decipher = {"DecipherBlock"};
  TUnitRecordWriter cipher(names, "block_cipher.cpp", 5, 0x200);
  cipher.AddEntry(0, 0, &decipher);
  cipher.MoveTo(0x210, 7);

  // Finish takes each unit's code length: 0x60 covers 0x100..0x15F and 0x20 covers 0x200..0x21F.
  return DebugBlockOf(version, {mainForm.Finish(0x60), cipher.Finish(0x20)}, {1, 2, 3});
}

std::vector<uint8_t> SampleOptionsStream() {
  TFaultOptionsData options;
  options.smtpServer = "mail.example";
  return WriteOptionsStream(options);
}

TContainerContent SampleContent(uint16_t storedVersion, const std::string& password) {
  TContainerContent content;
  content.storedVersion = storedVersion;
  content.buildDate = 45000.5;
  content.flags = {7, 9};
  content.symbols = {{0, 0x10, 4}, {11, 0x120, 8}, {12, 0x200, 16}};
  content.optionsBlock = SampleOptionsStream();
  content.password = password;
  // A stored version that NormalizedEmbeddedVersion rejects falls back to kEmbeddedVersion for the
  // debug block.
  uint16_t version = NormalizedEmbeddedVersion(storedVersion).value_or(kEmbeddedVersion);
  content.debugBlock = SampleDebugBlock(version, password);
  return content;
}

}  // namespace tessalo::fixtures
