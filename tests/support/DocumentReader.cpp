/*
 * Reads converter output back for tests. A .docx goes through a ZIP reader that walks the central
 * directory, checks each entry against its local header, inflates it and verifies its size and
 * CRC; its document part is then decoded from UTF-8 and walked tag by tag for paragraph text. An
 * RTF file is scanned byte by byte for text, braces and control words. ReadDocumentParagraphs
 * picks the reader by file name, and ParagraphsOf turns a joined text into the paragraph list the
 * readers should match. Each public reader reports failure as false with a reason in error.
 */
#include "DocumentReader.h"

#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>

namespace docread {
namespace {

// Only a failure to open gives false; the loop stops at the first read that returns no bytes.
bool ReadFile(const std::wstring& path, std::string& bytes) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    bytes.clear();
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
    fclose(file);
    return true;
}

// Little-endian reads, the byte order ZIP stores: Get32 of the bytes 50 4B 05 06 gives 0x06054b50.
// These index without checks, so callers must test bounds first.
std::uint32_t Get16(const std::string& d, size_t at) {
    return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
}
std::uint32_t Get32(const std::string& d, size_t at) { return Get16(d, at) | (Get16(d, at + 2) << 16); }

// Empty input gives an empty string with valid true. The first call measures the result, and with
// MB_ERR_INVALID_CHARS it gives 0 on any bad sequence; the second call converts bytes that have
// already passed that check.
std::wstring Utf8ToWide(const std::string& text, bool& valid) {
    valid = true;
    if (text.empty()) return std::wstring();
    int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) {
        valid = false;
        return std::wstring();
    }
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size);
    return out;
}

// Fills entries (name to contents) and names (directory order). A repeated name appears twice in
// names, but entries keeps only its last contents.
bool ReadZip(const std::wstring& path, std::map<std::string, std::string>& entries, std::vector<std::string>& names,
             std::string& error) {
    std::string zip;
    if (!ReadFile(path, zip)) return error = "cannot read the file", false;
    // The end record is looked for only in the last 22 bytes, its fixed size, so an archive that
    // ends in a comment is reported as having no end record.
    if (zip.size() < 22 || Get32(zip, zip.size() - 22) != 0x06054b50) return error = "no end record", false;
    const size_t end = zip.size() - 22;
    const size_t count = Get16(zip, end + 10);
    const size_t directorySize = Get32(zip, end + 12);
    // Offsets 10, 12 and 16 of the end record hold the entry count, the directory size and the
    // directory start. The directory must end exactly where the end record begins.
    size_t at = Get32(zip, end + 16);
    if (at + directorySize != end) return error = "central directory misplaced", false;
    for (size_t i = 0; i < count; ++i) {
        // Each central header is 46 fixed bytes followed by the name, extra field and comment.
        // Their lengths at offsets 28, 30 and 32 move at to the next header.
        if (at + 46 > end || Get32(zip, at) != 0x02014b50) return error = "bad central header", false;
        const std::uint32_t method = Get16(zip, at + 10), crc = Get32(zip, at + 16);
        const std::uint32_t packed = Get32(zip, at + 20), size = Get32(zip, at + 24);
        const size_t nameLength = Get16(zip, at + 28);
        const std::string name = zip.substr(at + 46, nameLength);
        const size_t local = Get32(zip, at + 42);
        at += 46 + nameLength + Get16(zip, at + 30) + Get16(zip, at + 32);
        // The local header repeats the method, the CRC, both sizes and the name, and any
        // difference fails the entry.
        if (local + 30 > zip.size() || Get32(zip, local) != 0x04034b50) return error = "bad local header " + name, false;
        if (Get16(zip, local + 8) != method || Get32(zip, local + 14) != crc || Get32(zip, local + 18) != packed ||
            Get32(zip, local + 22) != size || zip.compare(local + 30, Get16(zip, local + 26), name) != 0) {
            return error = "local and central headers differ for " + name, false;
        }
        // Data starts after the local header's 30 bytes, its name and its own extra field, whose
        // length can differ from the central one.
        const size_t dataAt = local + 30 + Get16(zip, local + 26) + Get16(zip, local + 28);
        if (dataAt + packed > zip.size()) return error = "data beyond the end for " + name, false;
        std::string data;
        if (method == 0) {
            data = zip.substr(dataAt, packed);
        } else if (method == 8) {
            data.assign(size, '\0');
            z_stream stream = {};
            // ZIP stores deflate data without the zlib wrapper, hence the negative window bits.
            // The output buffer is exactly the declared size and Z_FINISH must finish in one call,
            // so data that inflates to more than that ends without Z_STREAM_END and fails.
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef*>(&zip[dataAt]);
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(&data[0]);
            stream.avail_out = size;
            int rc = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            if (rc != Z_STREAM_END) return error = "cannot inflate " + name, false;
        } else {
            return error = "unknown method for " + name, false;
        }
        // Catches stored entries whose packed and declared sizes differ. Inflated data already has
        // the declared size, so for those entries the CRC below checks the content.
        if (data.size() != size) return error = "wrong size for " + name, false;
        if (crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())) != crc) {
            return error = "CRC mismatch for " + name, false;
        }
        names.push_back(name);
        entries[name] = data;
    }
    return true;
}

// Replaces the five predefined XML entities; any other entity, numeric references included,
// becomes '?'. Example: a&lt;b&amp;c gives a<b&c.
std::wstring Unescape(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        size_t semi = text.find(L';', i);
        std::wstring entity = text.substr(i + 1, semi - i - 1);
        if (entity == L"amp") out += L'&';
        else if (entity == L"lt") out += L'<';
        else if (entity == L"gt") out += L'>';
        else if (entity == L"quot") out += L'"';
        else if (entity == L"apos") out += L'\'';
        else out += L'?';
        i = semi;
    }
    return out;
}

// A small well-formedness check and paragraph walk of WordprocessingML.
bool ParseWordDocument(const std::wstring& xml, std::vector<std::wstring>& paragraphs, std::string& error) {
    // open is the stack of element names not yet closed. Text is kept only while the innermost
    // open element is w:t, so <w:p><w:r><w:t>a&amp;b</w:t></w:r></w:p> gives the paragraph a&b,
    // and text directly inside other elements is dropped.
    std::vector<std::wstring> open;
    std::wstring paragraph;
    bool inParagraph = false;
    size_t at = 0;
    while (at < xml.size()) {
        if (xml[at] != L'<') {
            size_t next = xml.find(L'<', at);
            if (next == std::wstring::npos) next = xml.size();
            if (!open.empty() && open.back() == L"w:t") paragraph += Unescape(xml.substr(at, next - at));
            at = next;
            continue;
        }
        size_t close = xml.find(L'>', at);
        if (close == std::wstring::npos) return error = "unterminated tag", false;
        std::wstring tag = xml.substr(at + 1, close - at - 1);
        at = close + 1;
        // Empty tags and tags starting with ? (the XML declaration) are skipped and never pushed.
        if (tag.empty() || tag[0] == L'?') continue;
        if (tag[0] == L'/') {
            // An end tag must name the innermost open element exactly; only the end of w:p closes
            // a paragraph.
            if (open.empty() || open.back() != tag.substr(1)) return error = "mismatched end tag", false;
            open.pop_back();
            if (tag == L"/w:p") {
                paragraphs.push_back(paragraph);
                inParagraph = false;
            }
            continue;
        }
        // The name ends at the first space or slash, so <w:tab/> gives w:tab and <w:p w:rsidR="1">
        // gives w:p.
        const bool selfClosing = tag.back() == L'/';
        std::wstring name = tag.substr(0, tag.find_first_of(L" /"));
        // A w:p opened inside an open paragraph fails. An empty <w:p/> adds an empty paragraph at
        // once and opens nothing.
        if (name == L"w:p") {
            if (inParagraph) return error = "nested paragraph", false;
            paragraph.clear();
            inParagraph = !selfClosing;
            if (selfClosing) paragraphs.push_back(L"");
        }
        if (name == L"w:tab" && selfClosing) paragraph += L'\t';
        if (!selfClosing) open.push_back(name);
    }
    if (!open.empty()) return error = "unclosed elements", false;
    return true;
}

}  // namespace

// Runs the full check of ReadZip, which inflates and CRC-tests every entry, then drops the
// contents.
bool ReadZipNames(const std::wstring& path, std::vector<std::string>& names, std::string& error) {
    std::map<std::string, std::string> entries;
    return ReadZip(path, entries, names, error);
}

bool ReadDocxParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error) {
    std::map<std::string, std::string> entries;
    std::vector<std::string> names;
    paragraphs.clear();
    if (!ReadZip(path, entries, names, error)) return false;
    // The package counts as sound only if it holds the content-types and package-relationships
    // parts as well as the document part.
    if (!entries.count("[Content_Types].xml") || !entries.count("_rels/.rels") || !entries.count("word/document.xml")) {
        return error = "a required part is missing", false;
    }
    bool valid = false;
    std::wstring xml = Utf8ToWide(entries["word/document.xml"], valid);
    if (!valid) return error = "document part is not UTF-8", false;
    return ParseWordDocument(xml, paragraphs, error);
}

bool ReadRtfParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error) {
    std::string rtf;
    paragraphs.clear();
    if (!ReadFile(path, rtf)) return error = "cannot read the file", false;
    if (rtf.compare(0, 6, "{\\rtf1") != 0) return error = "not RTF", false;
    std::wstring paragraph;
    int depth = 0, skipDepth = -1;
    bool anyText = false;
    for (size_t i = 0; i < rtf.size();) {
        char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            // Only a group whose text starts with \fonttbl{ marks its depth. Everything up to that
            // group's closing brace, nested font groups included, adds no text.
            if (rtf.compare(i, 9, "\\fonttbl{") == 0 && skipDepth < 0) skipDepth = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth) skipDepth = -1;
            --depth;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const bool skipping = skipDepth >= 0;
        if (c != '\\') {
            // Each byte is widened as it stands, so the byte 0xE9 becomes U+00E9 with no code page
            // applied.
            if (!skipping) paragraph += static_cast<wchar_t>(static_cast<unsigned char>(c)), anyText = true;
            ++i;
            continue;
        }
        // An escaped backslash or brace is a literal character. Any other backslash starts a
        // control word: letters, then an optional signed number, then one space that belongs to
        // the word. Example: \fs24 Hello gives the word fs and the number 24, and the text starts
        // at H.
        char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (next == '\\' || next == '{' || next == '}') {
            if (!skipping) paragraph += static_cast<wchar_t>(next), anyText = true;
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < rtf.size() && isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        std::string word = rtf.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < rtf.size() && (rtf[k] == '-' || isdigit(static_cast<unsigned char>(rtf[k])))) {
            ++k;
            while (k < rtf.size() && isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        }
        std::string number = rtf.substr(j, k - j);
        if (k < rtf.size() && rtf[k] == ' ') ++k;
        i = k;
        // Control words other than par, tab and u, such as \b or \f0, add nothing.
        if (skipping) continue;
        if (word == "par") {
            paragraphs.push_back(paragraph);
            paragraph.clear();
            anyText = false;
        } else if (word == "tab") {
            paragraph += L'\t';
            anyText = true;
        } else if (word == "u") {
            paragraph += static_cast<wchar_t>(static_cast<std::uint16_t>(std::stoi(number)));
            anyText = true;
            // \uc1: one stand-in follows, a hex escape or a plain character.
            if (rtf.compare(i, 2, "\\'") == 0) {
                i += 4;
            } else if (i < rtf.size() && rtf[i] != '\\' && rtf[i] != '{' && rtf[i] != '}') {
                ++i;
            }
        }
    }
    // Brace balance is checked only after the whole scan. Text after the last \par becomes a final
    // paragraph only if something was added to it.
    if (depth != 0) return error = "unbalanced braces", false;
    if (anyText) paragraphs.push_back(paragraph);
    return true;
}

bool ReadDocumentParagraphs(const std::wstring& path, std::vector<std::wstring>& paragraphs, std::string& error) {
    // The name must be longer than the five suffix characters, so a name that is just .docx is
    // read as RTF. The suffix test ignores case.
    const bool docx = path.size() > 5 && lstrcmpiW(path.c_str() + path.size() - 5, L".docx") == 0;
    return docx ? ReadDocxParagraphs(path, paragraphs, error) : ReadRtfParagraphs(path, paragraphs, error);
}

// CR LF counts as one line end. A last line without an end is added only when it is non-empty.
// Examples: a\r\nb gives a and b; a\n\n gives a and an empty paragraph.
std::vector<std::wstring> ParagraphsOf(const std::wstring& joinedText) {
    std::vector<std::wstring> paragraphs;
    std::wstring line;
    for (size_t i = 0; i < joinedText.size(); ++i) {
        const wchar_t c = joinedText[i];
        if (c == L'\r' && i + 1 < joinedText.size() && joinedText[i + 1] == L'\n') continue;
        if (c == L'\n' || c == L'\r') {
            paragraphs.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) paragraphs.push_back(line);
    return paragraphs;
}

}  // namespace docread
