/*
 * Exercises TFaultModulesList on the running process: a module is registered the first time an
 * address inside it is looked up, Refresh lists the loaded modules, and an entry keeps its address
 * while the list lives, even after its module is dropped. Other tests check what an entry records,
 * that only mapped images count as modules, that header fields cannot enlarge the bytes an entry
 * reads, and that calls inside exported system routines are placed in their own routine. The last
 * two check the assertion of CurrentFaultlogOptions and ReadProcesses.
 */
#include "crash/modules/win32/fault_modules_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/debuginfo/pe/image_exports.h"
#include "crash/hooking/instruction_decoder.h"
#include "crash/modules/win32/current_faultlog_options.h"
#include "crash/modules/win32/fault_processes_list.h"
#include "crash/modules/win32/file_version.h"
#include "crash/modules/win32/loaded_image.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// A module handle is its base address, so this gives the number an entry stores in handle.
uint64_t AddressOf(HMODULE module) {
  return reinterpret_cast<uint64_t>(module);
}

TEST(FaultModulesListTest, RegistersTheModuleOfAnAddressOnFirstUse) {
  TFaultModulesList modules;
  HMODULE self = GetModuleHandleW(nullptr);
  // Any code address inside this program's image finds the executable.
  auto code = reinterpret_cast<uint64_t>(&AddressOf);
  TFaultModuleInfo* module = modules.ModuleOfAddress(code);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->handle, AddressOf(self));
  EXPECT_EQ(module->kind, mkExecutable);
  EXPECT_TRUE(module->exports.Empty()) << "the executable's exports are not read";
  // The second lookup returns the same pointer, so no second entry is made for the module.
  EXPECT_EQ(modules.ModuleOfAddress(code + 1), module) << "registered once";

  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  // An address 0x1000 past a library's base is inside its image; a library entry reads its exports
  // when it is registered.
  TFaultModuleInfo* library = modules.ModuleOfAddress(AddressOf(kernel) + 0x1000);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->kind, mkLibrary);
  EXPECT_FALSE(library->exports.Empty());
  EXPECT_NE(library->fileName.find("kernel32"), std::string::npos) << library->fileName;
}

TEST(FaultModulesListTest, AnAddressOutsideEveryModuleHasNone) {
  TFaultModulesList modules;
  int onTheStack = 0;
  auto onTheHeap = std::make_unique<int>(0);
  // Private memory that starts like an image is still no module.
  void* lookalike = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(lookalike, nullptr);
  std::memcpy(lookalike, GetModuleHandleW(nullptr), 1024);
  // 0x10 lies in the lowest page of the address space, which a process never maps.
  const std::pair<const char*, uint64_t> addresses[] = {
      {"stack", reinterpret_cast<uint64_t>(&onTheStack)},
      {"heap", reinterpret_cast<uint64_t>(onTheHeap.get())},
      {"private copy of a header", reinterpret_cast<uint64_t>(lookalike) + 0x10},
      {"never mapped", 0x10},
  };
  for (const auto& [what, address] : addresses) {
    EXPECT_EQ(modules.ModuleOfAddress(address), nullptr) << what;
  }
  VirtualFree(lookalike, 0, MEM_RELEASE);
}

TEST(FaultModulesListTest, ALibraryRoutineIsNamedFromItsExports) {
  TFaultModulesList modules;
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  // Exports are read straight from the loaded image, apart from the list, to have addresses to
  // look up.
  auto exports = ReadImageExports(LoadedImageOf(kernel), AddressOf(kernel));
  ASSERT_FALSE(exports.empty());
  // A routine with code of its own (not an alias or forwarder stub next to another).
  const TFaultFunctionInfo& routine = exports.front();
  CodeLocation location;
  // The location must name the routine and give its start, equal to the export's address.
  LocateAddressFully(modules, routine.address, location);
  EXPECT_EQ(location.detail, TLocationDetail::Routine) << routine.name;
  EXPECT_FALSE(location.routineName.empty());
  EXPECT_EQ(location.address, routine.address);
  EXPECT_NE(location.module, nullptr);
}

TEST(FaultModulesListTest, AnUnloadedModuleIsNotRegistered) {
  TFaultModulesList modules;
  HMODULE library = LoadLibraryW(L"version.dll");
  ASSERT_NE(library, nullptr);
  uint64_t inside = AddressOf(library) + 0x1000;
  ASSERT_NE(modules.ModuleOfAddress(inside), nullptr);
  FreeLibrary(library);
  // Runs only if the library really left the process, as another holder may keep it loaded; a
  // fresh list holds no entry made before the unload, so the lookup alone decides.
  if (GetModuleHandleW(L"version.dll") == nullptr) {
    TFaultModulesList fresh;
    EXPECT_EQ(fresh.ModuleOfAddress(inside), nullptr);
  }
}

TEST(FaultModulesListTest, AnEntryTellsWhatTheReportShowsOfTheModule) {
  TFaultModulesList modules;
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  TFaultModuleInfo* entry = modules.ModuleOfAddress(AddressOf(kernel) + 0x1000);
  ASSERT_NE(entry, nullptr);
  // Each field is compared with what is read again from the module's file, independent of the
  // list.
  const std::filesystem::path file = ModuleFileName(kernel);
  EXPECT_EQ(entry->fileName, PathText(file));
  EXPECT_EQ(entry->fileSize, std::filesystem::file_size(file));
  EXPECT_GT(entry->modified, 36526.0) << "after 2000";
  TFileVersionTexts texts = ReadFileVersionTexts(file);
  EXPECT_FALSE(texts.version.empty());
  EXPECT_EQ(entry->version, texts.version);
  EXPECT_EQ(entry->description, texts.description);
  // Without embedded data: the reporter's own version, default options.
  EXPECT_FALSE(entry->hasEmbeddedData);
  EXPECT_EQ(entry->embeddedVersion, kEmbeddedVersion);
  ASSERT_NE(entry->options, nullptr);
  EXPECT_EQ(entry->options->ModuleHandle(), AddressOf(kernel));
  EXPECT_FALSE(entry->options->IsRunningModule());
  // bits64 expects the test to run as a 64-bit process.
  EXPECT_TRUE(entry->bits64);
  // The entry's image spans as many bytes as the module's loaded image.
  EXPECT_EQ(entry->image.size(), LoadedImageOf(kernel).size());
}

TEST(FaultModulesListTest, AListingIsCompletedWhenAnAddressInsideIsLookedUp) {
  TFaultModulesList modules;
  // Refresh lists modules without reading their exports; Snapshot gives them ordered by handle.
  modules.Refresh();
  std::vector<TFaultModuleInfo*> listed = modules.Snapshot();
  ASSERT_GT(listed.size(), 3u);
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](auto* a, auto* b) { return a->handle < b->handle; }));
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  TFaultModuleInfo* entry = modules.FindByHandle(AddressOf(kernel));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, mkListed);
  EXPECT_TRUE(entry->exports.Empty()) << "a listing reads no exports";
  // The options pointer is kept so that the lookup below can be shown to reuse the object.
  TFaultModuleOptionsEx* options = entry->options.get();

  // Looking up an address inside a listed module turns the same entry into a library entry and
  // reads its exports then.
  EXPECT_EQ(modules.ModuleOfAddress(AddressOf(kernel) + 0x1000), entry) << "the same entry";
  EXPECT_EQ(entry->kind, mkLibrary);
  EXPECT_FALSE(entry->exports.Empty());
  EXPECT_EQ(entry->options.get(), options) << "the options object lives on";
}

TEST(FaultModulesListTest, ARefreshDropsUnloadedModulesButTheirEntriesStayReadable) {
  TFaultModulesList modules;
  // The assertion below stops the test if anything else keeps this library loaded after
  // FreeLibrary.
  HMODULE library = LoadLibraryW(L"msacm32.dll");
  ASSERT_NE(library, nullptr);
  const uint64_t handle = AddressOf(library);
  TFaultModuleInfo* entry = modules.ModuleOfAddress(handle + 0x1000);
  ASSERT_NE(entry, nullptr);
  const std::string name = entry->fileName;
  modules.Refresh();
  // A Refresh while the module is loaded keeps the very entry the lookup made.
  EXPECT_EQ(modules.FindByHandle(handle), entry);

  FreeLibrary(library);
  ASSERT_EQ(GetModuleHandleW(L"msacm32.dll"), nullptr) << "the test needs a module nobody holds";
  modules.Refresh();
  // After the unload a Refresh drops the entry from lookup by handle and from the snapshot, yet
  // the object itself is still read below through the old pointer.
  EXPECT_EQ(modules.FindByHandle(handle), nullptr);
  for (TFaultModuleInfo* listed : modules.Snapshot()) {
    EXPECT_NE(listed->handle, handle);
  }
  // A call-stack entry may still point at it: its name is kept, its memory is not read.
  EXPECT_EQ(entry->fileName, name);
  EXPECT_TRUE(entry->image.empty());
  EXPECT_TRUE(entry->exports.Empty());
  // With the module gone, an address inside it finds nothing, not the old entry.
  EXPECT_EQ(modules.ModuleOfAddress(handle + 0x1000), nullptr);
}

// A copy of a system library, loaded under a name of its own so that its header may be
// changed.
class AlteredLibrary {
 public:
  // The copy lies in the temporary folder under a name of its own, so the loader maps it apart
  // from the system library; if loading fails module_ stays null, which the tests check first.
  AlteredLibrary() {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::filesystem::path(temp) / L"tessalo_altered_header.dll";
    std::filesystem::copy_file(std::filesystem::path(system) / L"msacm32.dll", path_,
                               std::filesystem::copy_options::overwrite_existing);
    module_ = LoadLibraryW(path_.c_str());
  }
  // Frees the copy before deleting its file, ignoring any error from the delete.
  ~AlteredLibrary() {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  HMODULE Module() const { return module_; }

  // The NT headers sit at the offset stored in the DOS header's e_lfanew.
  IMAGE_NT_HEADERS* Headers() const {
    auto base = reinterpret_cast<uint8_t*>(module_);
    return reinterpret_cast<IMAGE_NT_HEADERS*>(base +
                                               reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  }

  template <typename Change>
  void AlterHeader(Change change) {
    DWORD previous = 0;
    ASSERT_TRUE(VirtualProtect(module_, 4096, PAGE_READWRITE, &previous));
    change(*Headers());
    VirtualProtect(module_, 4096, previous, &previous);
  }

 private:
  std::filesystem::path path_;
  HMODULE module_ = nullptr;
};

TEST(FaultModulesListTest, AModulesImageIsWhatIsMappedWhateverItsHeaderSays) {
  AlteredLibrary library;
  ASSERT_NE(library.Module(), nullptr);
  // MappedImageSize measures what is mapped at the base, not what the header says.
  const size_t mapped = MappedImageSize(library.Module());
  const uint32_t sizeOfImage = library.Headers()->OptionalHeader.SizeOfImage;
  EXPECT_GE(mapped, sizeOfImage) << "the loader maps the whole image";
  library.AlterHeader([](IMAGE_NT_HEADERS& headers) {
    headers.OptionalHeader.SizeOfImage = 0x7FFFFFFF;
    // The export and exception directories now reach far beyond the image.
    headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION].Size = 0x7FFFFFF0;
  });
  TFaultModulesList modules;
  const uint64_t base = AddressOf(library.Module());
  TFaultModuleInfo* entry = modules.ModuleOfAddress(base + 0x1000);
  ASSERT_NE(entry, nullptr);
  // The entry's image stays at the mapped size though SizeOfImage now claims almost 2 GiB.
  EXPECT_EQ(entry->image.size(), mapped);
  EXPECT_LT(entry->image.size(), 0x7FFFFFFFu);
  // Looking up every export reads the image and measures routines: it must not fault.
  for (const TFaultFunctionInfo& routine : ReadImageExports(entry->image, base)) {
    CodeLocation location;
    LocateAddress(modules, routine.address + 1, 0, location, 1, 0);
    EXPECT_EQ(location.module, entry);
  }
}

// The calls inside every exported routine of a system library: each names the routine
// it lies in. (Ending routines at the first opcode of C2-CB, which includes
// mov [mem], imm, lost almost half of them, RaiseException among them.)
TEST(FaultModulesListTest, CallsInsideSystemRoutinesNameTheirRoutine) {
  // user32 is loaded first, as the process may not have it yet and GetModuleHandleW below only
  // finds modules already loaded.
  LoadLibraryW(L"user32.dll");
  TFaultModulesList modules;
  for (const wchar_t* name : {L"kernelbase.dll", L"kernel32.dll", L"ntdll.dll", L"user32.dll"}) {
    HMODULE library = GetModuleHandleW(name);
    ASSERT_NE(library, nullptr);
    const uint64_t base = AddressOf(library);
    std::span<const uint8_t> image = LoadedImageOf(library);
    // Each of these 64-bit libraries must have a function table, since the extents come from it.
    const auto table = dbg::ReadFunctionTable(image);
    ASSERT_FALSE(table.empty());
    int calls = 0;
    std::vector<std::string> lost;
    for (const TFaultFunctionInfo& routine : ReadImageExports(image, base)) {
      // The extent is looked up by offset from the base, and only exports that start an entry are
      // walked.
      auto extent = dbg::RoutineExtentAt(table, static_cast<uint32_t>(routine.address - base));
      if (!extent || extent->begin != routine.address - base) {
        continue;  // a leaf, or no routine of its own
      }
      // The walk decodes from the routine start to its end; where a byte does not decode, it moves
      // one byte on.
      for (uint32_t at = extent->begin; at < extent->end;) {
        auto instruction = hooking::DecodeInstruction(image.subspan(at, extent->end - at),
                                                      hooking::TCodeMode::Bits64);
        if (!instruction) {
          ++at;
          continue;
        }
        // A call is E8, the direct relative call, or FF with 2 in the reg field of ModR/M, the
        // indirect call.
        const bool call = instruction->map == hooking::TOpcodeMap::OneByte &&
                          (instruction->opcode == 0xE8 ||
                           (instruction->opcode == 0xFF && ((instruction->modRm >> 3) & 7) == 2));
        if (call) {
          ++calls;
          CodeLocation location;
          // Each call's own address is located, and the routine found through the exports,
          // measured with the list's RoutineCodeSize, must be the one being walked; comparing
          // addresses lets aliases at the same address pass.
          LocateAddress(modules, base + at, 0, location, 1, 0);
          const TFaultFunctionInfo* found =
              location.module != nullptr
                  ? location.module->exports.Find(
                        base + at, [&](uint64_t a) { return modules.RoutineCodeSize(a); })
                  : nullptr;
          if (location.detail < TLocationDetail::Routine || found == nullptr ||
              found->address != routine.address) {
            lost.push_back(routine.name);
          }
        }
        at += instruction->length;
      }
    }
    // More than 100 calls per library shows the walk really ran.
    EXPECT_GT(calls, 100) << "calls in " << PathText(name);
    // Google Test builds this message only on failure, so lost.front() is read only when lost
    // holds a name.
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << calls << " calls in " << PathText(name)
                              << " name no routine, e.g. " << lost.front();
  }
}

TEST(FaultModulesListTest, CurrentFaultlogOptionsNeedsTheModulesOwnData) {
  // This test program carries no reporter data; the system libraries neither.
  const std::pair<const char*, const void*> modulesWithoutData[] = {
      {"this program", reinterpret_cast<const void*>(&AddressOf)},
      {"kernel32", reinterpret_cast<const void*>(
                       GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"))},
  };
  for (const auto& [what, code] : modulesWithoutData) {
    SCOPED_TRACE(what);
    // FaultlogOptionsOfCode must throw EFaultAssertion for code in a module without embedded data;
    // reaching ADD_FAILURE means it returned.
    try {
      FaultlogOptionsOfCode(code);
      ADD_FAILURE() << "no assertion";
    } catch (const EFaultAssertion& assertion) {
      const std::string text = assertion.what();
      // rfind with position 0 matches only at the start, so the message must begin with CR LF and
      // this sentence.
      EXPECT_EQ(text.rfind("\r\nCannot use 'CurrentFaultlogOptions' function in module \"", 0), 0u)
          << text;
      EXPECT_NE(text.find("without activating Faultlog.\r\nTo activate Faultlog, embed its debug "
                          "data when the module is built."),
                std::string::npos)
          << text;
    }
  }
  // The call without an argument throws as well in this program.
  EXPECT_THROW(CurrentFaultlogOptions(), EFaultAssertion);
}

TEST(FaultProcessesListTest, ListsThisProcessWithItsThreads) {
  TFaultProcessesList processes = ReadProcesses();
  ASSERT_FALSE(processes.empty());
  EXPECT_TRUE(std::is_sorted(processes.begin(), processes.end(), [](const auto& a, const auto& b) {
    return a.processId < b.processId;
  }));
  // The process is found by the ID from GetCurrentProcessId, and its file name must match the
  // executable's path as PathText writes it.
  auto self = std::find_if(processes.begin(), processes.end(), [](const auto& process) {
    return process.processId == GetCurrentProcessId();
  });
  ASSERT_NE(self, processes.end());
  EXPECT_EQ(self->fileName, PathText(ModuleFileName(nullptr)));
  EXPECT_GE(self->threadCount, 1u);
  EXPECT_GT(self->workingSetSize, 0u);
  EXPECT_EQ(self->priorityClass, static_cast<uint32_t>(NORMAL_PRIORITY_CLASS));
}

}  // namespace
}  // namespace tessalo
