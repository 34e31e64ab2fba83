#include "tools/win32/generation_run.h"

#include <array>

#include "base/cancel_requested.h"
#include "base/random_generator.h"
#include "base/win32/vorm_tpu.h"
#include "framework/application.h"
#include "framework/handles.h"
#include "tools/generation/random_fill.h"
#include "tools/win32/generated_file_writer.h"

namespace tessalo {

namespace {

constexpr size_t kUniqueTailBytes = 1024;

std::string Progress(int64_t written, int64_t size) {
  return std::to_string(written / 1000) + " of " + std::to_string(size / 1000);
}

}  // namespace

void RunGeneration(const TGenerationControls& c, int64_t fileSize) {
  DWORD startTick = GetTickCount();
  TChunkSource chunks;
  int count = c.numberOfFiles->Value();
  for (int index = 1; index <= count; ++index) {
    uint32_t state = RandomState();
    std::string name = GeneratedFileName(c.outputFolder->Text(), c.randomName->Checked(),
                                         static_cast<uint32_t>(index), c.namePattern->Text(),
                                         c.extension->Text(), state);
    SetRandomState(state);
    Application().ProcessMessages();

    UniqueFile file(CreateGeneratedFile(name));
    TFileContent content;
    content.size = fileSize;
    if (!c.randomContent->Checked()) {
      content.text = c.fillText->Text();
    }
    content.mode = ContentModeOf(c.randomContent->Checked(), content.text);
    auto bufferBytes = [&] { return int64_t{c.bufferKB->ValueInRange()} * 1024; };
    auto afterChunk = [&](int64_t written) {
      Application().ProcessMessages();
      if (CancelRequested) {
        return false;
      }
      c.statusBar->SetSimpleText(Progress(written, fileSize));
      return true;
    };
    if (!WriteFileContent(file.Get(), content, bufferBytes, afterChunk, chunks)) {
      file.Reset();
      c.statusBar->SetSimpleText("  CANCELED!");
      return;
    }
    if (c.unique->Checked()) {
      std::array<uint8_t, kUniqueTailBytes> tail;
      state = RandomState();
      FillRandomBytes(tail.data(), tail.size(), state);
      SetRandomState(state);
      WriteChunk(file.Get(), tail.data(), tail.size());
    }
    file.Reset();
    DWORD elapsed = GetTickCount() - startTick;
    c.statusBar->SetSimpleText("Done in " + Real2Str(elapsed / 1000.0L, 1) + " sec");
    c.statusBar->Repaint();
  }
}

}  // namespace tessalo
