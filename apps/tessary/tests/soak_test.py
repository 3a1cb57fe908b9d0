#!/usr/bin/env python3
"""Expansions in a row into a real X client (run under run-under-xvfb.sh), with both cores kept busy.

    soak_test.py [--client KIND] [--layout de] TESSARY PROGRAM DATA_FOLDER [COUNT [DELAYS]]

KIND is the client typed into (PROGRAM runs it):
    testclient  our Xlib test client (PROGRAM tes_x11_testclient; the default)
    qt          our Qt client, a QTextEdit (PROGRAM tes_qt_testclient)
    gtk, tk     a GTK 3 TextView or a Tk Text in clients/ (PROGRAM Debian's python3, which has python3-gi
                and python3-tk)
    xterm       clients/term_client.py in xterm (PROGRAM xterm)
    chromium    a textarea of clients/chromium_page.html, served here (PROGRAM chromium)
Each writes its whole text to a file after every change. --layout de sets the German layout on the
display before tessary starts. DELAYS: the milliseconds per key, in turn per round of long forms
(default "20,2"). Exits 77 (skipped) when a package the client needs is missing.

Each unit is a word of digits, a comma (a space when the next unit follows at once), a short form
and the word marker, typed with xdotool: "021,tqs]".
The long forms are a word, 30, 200 and 2,000 characters, two lines, and non-ASCII text; units are
typed at 20 ms and at 2 ms per key, and every third one straight into the production before it
(type-ahead). The client's whole text is compared byte for byte with what the units should give:
nothing may be lost, doubled or reordered, and tessary must still run at the end. On a mismatch the
key trace (TESSARY_KEY_TRACE) is printed. Into every client but our Xlib one (which cannot paste) and
Chromium (see CLIENTS) the 200 characters are pasted ({PasteText}; into xterm with Shift+Insert),
everything else is typed (the client's executable gets a high "CopyPasteLevel"; Tk names no process
on its window, so there the program's default holds and the 2,000 characters are pasted as well).

xdotool types on the same XTEST device as the program, and one device cannot hold a key down twice:
a key xdotool holds at the instant the program presses it is lost (a real keyboard is a device of
its own). So no key is typed by both at once: the long forms are written with the letters a to p
(and, under the German layout, characters on keys of their own or with AltGr on such keys), the
units with q to z but v (the program pastes with Ctrl+V) and digits; no key comes twice in a unit
(the program replays a unit's first keys, typed during the production before, while xdotool still
types its last ones); and units in a row take their keys from two sets in turn (q-u and 0-4, w-z
and 5-9), since the program passes on or replays the keys of one while xdotool types the next.
Under the German layout the word marker is "#": "]" is AltGr+9 there, a digit's key.
"""
import argparse
import http.server
import itertools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass
from typing import Callable

CLIENTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clients")
sys.path.insert(0, CLIENTS)
# Nothing compiled is left in the source tree, by this script nor by the clients it runs.
sys.dont_write_bytecode = True
os.environ["PYTHONDONTWRITEBYTECODE"] = "1"
from textfile import save  # noqa: E402


def words(vocabulary, length):
    return " ".join(itertools.islice(itertools.cycle(vocabulary), length))[:length]


# Only the letters a to p (see above); the layout's non-ASCII text comes last.
LONG_FORMS = [
    "hello",
    "a fine deal be made in a bag ok",
    words(["alpha", "ice", "cold", "bake", "lime", "mango", "hop", "job", "kin", "deep", "food"], 200),
    words(["again", "panel", "ending", "hiking", "flame", "cabin", "begin", "noodle", "model", "pile"], 2000),
    "main line\nopen line",
]
PASTED = 2  # the long form pasted into clients that can paste


@dataclass
class Layout:
    marker: str
    non_ascii: str


LAYOUTS = {
    # Characters the layout lacks: the program types them on spare key codes.
    None: Layout("]", "caf\u00e9 \u2192 na\u00eff \u03a9"),
    # Umlauts on keys of their own; AltGr on e, i, m, ß, < and + (not the brackets and braces, which
    # are on digits, nor @ on q: unit keys); and characters the layout lacks.
    "de": Layout("#", "k\u00e4lbchen b\u00fc\u00dfe m\u00f6bel \u20ac \u2192 \u00b5 \\ | ~ \u00f1 \u00e7 \u03c9"),
}
# Two sets of unit keys, used in turn: the short forms' letters and the words' digits.
KEY_SETS = [
    (["tqr", "tqs", "tqu", "trq", "tsq", "tuq"], "01234"),
    (["xwy", "xwz", "xyw", "xyz", "xzw", "xzy"], "56789"),
]
SHORT_FORMS = [(short, i) for shorts, _ in KEY_SETS for i, short in enumerate(shorts)]
UNIT_DEADLINE_S = 30
START_DEADLINE_S = 60


@dataclass
class Client:
    window_class: str  # the WM_CLASS class of its window
    command: Callable  # (PROGRAM, the soak) -> its command line
    packages: str  # what provides PROGRAM (and the probe's modules)
    pastes: bool = True
    probe: str = ""  # Python code PROGRAM must run without an error


def script(name):
    return os.path.join(CLIENTS, name)


def chromium(program, soak):
    # No network here: nothing may be fetched, synced or updated in the background.
    return [program, f"--app={soak.serve_page()}", "--no-sandbox", "--disable-gpu", "--no-first-run",
            "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--password-store=basic",
            f"--user-data-dir={tempfile.mkdtemp(prefix='chromium-', dir=soak.work)}"]


CLIENT_KINDS = {
    "testclient": Client("TesTestClient", lambda p, s: [p, s.text_file, "tessary soak test"], "tes_x11_testclient",
                         pastes=False),
    "qt": Client("TesQtClient", lambda p, s: [p, s.text_file, s.paste_log, "tessary soak test"], "tes_qt_testclient"),
    "gtk": Client("TesGtkClient", lambda p, s: [p, script("gtk_client.py"), s.text_file], "python3-gi gir1.2-gtk-3.0",
                  probe="import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk"),
    "tk": Client("TesTkClient", lambda p, s: [p, script("tk_client.py"), s.text_file], "python3-tk",
                 probe="import tkinter"),
    # Shift+Insert pastes the clipboard in this xterm (by default it pastes the primary selection).
    "xterm": Client("TesXterm", lambda p, s: [p, "-class", "TesXterm", "-xrm", "*selectToClipboard: true",
                                              "-e", sys.executable, script("term_client.py"), s.text_file,
                                              os.path.join(s.work, "reads.log")], "xterm"),
    # Not pasted into yet: Chromium inserts a paste after it has read the data, and after keys that
    # reached it later (no sign of the insertion reaches the X server); an open fault of the program.
    "chromium": Client("Chromium", chromium, "chromium", pastes=False),
}


def xml_attr(text):
    """An attribute value of a glossary (Latin-1 files: other characters as references)."""
    text = text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
    text = text.replace("\n", "&#xD;&#xA;")
    return "".join(c if ord(c) < 128 else f"&#x{ord(c):X};" for c in text)


def units(count):
    """(word, short form) of each unit: keys from the two sets in turn, none twice in a unit."""
    def words_of(digits):
        return ("".join(p) for n in (3, 4) for p in itertools.permutations(digits, n))

    words_of_set = [words_of(digits) for _, digits in KEY_SETS]
    return [(next(words_of_set[i % 2]), KEY_SETS[i % 2][0][(i // 2) % len(KEY_SETS[0][0])]) for i in range(count)]


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def missing_package(client, program, layout):
    """What the run lacks, or None."""
    if shutil.which("xdotool") is None:
        return "xdotool"
    if layout and shutil.which("setxkbmap") is None:
        return "x11-xkb-utils (setxkbmap)"
    if shutil.which(program) is None:
        return client.packages
    if client.probe and subprocess.run([program, "-c", client.probe], capture_output=True).returncode != 0:
        return client.packages
    return None


class PageServer(http.server.ThreadingHTTPServer):
    """Serves chromium_page.html and keeps the text it posts: that of the highest number, in the text file."""

    def __init__(self, text_file):
        super().__init__(("127.0.0.1", 0), PageRequest)
        self.text_file = text_file
        self.latest = -1
        self.lock = threading.Lock()

    def posted(self, sequence, text):
        with self.lock:
            if sequence > self.latest:
                self.latest = sequence
                save(self.text_file, text)


class PageRequest(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for many posts

    def do_GET(self):
        if self.path != "/":
            self.send_error(404)
            return
        with open(script("chromium_page.html"), "rb") as f:
            page = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def do_POST(self):
        text = self.rfile.read(int(self.headers["Content-Length"])).decode("utf-8")
        self.server.posted(int(self.headers["X-Sequence"]), text)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *_):
        pass


class Soak:
    def __init__(self, tessary, kind, program, layout, data, work):
        self.tessary, self.kind, self.program, self.layout, self.work = tessary, kind, program, layout, work
        self.client = CLIENT_KINDS[kind]
        self.text_file = os.path.join(work, "client.txt")
        self.paste_log = os.path.join(work, "pastes.log")
        self.trace = os.path.join(work, "keys.log")
        self.user = os.path.join(work, "user")
        self.server = None
        self.client_session = None
        long_forms = LONG_FORMS + [LAYOUTS[layout].non_ascii]
        self.forms = {short: long_forms[i] for short, i in SHORT_FORMS}
        shutil.copytree(data, self.user)
        for sub in ("Glossary", "Settings", "Configs", "Temp"):
            os.makedirs(os.path.join(self.user, sub), exist_ok=True)

        def entry(short, i):
            long = self.forms[short]
            return f"{{PasteText}}{long}{{/PasteText}}" if i == PASTED and self.client.pastes else long

        entries = "".join(f'<data short="{s}" long="{xml_attr(entry(s, i))}" />\n' for s, i in SHORT_FORMS)
        self.edit(os.path.join("Glossary", "English.xglo"),
                  lambda t: t.replace("</entries>", entries + "</entries>", 1))
        self.edit(os.path.join("Settings", "Tessary.ini"),
                  lambda t: t.replace("Word Marker Keys=][", f"Word Marker Keys={LAYOUTS[layout].marker}", 1))
        # Every long form is typed but the one meant for pasting. The section is the executable's file
        # name (for chromium, the wrapper script's name is the program's).
        section = os.path.basename(os.path.realpath(shutil.which(program)))
        self.edit(os.path.join("Settings", "UserPref.ini"),
                  lambda t: t + f"\n[{section}]\nCopyPasteLevel=100000\n\n[{section}::{self.client.window_class}]\n"
                                f"CopyPasteLevel=100000\n")
        if kind == "xterm":
            self.edit("TechPref.ini", lambda t: t + f"\n[{section}::{self.client.window_class}]\nPasteMethod=2\n")
        env = os.environ
        for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "share"),
                         ("XDG_RUNTIME_DIR", "run")):
            env[var] = os.path.join(work, sub)
            os.makedirs(env[var], mode=0o700, exist_ok=True)
        env["TESSARY_MESSAGE_BOXES"] = "stderr"
        env["TESSARY_KEY_TRACE"] = self.trace
        env["NO_AT_BRIDGE"] = "1"  # GTK: no accessibility bus to wait for
        self.processes = []

    def edit(self, name, change):
        path = os.path.join(self.user, name)
        with open(path, encoding="utf-8") as f:
            content = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(change(content))

    def serve_page(self):
        """Starts the page server; returns the page's address."""
        self.server = PageServer(self.text_file)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.server.server_address[1]}/"

    def start(self, args, log, **options):
        p = subprocess.Popen(args, stdout=open(os.path.join(self.work, log), "w"), stderr=subprocess.STDOUT,
                             **options)
        self.processes.append(p)
        return p

    def text(self):
        try:
            with open(self.text_file, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()

    def client_in_front(self):
        """Its window active and with the keyboard focus, and its text file written (which each but our
        own clients writes once its text has the focus)."""
        windows = self.xdotool("search", "--class", f"^{self.client.window_class}$").split("\n")
        return (self.xdotool("getactivewindow") in windows and self.xdotool("getwindowfocus") in windows
                and os.path.exists(self.text_file))

    def fail(self, message, expected=None):
        print(f"FAIL ({self.kind}{', ' + self.layout if self.layout else ''}): {message}", file=sys.stderr)
        if expected is not None:
            got = self.text()
            at = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
            near = max(0, at - 40)
            print(f"--- first difference at {at} of {len(expected)}:\n  expected {expected[near:at + 40]!r}\n"
                  f"  got      {got[near:at + 40]!r}", file=sys.stderr)
        keep = os.environ.get("TESSARY_SOAK_KEEP")  # a folder to keep the whole trace, the logs and the text in
        if keep:
            for name in os.listdir(self.work):
                if name.endswith(".log") or name == "client.txt":
                    shutil.copy(os.path.join(self.work, name), keep)
        if os.path.exists(self.trace):
            with open(self.trace, errors="replace") as f:
                lines = f.readlines()
            print("--- key trace (last 200 lines):", file=sys.stderr)
            sys.stderr.writelines(lines[-200:])
        return 1

    def run(self, count, delays):
        if self.layout:
            subprocess.run(["setxkbmap", self.layout], check=True)
        tessary = self.start([self.tessary, f"/user={self.user}"], "tessary.log")
        if not wait_for(lambda: tessary.poll() is not None or self.xdotool("search", "--class", "^Tessary$"), 20):
            return self.fail("tessary did not show its main window")
        # A session of its own, so that its helpers (chromium's, xterm's shell) end with it.
        self.client_session = self.start(self.client.command(self.program, self), "client.log",
                                         start_new_session=True)
        if not wait_for(self.client_in_front, START_DEADLINE_S):
            with open(os.path.join(self.work, "client.log"), errors="replace") as f:
                return self.fail(f"the client did not come to the front with its text focused; its log:\n{f.read()}")
        # A key typed and taken back before the units: a client may still drop the first keys it gets
        # (Chromium, its page painted and its text area focused, once lost a run's first two keys).
        # The key is typed again until the client shows it.
        deadline = time.monotonic() + START_DEADLINE_S
        while True:
            self.xdotool("key", "q")
            if wait_for(lambda: self.text() != "", 2):
                break
            if time.monotonic() > deadline:
                return self.fail("the client showed no key typed before the units", "q")
        if self.text() != "q":
            return self.fail("the client showed more than the key typed before the units", "q")
        self.xdotool("key", "BackSpace")
        if not wait_for(lambda: self.text() == "", START_DEADLINE_S):
            return self.fail("the client did not take back the key typed before the units", "")
        # They spin while this script lives, so that they end even when it is killed before it can end
        # them, and hold none of its output (a test runner waits until that is closed).
        hogs = [subprocess.Popen(["sh", "-c", "while kill -0 $PPID 2>/dev/null; do :; done"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for _ in range(2)]
        self.processes.extend(hogs)
        marker = LAYOUTS[self.layout].marker
        expected = ""
        plan = units(count)
        started = time.monotonic()
        for i, (word, short) in enumerate(plan):
            delay = delays[(i // len(self.forms)) % len(delays)]  # a round: each short form once
            # Every third unit follows the next one at once: the next is typed into its production.
            type_ahead = i % 3 == 1 and i + 1 < count
            # The comma is a production of its own (the spacing rules add a space), and the keys typed
            # during it are replayed while the next unit is typed: a unit followed at once has none.
            separator = " " if type_ahead else ","
            unit = f"{word}{separator}{short}{marker}"
            self.xdotool("type", "--delay", delay, unit)
            expected += f"{word}{separator.strip()} {self.forms[short]} "
            if type_ahead:
                continue
            if not wait_for(lambda: self.text() == expected, UNIT_DEADLINE_S):
                return self.fail(f"unit {i} ('{unit}' at {delay} ms per key): the client's text differs",
                                 expected)
            if tessary.poll() is not None:
                return self.fail(f"tessary ended during unit {i}")
        elapsed = time.monotonic() - started
        print(f"ok: {count} expansions exact ({len(expected)} characters) into {self.kind} in {elapsed:.0f} s "
              f"with both cores busy")
        if self.kind == "qt":
            # The text alone does not tell a paste from typing; the client logs each paste.
            pasted = sum(1 for _, short in plan if dict(SHORT_FORMS)[short] == PASTED)
            with open(self.paste_log, encoding="utf-8", errors="replace") as f:
                pastes = f.readlines()
            if len(pastes) != pasted:
                return self.fail(f"{len(pastes)} pastes for {pasted} expansions to paste:\n{''.join(pastes)}")
            print(f"ok: {pasted} pastes, one per expansion meant for pasting")
        tessary.terminate()
        if tessary.wait(20) != 0:
            return self.fail(f"tessary ended with status {tessary.returncode} after SIGTERM")
        print("ok: tessary still ran and shut down in order")
        return 0

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        if self.client_session:
            try:
                os.killpg(self.client_session.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.server:
            self.server.shutdown()
            self.server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", choices=CLIENT_KINDS, default="testclient")
    parser.add_argument("--layout", choices=[name for name in LAYOUTS if name])
    parser.add_argument("tessary")
    parser.add_argument("program")
    parser.add_argument("data")
    parser.add_argument("count", type=int, nargs="?", default=300)
    parser.add_argument("delays", nargs="?", default="20,2")
    args = parser.parse_args()
    client = CLIENT_KINDS[args.client]
    missing = missing_package(client, args.program, args.layout)
    if missing:
        print(f"SKIPPED: needs {missing} (scripts/install-deps installs it)", file=sys.stderr)
        return 77
    with tempfile.TemporaryDirectory() as work:
        soak = Soak(args.tessary, args.client, args.program, args.layout, args.data, work)
        try:
            return soak.run(args.count, args.delays.split(","))
        finally:
            soak.close()


if __name__ == "__main__":
    # A stop from outside (a test time-out) still ends the processes the soak started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
