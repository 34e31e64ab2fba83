/*
 * Tests the tracker page readers and request-text helpers on one hand-written form page. The page
 * mixes quoting styles, upper-case tags and attributes, and an earlier empty input of the same
 * name, so the readers must match names in any case and pass over empty values. Further tests
 * cover counted issue titles, relative and refresh-style redirects, address splitting, and the
 * title and description texts.
 */
#include "crash/delivery/tracker/tracker_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "crash/delivery/tracker/tracker_form.h"

namespace tessalo {
namespace {

// The first bug_id input has an empty value and is passed over for the unquoted Bug_Id one further
// down.
constexpr char kPage[] = R"(<html><form action="bug_update.php">
<input type="hidden" name="bug_id" value="" />
<INPUT type=hidden NAME=Bug_Id value=17>
<input name='summary' value='[v1.0 - 41]: EBoom (AB12)'/>
<inputs name="bug_id" value="99">
<textarea name="description" cols="80">First line
second line</textarea>
<select name="severity"><option value="10">feature</option>
<option value="50" selected="selected">minor</option><option value="60">major</option></select>
<select name="project_id">
  <option value="1">Other</option>
  <option value="7"> Tessalo </option>
  <option selected value="3">Default</option>
</select>
<select name="status"><option>new</option><option selected>resolved</option></select>
</form></html>)";

TEST(TrackerPages, InputsAreFoundByNameInAnyCaseWithAValue) {
  EXPECT_EQ(InputValue(kPage, "bug_id"), "17");
  EXPECT_EQ(InputValue(kPage, "SUMMARY"), "[v1.0 - 41]: EBoom (AB12)");
  EXPECT_EQ(InputValue(kPage, "missing"), std::nullopt);
}

TEST(TrackerPages, TextAreasSelectsAndOptions) {
  EXPECT_EQ(TextAreaValue(kPage, "description"), "First line\nsecond line");
  EXPECT_EQ(SelectedOption(kPage, "severity"), "50");
  EXPECT_EQ(SelectedOption(kPage, "status"), "resolved");
  // Option texts match without regard to case or surrounding spaces, and the option's value is
  // returned.
  EXPECT_EQ(OptionValue(kPage, "project_id", "tessalo"), "7");
  // An option no one chose falls back to the selected one.
  EXPECT_EQ(OptionValue(kPage, "project_id", "Unknown"), "3");
  EXPECT_EQ(OptionValue(kPage, "no_such_select", "Tessalo"), std::nullopt);
}

TEST(TrackerPages, TextAfterTheNthMarker) {
  const char* page = R"(<a href="view.php?id=12">x</a> <a href='View.php?ID=345&x=1'>)";
  EXPECT_EQ(TextAfter(page, "view.php?id="), "12");
  // The marker is found in any case, and the value ends before the following &.
  EXPECT_EQ(TextAfter(page, "view.php?id=", 2), "345");
  // Asking for more markers than the page holds gives an empty text rather than no value.
  EXPECT_EQ(TextAfter(page, "view.php?id=", 3), "");
}

TEST(TrackerPages, CountedTitlesRiseUntil9999) {
  struct Case {
    const char* title;
    std::optional<std::string> raised;
  };
  // A title counted as "- N]" or ending in "- N" gets N+1; at 9999, or with a count too long to
  // read, there is no raised title, and an uncounted title comes back unchanged.
  const Case cases[] = {
      {"[v1.0 - 1]: EBoom (AB12)", "[v1.0 - 2]: EBoom (AB12)"},
      {"[v1.0 - 9998]: EBoom (AB12)", "[v1.0 - 9999]: EBoom (AB12)"},
      {"[v1.0 - 9999]: EBoom (AB12)", std::nullopt},
      {"[v1.0 - 123456789012]: E", std::nullopt},
      {"Crash - see log - 4", "Crash - see log - 5"},
      {"Plain title", "Plain title"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedTitle(c.title), c.raised) << c.title;
  }
}

// Unclosed tags and stray brackets must end each reader without running past the text; only the
// two results below are pinned.
TEST(TrackerPages, BrokenMarkupEndsTheSearchQuietly) {
  for (const char* page : {"<input name=\"a\" value=\"1\"", "<select name=a><option selected",
                           "<textarea name=a>open", "<input", "<<<<>>>>", "<input =\"\"=>"}) {
    InputValue(page, "a");
    TextAreaValue(page, "a");
    SelectedOption(page, "a");
    OptionValue(page, "a", "x");
  }
  // An unclosed textarea yields the rest of the text, while an input whose tag never closes yields
  // nothing.
  EXPECT_EQ(TextAreaValue("<textarea name=a>open", "a"), "open");
  EXPECT_EQ(InputValue("<input name=\"a\" value=\"1\"", "a"), std::nullopt);
}

TEST(TrackerForm, RequestTextsAndRedirects) {
  // Slash is escaped, and each byte of a non-ASCII character is escaped on its own.
  EXPECT_EQ(UrlEncode("a b/ü"), "a%20b%2F%C3%BC");
  EXPECT_EQ(QueryText({{"bug id", "1 2"}, {"x", ""}}), "?bug%20id=1%202&x=");
  EXPECT_EQ(FormBodyText({{"return", "a.php"}, {"user", "j d"}}), "return=a%2Ephp&user=j%20d");
  struct Case {
    const char* current;
    const char* location;
    const char* path;
  };
  // A bare name resolves against the current page's folder, an absolute path replaces it, a full
  // URL keeps only its path and query, and a refresh header's url= part, quoted or not, is read
  // the same way.
  const Case cases[] = {
      {"/mantis/login.php", "login_select_proj_page.php", "/mantis/login_select_proj_page.php"},
      {"/mantis/login.php?x=/y", "/other/page.php", "/other/page.php"},
      {"/mantis/login.php", "https://host:8443/mantis/my.php?a=1", "/mantis/my.php?a=1"},
      {"/mantis/a.php", "0; url=view.php?id=3", "/mantis/view.php?id=3"},
      {"/mantis/a.php", "0;URL='http://h/b.php'", "/b.php"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RedirectPath(c.current, c.location), c.path) << c.location;
  }
  // PageOf takes the last path part before the query, so a slash inside the query does not count.
  EXPECT_EQ(PageOf("/mantis/view.php?id=1/2"), "view.php");
}

TEST(TrackerForm, AddressesAndIssueTexts) {
  // The scheme is read in any case and sets the default port, the query is dropped, and the base
  // path gains a trailing slash.
  TTrackerAddress address = SplitTrackerAddress("HTTPS://bugs.example.com/mantis?x=1");
  EXPECT_TRUE(address.secure);
  EXPECT_EQ(address.host, "bugs.example.com");
  EXPECT_EQ(address.port, 443);
  EXPECT_EQ(address.basePath, "/mantis/");
  address = SplitTrackerAddress("http://localhost:8080");
  EXPECT_FALSE(address.secure);
  EXPECT_EQ(address.port, 8080);
  EXPECT_EQ(address.basePath, "/");

  EXPECT_EQ(TrackerIssueTitle("1.2", "EBoom", "AB12"), "[v1.2 - 1]: EBoom (AB12)");
  // With an empty version the search text is just the bracketed report id, which is how a counted
  // title ends.
  EXPECT_EQ(TrackerSearchText("", "AB12"), " (AB12)");
  EXPECT_EQ(TrackerDescription("Boom", ""), "Boom");
  EXPECT_EQ(TrackerDescription("Boom", "Click"), "Boom\r\n\r\n---\r\n\r\nClick");
}

}  // namespace
}  // namespace tessalo
