"""Pages of the three web bug trackers, as far as the report senders talk to them.

One server answers all three under /mantis/, /bugzilla/ and /fogbugz/. Sessions live in
a cookie set at login; a page asked for without it sends the browser back to the login.
Issues are kept in memory and written to DIR/tracker/<tracker>/<id>/ (summary, file,
filename, version) whenever they change. Each tracker starts with two issues:
"[v1.0 - 9999]: EFull (FULL1)" and a resolved "[v1.0 - 3]: EDone (DONE1)".
"""
import html
import os
import re
import secrets
import ssl
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, urlsplit

USER, PASSWORD, PROJECT = "reporter", "s3cret", "Tessalo"


class Tracker:
    def __init__(self, name, folder):
        self.name = name
        self.folder = os.path.join(folder, "tracker", name)
        self.issues = {}
        self.lock = threading.Lock()
        self.add("[v1.0 - 9999]: EFull (FULL1)", resolved=False)
        self.add("[v1.0 - 3]: EDone (DONE1)", resolved=True)

    def add(self, summary, resolved=False, file=None, version=""):
        with self.lock:
            issue = len(self.issues) + 100
            self.issues[issue] = {"summary": summary, "resolved": resolved,
                                  "file": file, "version": version}
        self.save(issue)
        return issue

    def save(self, issue):
        target = os.path.join(self.folder, str(issue))
        os.makedirs(target, exist_ok=True)
        data = self.issues[issue]
        with open(os.path.join(target, "summary"), "w") as f:
            f.write(data["summary"])
        with open(os.path.join(target, "version"), "w") as f:
            f.write(data["version"])
        if data["file"]:
            with open(os.path.join(target, "filename"), "w") as f:
                f.write(data["file"][0])
            with open(os.path.join(target, "file"), "wb") as f:
                f.write(data["file"][1])

    def search(self, text):
        return [i for i, d in self.issues.items() if text and text in d["summary"]]


def multipart(headers, body):
    boundary = headers.get_param("boundary", header="Content-Type").encode()
    fields, files = {}, {}
    for part in body.split(b"--" + boundary)[1:-1]:
        head, _, content = part[2:].partition(b"\r\n\r\n")
        disposition = head.decode("latin-1")
        name = re.search(r'name="([^"]*)"', disposition).group(1)
        filename = re.search(r'filename="([^"]*)"', disposition)
        if filename:
            files[name] = (filename.group(1), content[:-2])
        else:
            fields[name] = content[:-2].decode("latin-1")
    return fields, files


def page(*parts):
    return "<html><body>\n" + "\n".join(parts) + "\n</body></html>"


def options(name, pairs, selected=None):
    rows = "".join(f'<option value="{v}"{" selected" if v == selected else ""}>{t}</option>'
                   for v, t in pairs)
    return f'<select name="{name}">{rows}</select>'


class Handler(BaseHTTPRequestHandler):
    trackers = {}
    sessions = set()

    def log_message(self, *args):
        pass

    def answer(self, status, text="", location=None, cookie=None, refresh=None):
        data = text.encode("latin-1")
        self.send_response(status)
        if location:
            self.send_header("Location", location)
        if refresh:
            self.send_header("Refresh", refresh)
        if cookie:
            self.send_header("Set-Cookie", f"tracker_session={cookie}; Path=/")
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def signed_in(self):
        cookie = self.headers.get("Cookie", "")
        match = re.search(r"tracker_session=([0-9a-f]+)", cookie)
        return bool(match) and match.group(1) in self.sessions

    def new_session(self):
        token = secrets.token_hex(8)
        self.sessions.add(token)
        return token

    def handle_any(self, method):
        url = urlsplit(self.path)
        parts = url.path.strip("/").split("/", 1)
        tracker = self.trackers.get(parts[0])
        if tracker is None:
            return self.answer(404, "no tracker")
        query = {k: v[0] for k, v in parse_qs(url.query, keep_blank_values=True).items()}
        fields, files = dict(query), {}
        if method == "POST":
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if self.headers.get_content_type() == "multipart/form-data":
                more, files = multipart(self.headers, body)
            else:
                more = {k: v[0] for k, v in
                        parse_qs(body.decode("latin-1"), keep_blank_values=True).items()}
            fields.update(more)
        handler = getattr(self, tracker.name)
        handler(tracker, parts[1] if len(parts) > 1 else "", fields, files)

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    # Mantis --------------------------------------------------------------
    def mantis(self, t, name, f, files):
        if name == "login.php":
            if f.get("username") == USER and f.get("password") == PASSWORD:
                return self.answer(302, location=f.get("return", "my_view_page.php"),
                                   cookie=self.new_session())
            return self.answer(302, location="login_page.php?error=1")
        if name == "login_page.php":
            return self.answer(200, page("Your account may be disabled."))
        if not self.signed_in():
            return self.answer(302, location="/mantis/login_page.php")
        if name == "login_select_proj_page.php":
            return self.answer(200, page('<form action="set_project.php">',
                                         options("project_id", [("1", "Other"), ("7", PROJECT)]),
                                         "</form>"))
        if name == "set_project.php":
            shown = PROJECT if f.get("project_id") == "7" else "Other"
            return self.answer(302, location="my_view_page.php?shown=" + shown)
        if name == "my_view_page.php":
            shown = f.get("shown", "Other")
            return self.answer(200, page(f'<option value="x" selected>{shown}</option>'))
        if name == "view_all_set.php":
            return self.answer(302, location="view_all_bug_page.php?search=" +
                               quote(f.get("search", "")))
        if name == "view_all_bug_page.php":
            links = [f'<a href="bug_update_page.php?bug_id={i}">{i}</a>'
                     for i in t.search(f.get("search", ""))]
            return self.answer(200, page('<input type="submit" name="reset_query_button" />',
                                         *links))
        if name == "bug_report_advanced_page.php":
            return self.answer(200, page(
                '<form method="post" enctype="multipart/form-data" action="bug_report.php">',
                '<input type="hidden" name="m_id" value="0" />',
                '<input type="hidden" name="project_id" value="7" />',
                '<input type="hidden" name="bug_report_token" value="tok123" />',
                options("handler_id", [("0", ""), ("4", "developer")]),
                options("category", [("1", "General"), ("2", "Crashes")]),
                options("severity", [("10", "feature"), ("50", "minor")], "50"),
                options("priority", [("20", "low"), ("30", "normal")], "30"),
                '<input name="file" type="file" />', "</form>"))
        if name == "bug_report.php":
            if f.get("bug_report_token") != "tok123" or "file" not in files:
                return self.answer(200, page("APPLICATION ERROR #11"))
            issue = t.add(f.get("summary", ""), file=files["file"], version=f.get("build", ""))
            return self.answer(200, page(f'<a href="view.php?id={issue}">View</a>'))
        if name == "bug_update_page.php":
            issue = int(f.get("bug_id", "0") or 0)
            if issue not in t.issues:
                return self.answer(200, page("Issue not found"))
            d = t.issues[issue]
            return self.answer(200, page(
                '<form method="post" action="bug_update.php">',
                f'<input type="hidden" name="bug_id" value="{issue}" />',
                '<input type="hidden" name="bug_update_token" value="up456" />',
                f'<input type="text" name="summary" value="{html.escape(d["summary"])}" />',
                options("severity", [("50", "minor")], "50"),
                options("status", [("10", "new"), ("80", "resolved")],
                        "80" if d["resolved"] else "10"),
                '<textarea name="description">Old text</textarea>', "</form>"))
        if name == "bug_update.php":
            issue = int(f.get("bug_id", "0") or 0)
            if issue not in t.issues or f.get("bug_update_token") != "up456":
                return self.answer(200, page("APPLICATION ERROR #11"))
            t.issues[issue]["summary"] = f.get("summary", "")
            t.issues[issue]["version"] = f.get("build", "")
            t.save(issue)
            return self.answer(302, location=f"view.php?id={issue}")
        if name == "view.php":
            return self.answer(200, page(f'<a href="view.php?id={f.get("id")}">here</a>'))
        return self.answer(404, "unknown page")


class BugzillaAndFogBugz(Handler):
    # Bugzilla -------------------------------------------------------------
    def bugzilla(self, t, name, f, files):
        relogin = page('Invalid username or password. <a href="relogin.cgi">Log out</a>')
        if "Bugzilla_login" in f:
            if f.get("Bugzilla_login") == USER and f.get("Bugzilla_password") == PASSWORD:
                return self.answer(200, page("Enter a bug"), cookie=self.new_session())
            return self.answer(200, relogin)
        if not self.signed_in():
            return self.answer(200, relogin)
        if name == "buglist.cgi":
            found = t.search(f.get("content", "")) if f.get("product") == PROJECT else []
            links = [f'<a href="show_bug.cgi?id={i}">{i}</a>' for i in found]
            return self.answer(200, page('<a href="query.cgi?format=advanced">Edit search</a>',
                                         *links))
        if name == "enter_bug.cgi":
            if f.get("product") != PROJECT:
                return self.answer(200, page("Sorry, there is no such product."))
            return self.answer(200, page(
                '<form name="Create" method="post" action="post_bug.cgi">',
                f'<input type="hidden" name="product" value="{PROJECT}">',
                options("version", [("1.0", "1.0"), ("2.0", "2.0")], "2.0"),
                options("component", [("Core", "Core")], "Core"),
                '<input type="hidden" name="bug_status" value="NEW">', "</form>"))
        if name == "post_bug.cgi":
            if f.get("product") != PROJECT or f.get("form_name") != "enter_bug":
                return self.answer(200, page("Missing fields"))
            issue = t.add(f.get("short_desc", ""), version=f.get("version", ""))
            return self.answer(200, page(f'Bug <a href="show_bug.cgi?id={issue}">{issue}</a>'
                                         ' has been added.'))
        if name == "attachment.cgi":
            issue = int(f.get("bugid", "0") or 0)
            if issue not in t.issues or "data" not in files or f.get("action") != "insert":
                return self.answer(200, page("Bad attachment"))
            t.issues[issue]["file"] = files["data"]
            t.save(issue)
            return self.answer(200, page("Attachment added"))
        if name == "show_bug.cgi":
            issue = int(f.get("id", "0") or 0)
            if issue not in t.issues:
                return self.answer(200, page("Bug not found"))
            d = t.issues[issue]
            reopen = '<input type="radio" name="knob" value="reopen">' if d["resolved"] else ""
            return self.answer(200, page(
                '<form name="changeform" method="post" action="process_bug.cgi">',
                f'<input type="hidden" name="id" value="{issue}">',
                '<input type="hidden" name="form_name" value="process_bug">',
                f'<input name="short_desc" value="{html.escape(d["summary"])}">', reopen,
                "</form>"))
        if name == "process_bug.cgi":
            issue = int(f.get("id", "0") or 0)
            if issue not in t.issues or f.get("form_name") != "process_bug":
                return self.answer(200, page("Bad change"))
            t.issues[issue]["summary"] = f.get("short_desc", "")
            t.issues[issue]["version"] = f.get("version", "")
            t.save(issue)
            return self.answer(200, page(f'Changes submitted for <a href="show_bug.cgi?id={issue}">'
                                         f"bug {issue}</a>"))
        return self.answer(404, "unknown page")

    # FogBugz --------------------------------------------------------------
    def fogbugz(self, t, name, f, files):
        token = "tok789"
        if f.get("pre") == "preLogon":
            if f.get("sPerson") == USER and f.get("sPassword") == PASSWORD:
                return self.answer(302, location="default.asp", cookie=self.new_session())
            return self.answer(200, page("Incorrect password or email address."))
        if not self.signed_in():
            return self.answer(200, page("Log on"))
        if f.get("pre") == "preSearch":
            rows = []
            for i in t.search(f.get("searchFor", "")):
                cells = "".join('<td style="white-space: nowrap">x</td>' for _ in range(4))
                rows.append(f'<tr>{cells}<td style="white-space: nowrap">'
                            f'<a href="default.asp?pgx=EV&amp;ixBug={i}">{i}</a></td></tr>')
            return self.answer(200, page(
                f'<a href="default.asp?pre=preSearch&amp;searchFor={quote(f["searchFor"])}">'
                "again</a>", "<table>", *rows, "</table>"))
        if f.get("pre") == "preSubmitBug":
            if f.get("sActionToken") != token:
                return self.answer(200, page("Action token is wrong"))
            if f.get("command") == "new":
                if f.get("nFileCount") != "1" or "File1" not in files:
                    return self.answer(200, page("No file"))
                issue = t.add(f.get("sTitle", ""), file=files["File1"],
                              version=f.get("sVersion", ""))
            else:
                issue = int(f.get("ixBug", "0") or 0)
                if issue not in t.issues:
                    return self.answer(200, page("No such case"))
                t.issues[issue]["summary"] = f.get("sTitle", "")
                t.issues[issue]["version"] = f.get("sVersion", "")
                t.save(issue)
            return self.answer(200, page(f'<a href="default.asp?command=resolve&amp;ixBug={issue}">'
                                         "Resolve</a>"))
        if f.get("pg") == "pgEditBug":
            action = f'<form method="post" action="default.asp?pre=preSubmitBug&amp;sActionToken={token}">'
            if f.get("command") == "new":
                return self.answer(200, page(
                    action, '<input type="hidden" name="command" value="new">',
                    '<input type="hidden" name="ixBug" value="0">',
                    options("ixProject", [("1", "Inbox"), ("2", PROJECT)]),
                    options("ixArea", [("5", "Misc"), ("6", "Crashes")]),
                    options("ixPersonAssignedTo", [("1", "Nobody"), ("3", "developer")], "1"),
                    '<input name="OK" type="submit" value="OK">', "</form>"))
            issue = int(f.get("ixBug", "0") or 0)
            if issue not in t.issues:
                return self.answer(200, page("No such case"))
            d = t.issues[issue]
            notes = (f'<a href="default.asp?pg=pgEditReleaseNotes&amp;ixBug={issue}">Notes</a>'
                     if d["resolved"] else "")
            return self.answer(200, page(
                action, '<input type="hidden" name="command" value="edit">',
                f'<input type="hidden" name="ixBug" value="{issue}">',
                f'<input name="sTitle" value="{html.escape(d["summary"])}">', notes,
                '<input name="OK" type="submit" value="OK">', "</form>"))
        return self.answer(200, page('<a href="default.asp?pre=preLogOff">Log Off</a>'))


def serve_trackers(folder, certificate=None):
    """The three trackers over HTTP, or over HTTPS with DIR/<certificate>.pem."""
    if not BugzillaAndFogBugz.trackers:
        BugzillaAndFogBugz.trackers = {name: Tracker(name, folder)
                                       for name in ("mantis", "bugzilla", "fogbugz")}
    server = ThreadingHTTPServer(("127.0.0.1", 0), BugzillaAndFogBugz)
    if certificate:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(folder, certificate + ".pem"),
                                os.path.join(folder, certificate + ".key"))
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]
