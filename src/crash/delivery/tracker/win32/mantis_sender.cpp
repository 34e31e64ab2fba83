/*
 * Sends one crash report to the tracker through a single THTTPConnection. SendToMantis logs in,
 * selects the project by its visible name and searches with the exception class and report id,
 * then creates a new issue or updates the first one found. Each step reads the page left by the
 * previous Send, so StartRequest, the AddFieldFrom* calls and Send must run in this order.
 * Creating fills the advanced report form and uploads the attachment with it. Updating raises the
 * counted summary and posts the issue's current values back, unless its selected status is 80 or
 * 90.
 */
#include <stdexcept>

#include "crash/delivery/tracker/tracker_pages.h"

#include "crash/delivery/tracker/win32/tracker_result.h"

namespace tessalo {
namespace {

TTrackerResult CreateIssue(THTTPConnection& mantis, const TTrackerRequest& request) {
  mantis.StartRequest("bug_report_advanced_page.php", TRequestKind::Get);
  // The file input is checked because the multipart post below always carries a file part.
  if (!mantis.Send() || !mantis.PageIs("", "name=\"file\" type=\"file\"")) {
    return TrackerResult(trCreateFailed, mantis);
  }
  mantis.StartRequest("bug_report.php", TRequestKind::PostMultipart);
  mantis.AddFieldFromInput("m_id");
  mantis.AddFieldFromInput("project_id");
  // Assignee and category are chosen by their visible text; without a match, the option already
  // selected is sent.
  mantis.AddFieldFromOption("handler_id", request.assignee);
  mantis.AddFieldFromOption("category", request.category);
  mantis.AddField("reproducibility", "10");
  mantis.AddFieldFromSelect("severity");
  mantis.AddFieldFromSelect("priority");
  mantis.AddFieldFromInput("platform");
  mantis.AddField("os", request.osType);
  mantis.AddField("os_build", request.osBuild);
  mantis.AddField("build", request.version);
  mantis.AddField("summary",
                  TrackerIssueTitle(request.version, request.exceptionClass, request.reportId));
  mantis.AddField("description", request.exceptionMessage);
  mantis.AddField("steps_to_reproduce", request.steps);
  mantis.AddField("additional_info", "");
  mantis.AddField("view_state", "10");
  mantis.AddFieldFromInput("report_stay");
  // Copied from the form just loaded, like m_id and project_id.
  mantis.AddFieldFromInput("bug_report_token");
  mantis.AddCustomFields(request.customFields);
  mantis.AddFile("file", request.attachment);
  if (!mantis.Send() || !mantis.PageIs("bug_report.php", "href=\"view.php?id=")) {
    return TrackerResult(trCreateFailed, mantis);
  }
  return TrackerResult(trSent, mantis);
}

TTrackerResult UpdateIssue(THTTPConnection& mantis, const TTrackerRequest& request,
                           const TTrackerProgress& progress) {
  ReportStage(progress, 5);
  // The edit link can be of either kind, so the plain one is tried first. The number is read from
  // the search list, which is still the response, and both kinds lead to the plain update page
  // below.
  std::string issue = mantis.TextAfter("bug_update_page.php?bug_id=");
  if (issue.empty()) {
    issue = mantis.TextAfter("bug_update_advanced_page.php?bug_id=");
  }
  mantis.StartRequest("bug_update_page.php", TRequestKind::Get);
  mantis.AddField("bug_id", issue);
  if (!mantis.Send() || !mantis.PageIs("", "name=\"severity\"")) {
    return TrackerResult(trUpdateFailed, mantis);
  }
  mantis.StartRequest("bug_update.php", TRequestKind::PostForm);
  // A summary counted to 9999 leaves the issue unchanged, and the report counts as sent.
  if (!mantis.AddCountedTitle("summary")) {
    return TrackerResult(trSent, mantis);  // counted to the end: left as it is
  }
  // An absent status select leaves the optional empty, which equals neither value, so the update
  // goes on.
  std::optional<std::string> status = SelectedOption(mantis.Response().body, "status");
  if (status == "80" || status == "90") {
    return TrackerResult(trResolved, mantis);
  }
  // The number comes from the search list, because this page's fields are copied only by name.
  mantis.AddField("bug_id", issue);
  mantis.AddFieldFromInput("update_mode");
  for (const char* select : {"category", "severity", "reproducibility", "reporter_id", "view_state",
                             "handler_id", "priority", "resolution"}) {
    mantis.AddFieldFromSelect(select);
  }
  for (const char* area : {"description", "additional_information", "bugnote_text"}) {
    mantis.AddFieldFromTextArea(area);
  }
  mantis.AddField("build", request.version);
  mantis.AddFieldFromInput("bug_update_token");
  mantis.AddCustomFields(request.customFields);
  // The answer may stay on bug_update.php or end on view.php after a redirect; finalPath holds
  // whichever page was last fetched.
  if (!mantis.Send() || !(mantis.PageIs("bug_update.php", "href=\"view.php?id=") ||
                          mantis.PageIs("view.php", "href=\"view.php?id="))) {
    return TrackerResult(trUpdateFailed, mantis);
  }
  return TrackerResult(trSent, mantis);
}

}  // namespace

TTrackerResult SendToMantis(const TTrackerRequest& request, const TTrackerProgress& progress) {
  THTTPConnection mantis(request.url, request.proxyUrl, progress);
  ReportStage(progress, 2);
  mantis.StartRequest("login.php", TRequestKind::PostForm);
  mantis.AddField("return", "login_select_proj_page.php");
  mantis.AddField("username", request.user);
  mantis.AddField("password", request.password);
  if (!mantis.Send() || !mantis.PageIs("login_select_proj_page.php", "name=\"project_id\"")) {
    return TrackerResult(trLoginFailed, mantis);
  }

  ReportStage(progress, 3);
  mantis.StartRequest("set_project.php", TRequestKind::PostForm);
  mantis.AddFieldFromOption("project_id", request.project);
  // The project's option must appear on my_view_page.php, right after '>' or after a blank, for
  // the selection to count.
  if (!mantis.Send() || !(mantis.PageIs("my_view_page.php", ">" + request.project + "</option>") ||
                          mantis.PageIs("my_view_page.php", " " + request.project + "</option>"))) {
    return TrackerResult(trProjectNotFound, mantis);
  }

  ReportStage(progress, 4);
  mantis.StartRequest("view_all_set.php?f=3", TRequestKind::PostForm);
  mantis.AddField("type", "1");
  mantis.AddField("page_number", "1");
  mantis.AddField("view_type", "simple");
  mantis.AddField("search", TrackerSearchText(request.exceptionClass, request.reportId));
  if (!mantis.Send() || !(mantis.PageIs("view_all_bug_page.php", "name=\"reset_query_button\"") ||
                          mantis.PageIs("view_all_bug_page.php", "name=\"source_query_id\""))) {
    return TrackerResult(trSearchFailed, mantis);
  }

  // Either kind of edit link in the list means an issue was found.
  if (!mantis.Contains("bug_update_page.php?bug_id=") &&
      !mantis.Contains("bug_update_advanced_page.php?bug_id=")) {
    return CreateIssue(mantis, request);
  }
  return UpdateIssue(mantis, request, progress);
}

}  // namespace tessalo
