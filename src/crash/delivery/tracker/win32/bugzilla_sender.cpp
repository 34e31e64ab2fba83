/*
 * Sends one crash report to the tracker over a single THTTPConnection: SendToBugzilla logs in and
 * searches all issues of the project for the report id, and then either CreateIssue or UpdateIssue
 * runs. Each step reads the page the previous Send left in the connection, because AddFieldFrom*,
 * TextAfter and Contains all read the last response. StartRequest empties only the fields, so the
 * calls must keep this order. Creating fetches the new-issue form, posts it with the form's own
 * values plus the report's title and description, then attaches the file to the new issue.
 * Updating raises the counted title of the issue found, unless that issue is closed.
 */
#include <string>

#include "crash/delivery/tracker/win32/tracker_result.h"

namespace tessalo {
namespace {

TTrackerResult CreateIssue(THTTPConnection& bugzilla, const TTrackerRequest& request,
                           const TTrackerProgress& progress) {
  ReportStage(progress, 3);
  bugzilla.StartRequest("enter_bug.cgi", TRequestKind::Get);
  bugzilla.AddField("product", request.project);
  // Only a page holding a form that posts to post_bug.cgi shows the product can take a new issue;
  // any other answer is reported as project not found.
  if (!bugzilla.Send() || !bugzilla.PageIs("", "action=\"post_bug.cgi\"")) {
    return TrackerResult(trProjectNotFound, bugzilla);
  }
  bugzilla.StartRequest("post_bug.cgi", TRequestKind::PostForm);
  bugzilla.AddFieldFromInput("product");
  bugzilla.AddFieldFromSelect("version");
  for (const char* select :
       {"component", "rep_platform", "op_sys", "priority", "bug_severity", "target_milestone"}) {
    bugzilla.AddFieldFromSelect(select);
  }
  bugzilla.AddFieldFromInput("bug_status");
  bugzilla.AddField("assigned_to", request.assignee);
  bugzilla.AddField("assigned_to", request.user);
  for (const char* input : {"qa_contact", "cc", "estimated_time", "deadline", "bug_file_loc"}) {
    bugzilla.AddFieldFromInput(input);
  }
  bugzilla.AddField("short_desc",
                    TrackerIssueTitle(request.version, request.exceptionClass, request.reportId));
  bugzilla.AddField("comment", TrackerDescription(request.exceptionMessage, request.steps));
  for (const char* input : {"keywords", "dependson", "blocked"}) {
    bugzilla.AddFieldFromInput(input);
  }
  bugzilla.AddField("form_name", "enter_bug");
  bugzilla.AddFieldFromSelect("bug_status");
  // Custom fields are applied after every form value, the report's version among them, so
  // ReplaceField works on the complete list.
  bugzilla.AddCustomFields({{"version", request.version}});
  bugzilla.AddCustomFields(request.customFields);
  if (!bugzilla.Send() || !bugzilla.PageIs("post_bug.cgi", "show_bug.cgi?id=")) {
    return TrackerResult(trCreateFailed, bugzilla);
  }
  // The new issue's number follows the first show_bug.cgi?id= on the result page and stops at a
  // quote, '&' or another stop byte, so show_bug.cgi?id=42" gives 42. The attachment post below is
  // tied to that number through bugid.
  const std::string issue = bugzilla.TextAfter("show_bug.cgi?id=");
  bugzilla.StartRequest("attachment.cgi", TRequestKind::PostMultipart);
  bugzilla.AddField("bugid", issue);
  bugzilla.AddField("action", "insert");
  bugzilla.AddField("description", "FILE");
  bugzilla.AddField("contenttypemethod", "list");
  bugzilla.AddField("contenttypeselection", "application/octet-stream");
  bugzilla.AddField("contenttypeentry", "");
  for (int flag = 1; flag <= 4; ++flag) {
    bugzilla.AddField("flag_type-" + std::to_string(flag), "X");
  }
  bugzilla.AddField("comment", "");
  bugzilla.AddFile("data", request.attachment);
  // Any attachment.cgi page counts as success; a failure here is reported as trCreateFailed, the
  // same result as a failed creation.
  if (!bugzilla.Send() || !bugzilla.PageIs("attachment.cgi", "")) {
    return TrackerResult(trCreateFailed, bugzilla);
  }
  return TrackerResult(trSent, bugzilla);
}

TTrackerResult UpdateIssue(THTTPConnection& bugzilla, const TTrackerRequest& request,
                           const TTrackerProgress& progress) {
  ReportStage(progress, 5);
  // Read before Send replaces the search list, which is sorted by relevance, so the first
  // show_bug.cgi?id= link is the best match.
  const std::string issue = bugzilla.TextAfter("show_bug.cgi?id=");
  bugzilla.StartRequest("show_bug.cgi", TRequestKind::Get);
  bugzilla.AddField("id", issue);
  if (!bugzilla.Send() || !(bugzilla.PageIs("", "name=\"form_name\"") ||
                            bugzilla.PageIs("", "type=\"hidden\" id=\"component\"") ||
                            bugzilla.PageIs("", "select id=\"component\" name=\"component\""))) {
    return TrackerResult(trUpdateFailed, bugzilla);
  }
  bugzilla.StartRequest("process_bug.cgi", TRequestKind::PostForm);
  // StartRequest came first because it empties the fields, while the issue page stays the response
  // until Send. A title already counted to 9999 stops here and is reported as sent, with no
  // change.
  if (!bugzilla.AddCountedTitle("short_desc")) {
    return TrackerResult(trSent, bugzilla);  // counted to the end: left as it is
  }
  // An issue whose page offers to reopen it is reported as resolved, and nothing is posted.
  if (bugzilla.Contains("value=\"reopen\"") || bugzilla.Contains("value=\"reopened\"")) {
    return TrackerResult(trResolved, bugzilla);
  }
  for (const char* input : {"delta_ts", "longdesclength", "id", "alias"}) {
    bugzilla.AddFieldFromInput(input);
  }
  for (const char* select : {"product", "component", "rep_platform", "op_sys", "version",
                             "priority", "bug_severity", "target_milestone"}) {
    bugzilla.AddFieldFromSelect(select);
  }
  for (const char* input :
       {"newcc", "cc", "qa_contact", "bug_file_loc", "status_whiteboard", "keywords"}) {
    bugzilla.AddFieldFromInput(input);
  }
  bugzilla.AddField("flag_type-6", "X");
  for (const char* input : {"requestee_type-6", "dependson", "blocked"}) {
    bugzilla.AddFieldFromInput(input);
  }
  bugzilla.AddFieldFromTextArea("comment");
  bugzilla.AddField("knob", "none");
  for (const char* input : {"resolution", "dup_id", "assigned_to", "form_name"}) {
    bugzilla.AddFieldFromInput(input);
  }
  bugzilla.AddCustomFields({{"version", request.version}});
  bugzilla.AddCustomFields(request.customFields);
  if (!bugzilla.Send() || !bugzilla.PageIs("process_bug.cgi", "show_bug.cgi?id=")) {
    return TrackerResult(trUpdateFailed, bugzilla);
  }
  return TrackerResult(trSent, bugzilla);
}

}  // namespace

TTrackerResult SendToBugzilla(const TTrackerRequest& request, const TTrackerProgress& progress) {
  THTTPConnection bugzilla(request.url, request.proxyUrl, progress);
  ReportStage(progress, 2);
  bugzilla.StartRequest("enter_bug.cgi", TRequestKind::PostForm);
  bugzilla.AddField("project", request.project);
  bugzilla.AddField("Bugzilla_login", request.user);
  bugzilla.AddField("Bugzilla_password", request.password);
  // Login is judged by absence: any page that links relogin.cgi is taken as a failed login.
  if (!bugzilla.Send() || bugzilla.Contains("relogin.cgi")) {
    return TrackerResult(trLoginFailed, bugzilla);
  }

  ReportStage(progress, 4);
  bugzilla.StartRequest("buglist.cgi", TRequestKind::Get);
  bugzilla.AddField("query_format", "specific");
  bugzilla.AddField("order", "relevance desc");
  bugzilla.AddField("bug_status", "__all__");
  bugzilla.AddField("product", request.project);
  // The search uses the report id alone over every status, so closed issues are found too; they
  // reach UpdateIssue, which reports them as resolved.
  bugzilla.AddField("content", TrackerSearchText("", request.reportId));
  if (!bugzilla.Send() || !bugzilla.PageIs("buglist.cgi", "href=\"query.cgi?")) {
    return TrackerResult(trSearchFailed, bugzilla);
  }
  // No issue link in the list means no issue carries this report id yet.
  if (!bugzilla.Contains("show_bug.cgi?id=")) {
    return CreateIssue(bugzilla, request, progress);
  }
  return UpdateIssue(bugzilla, request, progress);
}

}  // namespace tessalo
