#!/usr/bin/env python3
"""Writes the PDF and font files of the PDF tests into a folder.

  make_fixtures.py OUTPUT_FOLDER

PDFs are made with mutool (Debian's mupdf-tools); fonts are host fonts (fonts-dejavu-core,
fonts-liberation, fonts-wqy-microhei) given the names of the Windows fonts that PDFs ask for.
Only their 'name' tables are replaced."""
import os
import shutil
import struct
import subprocess
import sys
import zlib

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LIBERATION = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
LIBERATION_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def text_page(width, height, lines, font="Helvetica"):
    body = ["%%%%MediaBox 0 0 %d %d" % (width, height), "%%%%Font F1 %s" % font]
    y = height - 40
    for line in lines:
        body.append("BT /F1 12 Tf 30 %d Td (%s) Tj ET" % (y, line))
        y -= 16
    return "\n".join(body) + "\n"


def mutool_create(out, pages, folder):
    names = []
    for i, page in enumerate(pages):
        name = os.path.join(folder, "page-%d.txt" % i)
        with open(name, "w") as f:
            f.write(page)
        names.append(name)
    subprocess.run(["mutool", "create", "-o", out] + names, check=True)
    for name in names:
        os.unlink(name)


def raw_pdf(path, objects):
    """A PDF of the given objects (numbered from 1; the first is the catalog) with its xref."""
    data, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(data)


def object_stream_pdf(path, objects, compressed):
    """A PDF like raw_pdf's, whose objects with the numbers in compressed are each deflated into an
    object stream of their own: an object of millions of numbers takes a few kB of the file. Its
    cross-reference table is a stream, as object streams need."""
    data, entries, streams = b"%PDF-1.5\n", {}, []
    for number in sorted(compressed):
        header = b"%d 0 " % number
        streams.append(pdf_stream(b"/Type /ObjStm /N 1 /First %d /Filter /FlateDecode" % len(header),
                                  zlib.compress(header + objects[number - 1], 9)))
        entries[number] = (2, len(objects) + len(streams), 0)
    for number, body in enumerate(objects + streams, 1):
        if number not in compressed:
            entries[number] = (1, len(data), 0)
            data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    size = len(objects) + len(streams) + 2
    entries[size - 1] = (1, len(data), 0)
    rows = struct.pack(">BIH", 0, 0, 65535) + b"".join(struct.pack(">BIH", *entries[n]) for n in range(1, size))
    data += b"%d 0 obj\n%s\nendobj\nstartxref\n%d\n%%%%EOF\n" % (
        size - 1, pdf_stream(b"/Type /XRef /Size %d /W [1 4 2] /Root 1 0 R" % size, rows), entries[size - 1][1])
    with open(path, "wb") as f:
        f.write(data)


def pdf_stream(entries, data):
    return b"<< %s /Length %d >>\nstream\n%s\nendstream" % (entries, len(data), data)


def pages_pdf(path, pages, objects, compressed=()):
    """Pages with the given entries, 612 x 792 where they give no MediaBox: pages are objects 3 to
    2 + n, the others follow. Objects numbered in compressed go into object streams."""
    kids = b" ".join(b"%d 0 R" % (3 + i) for i in range(len(pages)))
    objects = ([b"<< /Type /Catalog /Pages 2 0 R >>",
                b"<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, len(pages))]
               + [b"<< /Type /Page /Parent 2 0 R %s%s >>" % (b"" if b"/MediaBox" in page else b"/MediaBox [0 0 612 792] ",
                                                             page) for page in pages]
               + objects)
    if compressed:
        object_stream_pdf(path, objects, set(compressed))
    else:
        raw_pdf(path, objects)


def make_slow_pdfs(out):
    # A tiling pattern whose cell repeats every thousandth of a point, filling the page: drawing
    # it repeats the cell some 10^11 times. A page of text follows.
    pages_pdf(os.path.join(out, "fine-tiling.pdf"),
              [b"/Resources << /Pattern << /P0 6 0 R >> >> /Contents 5 0 R",
               b"/Resources << /Font << /F1 8 0 R >> >> /Contents 7 0 R"],
              [pdf_stream(b"", b"/Pattern cs /P0 scn 0 0 612 792 re f"),
               pdf_stream(b"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0.001 0.001] "
                          b"/XStep 0.001 /YStep 0.001 /Resources << >>", b"0 0 0.0005 0.0005 re f"),
               pdf_stream(b"", b"BT /F1 24 Tf 72 700 Td (Text after the tiling) Tj ET"),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"])
    # 200 million operators that draw nothing: one small compressed stream, 400 times over.
    operators = zlib.compress(b"q Q " * 250000, 9)
    pages_pdf(os.path.join(out, "endless-operators.pdf"), [b"/Contents [" + b"4 0 R " * 400 + b"]"],
              [pdf_stream(b"/Filter /FlateDecode", operators)])
    # A real page that takes its time: a line of text and 10 million operators, half a second.
    pages_pdf(os.path.join(out, "busy-page.pdf"),
              [b"/Resources << /Font << /F1 6 0 R >> >> /Contents [5 0 R " + b"4 0 R " * 20 + b"]"],
              [pdf_stream(b"/Filter /FlateDecode", operators),
               pdf_stream(b"", b"BT /F1 24 Tf 72 700 Td (A page that takes its time) Tj ET"),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"])


def then_text_page(path, page, objects):
    """A PDF of the given first page with a page of text after it: the first page's own objects are
    numbered from 7."""
    pages_pdf(path, [page, b"/Resources << /Font << /F1 6 0 R >> >> /Contents 5 0 R"],
              [pdf_stream(b"", b"BT /F1 24 Tf 72 700 Td (Text after the endless page) Tj ET"),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"] + objects)


def repeated_flate(chunk, count):
    """chunk repeated count times, compressed twice over (FlateDecode twice): the inner stream is
    one compressed block, cut loose from what came before it, written count times."""
    compressor = zlib.compressobj(9)
    first = compressor.compress(chunk) + compressor.flush(zlib.Z_FULL_FLUSH)
    block = compressor.compress(chunk) + compressor.flush(zlib.Z_FULL_FLUSH)
    end = compressor.flush()[:-4]
    checksum = 1
    for _ in range(count):
        checksum = zlib.adler32(chunk, checksum)
    inner = first + block * (count - 1) + end + struct.pack(">I", checksum)
    return zlib.compress(inner, 9)


def tiling_page(path, pattern, cell):
    """A page filled with the tiling pattern of the given entries and cell content."""
    then_text_page(path, b"/Resources << /Pattern << /P0 7 0 R >> >> /Contents 8 0 R",
                   [pdf_stream(b"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /Resources << >> " +
                               pattern, cell),
                    pdf_stream(b"", b"/Pattern cs /P0 scn 0 0 612 792 re f")])


def mesh_page(path, shading_type, data):
    """A page painted with a grey mesh shading of the given type: 8-bit flags, coordinates over the
    page and grey levels."""
    then_text_page(path, b"/Resources << /Shading << /S0 7 0 R >> >> /Contents 8 0 R",
                   [pdf_stream(b"/ShadingType %d /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                               b"/BitsPerFlag 8 /Decode [0 612 0 792 0 1] /Filter /FlateDecode" % shading_type,
                               zlib.compress(data, 9)),
                    pdf_stream(b"", b"/S0 sh")])


def make_endless_pdfs(out):
    """Pages that would take hours, each followed by a page of text; all are small files."""
    # 300,000 triangles of a type 4 mesh, each covering half the page.
    triangle = bytes([0, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255])
    mesh_page(os.path.join(out, "mesh-triangles.pdf"), 4, triangle * 300000)
    # 100,000 patches of a type 6 mesh, each covering the page.
    edge = [(0, 0), (0, 85), (0, 170), (0, 255), (85, 255), (170, 255), (255, 255), (255, 170), (255, 85),
            (255, 0), (170, 0), (85, 0)]
    patch = bytes([0] + [v for point in edge for v in point] + [0, 80, 160, 240])
    mesh_page(os.path.join(out, "mesh-patches.pdf"), 6, patch * 100000)
    # A tiling cell of 2 billion operators that draw nothing.
    tiling_page(os.path.join(out, "tiling-operators.pdf"),
                b"/BBox [0 0 10 10] /XStep 10 /YStep 10 /Filter [/FlateDecode /FlateDecode]",
                repeated_flate(b"q Q " * 262144, 3815))
    # 300-point cells, each painted wherever it reaches: at 0.23-point steps, and at 1-point steps,
    # few enough repeats to be begun within a budget of one second.
    for name, step in (("big-cells-fine-steps.pdf", b"0.23"), ("big-cells.pdf", b"1")):
        tiling_page(os.path.join(out, name), b"/BBox [0 0 300 300] /XStep %s /YStep %s" % (step, step),
                    b"0 0 300 300 re f")
    # A sheared pattern: a few repeats cover the page, but the cells are walked in pattern space.
    tiling_page(os.path.join(out, "sheared-tiling.pdf"), b"/BBox [0 0 1 1] /XStep 1 /YStep 1 /Matrix [1 0 1000 1 0 0]",
                b"0 0 0.5 0.5 re f")
    # A Type 3 glyph of 100,000 fills, too big to be kept as a picture, shown 2,000 times: in its
    # own colours (d0), drawn with the page, and as a mask in the text's colour (d1), drawn apart
    # and then painted.
    for name, declaration in (("type3-glyph.pdf", b"0 0 d0"), ("type3-mask-glyph.pdf", b"0 0 0 0 1000 1000 d1")):
        then_text_page(os.path.join(out, name),
                       b"/Resources << /Font << /F3 7 0 R >> >> /Contents 8 0 R",
                       [b"<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] "
                        b"/CharProcs << /g 9 0 R >> /Encoding << /Type /Encoding /Differences [0 /g] >> "
                        b"/FirstChar 0 /LastChar 0 /Widths [0] /Resources << >> >>",
                        pdf_stream(b"", b"BT /F3 300 Tf 100 100 Td <" + b"00" * 2000 + b"> Tj ET"),
                        pdf_stream(b"/Filter /FlateDecode",
                                   zlib.compress(declaration + b"\n" + b"0 0 1000 1000 re f\n" * 100000, 9))])


def type3_font(glyphs, charproc):
    """A Type 3 font of the given number of glyphs (codes from 0), all drawn by one charproc."""
    return (b"<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] "
            b"/CharProcs << %s >> /Encoding << /Type /Encoding /Differences [0 %s] >> "
            b"/FirstChar 0 /LastChar %d /Widths [%s] /Resources << >> >>"
            % (b" ".join(b"/g%d %d 0 R" % (g, charproc) for g in range(glyphs)),
               b" ".join(b"/g%d" % g for g in range(glyphs)), glyphs - 1, b"0 " * glyphs))


def make_memory_pdfs(out):
    """Pages whose memory grows without end (besides type3-glyph.pdf, whose glyph is recorded again
    for each showing), each followed by a page of text; pages that leave much in MuPDF's store;
    and a page that needs much memory only for what the store keeps."""
    # 6,000 Type 3 glyphs in their own colours (d0), 250 in each of 24 fonts, each of 2,000 fills:
    # a font records all its glyphs when it loads and keeps them, and the store does not count them.
    fonts = 24
    then_text_page(os.path.join(out, "type3-many-glyphs.pdf"),
                   b"/Resources << /Font << %s>> >> /Contents 7 0 R"
                   % b"".join(b"/F%d %d 0 R " % (i, 9 + i) for i in range(fonts)),
                   [pdf_stream(b"", b"BT " + b"".join(b"/F%d 10 Tf <00> Tj " % i for i in range(fonts)) + b"ET"),
                    pdf_stream(b"/Filter /FlateDecode",
                               zlib.compress(b"0 0 d0\n" + b"0 0 1000 1000 re f\n" * 2000, 9))]
                   + [type3_font(250, 8)] * fonts)
    # 4 pages of text in Type 3 fonts of their own, 4 fonts of 32 glyphs of 20,000 fills each: each
    # page draws within its bound, and what its fonts recorded (some 120 MB) stays in the store
    # while the store has room for it.
    pages, fonts = 4, 4
    first = 3 + pages  # the shared charproc, then each page's content and fonts
    page_entries, objects = [], [pdf_stream(b"/Filter /FlateDecode",
                                            zlib.compress(b"0 0 d0\n" + b"0 0 1000 1000 re f\n" * 20000, 9))]
    for page in range(pages):
        content = first + 1 + page * (1 + fonts)
        page_entries.append(b"/Resources << /Font << %s>> >> /Contents %d 0 R"
                            % (b"".join(b"/F%d %d 0 R " % (i, content + 1 + i) for i in range(fonts)), content))
        objects += [pdf_stream(b"", b"BT " + b"".join(b"/F%d 10 Tf <00> Tj " % i for i in range(fonts)) + b"ET")]
        objects += [type3_font(32, first)] * fonts
    pages_pdf(os.path.join(out, "type3-fonts-per-page.pdf"), page_entries, objects)
    # 12 transparency groups, each inside the one before, over a page of 4,000 points: each is
    # drawn into a picture of its own, 61 MiB.
    levels = 12
    then_text_page(os.path.join(out, "nested-groups.pdf"),
                   b"/MediaBox [0 0 4000 4000] /Resources << /XObject << /X 8 0 R >> >> /Contents 7 0 R",
                   [pdf_stream(b"", b"/X Do")]
                   + [pdf_stream(b"/Type /XObject /Subtype /Form /BBox [0 0 4000 4000] "
                                 b"/Group << /S /Transparency /I true >> /Resources << /XObject << /X %d 0 R >> >>"
                                 % (9 + level), b"/X Do") for level in range(levels - 1)]
                   + [pdf_stream(b"/Type /XObject /Subtype /Form /BBox [0 0 4000 4000] "
                                 b"/Group << /S /Transparency /I true >>", b"0 0 1 rg 0 0 4000 4000 re f")])
    # 60 pictures of 612 x 792 pixels, each over the whole page: once drawn, each stays in the
    # store (87 MB in all) while there is room.
    count = 60
    pages_pdf(os.path.join(out, "many-images.pdf"),
              [b"/Resources << /XObject << %s>> >> /Contents 4 0 R"
               % b"".join(b"/I%d %d 0 R " % (i, 5 + i) for i in range(count))],
              [pdf_stream(b"", b"".join(b"q 612 0 0 792 0 0 cm /I%d Do Q " % i for i in range(count)))]
              + [pdf_stream(b"/Type /XObject /Subtype /Image /Width 612 /Height 792 /ColorSpace /DeviceRGB "
                            b"/BitsPerComponent 8 /Filter /FlateDecode",
                            zlib.compress(bytes([4 * i, 255 - 4 * i, 128]) * (612 * 792), 9))
                 for i in range(count)])


def make_document_memory_pdfs(out):
    """Six pages that each set a graphics state of their own holding an array of millions of
    numbers, 56 bytes each once parsed: each page keeps within its bound, and the pages together
    would not. Their pages are drawn, or each runs on endlessly after its state, or draws more than
    its bound after it; the states are objects of their own, or inside the page objects."""
    pages = 6
    states = range(3 + pages, 3 + 2 * pages)
    first = 3 + 2 * pages  # the first object after the states

    def state_pages(name, numbers, contents, resources=b"", objects=()):
        state = b"<< /Type /ExtGState /LW 1 /Numbers [" + b"0 " * numbers + b"] >>"
        pages_pdf(os.path.join(out, name),
                  [b"/MediaBox [0 0 4000 4000] /Resources << /ExtGState << /G %d 0 R >> %s>> /Contents %s"
                   % (number, resources, contents) for number in states],
                  [state] * pages + list(objects), compressed=states)

    # 6 million numbers a page, some 340 MB.
    state_pages("graphics-states.pdf", 6000000, b"%d 0 R" % first,
                objects=[pdf_stream(b"", b"/G gs 0 0 1 rg 0 0 4000 4000 re f")])
    # A million numbers a page, in a graphics state inside the page object itself: telling the pages
    # from the nodes of the page tree parses them all.
    state = b"<< /Type /ExtGState /LW 1 /Numbers [" + b"0 " * 1000000 + b"] >>"
    pages_pdf(os.path.join(out, "graphics-states-in-pages.pdf"),
              [b"/Resources << /ExtGState << /G %s >> >> /Contents %d 0 R" % (state, 3 + pages)] * pages,
              [pdf_stream(b"", b"/G gs 0 0 1 rg 72 72 468 648 re f")], compressed=range(3, 3 + pages))
    # A million numbers a page, then 200 million operators that draw nothing.
    state_pages("graphics-states-then-endless.pdf", 1000000, b"[%d 0 R %s]" % (first, b"%d 0 R " % (first + 1) * 400),
                objects=[pdf_stream(b"", b"/G gs"),
                         pdf_stream(b"/Filter /FlateDecode", zlib.compress(b"q Q " * 250000, 9))])
    # A million numbers a page, then 12 transparency groups of 61 MiB, each inside the one before.
    levels = 12
    state_pages("graphics-states-then-groups.pdf", 1000000, b"%d 0 R" % first, b"/XObject << /X %d 0 R >> " % (first + 1),
                [pdf_stream(b"", b"/G gs /X Do")]
                + [pdf_stream(b"/Type /XObject /Subtype /Form /BBox [0 0 4000 4000] "
                              b"/Group << /S /Transparency /I true >> /Resources << /XObject << /X %d 0 R >> >>"
                              % (first + 2 + level), b"/X Do") for level in range(levels - 1)]
                + [pdf_stream(b"/Type /XObject /Subtype /Form /BBox [0 0 4000 4000] "
                              b"/Group << /S /Transparency /I true >>", b"0 0 1 rg 0 0 4000 4000 re f")])


def make_page_count_pdfs(out):
    # One page under a page tree that claims 2147483647.
    raw_pdf(os.path.join(out, "count-lies.pdf"),
            [b"<< /Type /Catalog /Pages 2 0 R >>",
             b"<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>",
             b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"])
    # Three pages, two of them under a node of their own, under a root that claims 1000.
    raw_pdf(os.path.join(out, "count-lies-nested.pdf"),
            [b"<< /Type /Catalog /Pages 2 0 R >>",
             b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1000 >>",
             b"<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
             b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
             b"<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>",
             b"<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>"])


def tree_page(parent, width):
    """A page of the page-tree fixtures, told apart from the others by its width."""
    return b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d 100] >>" % (parent, width)


def make_page_tree_pdfs(out):
    """Page trees whose Count entries lie or that are damaged; pages 101, 102, ... points wide."""
    catalog = b"<< /Type /Catalog /Pages 2 0 R >>"
    # A node that claims 3 pages and holds 2, under a root that claims 6.
    raw_pdf(os.path.join(out, "tree-count-too-big.pdf"),
            [catalog, b"<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R] /Count 6 >>",
             b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 3 >>",
             tree_page(3, 101), tree_page(3, 102), tree_page(2, 103), tree_page(2, 104)])
    # A node that claims 1 page and holds 2, under a root that claims 2.
    too_small = [catalog, b"<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
                 b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 1 >>",
                 tree_page(3, 101), tree_page(3, 102), tree_page(2, 103)]
    raw_pdf(os.path.join(out, "tree-count-too-small.pdf"), too_small)
    # The same with its cross-reference table pointing nowhere: MuPDF rebuilds it from the objects.
    repaired = os.path.join(out, "tree-repaired.pdf")
    raw_pdf(repaired, too_small)
    with open(repaired, "rb") as f:
        data = f.read()
    with open(repaired, "wb") as f:
        f.write(data[:data.rindex(b"startxref")] + b"startxref\n9\n%%EOF\n")
    # A kid that leads back to the root, and a node named twice.
    raw_pdf(os.path.join(out, "tree-cycles.pdf"),
            [catalog, b"<< /Type /Pages /Kids [3 0 R 4 0 R 4 0 R 7 0 R] /Count 4 >>", tree_page(2, 101),
             b"<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 2 0 R 6 0 R] /Count 2 >>",
             tree_page(4, 102), tree_page(4, 103), tree_page(2, 104)])
    # Kids that are no page: a number, an object that does not exist, a node without kids, a node
    # whose kids are a number, a font.
    raw_pdf(os.path.join(out, "tree-broken-kids.pdf"),
            [catalog, b"<< /Type /Pages /Kids [3 0 R 7 99 0 R 4 0 R 7 0 R 5 0 R 8 0 R 9 0 R 6 0 R] /Count 4 >>",
             tree_page(2, 101), tree_page(2, 102), tree_page(2, 103), tree_page(2, 104),
             b"<< /Type /Pages /Parent 2 0 R /Count 2 >>", b"<< /Type /Pages /Parent 2 0 R /Kids 3 /Count 1 >>",
             b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"])
    # A page under 50 nested nodes, and one under 150.
    objects = [catalog, b"<< /Type /Pages /Kids [3 0 R 4 0 R 55 0 R 206 0 R] /Count 4 >>", tree_page(2, 101)]
    for depth, first, width in ((50, 4, 102), (150, 55, 103)):
        for level in range(depth):
            number = first + level
            objects.append(b"<< /Type /Pages /Parent %d 0 R /Kids [%d 0 R] /Count 1 >>"
                           % (number - 1 if level else 2, number + 1))
        objects.append(tree_page(first + depth - 1, width))
    objects.append(tree_page(2, 104))
    assert len(objects) == 206
    raw_pdf(os.path.join(out, "tree-deep.pdf"), objects)
    # Leaves and a node without /Type, taking MediaBox, Rotate and Resources from the root: the
    # first page is 300 x 200 points turned a quarter, with a line of text; the second its own size.
    raw_pdf(os.path.join(out, "tree-inherited.pdf"),
            [catalog, b"<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 300 200] /Rotate 90 "
                      b"/Resources << /Font << /F1 6 0 R >> >> >>",
             b"<< /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>",
             b"<< /Parent 3 0 R /Contents 7 0 R >>",
             b"<< /Type /Page /Parent 3 0 R /MediaBox [0 0 105 100] /Rotate 0 /Contents 7 0 R >>",
             b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
             pdf_stream(b"", b"BT /F1 36 Tf 10 80 Td (Inherited) Tj ET")])
    # Holes next to nodes whose counts are right, and pages and nodes named more than once:
    # (name, objects from the root on).
    shapes = [
        # A hole, then a node that begins with a hole: one hole.
        ("tree-hole-before-node.pdf",
         [b"<< /Type /Pages /Kids [null 3 0 R 5 0 R] /Count 3 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [null 4 0 R] /Count 2 >>",
          tree_page(3, 101), tree_page(2, 102)]),
        # The same with a node without kids that claims two pages in the place of the second hole.
        ("tree-empty-node-in-node.pdf",
         [b"<< /Type /Pages /Kids [null 3 0 R 6 0 R] /Count 4 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 3 >>",
          b"<< /Type /Pages /Parent 3 0 R /Count 2 >>",
          tree_page(3, 101), tree_page(2, 102)]),
        # A node that lost a page, inside a node whose count is right: one hole.
        ("tree-lost-page-in-node.pdf",
         [b"<< /Type /Pages /Kids [3 0 R] /Count 5 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 6 0 R 7 0 R] /Count 5 >>",
          b"<< /Type /Pages /Parent 3 0 R /Kids [5 0 R] /Count 3 >>",
          tree_page(4, 101), tree_page(3, 102), tree_page(3, 103)]),
        # Nodes that say they hold no page, one without kids and one with none: nothing is lost.
        ("tree-node-claims-nothing.pdf",
         [b"<< /Type /Pages /Kids [3 0 R << /Type /Pages /Count 0 >> << /Type /Pages /Kids [] /Count 0 >> 4 0 R] "
          b"/Count 2 >>", tree_page(2, 101), tree_page(2, 102)]),
        # One page named five times among holes, then another page.
        ("tree-page-named-again.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 3 0 R null 3 0 R null 4 0 R 3 0 R] /Count 7 >>",
          tree_page(2, 101), tree_page(2, 102)]),
        # A page that two nodes name, each claiming it.
        ("tree-page-in-two-nodes.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R] /Count 2 >>",
          tree_page(3, 101), tree_page(3, 102), tree_page(4, 103)]),
        # A node whose three kids are one page.
        ("tree-page-named-again-in-node.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 4 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 4 0 R 4 0 R] /Count 3 >>",
          tree_page(3, 101), tree_page(2, 102)]),
        # A node named twice by a node that claims both.
        ("tree-node-named-again.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 5 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 4 0 R] /Count 4 >>",
          b"<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
          tree_page(4, 101), tree_page(4, 102), tree_page(2, 103)]),
        # A page and a direct copy of it: two pages.
        ("tree-page-copied.pdf",
         [b"<< /Type /Pages /Kids [3 0 R %s] /Count 2 >>" % tree_page(2, 101), tree_page(2, 101)]),
        # A page named by itself and through an object that only refers to it, a page and a node
        # named that way only, and a reference that refers to itself: each page once.
        ("tree-page-through-a-reference.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 9 0 R] /Count 5 >>",
          tree_page(2, 101), b"3 0 R", b"7 0 R", b"8 0 R", tree_page(2, 102),
          b"<< /Type /Pages /Parent 2 0 R /Kids [10 0 R] /Count 1 >>", b"9 0 R",
          tree_page(8, 103)]),
        # Two nodes that share one kids array of direct pages: its pages once.
        ("tree-kids-shared.pdf",
         [b"<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 5 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids 5 0 R /Count 2 >>",
          b"<< /Type /Pages /Parent 2 0 R /Kids 5 0 R /Count 2 >>",
          b"[%s %s]" % (tree_page(3, 101), tree_page(3, 102)), tree_page(2, 103)]),
    ]
    for name, objects in shapes:
        raw_pdf(os.path.join(out, name), [catalog] + objects)


# Text of each CJK collection, in a CID font that is not embedded (mutool writes Batang, Mincho,
# Ming and Song with the collection's UTF-16 CMap).
CJK_TEXTS = {
    "gb1": ("zh-Hans", "\u4e2d\u6587\u5b57\u4f53\u6d4b\u8bd5"),
    "cns1": ("zh-Hant", "\u7e41\u9ad4\u4e2d\u6587\u6e2c\u8a66"),
    "japan1": ("ja", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u6771\u4eac"),
    "korea1": ("ko", "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8"),
}


def make_cjk_pdfs(out):
    for name, (language, text) in CJK_TEXTS.items():
        page = ("%%%%MediaBox 0 0 440 80\n%%%%CJKFont F1 %s H serif\n"
                "BT /F1 36 Tf 20 25 Td <%s> Tj ET\n" % (language, text.encode("utf-16-be").hex()))
        mutool_create(os.path.join(out, "cjk-%s.pdf" % name), [page], out)


def make_mixed_cjk_pdfs(out):
    """CJK text in the places where numbers and Latin letters meet it (an invoice line, a page
    number), one line per page."""
    lines = {
        "cjk-invoice.pdf": ("ja", "\u8acb\u6c42\u66f8 2023\u5e7412\u670831\u65e5 No.A-1024 "
                                  "\u5408\u8a08 \u00a512,345"),
        "cjk-page-number.pdf": ("zh-Hans", "\u7b2c1\u9875"),
    }
    for name, (language, text) in lines.items():
        page = ("%%%%MediaBox 0 0 760 60\n%%%%CJKFont F1 %s H sans\n"
                "BT /F1 20 Tf 12 22 Td <%s> Tj ET\n" % (language, text.encode("utf-16-be").hex()))
        mutool_create(os.path.join(out, name), [page], out)


def cmap_lookup(path, face, text):
    """The glyph ids of the characters of text in a face of a font file (its Windows Unicode
    cmap of format 4)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from(">I", data, 12 + 4 * face)[0] if data[:4] == b"ttcf" else 0
    cmap = sfnt_tables(data, offset)[b"cmap"]
    count = struct.unpack_from(">H", cmap, 2)[0]
    for i in range(count):
        platform, encoding, start = struct.unpack_from(">HHI", cmap, 4 + 8 * i)
        if (platform, encoding) == (3, 1) and struct.unpack_from(">H", cmap, start)[0] == 4:
            break
    else:
        raise ValueError("no format 4 Unicode cmap in " + path)
    segments = struct.unpack_from(">H", cmap, start + 6)[0] // 2
    ends = struct.unpack_from(">%dH" % segments, cmap, start + 14)
    starts = struct.unpack_from(">%dH" % segments, cmap, start + 16 + 2 * segments)
    deltas = struct.unpack_from(">%dh" % segments, cmap, start + 16 + 4 * segments)
    range_at = start + 16 + 6 * segments
    ranges = struct.unpack_from(">%dH" % segments, cmap, range_at)
    gids = []
    for ch in text:
        code = ord(ch)
        k = next(k for k in range(segments) if ends[k] >= code)
        if starts[k] > code:
            raise ValueError("%r not in %s" % (ch, path))
        if ranges[k] == 0:
            gid = (code + deltas[k]) & 0xFFFF
        else:
            at = range_at + 2 * k + ranges[k] + 2 * (code - starts[k])
            gid = struct.unpack_from(">H", cmap, at)[0]
            gid = (gid + deltas[k]) & 0xFFFF if gid else 0
        gids.append(gid)
    return gids


def to_unicode_cmap(codes, text):
    """A ToUnicode CMap from two-byte codes to the characters of text."""
    pairs = b"".join(b"<%04x> <%s>\n" % (code, ch.encode("utf-16-be").hex().encode()) for code, ch in zip(codes, text))
    return (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Fixture def\n"
            b"1 begincodespacerange <0000> <ffff> endcodespacerange\n"
            b"%d beginbfchar\n%sendbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end"
            % (len(codes), pairs))


def type0_font(base_font, subtype, ordering, encoding, descriptor_extra=b"", to_unicode=None, extra=b""):
    """The font dictionary of a CID font that is not embedded (unless descriptor_extra names a
    font file) and the objects it refers to, numbered from first."""
    def make(first):
        objects = [b"<< /Type /Font /Subtype /Type0 /BaseFont /%s /Encoding /%s /DescendantFonts [%d 0 R]%s >>"
                   % (base_font, encoding, first + 1,
                      b" /ToUnicode %d 0 R" % (first + 3) if to_unicode else b""),
                   b"<< /Type /Font /Subtype /%s /BaseFont /%s /CIDSystemInfo << /Registry (Adobe) /Ordering (%s) "
                   b"/Supplement 0 >> /FontDescriptor %d 0 R /DW 1000%s >>"
                   % (subtype, base_font, ordering, first + 2, extra),
                   b"<< /Type /FontDescriptor /FontName /%s /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
                   b"/Ascent 880 /Descent -120 /CapHeight 700 /StemV 80%s >>" % (base_font, descriptor_extra)]
        if to_unicode:
            objects.append(pdf_stream(b"", to_unicode))
        return objects
    return make


def one_page_pdf(path, width, height, content, fonts, resources=b"", more=()):
    """A page with the given fonts (F1, F2, ... from their makers) and other objects after them."""
    objects, font_entries = [], b""
    number = 5
    for i, make in enumerate(fonts):
        made = make(number)
        font_entries += b"/F%d %d 0 R " % (i + 1, number)
        objects += made
        number += len(made)
    raw_pdf(path, [b"<< /Type /Catalog /Pages 2 0 R >>",
                   b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /Font << %s>> %s>> "
                   b"/Contents 4 0 R >>" % (width, height, font_entries, resources),
                   pdf_stream(b"", content)] + objects + list(more))


def utf16(text):
    return text.encode("utf-16-be").hex().encode()


def make_korean_pdfs(out):
    korean = "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8"
    batang = type0_font(b"Batang", b"CIDFontType0", b"Korea1", b"UniKS-UTF16-H")
    # A scanned page with its OCR text laid invisibly over the picture (render mode 3).
    gray = bytes((x * 7 + y * 3) % 256 for y in range(60) for x in range(200))
    one_page_pdf(os.path.join(out, "korean-scan.pdf"), 300, 120,
                 b"q 200 0 0 60 50 40 cm /Im1 Do Q BT 3 Tr /F1 24 Tf 50 60 Td <%s> Tj ET" % utf16(korean),
                 [batang], b"/XObject << /Im1 %d 0 R >> " % 8,
                 [pdf_stream(b"/Type /XObject /Subtype /Image /Width 200 /Height 60 /ColorSpace /DeviceGray "
                             b"/BitsPerComponent 8", gray)])
    # Chinese in an embedded font that quotes one Korean word in a font that is not embedded.
    chinese = "\u4e2d\u6587\u5f15\u7528"
    wqy = renamed_tables(WQY, "WenQuanYiMicroHei", "WenQuanYi Micro Hei", face_offset=0)
    gids = cmap_lookup(WQY, 0, chinese)
    embedded = type0_font(b"WenQuanYiMicroHei", b"CIDFontType2", b"Identity", b"Identity-H",
                          descriptor_extra=b" /FontFile2 12 0 R", to_unicode=to_unicode_cmap(gids, chinese),
                          extra=b" /CIDToGIDMap /Identity")
    one_page_pdf(os.path.join(out, "chinese-quotes-korean.pdf"), 440, 80,
                 b"BT /F1 28 Tf 16 30 Td <%s> Tj /F2 28 Tf <%s> Tj ET" % (
                     b"".join(b"%04x" % g for g in gids), utf16("\ud55c\uad6d\uc5b4")),
                 [embedded, batang], more=[pdf_stream(b"", sfnt(wqy))])


# TrueType fonts that are not embedded, reached by glyph ids (Identity-H): Chinese named in GBK
# (as Chinese Windows writes it) or by its Latin name, with or without a ToUnicode map, and
# Japanese and Korean under names MuPDF does not know as CJK. The codes are the glyph ids of the
# fixtures' simsun.ttf, the "author's" font.
IDENTITY_TEXT = "\u4e2d\u6587\u5b57\u4f53\u6d4b\u8bd5"
IDENTITY_CASES = [
    ("identity-gbk", "\u5b8b\u4f53".encode("gbk"), IDENTITY_TEXT, False),
    ("identity-gbk-tounicode", "\u5b8b\u4f53".encode("gbk"), IDENTITY_TEXT, True),
    ("identity-simsun", b"SimSun", IDENTITY_TEXT, False),
    ("identity-simsun-tounicode", b"SimSun", IDENTITY_TEXT, True),
    ("identity-meiryo-tounicode", b"Meiryo", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", True),
    ("identity-myungjo-tounicode", b"AppleMyungjo", "\ud55c\uad6d\uc5b4", True),
]


def make_identity_pdfs(out):
    for label, name, text, with_map in IDENTITY_CASES:
        gids = cmap_lookup(WQY, 0, text)
        pdf_name = b"".join(b"#%02X" % c if c >= 0x80 else bytes([c]) for c in name)
        font = type0_font(pdf_name, b"CIDFontType2", b"Identity", b"Identity-H",
                          to_unicode=to_unicode_cmap(gids, text) if with_map else None,
                          extra=b" /CIDToGIDMap /Identity")
        one_page_pdf(os.path.join(out, label + ".pdf"), 360, 80,
                     b"BT /F1 40 Tf 10 25 Td <%s> Tj ET" % b"".join(b"%04x" % g for g in gids), [font])
    # Chinese text of the GB1 collection in a font named Arial.
    arial = type0_font(b"Arial", b"CIDFontType2", b"GB1", b"UniGB-UTF16-H")
    one_page_pdf(os.path.join(out, "gb1-named-arial.pdf"), 300, 80,
                 b"BT /F1 40 Tf 10 25 Td <%s> Tj ET" % utf16(IDENTITY_TEXT), [arial])


# Fonts reached by glyph ids whose CIDSystemInfo names a collection, with a ToUnicode map that
# says what the text is (the collection's table would read the ids as other characters), and a
# font of a collection's own encoding whose codes the map contradicts.
CONTRADICTED_CASES = [
    ("tounicode-contradicts-gb1", b"SimSun", b"GB1", IDENTITY_TEXT),
    ("tounicode-contradicts-cns1", b"MingLiU", b"CNS1", "\u7e41\u9ad4\u4e2d\u6587\u6e2c\u8a66"),
    ("tounicode-contradicts-japan1", b"MS-Mincho", b"Japan1", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"),
    ("tounicode-contradicts-korea1", b"Batang", b"Korea1", "\ud55c\uad6d\uc5b4"),
]


def make_contradicted_pdfs(out):
    for label, name, ordering, text in CONTRADICTED_CASES:
        gids = cmap_lookup(WQY, 0, text)
        font = type0_font(name, b"CIDFontType2", ordering, b"Identity-H", to_unicode=to_unicode_cmap(gids, text),
                          extra=b" /CIDToGIDMap /Identity")
        one_page_pdf(os.path.join(out, label + ".pdf"), 400, 80,
                     b"BT /F1 40 Tf 10 25 Td <%s> Tj ET" % b"".join(b"%04x" % g for g in gids), [font])
    codes = [ord(ch) for ch in "\u4e00\u4e8c\u4e09\u56db\u4e94\u516d"]
    font = type0_font(b"SimSun", b"CIDFontType2", b"GB1", b"UniGB-UTF16-H",
                      to_unicode=to_unicode_cmap(codes, IDENTITY_TEXT))
    one_page_pdf(os.path.join(out, "tounicode-contradicts-unigb.pdf"), 400, 80,
                 b"BT /F1 40 Tf 10 25 Td <%s> Tj ET" % b"".join(b"%04x" % c for c in codes), [font])


def make_missing_glyph_pdfs(out):
    # Latin letters in a found CJK font without them (fonts/hanonly.ttf): "第1页 Page".
    hanonly = type0_font(b"HanOnly", b"CIDFontType2", b"GB1", b"UniGB-UTF16-H")
    one_page_pdf(os.path.join(out, "latin-missing-from-cjk-font.pdf"), 400, 80,
                 b"BT /F1 32 Tf 10 25 Td <%s> Tj ET" % utf16("\u7b2c1\u9875 Page"), [hanonly])
    # Two Chinese characters, named by their glyph names, in a Latin font that is not embedded; at
    # codes where the substitute has no glyph of its own (MuPDF starts from its built-in encoding).
    latin = lambda first: [
        b"<< /Type /Font /Subtype /TrueType /BaseFont /Verdana /FontDescriptor %d 0 R "
        b"/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [129 /uni4E2D /uni6587] >> >>"
        % (first + 1),
        b"<< /Type /FontDescriptor /FontName /Verdana /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
        b"/Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>"]
    one_page_pdf(os.path.join(out, "cjk-missing-from-latin-font.pdf"), 400, 80,
                 b"BT /F1 32 Tf 10 25 Td (Text \201\202) Tj ET", [latin])
    # Chinese text with one rare ideograph (U+2A6D6, Extension B) that no font of the tests has.
    text = "\u4e2d\u6587\U0002a6d6\u5b57\u4f53"
    gids = cmap_lookup(WQY, 0, text.replace("\U0002a6d6", ""))
    gids.insert(2, 0xfff0)
    font = type0_font(b"SimSun", b"CIDFontType2", b"Identity", b"Identity-H", to_unicode=to_unicode_cmap(gids, text),
                      extra=b" /CIDToGIDMap /Identity")
    one_page_pdf(os.path.join(out, "character-no-font-has.pdf"), 400, 80,
                 b"BT /F1 40 Tf 10 25 Td <%s> Tj ET" % b"".join(b"%04x" % g for g in gids), [font])


def make_pdfs(out):
    lines = ["The quick brown fox jumps over the lazy dog %d." % i for i in range(20)]
    mutool_create(os.path.join(out, "three-pages.pdf"),
                  [text_page(612, 792, ["Page %d" % n] + lines) for n in (1, 2, 3)], out)
    mutool_create(os.path.join(out, "sizes.pdf"),
                  [text_page(w, h, ["Size %d x %d" % (w, h)]) for w, h in
                   ((612, 792), (4089, 4089), (5000, 3000), (3000, 6000))], out)
    mutool_create(os.path.join(out, "bench-100.pdf"),
                  [text_page(612, 792, ["Page %d" % n] + lines * 2) for n in range(1, 101)], out)
    # A non-embedded Chinese font of the Adobe-GB1 collection: only the system fonts can draw it.
    cjk = ("%%MediaBox 0 0 300 120\n%%CJKFont Song zh-Hans H serif\n"
           "BT /Song 40 Tf 20 40 Td <4e2d658765875b57> Tj ET\n")
    mutool_create(os.path.join(out, "chinese.pdf"), [cjk], out)
    subprocess.run(["mutool", "clean", "-E", "aes-128", "-U", "u", "-O", "o",
                    os.path.join(out, "three-pages.pdf"), os.path.join(out, "password.pdf")], check=True)
    with open(os.path.join(out, "three-pages.pdf"), "rb") as f:
        good = f.read()
    with open(os.path.join(out, "damaged.pdf"), "wb") as f:
        f.write(b"%PDF-1.4\n" + bytes(range(256)) * 8)
    with open(os.path.join(out, "junk-before.pdf"), "wb") as f:
        f.write(b"X" + good)


def sfnt_tables(data, offset):
    count = struct.unpack_from(">H", data, offset + 4)[0]
    tables = {}
    for i in range(count):
        tag, _, start, length = struct.unpack_from(">4sIII", data, offset + 12 + 16 * i)
        tables[tag] = data[start:start + length]
    return tables


def checksum(block):
    block += b"\0" * (-len(block) % 4)
    return sum(struct.unpack(">%dI" % (len(block) // 4), block)) & 0xFFFFFFFF


def sfnt(tables, base=0):
    """One font file's bytes; base: where they start in the file (table offsets are absolute)."""
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0)
    offset = base + 12 + 16 * len(tags)
    records, body = b"", b""
    for tag in tags:
        block = tables[tag]
        records += struct.pack(">4sIII", tag, checksum(block), offset + len(body), len(block))
        body += block + b"\0" * (-len(block) % 4)
    return header + records + body


def name_table(names):
    """names: (language id, name id, text) triples in Windows Unicode encoding, or
    (platform, encoding, language id, name id, raw bytes) records as they are."""
    records, storage = b"", b""
    for name in names:
        if len(name) == 3:
            language, name_id, text = name
            name = (3, 1, language, name_id, text.encode("utf-16-be"))
        platform, encoding, language, name_id, encoded = name
        records += struct.pack(">HHHHHH", platform, encoding, language, name_id, len(encoded), len(storage))
        storage += encoded
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + storage


def renamed_tables(source, postscript, family, style="Regular", chinese_family=None, face_offset=None):
    """The tables of a font with a new 'name' table; without a family, with none at all."""
    with open(source, "rb") as f:
        data = f.read()
    offset = 0 if face_offset is None else struct.unpack_from(">I", data, 12 + 4 * face_offset)[0]
    tables = sfnt_tables(data, offset)
    del tables[b"name"]
    if family is None:
        return tables
    names = [(0x0409, 1, family), (0x0409, 2, style)]
    if postscript:
        names.append((0x0409, 6, postscript))
    if chinese_family:
        names.append((0x0804, 1, chinese_family))
    tables[b"name"] = name_table(names)
    return tables


def renamed_font(source, out, *args, **kwargs):
    with open(out, "wb") as f:
        f.write(sfnt(renamed_tables(source, *args, **kwargs)))


def collection(out, faces):
    """A TrueType collection of the given faces' tables."""
    header_size = 12 + 4 * len(faces)
    blobs, offsets, position = [], [], header_size
    for tables in faces:
        blob = sfnt(tables, position)
        blob += b"\0" * (-len(blob) % 4)
        offsets.append(position)
        blobs.append(blob)
        position += len(blob)
    with open(out, "wb") as f:
        f.write(b"ttcf" + struct.pack(">II", 0x00010000, len(faces)))
        f.write(b"".join(struct.pack(">I", o) for o in offsets) + b"".join(blobs))


def format4_cmap(mapping):
    """A 'cmap' table of one Windows Unicode subtable (format 4) for a {code: glyph id} mapping."""
    codes = sorted(mapping) + [0xFFFF]
    deltas = [(mapping[c] - c) & 0xFFFF for c in codes[:-1]] + [1]
    n = len(codes)
    search = 2 ** (n.bit_length() - 1)
    body = struct.pack(">HHHH", 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    body += struct.pack(">%dH" % n, *codes) + b"\0\0" + struct.pack(">%dH" % n, *codes)
    body += struct.pack(">%dH" % n, *deltas) + struct.pack(">%dH" % n, *([0] * n))
    subtable = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + subtable


def lacking_font(source, out, postscript, family, characters, face_offset=None):
    """A font that has only the given characters: its cmap maps no others, and its glyphs have no
    names by which the rest could be found."""
    tables = renamed_tables(source, postscript, family, face_offset=face_offset)
    tables[b"cmap"] = format4_cmap(dict(zip(map(ord, characters), cmap_lookup(source, face_offset or 0, characters))))
    tables[b"post"] = struct.pack(">I", 0x00030000) + tables[b"post"][4:32]
    with open(out, "wb") as f:
        f.write(sfnt(tables))


def make_fonts(out):
    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts, exist_ok=True)
    renamed_font(LIBERATION, os.path.join(fonts, "arial.ttf"), "ArialMT", "Arial")
    renamed_font(LIBERATION_BOLD, os.path.join(fonts, "arialbd.ttf"), "Arial-BoldMT", "Arial", "Bold")
    renamed_font(LIBERATION, os.path.join(fonts, "ARIALN.TTF"), "ArialMT", "Arial Narrow")
    # Carries Arial's own names; it must not hide arial.ttf.
    renamed_font(DEJAVU, os.path.join(fonts, "ArialCaps.ttf"), "ArialMT", "Arial")
    renamed_font(DEJAVU, os.path.join(fonts, "times.ttf"), "TimesNewRomanPSMT", "Times New Roman")
    renamed_font(WQY, os.path.join(fonts, "simsun.ttf"), "SimSun", "SimSun",
                 chinese_family="\u5b8b\u4f53", face_offset=0)
    renamed_font(WQY, os.path.join(fonts, "kaiti_gb2312.ttf"), "KaiTi_GB2312", "KaiTi_GB2312", face_offset=0)
    shutil.copyfile(WQY, os.path.join(fonts, "wqy-microhei.ttc"))
    # A Chinese font with digits but no Latin letters.
    lacking_font(WQY, os.path.join(fonts, "hanonly.ttf"), "HanOnly", "HanOnly", "\u56fd\u4e2d\u7b2c\u9875 0123456789",
                 face_offset=0)
    # Name records of other platforms: a Macintosh family is read; records that cannot be decoded
    # (an unknown platform, odd UTF-16, an overlong Macintosh name) are skipped, not fatal.
    tables = renamed_tables(DEJAVU, None, None)
    tables[b"name"] = name_table([
        (1, 0, 0, 1, b"Mac Family"),
        (1, 0, 0, 2, b"Bold"),
        (2, 0, 0x409, 6, b"ISOName"),
        (3, 1, 0x409, 1, b"\0O\0d\0"),
        (1, 0, 0, 4, b"x" * 40),
        (1, 0, 0, 6, b"M" * 200),
        (0, 3, 0, 6, "MacFamilyUnicode".encode("utf-16-be")),
    ])
    with open(os.path.join(fonts, "records.ttf"), "wb") as f:
        f.write(sfnt(tables))
    collection(os.path.join(fonts, "trio.ttc"),
               [renamed_tables(DEJAVU, "Trio" + part, "Trio " + part) for part in ("One", "Two", "Three")])
    # The face without a 'name' table ends the collection: the third face is not listed.
    collection(os.path.join(fonts, "duo.ttc"),
               [renamed_tables(DEJAVU, "DuoOne", "Duo One"), renamed_tables(DEJAVU, None, None),
                renamed_tables(DEJAVU, "DuoThree", "Duo Three")])
    with open(os.path.join(fonts, "broken.ttf"), "wb") as f:
        f.write(b"\0\1\0\0" + b"\xff" * 40)
    with open(os.path.join(fonts, "huge-count.ttc"), "wb") as f:
        f.write(b"ttcf" + struct.pack(">II", 0x00010000, 0xFFFFFFFF) + b"\0" * 16)


# Printable ASCII and Latin-1 without \u00e9 and \u00ef; no symbols, no CJK.
LATIN_WITHOUT_ACCENTS = "".join(chr(c) for c in list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
                                if c not in (0xE9, 0xEF))


def make_lacking_fonts(out):
    """Installed fonts that lack characters which a later face of the fallback chain has: an Arial
    without \u00e9, \u00ef and symbols, a SimSun with few ideographs, and a full KaiTi_GB2312."""
    fonts = os.path.join(out, "fonts-lacking")
    os.makedirs(fonts, exist_ok=True)
    lacking_font(LIBERATION, os.path.join(fonts, "arial.ttf"), "ArialMT", "Arial", LATIN_WITHOUT_ACCENTS)
    lacking_font(WQY, os.path.join(fonts, "simsun.ttf"), "SimSun", "SimSun", "\u56fd\u4e2d\u6587 0123456789",
                 face_offset=0)
    renamed_font(WQY, os.path.join(fonts, "kaiti_gb2312.ttf"), "KaiTi_GB2312", "KaiTi_GB2312", face_offset=0)


def make_fallback_chain_pdfs(out):
    # Symbols that Chinese documents put in a font named Arial (Identity-H with a ToUnicode map),
    # three lines of them between Latin letters.
    text = "Tel\u2460\u2461\u203b\u3012\u2605No" * 3
    codes = list(range(1, len(text) + 1))
    widths = b" ".join(b"%d" % {"T": 611, "e": 556, "l": 222, "N": 722, "o": 556}.get(ch, 1000) for ch in text)
    arial = type0_font(b"Arial", b"CIDFontType2", b"Identity", b"Identity-H", to_unicode=to_unicode_cmap(codes, text),
                       extra=b" /CIDToGIDMap /Identity /W [1 [%s]]" % widths)
    lines = b"".join(b"<%s> Tj 0 -30 Td " % b"".join(b"%04x" % c for c in codes[i:i + 10]) for i in range(0, 30, 10))
    one_page_pdf(os.path.join(out, "symbols-in-arial.pdf"), 300, 120, b"BT /F1 24 Tf 10 90 Td %s ET" % lines, [arial])
    # Accented letters in a simple Arial (WinAnsi): "Caf\u00e9 na\u00efve".
    simple_arial = lambda first: [
        b"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 255 /Encoding /WinAnsiEncoding "
        b"/FontDescriptor %d 0 R >>" % (first + 1),
        b"<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [-665 -325 2000 1040] /ItalicAngle 0 "
        b"/Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>"]
    one_page_pdf(os.path.join(out, "accents-in-arial.pdf"), 300, 60, b"BT /F1 28 Tf 10 20 Td (Caf\351 na\357ve) Tj ET",
                 [simple_arial])
    # Ideographs in the very SimSun the page names, which lacks two of them: "\u4e2d\u6587\u5b57\u4f53".
    simsun = type0_font(b"SimSun", b"CIDFontType2", b"GB1", b"UniGB-UTF16-H")
    one_page_pdf(os.path.join(out, "han-missing-from-simsun.pdf"), 300, 70,
                 b"BT /F1 40 Tf 10 20 Td <%s> Tj ET" % utf16("\u4e2d\u6587\u5b57\u4f53"), [simsun])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    make_pdfs(out)
    make_slow_pdfs(out)
    make_endless_pdfs(out)
    make_memory_pdfs(out)
    make_document_memory_pdfs(out)
    make_page_count_pdfs(out)
    make_page_tree_pdfs(out)
    make_cjk_pdfs(out)
    make_mixed_cjk_pdfs(out)
    make_korean_pdfs(out)
    make_identity_pdfs(out)
    make_contradicted_pdfs(out)
    make_missing_glyph_pdfs(out)
    make_fallback_chain_pdfs(out)
    make_fonts(out)
    make_lacking_fonts(out)
    open(os.path.join(out, ".done"), "w").close()


if __name__ == "__main__":
    main()
