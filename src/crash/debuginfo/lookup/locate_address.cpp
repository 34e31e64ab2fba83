/*
 * Answers where a code address lies by trying the module's embedded debug data, then its external
 * source, then its export list, and stops at the first that answers. The first two change the
 * record only when they succeed, so a later step starts from the record that LocateAddress reset.
 * LocateAddressFully adds one retry after attaching an external source through CreateDebugSource.
 */
#include "crash/debuginfo/lookup/locate_address.h"

#include "crash/debuginfo/lookup/exported_name.h"
#include "crash/debuginfo/lookup/external_answer.h"

namespace tessalo {
namespace {

bool LocateInEmbeddedData(const TFaultModuleInfo& module, uint64_t address,
                          CodeLocation& location) {
  if (!module.embedded) {
    return false;
  }
  TCodeBytes code{module.handle, module.image};
  auto found = module.embedded->EmbeddedLineLookup(module.handle, address, code);
  if (!found) {
    return false;
  }
  // The embedded lookup's detail value is taken as a TLocationDetail as it stands.
  location.detail = static_cast<TLocationDetail>(found->detail);
  location.address = found->address;
  SetLocationText(location.unitFile, found->unitFile);
  SetLocationText(location.ownerType, found->ownerType);
  SetLocationText(location.routineName, found->routineName);
  ReplaceLeadingAt(location.routineName);
  location.line = found->line;
  location.linesIntoRoutine = found->linesIntoRoutine;
  return true;
}

bool LocateInExternalSource(const TFaultModuleInfo& module, uint64_t address,
                            CodeLocation& location) {
  TDbgLocationInfo info;
  // Locate fills only info; ApplyExternalAnswer refuses an answer without a routine, which sends
  // the lookup on to the exports.
  return module.externalSource && module.externalSource->Locate(address, info) &&
         ApplyExternalAnswer(info, location);
}

void LocateInExports(TModuleDirectory& modules, uint64_t address, CodeLocation& location) {
  location.detail = location.module != nullptr ? TLocationDetail::Module : TLocationDetail::None;
  location.address = address;
  location.line = 0;
  if (location.module == nullptr) {
    return;
  }
  // Code sizes come from the module directory and are cached in each export entry.
  auto measure = [&modules](uint64_t start) { return modules.RoutineCodeSize(start); };
  const TFaultFunctionInfo* routine = location.module->exports.Find(address, measure);
  if (routine != nullptr) {
    DecodeExportedName(routine->name, location);
  }
}

}  // namespace

void LocateAddress(TModuleDirectory& modules, uint64_t address, uint32_t threadId,
                   CodeLocation& location, uint8_t running, uint8_t isStart) {
  // Starting from a default record clears everything that a previous lookup left.
  location = CodeLocation{};
  location.module = modules.ModuleOfAddress(address);
  location.threadId = threadId;
  location.running = running;
  location.isStart = isStart;
  location.address = address;
  if (location.module != nullptr) {
    if (LocateInEmbeddedData(*location.module, address, location) ||
        LocateInExternalSource(*location.module, address, location)) {
      return;
    }
  }
  LocateInExports(modules, address, location);
}

void LocateAddressFully(TModuleDirectory& modules, uint64_t address, CodeLocation& location) {
  LocateAddress(modules, address, 0, location, 1, 0);
  // The test relies on the enum order, so only None and Module lead to the retry.
  if (location.detail <= TLocationDetail::Module && location.module != nullptr &&
      !location.module->externalSource && CreateDebugSource(modules, *location.module)) {
    // The second pass now reaches the new external source.
    LocateAddress(modules, address, 0, location, 1, 0);
  }
}

bool CreateDebugSource(TModuleDirectory& modules, TFaultModuleInfo& module) {
  if (module.externalSource) {
    return false;
  }
  module.externalSource = modules.OpenExternalSource(module);
  return module.externalSource != nullptr;
}

}  // namespace tessalo
