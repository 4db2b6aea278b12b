#!/usr/bin/env python3
"""Writes the texts that ship beside the program: UTF-8 with a byte order mark and CR LF line ends,
so that Notepad on a Chinese Windows shows them right instead of reading them as code page 936 or
as one long line.

  notepad_text.py INPUT OUTPUT   copies a UTF-8 text file in that form
"""
import sys


def read_text(path):
    """A UTF-8 text file's text with LF line ends and no line ends at its end."""
    with open(path, encoding="utf-8") as text:
        return text.read().replace("\r\n", "\n").replace("\r", "\n").rstrip("\n")


def write_notepad_text(path, text):
    """text, with LF line ends, as Notepad wants it."""
    with open(path, "w", encoding="utf-8-sig", newline="\r\n") as output:
        output.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: notepad_text.py INPUT OUTPUT")
    write_notepad_text(sys.argv[2], read_text(sys.argv[1]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
