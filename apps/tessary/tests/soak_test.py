#!/usr/bin/env python3
"""Expansions in a row into a real X client (run under run-under-xvfb.sh), with both cores kept busy.

    soak_test.py TESSARY TEST_CLIENT DATA_FOLDER [COUNT [DELAYS]]

DELAYS: the milliseconds per key, in turn per round of long forms (default "20,2").

Each unit is a word of digits, a comma (a space when the next unit follows at once), a short form
and the word marker, typed with xdotool: "021,tqs]".
The long forms are a word, 30, 200 and 2,000 characters, two lines, and non-ASCII text; units are
typed at 20 ms and at 2 ms per key, and every third one straight into the production before it
(type-ahead). The client's whole text is compared byte for byte with what the units should give:
nothing may be lost, doubled or reordered, and tessary must still run at the end. On a mismatch the
key trace (TESSARY_KEY_TRACE) is printed.

xdotool types on the same XTEST device as the program, and one device cannot hold a key down twice:
a key xdotool holds at the instant the program presses it is lost (a real keyboard is a device of
its own). So no key is typed by both at once: the long forms are written with the letters a to p,
the units with q to z and digits; no key comes twice in a unit (the program replays a unit's first
keys, typed during the production before, while xdotool still types its last ones); and units in a
row take their keys from two sets in turn (q-u and 0-4, v-z and 5-9), since the program passes on or
replays the keys of one while xdotool types the next.
"""
import itertools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

def words(vocabulary, length):
    return " ".join(itertools.islice(itertools.cycle(vocabulary), length))[:length]


# Only the letters a to p (see above).
LONG_FORMS = [
    "hello",
    "a fine deal be made in a bag ok",
    words(["alpha", "ice", "cold", "bake", "lime", "mango", "hop", "job", "kin", "deep", "food"], 200),
    words(["again", "panel", "ending", "hiking", "flame", "cabin", "begin", "noodle", "model", "pile"], 2000),
    "main line\nnext line",
    "caf\u00e9 \u2192 na\u00eff \u03a9",
]
# Two sets of unit keys, used in turn: the short forms' letters and the words' digits.
KEY_SETS = [
    (["tqr", "tqs", "tqu", "trq", "tsq", "tuq"], "01234"),
    (["xvw", "xvy", "xvz", "xwv", "xyv", "xzv"], "56789"),
]
FORMS = {short: LONG_FORMS[i] for shorts, _ in KEY_SETS for i, short in enumerate(shorts)}
UNIT_DEADLINE_S = 30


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
    return [(next(words_of_set[i % 2]), KEY_SETS[i % 2][0][(i // 2) % len(LONG_FORMS)]) for i in range(count)]


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


class Soak:
    def __init__(self, tessary, client, data, work):
        self.tessary, self.client, self.work = tessary, client, work
        self.text_file = os.path.join(work, "client.txt")
        self.trace = os.path.join(work, "keys.log")
        self.user = os.path.join(work, "user")
        shutil.copytree(data, self.user)
        for sub in ("Glossary", "Settings", "Configs", "Temp"):
            os.makedirs(os.path.join(self.user, sub), exist_ok=True)
        glossary = os.path.join(self.user, "Glossary", "English.xglo")
        with open(glossary, encoding="utf-8") as f:
            content = f.read()
        entries = "".join(f'<data short="{s}" long="{xml_attr(l)}" />\n' for s, l in FORMS.items())
        content = content.replace("</entries>", entries + "</entries>", 1)
        with open(glossary, "w", encoding="utf-8") as f:
            f.write(content)
        # The test client cannot paste: every long form is typed to it.
        with open(os.path.join(self.user, "Settings", "UserPref.ini"), "a", encoding="utf-8") as f:
            f.write("\n[tes_x11_testclient]\nCopyPasteLevel=100000\n\n"
                    "[tes_x11_testclient::TesTestClient]\nCopyPasteLevel=100000\n")
        env = os.environ
        for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "share"),
                         ("XDG_RUNTIME_DIR", "run")):
            env[var] = os.path.join(work, sub)
            os.makedirs(env[var], mode=0o700, exist_ok=True)
        env["TESSARY_MESSAGE_BOXES"] = "stderr"
        env["TESSARY_KEY_TRACE"] = self.trace
        self.processes = []

    def start(self, args, log):
        p = subprocess.Popen(args, stdout=open(os.path.join(self.work, log), "w"), stderr=subprocess.STDOUT)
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
        window = self.xdotool("search", "--class", "^TesTestClient$").split("\n")[0]
        return window != "" and self.xdotool("getactivewindow") == window and os.path.exists(self.text_file)

    def fail(self, message, expected=None):
        print(f"FAIL: {message}", file=sys.stderr)
        if expected is not None:
            got = self.text()
            at = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
            near = max(0, at - 40)
            print(f"--- first difference at {at} of {len(expected)}:\n  expected {expected[near:at + 40]!r}\n"
                  f"  got      {got[near:at + 40]!r}", file=sys.stderr)
        keep = os.environ.get("TESSARY_SOAK_KEEP")  # a folder to keep the whole trace in
        if keep:
            for log in (self.trace, os.path.join(self.work, "client.log"), os.path.join(self.work, "tessary.log")):
                if os.path.exists(log):
                    shutil.copy(log, keep)
        if os.path.exists(self.trace):
            with open(self.trace, errors="replace") as f:
                lines = f.readlines()
            print("--- key trace (last 200 lines):", file=sys.stderr)
            sys.stderr.writelines(lines[-200:])
        return 1

    def run(self, count, delays):
        tessary = self.start([self.tessary, f"/user={self.user}"], "tessary.log")
        if not wait_for(lambda: tessary.poll() is not None or self.xdotool("search", "--class", "^Tessary$"), 20):
            return self.fail("tessary did not show its main window")
        self.start([self.client, self.text_file, "tessary soak test"], "client.log")
        if not wait_for(self.client_in_front, 20):
            return self.fail("the test client did not come to the front")
        # They spin while this script lives, so that they end even when it is killed before it can end
        # them, and hold none of its output (a test runner waits until that is closed).
        hogs = [subprocess.Popen(["sh", "-c", "while kill -0 $PPID 2>/dev/null; do :; done"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for _ in range(2)]
        self.processes.extend(hogs)
        expected = ""
        plan = units(count)
        started = time.monotonic()
        for i, (word, short) in enumerate(plan):
            delay = delays[(i // (2 * len(LONG_FORMS))) % len(delays)]
            # Every third unit follows the next one at once: the next is typed into its production.
            type_ahead = i % 3 == 1 and i + 1 < count
            # The comma is a production of its own (the spacing rules add a space), and the keys typed
            # during it are replayed while the next unit is typed: a unit followed at once has none.
            separator = " " if type_ahead else ","
            unit = f"{word}{separator}{short}]"
            self.xdotool("type", "--delay", delay, unit)
            expected += f"{word}{separator.strip()} {FORMS[short]} "
            if type_ahead:
                continue
            if not wait_for(lambda: self.text() == expected, UNIT_DEADLINE_S):
                return self.fail(f"unit {i} ('{unit}' at {delay} ms per key): the client's text differs",
                                 expected)
            if tessary.poll() is not None:
                return self.fail(f"tessary ended during unit {i}")
        elapsed = time.monotonic() - started
        print(f"ok: {count} expansions exact ({len(expected)} characters) in {elapsed:.0f} s with both cores busy")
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


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("xdotool") is None:
        print("SKIPPED: xdotool is not installed", file=sys.stderr)
        return 77
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 300
    delays = sys.argv[5].split(",") if len(sys.argv) > 5 else ["20", "2"]
    with tempfile.TemporaryDirectory() as work:
        soak = Soak(sys.argv[1], sys.argv[2], sys.argv[3], work)
        try:
            return soak.run(count, delays)
        finally:
            soak.close()


if __name__ == "__main__":
    # A stop from outside (a test time-out) still ends the processes the soak started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
