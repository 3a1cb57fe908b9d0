#!/usr/bin/env python3
"""A terminal client for the desktop tests, run in xterm: reads the terminal in raw mode (the line
discipline neither echoes nor edits), echoes what it reads itself and keeps the text as an editor
would: DEL and BS erase the last character, CR is a line break.

    term_client.py TEXT_FILE [READ_LOG]

TEXT_FILE gets the whole text (UTF-8) after every read; it is first written once the terminal is
in raw mode, so a test that sees the file may type. READ_LOG gets one line per read: the bytes read.
"""
import codecs
import os
import sys
import tty

from textfile import save


def main():
    path = sys.argv[1]
    log = open(sys.argv[2], "w", buffering=1) if len(sys.argv) > 2 else None
    tty.setraw(0)
    decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
    text = ""
    save(path, text)
    while True:
        data = os.read(0, 4096)
        if not data:
            return
        if log:
            print(data, file=log)
        echo = ""
        for c in decoder.decode(data):
            if c in "\x7f\b":
                text = text[:-1]
                echo += "\b \b"
            elif c == "\r":
                text += "\n"
                echo += "\r\n"
            else:
                text += c
                echo += c
        save(path, text)
        os.write(1, echo.encode())


if __name__ == "__main__":
    main()
