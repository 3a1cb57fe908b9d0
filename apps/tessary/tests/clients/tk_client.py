#!/usr/bin/python3
"""A Tk client for the desktop tests: one window (class "TesTkClient") holding a Text widget.

    tk_client.py TEXT_FILE

TEXT_FILE gets the widget's whole text (UTF-8) after every burst of changes; it is first written when the
widget has the keyboard focus, so a test that sees the file may type. Standard output logs every key
the widget reads.
"""
import sys
import tkinter

from textfile import save


def main():
    path = sys.argv[1]
    root = tkinter.Tk()
    root.withdraw()
    # Tk makes the main window's class from the program name, capitalised and the rest lower-case.
    window = tkinter.Toplevel(root, class_="TesTkClient", name="tesTkClient")
    window.title("tes Tk client")
    window.protocol("WM_DELETE_WINDOW", root.destroy)
    text = tkinter.Text(window, width=60, height=15)
    text.pack(fill="both", expand=True)

    pending = []

    def write():
        pending.clear()
        save(path, text.get("1.0", "end-1c"))

    # <<Modified>> comes when the modified flag is set; clearing it lets the next change come too
    # (and comes itself, with the flag clear). The file is written once the changes of a burst have
    # been made: rewritten at every key of a long form, it held the client seconds behind its input.
    def changed(_):
        if text.edit_modified():
            text.edit_modified(False)
            if not pending:
                pending.append(text.after_idle(write))

    def first_focus(_):
        text.unbind("<FocusIn>")
        write()

    # A lost key: the log tells whether it came at all.
    def log_key(event):
        print(f"press {event.keysym} kc={event.keycode} state={event.state:#x} {event.char!r}", flush=True)

    text.bind("<KeyPress>", log_key)
    text.bind("<<Modified>>", changed)
    text.bind("<FocusIn>", first_focus)
    text.focus_set()
    root.mainloop()


if __name__ == "__main__":
    main()
