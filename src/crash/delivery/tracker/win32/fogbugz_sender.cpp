/*
 * Sends one crash report to the tracker through a single THTTPConnection. SendToFogBugz logs in
 * and searches open and closed cases for the exception class and report id, then calls CreateIssue
 * when the list holds no case link and UpdateIssue otherwise. Both paths first load the edit page,
 * then post a multipart form to the address SubmitPage builds from that page's action token,
 * copying hidden values from it. Every step reads the response the previous Send left behind, so
 * StartRequest, the AddFieldFrom* calls and Send cannot be reordered. A post counts as successful
 * when the resulting page offers a resolve command.
 */
#include <string>

#include "crash/delivery/tracker/tracker_pages.h"
#include "crash/delivery/tracker/win32/tracker_result.h"

namespace tessalo {
namespace {

// The edit form posts to an address that carries the page's action token.
std::string SubmitPage(const THTTPConnection& fogbugz) {
  // The token is read from the edit page, which is still the response, because StartRequest does
  // not touch it. Without a token the plain submit address is used; a page with sActionToken=ab12"
  // gives default.asp?pre=preSubmitBug&sActionToken=ab12.
  std::string token = fogbugz.TextAfter("sActionToken=");
  return token.empty() ? "default.asp?pre=preSubmitBug"
                       : "default.asp?pre=preSubmitBug&sActionToken=" + token;
}

// In a result list the issue's number follows "ixBug=" in the fifth cell of its row.
std::string IssueOfList(const std::string& page) {
  // Each of the first five matches moves the search just past the cell's opening tag. Fewer than
  // five cells give an empty number, which then goes into the edit request as an empty ixBug.
  const std::string cell = "<td style=\"white-space: nowrap\">";
  size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    at = page.find(cell, at);
    if (at == std::string::npos) {
      return {};
    }
    at += cell.size();
  }
  return TextAfter(std::string_view(page).substr(at), "ixBug=");
}

TTrackerResult CreateIssue(THTTPConnection& fogbugz, const TTrackerRequest& request,
                           const TTrackerProgress& progress) {
  ReportStage(progress, 3);
  fogbugz.StartRequest("default.asp", TRequestKind::Get);
  fogbugz.AddField("command", "new");
  fogbugz.AddField("pg", "pgEditBug");
  if (!fogbugz.Send()) {
    return TrackerResult(trCreateFailed, fogbugz);
  }
  fogbugz.StartRequest(SubmitPage(fogbugz), TRequestKind::PostMultipart);
  for (const char* input :
       {"command", "dtTimeStamp", "ixBug", "ixBugEventLatest", "ixPersonLastOwner",
        "ixDiscussTopic", "ixScreenshot", "sOriginalTitle"}) {
    fogbugz.AddFieldFromInput(input);
  }
  fogbugz.AddField("sTitle",
                   TrackerIssueTitle(request.version, request.exceptionClass, request.reportId));
  fogbugz.AddField("sEvent", TrackerDescription(request.exceptionMessage, request.steps));
  // These three pick the option whose visible text matches the request, or else the selected one,
  // and post that option's value rather than the text.
  fogbugz.AddFieldFromOption("ixProject", request.project);
  fogbugz.AddFieldFromOption("ixArea", request.category);
  fogbugz.AddFieldFromOption("ixPersonAssignedTo", request.assignee);
  fogbugz.AddFieldFromSelect("ixCategory");
  fogbugz.AddFieldFromSelect("ixFixFor");
  fogbugz.AddField("ixPriority", "1");
  fogbugz.AddFieldFromInput("sDueDate");
  fogbugz.AddFieldFromInput("sDueTime");
  fogbugz.AddField("hrsCurrEstNew", "");
  for (const char* input : {"hrsElapsedNew", "omitAtt", "fIEFileBrowse"}) {
    fogbugz.AddFieldFromInput(input);
  }
  fogbugz.AddField("sVersion", request.version);
  fogbugz.AddFieldFromInput("sComputer");
  fogbugz.AddFieldFromInput("dblTimeStamp");
  fogbugz.AddCustomFields(request.customFields);
  // The file count tells the form how many file parts follow; with no attachment, no file part is
  // added at all.
  if (request.attachment.empty()) {
    fogbugz.AddField("nFileCount", "0");
  } else {
    fogbugz.AddField("nFileCount", "1");
    fogbugz.AddFile("File1", request.attachment);
  }
  if (!fogbugz.Send() || !fogbugz.PageIs("default.asp", "command=resolve")) {
    return TrackerResult(trCreateFailed, fogbugz);
  }
  return TrackerResult(trSent, fogbugz);
}

TTrackerResult UpdateIssue(THTTPConnection& fogbugz, const TTrackerRequest& request,
                           const TTrackerProgress& progress) {
  ReportStage(progress, 5);
  // The number is taken from the search list before Send replaces it.
  const std::string issue = IssueOfList(fogbugz.Response().body);
  fogbugz.StartRequest("default.asp", TRequestKind::Get);
  fogbugz.AddField("pg", "pgEditBug");
  fogbugz.AddField("command", "edit");
  fogbugz.AddField("ixBug", issue);
  if (!fogbugz.Send() || !fogbugz.PageIs("", "name=\"OK\"")) {
    return TrackerResult(trUpdateFailed, fogbugz);
  }
  fogbugz.StartRequest(SubmitPage(fogbugz), TRequestKind::PostMultipart);
  // The title comes from the edit page that is still the response. A count that has reached 9999
  // leaves the case unchanged and is reported as sent.
  if (!fogbugz.AddCountedTitle("sTitle")) {
    return TrackerResult(trSent, fogbugz);  // counted to the end: left as it is
  }
  // A page offering release-notes editing is treated as a closed case: it is reported as resolved
  // and nothing is posted.
  if (fogbugz.Contains("default.asp?pg=pgEditReleaseNotes")) {
    return TrackerResult(trResolved, fogbugz);
  }
  for (const char* input :
       {"command", "dtTimeStamp", "ixBug", "ixBugEventLatest", "ixPersonLastOwner",
        "ixDiscussTopic", "ixScreenshot", "sOriginalTitle"}) {
    fogbugz.AddFieldFromInput(input);
  }
  // Unlike creation, the case's current description, selections and times are copied back from its
  // page; only the title and the version come from the request.
  fogbugz.AddFieldFromTextArea("sEvent");
  for (const char* select :
       {"ixProject", "ixArea", "ixPersonAssignedTo", "ixCategory", "ixFixFor", "ixPriority"}) {
    fogbugz.AddFieldFromSelect(select);
  }
  for (const char* input :
       {"sDueDate", "sDueTime", "hrsCurrEstNew", "hrsElapsedNew", "dblTimeStamp", "fIEFileBrowse",
        "idSubscriptionState", "nFileCount", "omitAtt", "sComputer"}) {
    fogbugz.AddFieldFromInput(input);
  }
  fogbugz.AddField("sVersion", request.version);
  fogbugz.AddCustomFields(request.customFields);
  if (!fogbugz.Send() || !fogbugz.PageIs("default.asp", "command=resolve")) {
    return TrackerResult(trUpdateFailed, fogbugz);
  }
  return TrackerResult(trSent, fogbugz);
}

}  // namespace

TTrackerResult SendToFogBugz(const TTrackerRequest& request, const TTrackerProgress& progress) {
  THTTPConnection fogbugz(request.url, request.proxyUrl, progress);
  ReportStage(progress, 2);
  fogbugz.StartRequest("default.asp", TRequestKind::PostForm);
  fogbugz.AddField("pre", "preLogon");
  fogbugz.AddField("sPerson", request.user);
  fogbugz.AddField("sPassword", request.password);
  fogbugz.AddField("fRememberPassword", "0");
  fogbugz.AddField("ID", request.fogBugzTrialId);
  // Login counts only if the answer is default.asp and offers a log-off link.
  if (!fogbugz.Send() || !fogbugz.PageIs("default.asp", "pre=preLogOff")) {
    return TrackerResult(trLoginFailed, fogbugz);
  }

  ReportStage(progress, 4);
  fogbugz.StartRequest("default.asp", TRequestKind::Get);
  fogbugz.AddField("pre", "preSearch");
  fogbugz.AddField("pg", "pgList");
  fogbugz.AddField("pgBack", "pgSearch");
  fogbugz.AddField("search", "1");
  fogbugz.AddField("bAlsoSearchClosedBugs", "ON");
  fogbugz.AddField("searchFor", TrackerSearchText(request.exceptionClass, request.reportId));
  if (!fogbugz.Send() || !fogbugz.PageIs("default.asp", "searchFor=")) {
    return TrackerResult(trSearchFailed, fogbugz);
  }
  // ContainsText compares in lower case, so the lower-case pgeditbug still matches. Either link
  // kind means at least one case was found.
  if (!fogbugz.Contains("default.asp?pg=pgeditbug") &&
      !fogbugz.Contains("default.asp?pgx=EV&amp;ixBug=")) {
    return CreateIssue(fogbugz, request, progress);
  }
  return UpdateIssue(fogbugz, request, progress);
}

}  // namespace tessalo
