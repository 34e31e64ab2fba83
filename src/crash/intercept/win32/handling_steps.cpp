/*
 * Carries one fault through numbered handling steps, recording each number in the reporter's
 * Progress. The steps are: pick the module whose options apply, run the filters, gather stacks and
 * threads, build the report text, notify the program's event receivers, show the dialogs, ask for
 * the steps, write the log, send by mail and/or web, and finally choose and perform a closing
 * action. RunHandlingSteps makes a THandling held by shared_ptr. If sending goes to the
 * background, the send thread keeps the handling alive and finishes the last steps after Run has
 * returned. Until then, Fire runs the program's events in the reporter's waiting thread. Run's
 * result tells the caller whether the default handling should also take place.
 */
#include "crash/intercept/win32/handling_steps.h"

#include <tlhelp32.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crash/dialogs/email_field.h"
#include "crash/hooking/win32/code_memory.h"
#include "crash/intercept/fault_classes.h"
#include "crash/intercept/win32/dialog_loop.h"
#include "crash/intercept/win32/fault_events.h"
#include "crash/intercept/win32/fault_reporter.h"
#include "crash/intercept/win32/process_actions.h"
#include "crash/intercept/win32/process_windows.h"
#include "crash/intercept/win32/raise_capture.h"
#include "crash/intercept/win32/report_delivery.h"
#include "crash/intercept/win32/sending_files.h"
#include "crash/intercept/win32/threads_list.h"
#include "crash/logfile/log_file.h"
#include "crash/logfile/log_location.h"
#include "crash/logfile/win32/log_location_win.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/options/win32/win32_environment.h"
#include "crash/report/win32/report_builder.h"
#include "framework/handles.h"

namespace tessalo {
namespace {

// Shown bit of the "Custom Information" group.
constexpr int kCustomDataField = 47;

// Precedence: the listed module containing the fault address, if it has embedded data. Otherwise
// the fault's own module, registered here. Otherwise the main module. Finally, the main module
// replaces the chosen one when the chosen options set kUseMainModuleOptions. Returns null when
// none of these is registered.
TFaultModuleInfo* OptionsModuleFor(const TFaultInfo& fault) {
  TFaultModulesList& modules = FaultModules();
  TFaultModuleInfo* main = modules.RegisterModule(GetModuleHandleA(nullptr), false);
  TFaultModuleInfo* chosen = modules.ListedModuleOfAddress(fault.address);
  if ((chosen == nullptr || !chosen->hasEmbeddedData) && fault.module != nullptr) {
    chosen = modules.RegisterModule(fault.module, false);
  }
  if (chosen == nullptr || !chosen->hasEmbeddedData || !chosen->options) {
    chosen = main;
  }
  if (main != nullptr && main->hasEmbeddedData && main->options && chosen->options &&
      (chosen->options->Data().handlingFlags & handling_flags::kUseMainModuleOptions) != 0) {
    chosen = main;
  }
  return chosen;
}

// A filter's dialog choice overrides the options' style; any value not listed keeps defaultStyle.
uint8_t StyleOfFilter(TFilterDialog dialog, uint8_t defaultStyle) {
  switch (dialog) {
    case fdNone:
      return dsNone;
    case fdMessageBox:
      return dsMessageBox;
    case fdClassic:
      return dsClassic;
    case fdDetailed:
      return dsDetailed;
    default:
      return defaultStyle;
  }
}

// The other threads of the process: all but the caller, the raising thread and the
// reporter's own.
std::vector<uint32_t> OtherThreads(TFaultReporter& reporter, const TFaultInfo& fault,
                                   uint8_t stackFlags) {
  std::vector<uint32_t> threads;
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) {
    return threads;
  }
  THREADENTRY32 entry{sizeof entry};
  const DWORD process = GetCurrentProcessId();
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    const DWORD id = entry.th32ThreadID;
    if (entry.th32OwnerProcessID != process || id == GetCurrentThreadId() || id == fault.threadId ||
        reporter.IsExcluded(id)) {
      continue;
    }
    const bool main = id == reporter.MainThreadId();
    // The main thread is kept under kRtlThreads and every other thread under kOtherThreads. With
    // stackFlags holding only kOtherThreads, the list is every other thread except the main one.
    // With 0xFF, every thread that passed the filters above is listed.
    const uint8_t bit = main ? stack_flags::kRtlThreads : stack_flags::kOtherThreads;
    if ((stackFlags & bit) != 0) {
      threads.push_back(id);
    }
  }
  return threads;
}

// Keeps the threads the options name suspended while the report is handled.
class TSuspendedThreads {
 public:
  // A handle is kept only when its suspension succeeded. ResumeAll therefore resumes exactly the
  // threads this object suspended, once each.
  void Suspend(uint32_t threadId) {
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId);
    if (thread != nullptr && SuspendThread(thread) != static_cast<DWORD>(-1)) {
      threads_.push_back(thread);
    } else if (thread != nullptr) {
      CloseHandle(thread);
    }
  }
  void ResumeAll() {
    for (HANDLE thread : threads_) {
      ResumeThread(thread);
      CloseHandle(thread);
    }
    threads_.clear();
  }
  // Also covers every early return from Run after step 7, such as the exception notification
  // refusing the handling.
  ~TSuspendedThreads() { ResumeAll(); }

 private:
  std::vector<HANDLE> threads_;
};

// The web bug trackers: every upload mode past FTP.
bool IsTrackerUpload(uint8_t mode) {
  return mode >= umBugzilla;
}

void Publish(const char* name, const std::string& value) {
  // Changes only this process's environment block.
  SetEnvironmentVariableA(name, value.c_str());
}

// One handling: the state the steps share. A background send takes the handling over
// when the worker is done with it, so it keeps its own copy of the exception.
class THandling : public std::enable_shared_from_this<THandling> {
 public:
  THandling(TFaultReporter& reporter, const TFaultInfo& fault)
      : reporter_(reporter), fault_(fault) {}

  bool Run();

 private:
  void Step(int progress) { reporter_.Progress() = progress; }
  // Events run in the raising thread; once the handling went on into the background,
  // that thread is the program's again and the send thread runs them itself.
  void Fire(const std::function<void()>& procedure) {
    if (inBackground_) {
      procedure();
    } else {
      reporter_.RunInWaitingThread(procedure);
    }
  }
  bool ActionNotify(int action);
  TDialogChoices ShowDialogs(uint8_t style);
  std::filesystem::path LogPath() const;
  void SaveLog(bool duplicate);
  bool Send();
  void SendInBackground();
  TFaultAction ClearUpAndChooseAction();
  TFaultAction ConfirmedAction(TFaultAction request);
  void PerformRequest(TFaultAction request);
  // The events' record points at the report: it follows every new text.
  void SetReport(std::string report) {
    // Reassigning report_ can move its buffer. The pointer is taken again after each change, so
    // the record never points at freed text.
    report_ = std::move(report);
    record_.reportText = report_.c_str();
  }

  TFaultReporter& reporter_;
  TFaultInfo fault_;
  TFaultOptionsData options_;
  std::string modulePath_;
  HMODULE otherModule_ = nullptr;
  TFaultExceptionRecord record_{};
  TDialogContext context_;
  TFaultStackList stack_;
  TReportInput input_;
  std::string report_;
  std::string screenshotPath_;  // the screenshot file while it goes out
  TDialogChoices choices_;      // of the last dialog shown
  TFaultAction filterAction_ = faNone;
  bool inBackground_ = false;
  uint8_t shownStyle_ = dsNone;  // the last style the loop showed
  std::string email_;            // the address typed in any dialog of the loop
  std::string typedSteps_;       // the steps typed in any dialog of the loop
};

// The receiver starts from true and may clear it. For acBeforeExit, false cancels the closing
// action in ConfirmedAction.
bool THandling::ActionNotify(int action) {
  bool execute = true;
  Fire([&] { FireActionNotify(otherModule_, record_, action, execute); });
  return execute;
}

TDialogChoices THandling::ShowDialogs(uint8_t style) {
  TDialogLoopCalls calls;
  calls.confirmExit = [this] { return ActionNotify(acBeforeExit); };
  calls.warn = [this](const std::string& message) { reporter_.Warning(eeShowError, message); };
  TDialogLoopResult result =
      ShowDialogLoop(reporter_.Dialogs(), style, context_, reporter_.DialogPainted(), calls);
  shownStyle_ = result.shownStyle;
  // Empty results do not overwrite, so text typed in an earlier dialog of the loop survives a
  // later one.
  if (!result.email.empty()) {
    email_ = result.email;
  }
  if (!result.steps.empty()) {
    typedSteps_ = result.steps;
  }
  return result.choices;
}

// Empty when no folder for the log can be written.
std::filesystem::path THandling::LogPath() const {
  return ChooseLogFile(LogNameSourceOf(options_, modulePath_, ComputerName(), Win32Environment()));
}

// For a duplicate, the log is still opened and saved, but no new report is added. A failed save is
// retried while the error receiver asks for it, up to kMostRetries + 1 attempts in all.
void THandling::SaveLog(bool duplicate) {
  const std::filesystem::path path = LogPath();
  if (path.empty()) {
    reporter_.Warning(eeLogError, "[Log] The log file cannot be written.");
    return;
  }
  ActionNotify(acBeforeLog);
  for (int attempt = 0;; ++attempt) {
    // Rebuilt on each attempt, so a retry starts again from the file.
    TLogFile log(path, false);
    if ((options_.reportParts & report_parts::kDropLogOnNewVersion) != 0) {
      log.DropOnNewVersion(context_.input->facts.application.version);
    }
    if (!duplicate) {
      log.AddReport(report_, options_.keepReports);
    }
    if (log.Save()) {
      break;
    }
    reporter_.Warning(eeLogError, "[Log] Cannot write \"" + path.string() + "\".");
    bool retry = false;
    Fire([&] { FireErrorNotify(otherModule_, record_, acAfterLog, retry); });
    // A receiver that always asks again must not hold the program forever.
    if (!retry || attempt >= kMostRetries) {
      break;
    }
  }
  ActionNotify(acAfterLog);
}

bool THandling::Send() {
  // These are references to members. They stay valid because Send only runs while this handling is
  // alive.
  const std::string& report = report_;
  const std::string& screenshotPath = screenshotPath_;
  const TReportInput& input = input_;
  const std::filesystem::path logPath = LogPath();
  const auto addFiles = [this](std::vector<std::string>& files) {
    Fire([&] { FireAttachedFilesRequest(otherModule_, record_, files); });
  };
  const bool mail = options_.mailMode != mmNone;
  TSendingInput mailInput{
      options_, report, logPath, screenshotPath, mail && options_.reportInMailBody, addFiles};
  TSendingFiles mailFiles(mailInput);
  const std::filesystem::path mailArchive = mailFiles.PackArchive();
  // The web gets the report file even when the mail carried the report in its body.
  TSendingInput webInput{options_, report, logPath, screenshotPath, false, addFiles};
  std::optional<TSendingFiles> webFiles;
  std::filesystem::path webArchive = mailArchive;
  // Only when the mail carried the report in its body do the two sets of files differ. Otherwise
  // the web reuses the mail's archive.
  if (options_.uploadMode != umNone && mail && options_.reportInMailBody) {
    webFiles.emplace(webInput);
    webArchive = webFiles->PackArchive();
  }
  // When a separate web archive exists, it is the one kept after a failed send.
  TSendingFiles& kept = webFiles ? *webFiles : mailFiles;

  std::unique_ptr<TSendProgress> progress = reporter_.Dialogs().OpenProgress(context_);
  TDeliveryRequest request{options_, report, fault_.className};
  request.message = context_.message;
  request.reportId = input.facts.exceptionId;
  request.version = input.facts.application.version;
  request.steps = input.facts.steps;
  request.osType = input.facts.system.type;
  request.osBuild = std::to_string(input.facts.system.build);
  request.progress = progress.get();
  const auto filesOf = [](const std::filesystem::path& archive) {
    std::vector<TReportFile> files;
    if (!archive.empty()) {
      files.push_back({archive.string(), archive.filename().string()});
    }
    return files;
  };
  const auto warn = [&](const TDeliveryResult& result) {
    reporter_.Warning(result.code, result.error);
    // A message box is shown only while a progress window exists, and only for result codes from
    // eeEmailSMTPError upward.
    if (progress && result.code >= eeEmailSMTPError) {
      MessageBoxA(nullptr, result.error.c_str(), options_.texts[2].c_str(),
                  MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION);
    }
  };

  bool sent = true;
  if (mail) {
    request.files = filesOf(mailArchive);
    ActionNotify(acBeforeMail);
    for (int attempt = 0;; ++attempt) {
      const TDeliveryResult result = SendByMail(request);
      if (result.sent) {
        break;
      }
      warn(result);
      bool retry = false;
      Fire([&] { FireErrorNotify(otherModule_, record_, acAfterMail, retry); });
      if (!retry || attempt >= kMostRetries) {
        // One failed channel marks the whole send as failed, but the web upload is still tried
        // after a failed mail.
        sent = false;
        break;
      }
    }
    ActionNotify(acAfterMail);
  }
  if (options_.uploadMode != umNone) {
    request.files = filesOf(webArchive);
    // Only tracker uploads ask the program for extra form fields.
    if (IsTrackerUpload(options_.uploadMode)) {
      TNameValues fields;
      Fire([&] { FireCustomWebFieldsRequest(otherModule_, record_, fields); });
      for (auto& [name, value] : fields) {
        request.customFields.push_back({std::move(name), std::move(value)});
      }
    }
    ActionNotify(acBeforeWeb);
    for (int attempt = 0;; ++attempt) {
      const TDeliveryResult result = SendToWeb(request);
      if (result.sent) {
        break;
      }
      warn(result);
      bool retry = false;
      Fire([&] { FireErrorNotify(otherModule_, record_, acAfterWeb, retry); });
      if (!retry || attempt >= kMostRetries) {
        sent = false;
        break;
      }
    }
    ActionNotify(acAfterWeb);
  }
  progress.reset();
  if (!sent && (options_.handlingFlags & handling_flags::kCopyReportOnFailure) != 0) {
    CopyToClipboard(report);
  }
  if ((options_.sendFlags & send_flags::kShowSendResult) != 0) {
    // Text 144 is shown on success and 145 on failure.
    const int text = sent ? 144 : 145;
    MessageBoxA(nullptr, options_.texts[text].c_str(), options_.texts[0].c_str(),
                (sent ? MB_ICONINFORMATION : MB_ICONERROR) | MB_TASKMODAL | MB_TOPMOST |
                    MB_SERVICE_NOTIFICATION);
  }
  if (!sent && (options_.handlingFlags & handling_flags::kMoveArchiveOnFailure) != 0) {
    kept.KeepArchive(logPath.parent_path());
  }
  return sent;
}

void THandling::PerformRequest(TFaultAction request) {
  // No action is taken in web-page mode or once the reporter is inactive. A restart starts the
  // program again from its start folder, and then this process always terminates.
  if (request == faNone || fault_.mode == omWebPage || !reporter_.Active()) {
    return;
  }
  if (request == faRestart) {
    RestartProgram(reporter_.StartFolder());
  }
  TerminateWithCode1();
}

bool THandling::Run() {
  // 1: what is being handled.
  Step(1);
  // 2: the options of the module concerned, as they are now.
  Step(2);
  // With no options, or with the reporter switched off, returning true leaves the fault to the
  // default handling.
  TFaultModuleInfo* optionsModule = OptionsModuleFor(fault_);
  if (optionsModule == nullptr || !optionsModule->options) {
    return true;
  }
  // Refreshed so options changed while the program ran apply to this fault.
  optionsModule->options->Refresh();
  if (!optionsModule->options->ReporterOn()) {
    return true;
  }
  options_ = optionsModule->options->Data();
  if (IsClassOrDescendant(fault_.classChain, kMemoryLeakClass)) {
    // No processor state belongs to a leak.
    options_.reportParts &= static_cast<uint8_t>(~report_parts::kAssemblerAndCpu);
  }
  modulePath_ = optionsModule->fileName;
  const HMODULE faultModule =
      hooking::ModuleContaining(reinterpret_cast<const void*>(fault_.address));
  // Left null when the fault lies in the executable or in no known module; every event call
  // receives it.
  if (faultModule != nullptr && faultModule != GetModuleHandleA(nullptr)) {
    otherModule_ = faultModule;
  }

  // 3, 4: filters decide who handles it.
  Step(3);
  TFilterHandler handler = fhReporter;
  TFaultAction filterAction = faNone;
  uint8_t style = options_.dialogStyle;
  std::string message = fault_.message;
  bool customMessage = false;
  // Faults from a thread wrapper skip the filters and always go to the reporter.
  if (options_.useFilters && fault_.kind != TDispatchKind::kThreadWrapper) {
    const TExceptionIdentity identity{fault_.classChain, {}, fault_.handled};
    if (const auto decision =
            optionsModule->options->FilterDecision(identity, Win32Environment())) {
      handler = decision->handler;
      filterAction = decision->action;
      style = StyleOfFilter(decision->dialog, options_.dialogStyle);
      if (decision->customMessage) {
        message = *decision->customMessage;
        customMessage = true;
      }
    }
  }
  Step(4);
  // A standard handler defers to the default handling (true). Any handler other than the reporter
  // declines it (false).
  if (handler == fhStandard) {
    return true;
  }
  if (handler != fhReporter) {
    return false;
  }

  // 5-8: the call stacks, the threads and the report.
  Step(5);
  TReportRequest request;
  request.context = fault_.context;
  request.contextCaptured = fault_.contextCaptured;
  request.record = fault_.record;
  request.stackCopy = fault_.stackCopy;
  request.exceptionAddress = fault_.address;
  request.threadId = fault_.threadId;
  request.mainThreadId = reporter_.MainThreadId();
  request.typeName = fault_.className;
  request.message = fault_.message;
  request.isExceptionObject = !fault_.className.empty();
  request.startTime = reporter_.StartTime();
  // For example, 125400 ms since start gives 125.
  request.upSeconds = (GetTickCount64() - reporter_.StartTick()) / 1000;
  GUITHREADINFO gui{sizeof gui};
  if (GetGUIThreadInfo(reporter_.MainThreadId(), &gui)) {
    request.focusedControl = gui.hwndFocus;
  }
  Step(6);
  request.otherThreads = OtherThreads(reporter_, fault_, options_.stackFlags);
  // The creation stacks are moved out of the snapshot; only started threads that recorded one are
  // included.
  for (TFaultThreadRecord& thread : ThreadsSnapshot()) {
    if (thread.started && !thread.creationStack.empty()) {
      request.creationStacks.push_back(
          {thread.id, thread.creatorId, std::move(thread.creationStack)});
    }
  }
  Step(7);
  TSuspendedThreads suspended;
  if (fault_.kind != TDispatchKind::kThreadWrapper &&
      (options_.handlingFlags &
       (handling_flags::kSuspendRtlThreads | handling_flags::kSuspendOtherThreads)) != 0) {
    // 0xFF lists every other thread, and the flags then decide per thread. kKeepMainRunning spares
    // the main thread even when kSuspendRtlThreads is set.
    for (const uint32_t thread : OtherThreads(reporter_, fault_, 0xFF)) {
      const bool main = thread == reporter_.MainThreadId();
      const bool suspendMain = (options_.handlingFlags & handling_flags::kSuspendRtlThreads) != 0 &&
                               (options_.handlingFlags & handling_flags::kKeepMainRunning) == 0;
      const bool suspendOther =
          (options_.handlingFlags & handling_flags::kSuspendOtherThreads) != 0;
      if (main ? suspendMain : suspendOther) {
        suspended.Suspend(thread);
      }
    }
  }
  Step(8);
  TFaultModulesList& modules = FaultModules();
  modules.Refresh();
  // A stack already walked for this fault is taken over once, and the pointer is cleared so
  // nothing else uses it.
  if (fault_.readyStack != nullptr) {
    stack_ = std::move(*fault_.readyStack);
    fault_.readyStack = nullptr;
  }
  input_ = GatherReport(request, options_, modules, stack_);
  TReportInput& input = input_;
  SetReport(BuildReportText(input, options_));
  if (!customMessage) {
    message = input.facts.exception.message;  // an access violation's rebuilt text
  }

  // 9: duplicates, and the variables option texts may use.
  Step(9);
  bool duplicate = false;
  if ((options_.reportParts & report_parts::kNoDuplicates) != 0) {
    const std::filesystem::path path = LogPath();
    if (!path.empty()) {
      TLogFile log(path, false);
      // The log is saved only when a duplicate was found, so the updated count is stored.
      duplicate = log.CountDuplicate(input.facts.exceptionId, options_.texts[52]);
      if (duplicate) {
        log.Save();
      }
    }
  }
  Publish("_MainModuleName", input.facts.application.fileName);
  Publish("_MainModuleDesc", input.facts.application.description);
  Publish("_MainModuleVer", input.facts.application.version);
  Publish("_ExceptModuleName", input.facts.exception.moduleName);
  Publish("_ExceptModuleDesc", input.facts.exception.moduleDescription);
  Publish("_ExceptModuleVer", input.facts.exception.moduleVersion);
  Publish("_ExceptMsg", message);
  Publish("_BugReport", report_);
  Publish("_LineBreak", "\r\n");

  // The fields point into this handling and its module list. They stay valid while the handling
  // lives, including during a background send.
  record_ = {0,
             fault_.address,
             fault_.threadId,
             fault_.record ? reinterpret_cast<uintptr_t>(&*fault_.record) : 0,
             fault_.contextCaptured ? reinterpret_cast<uintptr_t>(&fault_.context) : 0,
             report_.c_str(),
             reinterpret_cast<uintptr_t>(&modules),
             reinterpret_cast<uintptr_t>(&stack_),
             reinterpret_cast<uintptr_t>(optionsModule->options.get())};

  // 10: the program's window to the front, then the notification.
  Step(10);
  // The program's window is brought forward only when a dialog is about to be shown.
  if (style != dsNone) {
    if (HWND window = MainWindowOfThread(reporter_.MainThreadId())) {
      if (IsIconic(window)) {
        ShowWindowAsync(window, SW_RESTORE);
      }
      SetForegroundWindow(window);
    }
  }
  bool handle = true;
  Fire([&] { FireExceptionNotify(otherModule_, record_, fault_.handled, handle); });
  if (!handle) {
    // Returns false so the default handling does not follow. Suspended threads resume in the
    // TSuspendedThreads destructor.
    return false;
  }

  // 11: the screenshot before anything else appears; the crash-loop clock.
  Step(11);
  reporter_.Dialogs().TakeScreenshot(options_);
  if (options_.crashLoopAction != faNone) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME counts 100 ns ticks, so dividing by 10^7 gives whole seconds. For example, 1.5 ×
    // 10^7 ticks gives 1 second.
    const int64_t seconds = static_cast<int64_t>(
        (static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10000000ULL);
    reporter_.CrashTimes().Add(seconds, options_.crashLoopCount);
  }

  // 12: custom data, the count.
  Step(12);
  TNameValues customData;
  Fire([&] { FireCustomDataRequest(otherModule_, record_, customData); });
  // Field 47 is byte 47 / 8 = 5, bit 47 % 8 = 7, which is the mask 0x80 of shownFields[5]. Custom
  // data enters the report only when that field is shown.
  if (!customData.empty() &&
      (options_.shownFields[kCustomDataField / 8] & (1 << (kCustomDataField % 8))) != 0) {
    input.facts.customData = customData;
    SetReport(BuildReportText(input, options_));
  }
  context_.options = &options_;
  context_.message = message;
  context_.report = report_;
  context_.input = &input;
  context_.exceptionCount = reporter_.CountException();
  context_.duplicate = duplicate;
  context_.leakReport = IsClassOrDescendant(fault_.classChain, kMemoryLeakClass);
  context_.steps = optionsModule->options->StepsText();
  context_.customButtonClick = [this] {
    bool close = false;
    Fire([&] { FireCustomButtonClick(otherModule_, record_, close); });
    return close;
  };

  // 13: the dialog.
  Step(13);
  TDialogChoices choices;
  // With no dialog, choices stays at these defaults. Later tests use !dialogShown to let sending
  // and the screenshot go ahead unasked.
  choices.send = false;
  bool dialogShown = false;
  if (style != dsNone) {
    ActionNotify(acBeforeDialog);
    choices = ShowDialogs(style);
    dialogShown = choices.displayed;
    ActionNotify(acAfterDialog);
  }

  // 14: the steps that led there.
  Step(14);
  const bool askSteps = (options_.reportParts & report_parts::kAskSteps) != 0;
  std::string steps = typedSteps_;
  // Steps are asked separately only after a detailed dialog was actually shown for windowed
  // controls, when the report is not a duplicate and will be sent or logged.
  if (shownStyle_ == dsDetailed && askSteps && input.facts.controls.windowed && !duplicate &&
      dialogShown && (choices.send || options_.writeLog)) {
    steps = reporter_.Dialogs().AskSteps(context_);
    reporter_.DialogPainted() = false;
  }
  if (askSteps && !steps.empty()) {
    // Stored back in the options, so later handlings start from it through StepsText.
    optionsModule->options->SetStepsText(steps);
    input.facts.steps = steps;
  }
  if (!email_.empty()) {
    input.facts.user.email = email_;
  }
  // The text is rebuilt with the steps and the user's address first. The address is then also
  // written into the text by WithReportEmail.
  if (!input.facts.steps.empty()) {
    SetReport(BuildReportText(input, options_));
  }
  if (!email_.empty()) {
    SetReport(WithReportEmail(report_, email_));
  }
  context_.report = report_;

  // 15: the screenshot file when it goes out.
  Step(15);
  const bool sendingDue = (options_.mailMode != mmNone || options_.uploadMode != umNone) &&
                          !duplicate && (choices.send || !dialogShown);
  if (sendingDue && (options_.sendFlags & send_flags::kSendScreenshot) != 0 &&
      (choices.screenshot || !dialogShown)) {
    screenshotPath_ = TemporaryFileName("Screenshot.png");
    if (!reporter_.Dialogs().WriteScreenshot(screenshotPath_)) {
      // A failed write clears the path, so nothing is attached and nothing is deleted later.
      screenshotPath_.clear();
    }
  }
  // Called on every path, including when nothing was written.
  reporter_.Dialogs().ReleaseScreenshot();

  // 16: the log.
  Step(16);
  if (options_.writeLog) {
    SaveLog(duplicate);
  }
  if (choices.copy) {
    CopyToClipboard(report_);
  }

  // 17: sending, in the background when the options ask for it; a leak report is made
  // as the program ends, with nothing left to run beside it.
  Step(17);
  choices_ = choices;
  filterAction_ = filterAction;
  // StartBackgroundSend is called only when the other conditions hold. The lambda's shared_ptr
  // keeps this handling alive after Run returns, until SendInBackground ends.
  const bool background =
      sendingDue && (options_.sendFlags & send_flags::kSendInBackground) != 0 &&
      !context_.leakReport &&
      reporter_.StartBackgroundSend([self = shared_from_this()] { self->SendInBackground(); });
  if (background) {
    // From here on the send thread owns the handling: it clears up and acts when the
    // report is out. The threads run again meanwhile.
    suspended.ResumeAll();
    // Clearing up and the closing action are left to the send thread.
    return (options_.handlingFlags & handling_flags::kAlsoDefaultHandler) != 0;
  }
  if (sendingDue) {
    Send();
  }

  // 18, 19: temporary files, the crash-loop check, threads run again.
  const TFaultAction exitRequest = ClearUpAndChooseAction();
  suspended.ResumeAll();
  // Computed before PerformRequest, which may end the process.
  const bool result = (options_.handlingFlags & handling_flags::kAlsoDefaultHandler) != 0;

  // 20: the action.
  PerformRequest(ConfirmedAction(exitRequest));
  return result;
}

void THandling::SendInBackground() {
  // Set first, so every event fired from here runs directly in the send thread.
  inBackground_ = true;
  Send();
  PerformRequest(ConfirmedAction(ClearUpAndChooseAction()));
}

// Deletes the screenshot file and chooses the closing action: the user's, else the
// crash loop's, else the filter's.
TFaultAction THandling::ClearUpAndChooseAction() {
  Step(18);
  if (!screenshotPath_.empty()) {
    DeleteFileA(screenshotPath_.c_str());
  }
  TFaultAction exitRequest = faNone;
  if (choices_.exitRequested) {
    exitRequest = options_.exitChoice == faRestart ? faRestart : faTerminate;
  }
  // The priority is the user's exit request, then the crash loop once its count is reached within
  // its minutes, then the filter's action.
  if (exitRequest == faNone && options_.crashLoopAction != faNone &&
      reporter_.CrashTimes().LoopReached(options_.crashLoopCount, options_.crashLoopMinutes)) {
    exitRequest = static_cast<TFaultAction>(options_.crashLoopAction);
  }
  Step(19);
  if (exitRequest == faNone && filterAction_ != faNone) {
    exitRequest = filterAction_;
  }
  return exitRequest;
}

// The user's request was confirmed with the dialog; any other is asked about first.
TFaultAction THandling::ConfirmedAction(TFaultAction request) {
  Step(20);
  // A request the user made in the dialog goes ahead. Any other request is offered to the
  // acBeforeExit receivers, and a false answer from them cancels it.
  if (request != faNone && !choices_.exitRequested && !ActionNotify(acBeforeExit)) {
    return faNone;
  }
  return request;
}

}  // namespace

bool RunHandlingSteps(TFaultReporter& reporter, TFaultInfo& fault) {
  TRaiseCapture* capture = CaptureOfThisThread();
  if (capture != nullptr) {
    // While this is set, OnEndCatch reports nothing, so catch blocks ending on this thread during
    // the handling are not taken for handled exceptions.
    capture->inspecting = true;
  }
  // make_shared is needed because Run calls shared_from_this for the background send.
  const auto handling = std::make_shared<THandling>(reporter, fault);
  return handling->Run();
}

}  // namespace tessalo
