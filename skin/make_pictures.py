#!/usr/bin/env python3
"""Draws the skin's pictures (PNG, and GIF for the animations) into a folder.

Only the standard library: shapes are drawn on a supersampled RGBA canvas and written with
zlib/struct, so the build needs no imaging package.
"""
import math
import os
import struct
import sys
import zlib

RED = (232, 72, 77)
WHITE = (255, 255, 255)
GREY = (160, 166, 175)
LIGHT = (226, 229, 234)
PALE = (250, 250, 251)
DARK = (90, 96, 105)
PAGE = (245, 246, 248)  # the background of the main window's pages
BLUE = (43, 121, 222)


class Canvas:
    """RGBA canvas; shapes are sampled SS x SS per pixel for smooth edges."""

    SS = 4

    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        if background:
            self.rect(0, 0, width, height, background)

    def _blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        alpha = coverage * (color[3] / 255.0 if len(color) > 3 else 1.0)
        p = self.px[y * self.w + x]
        out = alpha + p[3] * (1 - alpha)
        for i in range(3):
            src = color[i] * alpha
            dst = p[i] * p[3] * (1 - alpha)
            p[i] = (src + dst) / out if out > 0 else 0
        p[3] = out

    def shape(self, inside, box, color):
        """Fills the points where inside(x, y) holds, within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = [int(math.floor(v)) for v in box[:2]] + [int(math.ceil(v)) for v in box[2:]]
        n = self.SS
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                            hits += 1
                self._blend(x, y, color, hits / (n * n))

    def rect(self, x0, y0, x1, y1, color):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), color)

    def rounded(self, x0, y0, x1, y1, r, color):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, (x0, y0, x1, y1), color)

    def frame(self, x0, y0, x1, y1, r, width, color):
        def inside_round(x, y, a0, b0, a1, b1, rr):
            if not (a0 <= x < a1 and b0 <= y < b1):
                return False
            cx = min(max(x, a0 + rr), a1 - rr)
            cy = min(max(y, b0 + rr), b1 - rr)
            return (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr
        self.shape(lambda x, y: inside_round(x, y, x0, y0, x1, y1, r) and
                   not inside_round(x, y, x0 + width, y0 + width, x1 - width, y1 - width, max(0, r - width)),
                   (x0, y0, x1, y1), color)

    def circle(self, cx, cy, r, color):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r), color)

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r), color)

    def line(self, ax, ay, bx, by, width, color):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx, ay + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (width / 2.0) ** 2
        pad = width
        self.shape(inside, (min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad), color)

    def dashed(self, x0, y0, x1, y1, dash, gap, width, color):
        for x in range(x0, x1, dash + gap):
            self.rect(x, y0, min(x + dash, x1), y0 + width, color)
            self.rect(x, y1 - width, min(x + dash, x1), y1, color)
        for y in range(y0, y1, dash + gap):
            self.rect(x0, y, x0 + width, min(y + dash, y1), color)
            self.rect(x1 - width, y, x1, min(y + dash, y1), color)

    def rgba_rows(self):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
            rows.append(bytes(row))
        return rows


def write_png(path, canvas):
    raw = b"".join(b"\x00" + row for row in canvas.rgba_rows())

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def write_gif(path, frames, delay_cs):
    """Animated GIF of opaque frames sharing one palette (colours are reduced only when
    the frames hold more than 256)."""
    exact = {(int(p[0] + 0.5), int(p[1] + 0.5), int(p[2] + 0.5)) for frame in frames for p in frame.px}

    def key(p):
        colour = (int(p[0] + 0.5), int(p[1] + 0.5), int(p[2] + 0.5))
        return colour if len(exact) <= 256 else tuple(c & 0xF0 for c in colour)
    palette = []
    index = {}
    indexed = []
    for frame in frames:
        pixels = []
        for p in frame.px:
            k = key(p)
            if k not in index:
                index[k] = len(palette) if len(palette) < 256 else 0
                if len(palette) < 256:
                    palette.append(k)
            pixels.append(index[k])
        indexed.append(pixels)
    while len(palette) < 256:
        palette.append((0, 0, 0))
    w, h = frames[0].w, frames[0].h
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0))
    for c in palette:
        out += bytes(c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in indexed:
        out += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        out += b"\x08" + lzw_blocks(pixels)
    out += b"\x3B"
    with open(path, "wb") as f:
        f.write(out)


def lzw_blocks(pixels):
    """LZW data with 9-bit literal codes only (a clear code keeps the table from growing)."""
    bits = 0
    count = 0
    data = bytearray()

    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    emit(256)
    for i, p in enumerate(pixels):
        if i and i % 254 == 0:
            emit(256)
        emit(p)
    emit(257)
    if count:
        data.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        blocks += bytes((len(part),)) + part
    return bytes(blocks) + b"\x00"


# ---- the pictures -------------------------------------------------------------------------

def avatar(size):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2, LIGHT + (255,))
    c.circle(size / 2, size * 0.40, size * 0.18, WHITE + (255,))
    c.shape(lambda x, y: (x - size / 2) ** 2 + (y - size * 0.95) ** 2 <= (size * 0.33) ** 2 and
            (x - size / 2) ** 2 + (y - size / 2) ** 2 <= (size / 2) ** 2, (0, 0, size, size), WHITE + (255,))
    return c


def document(w, h, color, lines=True):
    c = Canvas(w, h)
    c.frame(1, 1, w - 1, h - 1, 2, 1.4, color + (255,))
    if lines:
        for i in range(3):
            y = h * (0.35 + i * 0.18)
            c.line(w * 0.28, y, w * 0.72, y, 1.2, color + (255,))
    return c


def glyph_canvas(size):
    return Canvas(size, size)


def kind_icons(folder):
    s = 28
    w = WHITE + (255,)
    pic = glyph_canvas(s)
    pic.frame(3, 5, 25, 23, 2, 2, w)
    pic.circle(10, 11, 2.2, w)
    pic.line(6, 21, 12, 15, 2, w)
    pic.line(12, 15, 16, 19, 2, w)
    pic.line(15, 18, 19, 13, 2, w)
    pic.line(19, 13, 23, 19, 2, w)
    write_png(os.path.join(folder, "Main", "kindPic.png"), pic)
    scr = glyph_canvas(s)
    for (ax, ay, bx, by) in ((3, 9, 3, 3), (3, 3, 9, 3), (19, 3, 25, 3), (25, 3, 25, 9),
                             (3, 19, 3, 25), (3, 25, 9, 25), (25, 19, 25, 25), (19, 25, 25, 25)):
        scr.line(ax, ay, bx, by, 2.2, w)
    scr.line(9, 14, 19, 14, 2, w)
    scr.line(14, 9, 14, 19, 2, w)
    write_png(os.path.join(folder, "Main", "kindScr.png"), scr)
    ticket = glyph_canvas(s)
    ticket.frame(2, 6, 26, 22, 2, 2, w)
    ticket.circle(9, 13, 2.6, w)
    ticket.line(6, 19, 12, 19, 2, w)
    ticket.line(15, 11, 23, 11, 2, w)
    ticket.line(15, 15, 23, 15, 2, w)
    write_png(os.path.join(folder, "Main", "kindTicket.png"), ticket)
    word = glyph_canvas(s)
    word.frame(4, 2, 24, 26, 2, 2, w)
    word.line(8, 9, 10.5, 19, 2, w)
    word.line(10.5, 19, 14, 11, 2, w)
    word.line(14, 11, 17.5, 19, 2, w)
    word.line(17.5, 19, 20, 9, 2, w)
    write_png(os.path.join(folder, "Main", "kindWord.png"), word)
    pdf = glyph_canvas(s)
    pdf.frame(4, 2, 24, 26, 2, 2, w)
    pdf.rect(8, 9, 20, 11, w)
    pdf.rect(8, 14, 20, 16, w)
    pdf.rect(8, 19, 15, 21, w)
    write_png(os.path.join(folder, "Main", "kindPdf.png"), pdf)


def window_buttons(folder, color, suffix):
    c = color + (255,)
    for name, draw in (
        ("min", lambda k: k.line(10, 15, 20, 15, 1.5, c)),
        ("max", lambda k: k.frame(10, 10, 20, 20, 0, 1.5, c)),
        ("restore", lambda k: (k.frame(9, 12, 18, 21, 0, 1.5, c), k.line(12, 9.75, 21.25, 9.75, 1.5, c),
                               k.line(20.5, 9, 20.5, 18, 1.5, c))),
        ("close", lambda k: (k.line(10, 10, 20, 20, 1.6, c), k.line(20, 10, 10, 20, 1.6, c))),
        ("menu", lambda k: (k.line(9, 10, 21, 10, 1.5, c), k.line(9, 15, 21, 15, 1.5, c), k.line(9, 20, 21, 20, 1.5, c))),
    ):
        k = Canvas(30, 30)
        draw(k)
        write_png(os.path.join(folder, "Common", name + suffix + ".png"), k)


def card_icons(folder):
    g = DARK + (255,)
    specs = {
        "idcard": lambda k: (k.frame(2, 5, 22, 19, 2, 1.6, g), k.circle(8, 11, 2.2, g), k.line(13, 10, 19, 10, 1.5, g),
                             k.line(13, 14, 19, 14, 1.5, g)),
        "bank": lambda k: (k.frame(2, 5, 22, 19, 2, 1.6, g), k.rect(2, 8, 22, 10.5, g), k.line(5, 15, 10, 15, 1.5, g)),
        "driving": lambda k: (k.ring(12, 12, 9, 1.6, g), k.circle(12, 12, 2.2, g), k.line(3.5, 11, 20.5, 11, 1.6, g),
                              k.line(12, 13, 12, 20.5, 1.6, g)),
        "vehicle": lambda k: (k.rounded(3, 10, 21, 17, 2, g), k.line(6, 10, 9, 5.5, 1.6, g), k.line(9, 5.5, 15, 5.5, 1.6, g),
                              k.line(15, 5.5, 18, 10, 1.6, g), k.circle(7.5, 18, 2.2, g), k.circle(16.5, 18, 2.2, g)),
        "invoice": lambda k: (k.frame(4, 2, 20, 22, 1, 1.6, g), k.line(8, 8, 16, 8, 1.5, g), k.line(8, 12, 16, 12, 1.5, g),
                              k.line(8, 16, 13, 16, 1.5, g)),
        "business": lambda k: (k.frame(3, 6, 21, 21, 1, 1.6, g), k.rect(9, 3, 15, 6, g), k.line(7, 11, 17, 11, 1.5, g),
                               k.line(7, 15, 17, 15, 1.5, g)),
    }
    for name, draw in specs.items():
        k = Canvas(24, 24)
        draw(k)
        write_png(os.path.join(folder, "Main", "card_" + name + ".png"), k)


def drop_pictures(folder):
    red = RED + (255,)
    soft = (250, 206, 208, 255)

    def base():
        k = Canvas(120, 96)
        k.rounded(20, 8, 100, 88, 10, soft)
        return k
    pic = base()
    pic.frame(34, 22, 86, 72, 4, 3, red)
    pic.circle(48, 37, 5, red)
    pic.line(38, 68, 55, 50, 3, red)
    pic.line(55, 50, 66, 61, 3, red)
    pic.line(64, 59, 72, 51, 3, red)
    pic.line(72, 51, 83, 64, 3, red)
    write_png(os.path.join(folder, "AddFile", "addPic.png"), pic)
    card = lambda k: k.frame(28, 28, 92, 70, 5, 3, red)
    bank = base()
    card(bank)
    bank.rect(28, 36, 92, 43, red)
    bank.line(36, 60, 56, 60, 3, red)
    write_png(os.path.join(folder, "AddFile", "addBank.png"), bank)
    driving = base()
    card(driving)
    driving.circle(45, 48, 8, red)
    driving.line(60, 42, 82, 42, 3, red)
    driving.line(60, 54, 82, 54, 3, red)
    write_png(os.path.join(folder, "AddFile", "addDriving.png"), driving)
    vehicle = base()
    vehicle.rounded(30, 44, 90, 64, 5, red)
    vehicle.line(40, 44, 48, 30, 3, red)
    vehicle.line(48, 30, 72, 30, 3, red)
    vehicle.line(72, 30, 80, 44, 3, red)
    vehicle.circle(44, 66, 6, red)
    vehicle.circle(76, 66, 6, red)
    write_png(os.path.join(folder, "AddFile", "addVehicle.png"), vehicle)
    invoice = base()
    invoice.frame(38, 20, 82, 76, 3, 3, red)
    for i in range(4):
        invoice.line(46, 32 + i * 11, 74 - (10 if i == 3 else 0), 32 + i * 11, 3, red)
    write_png(os.path.join(folder, "AddFile", "addInvoice.png"), invoice)
    business = base()
    business.frame(32, 26, 88, 74, 3, 3, red)
    business.rect(50, 20, 70, 27, red)
    business.circle(60, 44, 7, red)
    business.line(44, 62, 76, 62, 3, red)
    write_png(os.path.join(folder, "AddFile", "addBusiness.png"), business)
    pdf = base()
    pdf.frame(38, 18, 82, 78, 3, 3, red)
    pdf.rect(46, 32, 74, 36, red)
    pdf.rect(46, 44, 74, 48, red)
    pdf.rect(46, 56, 62, 60, red)
    write_png(os.path.join(folder, "AddFile", "addPdf.png"), pdf)
    box = Canvas(476, 333, PALE + (255,))
    box.dashed(0, 0, 476, 333, 8, 5, 2, (200, 204, 210, 255))
    write_png(os.path.join(folder, "AddFile", "dropBox.png"), box)


def id_cards(folder):
    for name, back in (("idFront", False), ("idBack", True)):
        k = Canvas(238, 150, PALE + (255,))
        k.dashed(0, 0, 238, 150, 6, 4, 2, (200, 204, 210, 255))
        k.frame(49, 30, 189, 118, 8, 2.5, GREY + (255,))
        if back:
            k.ring(86, 74, 18, 3, GREY + (255,))
            k.line(112, 66, 172, 66, 3, GREY + (255,))
            k.line(112, 82, 160, 82, 3, GREY + (255,))
        else:
            k.circle(155, 66, 12, GREY + (255,))
            k.circle(155, 98, 18, GREY + (255,))
            k.rect(137, 98, 174, 118, PALE + (255,))
            k.line(64, 56, 124, 56, 3, GREY + (255,))
            k.line(64, 74, 124, 74, 3, GREY + (255,))
            k.line(64, 92, 110, 92, 3, GREY + (255,))
        k.circle(119, 74, 15, RED + (235,))
        k.line(111, 74, 127, 74, 3, WHITE + (255,))
        k.line(119, 66, 119, 82, 3, WHITE + (255,))
        write_png(os.path.join(folder, "AddFile", name + ".png"), k)
    # A chosen side: the card filled in, with a tick; the lower part is left for the file name.
    green = (52, 168, 83, 255)
    ink = RED + (255,)
    for name, back in (("idFrontChosen", False), ("idBackChosen", True)):
        k = Canvas(238, 150, WHITE + (255,))
        k.frame(0, 0, 238, 150, 0, 2, ink)
        k.rounded(59, 14, 179, 90, 7, (255, 236, 237, 255))
        k.frame(59, 14, 179, 90, 7, 2.5, ink)
        if back:
            k.ring(90, 52, 15, 3, ink)
            k.line(114, 46, 164, 46, 3, ink)
            k.line(114, 60, 152, 60, 3, ink)
        else:
            k.circle(152, 44, 9, ink)
            k.shape(lambda x, y: (x - 152) ** 2 + (y - 72) ** 2 <= 15 ** 2 and y < 78, (137, 57, 167, 78), ink)
            k.line(72, 38, 124, 38, 3, ink)
            k.line(72, 52, 124, 52, 3, ink)
            k.line(72, 66, 112, 66, 3, ink)
        k.circle(177, 88, 15, green)
        k.line(169.5, 88.5, 175, 94, 3.2, WHITE + (255,))
        k.line(175, 94, 185, 82, 3.2, WHITE + (255,))
        write_png(os.path.join(folder, "AddFile", name + ".png"), k)


def picture_stack(k, count, shift=0):
    for i in range(count - 1, -1, -1):
        x0 = 50 + i * 12
        y0 = 30 - i * 8
        k.rounded(x0, y0, x0 + 80, y0 + 92, 6, (255, 255, 255, 255))
        k.frame(x0, y0, x0 + 80, y0 + 92, 6, 2, (210, 214, 220, 255))
    x0, y0 = 50, 30
    k.circle(x0 + 24, y0 + 28, 7, (250, 180, 70, 255))
    k.line(x0 + 10, y0 + 78, x0 + 34, y0 + 52, 4, (120, 190, 110, 255))
    k.line(x0 + 34, y0 + 52, x0 + 48, y0 + 66, 4, (120, 190, 110, 255))
    k.line(x0 + 46, y0 + 64, x0 + 58, y0 + 50, 4, (120, 190, 110, 255))
    k.line(x0 + 58, y0 + 50, x0 + 72, y0 + 74, 4, (120, 190, 110, 255))


def added_and_animation(folder):
    for name, count in (("picBk", 1), ("mpicBk", 3)):
        k = Canvas(180, 150)
        picture_stack(k, count)
        write_png(os.path.join(folder, "AddEnd", name + ".png"), k)
    Canvas.SS = 1
    for name, count in (("picRec", 1), ("mPicRec", 3)):
        frames = []
        for step in range(12):
            k = Canvas(180, 150, PAGE + (255,))
            picture_stack(k, count)
            y = 34 + step * 7
            k.rect(44, y, 136, y + 3, RED + (255,))
            k.rect(44, y - 10, 136, y, (250, 200, 202, 255))
            frames.append(k)
        write_gif(os.path.join(folder, "Recognition", name + ".gif"), frames, 8)
    Canvas.SS = 4


def small_icons(folder):
    g = GREY + (255,)
    folder_icon = Canvas(16, 16)
    folder_icon.rounded(1, 3, 8, 7, 1, (245, 190, 80, 255))
    folder_icon.rounded(1, 5, 15, 14, 1.5, (245, 190, 80, 255))
    write_png(os.path.join(folder, "History", "folder.png"), folder_icon)
    cross = Canvas(16, 16)
    cross.line(4, 4, 12, 12, 1.6, g)
    cross.line(12, 4, 4, 12, 1.6, g)
    write_png(os.path.join(folder, "History", "cross.png"), cross)
    write_png(os.path.join(folder, "Main", "txtIco.png"), document(17, 19, GREY))
    word = Canvas(17, 17)
    word.rounded(0.5, 0.5, 16.5, 16.5, 2, BLUE + (255,))
    w = WHITE + (255,)
    word.line(3.5, 4.5, 5.5, 12.5, 1.4, w)
    word.line(5.5, 12.5, 8.5, 6.5, 1.4, w)
    word.line(8.5, 6.5, 11.5, 12.5, 1.4, w)
    word.line(11.5, 12.5, 13.5, 4.5, 1.4, w)
    write_png(os.path.join(folder, "Main", "wordIco.png"), word)
    d = DARK + (255,)
    menu = {
        "set": lambda k: (k.ring(7, 7, 5.5, 1.4, d), k.circle(7, 7, 1.8, d)),
        "feedback": lambda k: (k.frame(1, 2, 13, 11, 2, 1.3, d), k.line(4, 11, 3, 13.5, 1.3, d)),
        "about": lambda k: (k.ring(7, 7, 6, 1.3, d), k.rect(6.3, 6, 7.7, 10.5, d), k.circle(7, 4, 0.9, d)),
        "update": lambda k: (k.line(7, 2, 7, 10, 1.4, d), k.line(3.5, 6.5, 7, 10, 1.4, d), k.line(10.5, 6.5, 7, 10, 1.4, d),
                             k.line(2, 12.5, 12, 12.5, 1.4, d)),
        "history": lambda k: (k.ring(7, 7, 6, 1.3, d), k.line(7, 3.5, 7, 7.5, 1.3, d), k.line(7, 7.5, 10, 9, 1.3, d)),
        "service": lambda k: (k.ring(7, 7.5, 5, 1.3, d), k.rect(1, 7, 3.5, 11, d), k.rect(10.5, 7, 13, 11, d)),
        "logout": lambda k: (k.ring(7, 7.5, 5.5, 1.3, d), k.rect(5, 0, 9, 6, (255, 255, 255, 0)), k.line(7, 1, 7, 7, 1.4, d)),
        "exit": lambda k: (k.line(3, 3, 11, 11, 1.5, d), k.line(11, 3, 3, 11, 1.5, d)),
    }
    for name, draw in menu.items():
        k = Canvas(14, 14)
        draw(k)
        write_png(os.path.join(folder, "Menu", name + ".png"), k)
    info = Canvas(36, 36)
    info.circle(18, 18, 17, RED + (255,))
    info.rect(16.2, 15, 19.8, 27, WHITE + (255,))
    info.circle(18, 10.5, 2.2, WHITE + (255,))
    write_png(os.path.join(folder, "Common", "info.png"), info)
    for name, on, round_ in (("check", False, False), ("checkOn", True, False), ("radio", False, True),
                             ("radioOn", True, True)):
        k = Canvas(14, 14)
        if round_:
            k.circle(7, 7, 6.5, WHITE + (255,))
            k.ring(7, 7, 6.5, 1.2, (RED if on else GREY) + (255,))
            if on:
                k.circle(7, 7, 3.2, RED + (255,))
        else:
            k.rounded(0.5, 0.5, 13.5, 13.5, 2, (RED if on else WHITE) + (255,))
            if on:
                k.line(3.5, 7, 6, 9.8, 1.6, WHITE + (255,))
                k.line(6, 9.8, 10.8, 4.2, 1.6, WHITE + (255,))
            else:
                k.frame(0.5, 0.5, 13.5, 13.5, 2, 1.2, GREY + (255,))
        write_png(os.path.join(folder, "Common", name + ".png"), k)
    refresh = Canvas(16, 16)
    refresh.shape(lambda x, y: 4.5 ** 2 <= (x - 8) ** 2 + (y - 8) ** 2 <= 6 ** 2 and not (x > 8 and y < 8),
                  (0, 0, 16, 16), GREY + (255,))
    refresh.line(8, 2.7, 11, 1, 1.4, GREY + (255,))
    refresh.line(8, 2.7, 11, 4.8, 1.4, GREY + (255,))
    write_png(os.path.join(folder, "Common", "refresh.png"), refresh)


def brand(folder):
    logo = Canvas(28, 28)
    logo.rounded(0, 0, 28, 28, 6, WHITE + (255,))
    logo.frame(8, 6, 20, 22, 1.5, 1.8, RED + (255,))
    logo.line(10.5, 11, 17.5, 11, 1.6, RED + (255,))
    logo.line(10.5, 14.5, 17.5, 14.5, 1.6, RED + (255,))
    logo.line(10.5, 18, 15, 18, 1.6, RED + (255,))
    write_png(os.path.join(folder, "Main", "logo.png"), logo)
    write_png(os.path.join(folder, "Main", "unHead.png"), avatar(37))
    write_png(os.path.join(folder, "Main", "login.png"), avatar(26))
    highlight = Canvas(94, 82)
    highlight.rect(0, 0, 94, 82, (255, 255, 255, 46))
    highlight.rect(0, 0, 4, 82, WHITE + (255,))
    write_png(os.path.join(folder, "Main", "selecBk.png"), highlight)
    side = Canvas(236, 383)
    for y in range(383):
        t = y / 382.0
        side.rect(0, y, 236, y + 1, (int(238 - 20 * t), int(86 - 30 * t), int(90 - 28 * t), 255))
    side.rounded(58, 112, 178, 262, 10, (255, 255, 255, 60))
    side.frame(78, 134, 158, 240, 6, 4, WHITE + (255,))
    for i in range(3):
        side.line(94, 164 + i * 22, 142 - (14 if i == 2 else 0), 164 + i * 22, 4, WHITE + (255,))
    write_png(os.path.join(folder, "Login", "side.png"), side)


def main():
    folder = sys.argv[1]
    for sub in ("Main", "Common", "AddFile", "AddEnd", "Recognition", "History", "Menu", "Login"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    brand(folder)
    kind_icons(folder)
    window_buttons(folder, WHITE, "")
    window_buttons(folder, DARK, "_dark")
    card_icons(folder)
    drop_pictures(folder)
    id_cards(folder)
    added_and_animation(folder)
    small_icons(folder)


if __name__ == "__main__":
    main()
