/*
 * Writes the requested number of generated files. When Verify is checked, it records how to
 * produce each file again and reads them all back at the end. Naming, content and tail use the
 * shared generator in turn, with its state stored back after each use. A draw taken by a message
 * handler during a file is logged as a resume, so the record matches the bytes.
 */
#include "tools/win32/generation_run.h"

#include <array>
#include <utility>

#include "base/cancel_requested.h"
#include "base/random_generator.h"
#include "base/win32/vorm_tpu.h"
#include "framework/application.h"
#include "framework/handles.h"
#include "tools/generation/random_fill.h"
#include "tools/win32/generated_file_writer.h"
#include "tools/win32/written_files_verifier.h"

namespace tessalo {

namespace {

std::string Progress(int64_t written, int64_t size) {
  return std::to_string(written / 1000) + " of " + std::to_string(size / 1000);
}

}  // namespace

void RunGeneration(const TGenerationControls& c, int64_t fileSize) {
  DWORD startTick = GetTickCount();
  TChunkSource chunks;
  // Read once: the files are recorded only when they are to be read back.
  bool verify = c.verify->Checked();
  TWrittenFiles writtenFiles;
  int count = c.numberOfFiles->Value();
  for (int index = 1; index <= count; ++index) {
    // Naming draws from the generator through state. Storing it back lets later draws go on from
    // there.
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
    TWrittenFile record{.path = name, .contentSize = fileSize, .mode = content.mode};
    if (verify) {
      record.text = content.text;
    }
    bool random = content.mode == TContentMode::RandomBytes;
    if (random) {
      // WriteFileContent also starts from RandomState, so this first resume matches its first
      // chunk.
      record.resumes.push_back({0, RandomState()});
    }
    auto bufferBytes = [&] { return int64_t{c.bufferKB->ValueInRange()} * 1024; };
    auto afterChunk = [&](int64_t written) {
      uint32_t before = RandomState();
      Application().ProcessMessages();
      bool goOn = !CancelRequested;
      if (goOn) {
        c.statusBar->SetSimpleText(Progress(written, fileSize));
      }
      // A handler that drew from the generator moved the next chunk's draws.
      if (random && RandomState() != before) {
        record.resumes.push_back({written, RandomState()});
      }
      return goOn;
    };
    // On cancel the run returns without adding this record or verifying any file.
    if (!WriteFileContent(file.Get(), content, bufferBytes, afterChunk, chunks)) {
      file.Reset();
      c.statusBar->SetSimpleText("  CANCELED!");
      return;
    }
    if (c.unique->Checked()) {
      std::array<uint8_t, kUniqueTailBytes> tail;
      // tailState is taken before the draw, which matches where the reader restarts at
      // contentSize.
      state = RandomState();
      record.hasTail = true;
      record.tailState = state;
      FillRandomBytes(tail.data(), tail.size(), state);
      SetRandomState(state);
      WriteChunk(file.Get(), tail.data(), tail.size());
    }
    file.Reset();
    // The time counts from the start of the run, so it grows with each file.
    DWORD elapsed = GetTickCount() - startTick;
    c.statusBar->SetSimpleText("Done in " + Real2Str(elapsed / 1000.0L, 1) + " sec");
    c.statusBar->Repaint();
    if (verify) {
      writtenFiles.Add(std::move(record));
    }
  }
  if (verify) {
    VerifyWrittenFiles(writtenFiles, int64_t{c.bufferKB->ValueInRange()} * 1024, c.statusBar);
  }
}

}  // namespace tessalo
