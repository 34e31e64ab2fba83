/*
 * SampleOptions returns a fresh TFaultOptionsData, filled field by field, for the stream tests to
 * write, read back and compare.
 */
#pragma once
// Options that differ from the defaults in every stored field, with two filters;
// neighbouring fields of the stream hold different values.

#include "crash/options/options_data.h"

namespace tessalo {

inline TFaultOptionsData SampleOptions() {
  TFaultOptionsData o;
  o.projectFlag = 7;
  o.useFilters = false;
  o.reportParts = 0x3F;
  o.reportInMailBody = true;
  o.writeLog = false;
  o.firstTab = 5;
  o.freezeWatch = true;
  // A negative value checks that the int32 sign survives the stream.
  o.freezeSeconds = -2;
  o.smtpSenderAddress = "from@sample.test";
  o.smtpServer = "smtp.sample.test";
  o.smtpServerPort = 587;
  o.smtpLogin = "login";
  // The 0xFF byte puts a non-ASCII byte through text scrambling.
  o.smtpLoginPassword = "pa\xFFss";
  o.exitChoice = faTerminate;
  o.keepReports = 100000;
  o.exitChoiceAfter = 0;
  o.mailRecipients = "a@sample.test;b@sample.test";
  o.mailSubject = "Subject %_ExceptMsg%";
  o.mailMode = mmSmtpDirect;
  // Six distinct bytes, so any reordering of ShownFields shows.
  o.shownFields = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  o.logFolder = "%TEMP%\\logs";
  o.uploadMode = umMantis;
  o.uploadUrl = "https://bugs.sample.test/";
  o.uploadLogin = "uploader";
  o.uploadLoginPassword = "secret";
  o.uploadPort = 8443;
  o.extraFiles = "a.txt;b.txt";
  o.sendFlags = 0x3FF;
  o.dialogFlags = 0x201;
  o.dialogTimeout = 30;
  o.supportLink = "https://sample.test/support";
  o.htmlTemplate = "<p><%HTML_TAG%></p>";
  o.stackFlags = 4;
  o.handlingFlags = 0x1FF;
  o.leakFlags = 9;
  o.crashLoopAction = faNone;
  o.crashLoopCount = 3;
  o.crashLoopMinutes = 5;
  o.buildFlags = 8;
  o.dialogStyle = dsMessageBox;
  o.proxyAddress = "proxy.sample.test";
  o.proxyLogin = "proxy";
  o.proxyLoginPassword = "proxypass";
  o.proxyServerPort = 3128;
  o.trackerLogin = "tracker";
  o.trackerLoginPassword = "trackerpass";
  o.trackerAssignee = "dev";
  o.trackerProjectName = "Tessalo";
  o.trackerCategoryName = "Crash";
  o.trackerSiteId = "42";
  o.archivePassword = "zip";
  // The two filters differ in every field. The second has an empty message, which covers a
  // zero-length text inside a filter record.
  o.filters.Add({true, "EInOutError", "Disk trouble: %_ExceptMsg%", fsUnhandledOnly, fdDetailed,
                 fhReporter, faRestart});
  o.filters.Add({false, "Exception", "", fsAll, fdNone, fhStandard, faNone});
  o.mailBody = "Body\r\nline two";
  // Only the first and last customized texts are set, so both ends of the text list are checked.
  o.texts[0] = "Info";
  o.texts[157] = "Bad address.";
  o.textsLanguage = "Deutsch";
  return o;
}

}  // namespace tessalo
