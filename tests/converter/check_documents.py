#!/usr/bin/env python3
"""Checks the converter's documents that converter_document_test left: each .docx must be a
sound ZIP (every CRC right) whose XML parts parse and whose document part holds, one paragraph
per line, the text in the .expected file beside it; each RTF document must decode to it."""
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from run_wine import SKIPPED  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def paragraphs_of(text):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return lines[:-1] if lines[-1] == "" else lines


def docx_paragraphs(path):
    with zipfile.ZipFile(path) as package:
        bad = package.testzip()
        if bad:
            raise AssertionError("CRC error in %s" % bad)
        for name in package.namelist():
            ET.fromstring(package.read(name))
        types = ET.fromstring(package.read("[Content_Types].xml"))
        overrides = {o.get("PartName"): o.get("ContentType") for o in types}
        assert overrides.get("/word/document.xml", "").endswith("wordprocessingml.document.main+xml")
        body = ET.fromstring(package.read("word/document.xml")).find(W + "body")
        result = []
        for paragraph in body.findall(W + "p"):
            text = ""
            for node in paragraph.iter():
                if node.tag == W + "t":
                    text += node.text or ""
                elif node.tag == W + "tab":
                    text += "\t"
            result.append(text)
        return result


def rtf_paragraphs(path):
    data = open(path, "rb").read().decode("ascii")
    assert data.startswith("{\\rtf1") and data.endswith("}")
    body = data[data.index("\\fs21 ") + len("\\fs21 "):-1]
    units, text = [], ""
    for token in re.finditer(r"\\u(-?\d+)\\'3f|\\par\r\n|\\tab |\\([\\{}])|([^\\])", body, re.S):
        if token.group(1) is not None:
            units.append(int(token.group(1)) & 0xFFFF)
        elif token.group(0).startswith("\\par"):
            units.append(10)
        elif token.group(0) == "\\tab ":
            units.append(9)
        else:
            units.append(ord(token.group(2) or token.group(3)))
    raw = b"".join(u.to_bytes(2, "little") for u in units)
    text = raw.decode("utf-16-le")
    return paragraphs_of(text)


def main(folder):
    # The launcher makes the folder before the test program runs: without it, the test was
    # skipped (a 32-bit build on a machine that refuses 32-bit programs), and so is this check.
    if not os.path.isdir(folder):
        print("skipped: %s was not made: the test that writes the documents did not run" % folder)
        return SKIPPED
    checked = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".expected"):
            continue
        document = os.path.join(folder, name[:-len(".expected")])
        expected = paragraphs_of(open(os.path.join(folder, name), encoding="utf-8").read())
        is_docx = document.lower().endswith(".docx")
        got = docx_paragraphs(document) if is_docx else rtf_paragraphs(document)
        if got != expected:
            print("%s: got %r, expected %r" % (document, got, expected))
            return 1
        checked += 1
    print("%d documents checked" % checked)
    return 0 if checked else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
