#!/usr/bin/env python3
"""Expansions in a row into a real X client (run under run-under-xvfb.sh), with both cores kept busy.

    soak_test.py TESSARY TEST_CLIENT DATA_FOLDER [COUNT [DELAYS]]

DELAYS: the milliseconds per key, in turn per round of long forms (default "20,2").

Each unit is a word, a comma, a short form and the word marker, typed with xdotool: "z17,yz4]".
The long forms are a word, 30, 200 and 2,000 characters, two lines, and non-ASCII text; units are
typed at 20 ms and at 2 ms per key, and every third one straight into the production before it
(type-ahead). The client's whole text is compared byte for byte with what the units should give:
nothing may be lost, doubled or reordered, and tessary must still run at the end. On a mismatch the
key trace (TESSARY_KEY_TRACE) is printed.

xdotool types on the same XTEST device as the program, and one device cannot hold a key down twice:
a key xdotool holds at the instant the program presses it is lost (a real keyboard is a device of
its own). So the units are made of keys no long form has (y, z, digits, the comma and the marker).
"""
import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import time

FORMS = {
    "yz1": "hello",
    "yz2": "the quick brown fox jumps over",
    "yz3": " ".join(itertools.islice(itertools.cycle(["lorem", "ipsum", "dolor", "sit", "amet"]), 40))[:200],
    "yz4": " ".join(itertools.islice(itertools.cycle(
        ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet"]), 400))[:2000],
    "yz5": "first line\nsecond line",
    "yz6": "caf\u00e9 \u2192 na\u00efve \u03a9",
}
UNIT_DEADLINE_S = 30


def xml_attr(text):
    """An attribute value of a glossary (Latin-1 files: other characters as references)."""
    text = text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")
    text = text.replace("\n", "&#xD;&#xA;")
    return "".join(c if ord(c) < 128 else f"&#x{ord(c):X};" for c in text)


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
            print(f"--- first difference at {at} of {len(expected)}:\n  expected {expected[at - 40:at + 40]!r}\n"
                  f"  got      {got[at - 40:at + 40]!r}", file=sys.stderr)
        keep = os.environ.get("TESSARY_SOAK_KEEP")  # a folder to keep the whole trace in
        if keep and os.path.exists(self.trace):
            shutil.copy(self.trace, keep)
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
        hogs = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
        self.processes.extend(hogs)
        expected = ""
        shorts = list(FORMS)
        started = time.monotonic()
        for i in range(count):
            short = shorts[i % len(shorts)]
            delay = delays[(i // len(shorts)) % len(delays)]
            self.xdotool("type", "--delay", delay, f"z{i},{short}]")
            expected += f"z{i}, {FORMS[short]} "  # the spacing rules put a space after the comma
            # Every third unit follows the next one at once: the next is typed into its production.
            if i % 3 == 1 and i + 1 < count:
                continue
            if not wait_for(lambda: self.text() == expected, UNIT_DEADLINE_S):
                return self.fail(f"unit {i} ('z{i},{short}]' at {delay} ms per key): the client's text differs",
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
    sys.exit(main())
