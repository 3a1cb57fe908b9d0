#!/usr/bin/python3
"""A GTK 3 client for the desktop tests: one window (class "TesGtkClient") holding a TextView.

    gtk_client.py TEXT_FILE

TEXT_FILE gets the view's whole text (UTF-8) after every burst of changes; it is first written when the view
has the keyboard focus, so a test that sees the file may type. Standard output logs every key the view
reads.
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

from textfile import save  # noqa: E402


def main():
    path = sys.argv[1]
    Gdk.set_program_class("TesGtkClient")
    window = Gtk.Window(title="tes GTK client")
    window.set_default_size(500, 250)
    window.connect("destroy", Gtk.main_quit)
    view = Gtk.TextView()
    buffer = view.get_buffer()

    pending = []

    def write(*_):
        pending.clear()
        save(path, buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))
        return GLib.SOURCE_REMOVE

    # The file is written once the changes of a burst have been made: rewritten at every key of a
    # long form, it held the client seconds behind its input.
    def changed(*_):
        if not pending:
            pending.append(GLib.idle_add(write, priority=GLib.PRIORITY_LOW))

    def first_focus(*_):
        view.disconnect(focus_handler)
        write()

    # A lost key: the log tells whether it came at all.
    def log_key(_, event):
        print(f"press {Gdk.keyval_name(event.keyval)} kc={event.hardware_keycode} state={int(event.state):#x} "
              f"{event.string!r}", flush=True)
        return False

    focus_handler = view.connect("focus-in-event", first_focus)
    view.connect("key-press-event", log_key)
    buffer.connect("changed", changed)
    window.add(view)
    view.grab_focus()
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
