#!/usr/bin/env python3
"""Packs the layouts and the drawn pictures into the skin archive.

Usage: pack_skin.py OUT.zip LAYOUT_DIR PICTURE_DIR
PNG pictures, already compressed, are stored; layouts and the animations (whose frames are
written with literal codes only) are deflated. Names use "/".
"""
import os
import sys
import zipfile


def main():
    out, layouts, pictures = sys.argv[1:4]
    entries = []
    for root in (layouts, pictures):
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                path = os.path.join(folder, name)
                entries.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name, path in sorted(entries):
            method = zipfile.ZIP_STORED if name.endswith(".png") else zipfile.ZIP_DEFLATED
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            with open(path, "rb") as f:
                archive.writestr(info, f.read())
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
