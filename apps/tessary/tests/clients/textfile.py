"""The clients' text file: rewritten whole after every change, aside and renamed, so that a reader
never sees half of it."""
import os


def save(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(tmp, path)
