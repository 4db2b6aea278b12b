#!/usr/bin/env python3
"""Draws the program's two icons (window and tray) as .ico files with 16, 32 and 48 pixel
images, with the skin's canvas (skin/make_pictures.py).

  make_icons.py OUTPUT_FOLDER
"""
import os
import struct
import sys

sys.dont_write_bytecode = True  # nothing is left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skin"))
from make_pictures import RED, WHITE, Canvas  # noqa: E402


def draw(size, tray):
    """A red rounded square with a white page; the tray icon's page has no corner radius."""
    canvas = Canvas(size, size)
    s = size / 32.0
    canvas.rounded(0, 0, size, size, (2 if tray else 7) * s, RED + (255,))
    canvas.frame(9 * s, 6 * s, 23 * s, 26 * s, 1.5 * s, 2.2 * s, WHITE + (255,))
    for i, right in enumerate((20, 20, 16)):
        canvas.line(12 * s, (12 + 4.5 * i) * s, right * s, (12 + 4.5 * i) * s, 2 * s, WHITE + (255,))
    return canvas


def dib(canvas):
    """A 32-bit icon image: header, bottom-up BGRA rows, an all-clear AND mask."""
    rows = canvas.rgba_rows()
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(b for i in range(0, len(row), 4) for b in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                      for row in reversed(rows))
    mask_row = ((canvas.w + 31) // 32) * 4
    return header + pixels + b"\x00" * (mask_row * canvas.h)


def write_ico(path, canvases):
    images = [dib(c) for c in canvases]
    offset = 6 + 16 * len(images)
    data = struct.pack("<HHH", 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        data += struct.pack("<BBBBHHII", canvas.w % 256, canvas.h % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as out:
        out.write(data + b"".join(images))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_ico(os.path.join(folder, "window.ico"), [draw(n, False) for n in (16, 32, 48)])
    write_ico(os.path.join(folder, "tray.ico"), [draw(n, True) for n in (16, 32, 48)])


if __name__ == "__main__":
    main()
