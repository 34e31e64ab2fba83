/*
 * Lists every stored option once, in stream order, as a name paired with a pointer to its member
 * of TFaultOptionsData. The member's type selects the variant alternative, and through it the
 * stream reader's and writer's overload. Moving, adding or retyping an entry therefore changes the
 * stream layout. Five entries, the passwords, are marked secret.
 */
#include "crash/options/option_fields.h"

namespace tessalo {
namespace {

using D = TFaultOptionsData;

// Each member pointer's type must be one of TOptionMember's alternatives; bool and uint8_t fields
// both take one byte but read back differently.
constexpr TOptionField kFields[] = {
    {"ProjectFlag", &D::projectFlag},
    {"UseFilters", &D::useFilters},
    {"ReportParts", &D::reportParts},
    {"ReportInMailBody", &D::reportInMailBody},
    {"WriteLog", &D::writeLog},
    {"FirstTab", &D::firstTab},
    {"FreezeWatch", &D::freezeWatch},
    {"FreezeSeconds", &D::freezeSeconds},
    {"SmtpSenderAddress", &D::smtpSenderAddress},
    {"SmtpServer", &D::smtpServer},
    {"SmtpServerPort", &D::smtpServerPort},
    {"SmtpLogin", &D::smtpLogin},
    {"SmtpLoginPassword", &D::smtpLoginPassword, true},
    {"ExitChoice", &D::exitChoice},
    {"KeepReports", &D::keepReports},
    {"ExitChoiceAfter", &D::exitChoiceAfter},
    {"MailRecipients", &D::mailRecipients},
    {"MailSubject", &D::mailSubject},
    {"MailMode", &D::mailMode},
    {"ShownFields", &D::shownFields},
    {"LogFolder", &D::logFolder},
    {"UploadMode", &D::uploadMode},
    {"UploadUrl", &D::uploadUrl},
    {"UploadLogin", &D::uploadLogin},
    {"UploadLoginPassword", &D::uploadLoginPassword, true},
    {"UploadPort", &D::uploadPort},
    {"ExtraFiles", &D::extraFiles},
    {"SendFlags", &D::sendFlags},
    {"DialogFlags", &D::dialogFlags},
    {"DialogTimeout", &D::dialogTimeout},
    {"SupportLink", &D::supportLink},
    {"HtmlTemplate", &D::htmlTemplate},
    {"StackFlags", &D::stackFlags},
    {"HandlingFlags", &D::handlingFlags},
    {"LeakFlags", &D::leakFlags},
    {"CrashLoopAction", &D::crashLoopAction},
    {"CrashLoopCount", &D::crashLoopCount},
    {"CrashLoopMinutes", &D::crashLoopMinutes},
    {"BuildFlags", &D::buildFlags},
    {"DialogStyle", &D::dialogStyle},
    {"ProxyAddress", &D::proxyAddress},
    {"ProxyLogin", &D::proxyLogin},
    {"ProxyLoginPassword", &D::proxyLoginPassword, true},
    {"ProxyServerPort", &D::proxyServerPort},
    {"TrackerLogin", &D::trackerLogin},
    {"TrackerLoginPassword", &D::trackerLoginPassword, true},
    {"TrackerAssignee", &D::trackerAssignee},
    {"TrackerProjectName", &D::trackerProjectName},
    {"TrackerCategoryName", &D::trackerCategoryName},
    {"TrackerSiteId", &D::trackerSiteId},
    {"ArchivePassword", &D::archivePassword, true},
    {"Filters", &D::filters},
    {"MailBody", &D::mailBody},
    {"Texts", &D::texts},
    {"TextsLanguage", &D::textsLanguage},
};

}  // namespace

std::span<const TOptionField> OptionFields() {
  return kFields;
}

// A linear search in which the first entry with exactly that name wins, so "useFilters" finds
// nothing.
const TOptionField* FindOptionField(std::string_view name) {
  for (const TOptionField& field : kFields) {
    if (field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

}  // namespace tessalo
