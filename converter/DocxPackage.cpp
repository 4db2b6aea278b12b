#include "DocxPackage.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "BinaryFile.h"
#include "DocumentMarkup.h"

// Layout: the parts "[Content_Types].xml", "_rels/.rels" and, last, "word/document.xml", all
// stored uncompressed; then the central directory and its end record. The document part ends
// with a fixed tail (the open paragraph's closing when the last text did not end its line, the
// section properties, the end of body and document). An append overwrites that tail with the
// new paragraphs and a new tail, writes the central directory again behind them and corrects
// the sizes and CRC in the part's two headers. Its cost depends on the new text only.
//
// The CRC of the document part without its tail and whether a paragraph is open are kept in an
// extra field of the part's central directory entry (an ID of our own, which other readers
// skip), so that the new CRC follows from the old one without reading the document back.

namespace {

constexpr char kDocumentName[] = "word/document.xml";
constexpr std::uint16_t kStateFieldId = 0x5157;  // "WQ"
constexpr size_t kStateFieldSize = 5;            // CRC of the part without its tail; paragraph open

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kLargestCentralDirectory = 64 * 1024;

constexpr char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";
constexpr char kPackageRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";
constexpr char kDocumentHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
// A4 with the usual Chinese margins.
constexpr char kDocumentTail[] =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" "
    "w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

std::string Tail(bool paragraphOpen) {
    return paragraphOpen ? std::string(kWordCloseParagraph) + kDocumentTail : std::string(kDocumentTail);
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}
std::uint16_t Get16(const std::string& data, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}
std::uint32_t Get32(const std::string& data, size_t at) {
    return Get16(data, at) | (static_cast<std::uint32_t>(Get16(data, at + 2)) << 16);
}
void Set32(std::string& data, size_t at, std::uint32_t value) {
    std::string bytes;
    Put32(bytes, value);
    data.replace(at, 4, bytes);
}

std::uint32_t Crc(std::uint32_t crc, const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}
std::uint32_t CrcCombine(std::uint32_t first, std::uint32_t second, size_t secondLength) {
    return static_cast<std::uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

std::string StateField(std::uint32_t prefixCrc, bool paragraphOpen) {
    std::string field;
    Put16(field, kStateFieldId);
    Put16(field, kStateFieldSize);
    Put32(field, prefixCrc);
    field += static_cast<char>(paragraphOpen ? 1 : 0);
    return field;
}

struct DosTime {
    std::uint16_t time;
    std::uint16_t date;
};

DosTime Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {static_cast<std::uint16_t>((now.wHour << 11) | (now.wMinute << 5) | (now.wSecond / 2)),
            static_cast<std::uint16_t>(((now.wYear - 1980) << 9) | (now.wMonth << 5) | now.wDay)};
}

struct Entry {
    std::string name;
    std::string data;
    std::uint32_t crc;
    std::string centralExtra;
    std::uint32_t offset = 0;
};

// The fields that local and central headers share, from "version needed" to the name's length.
std::string CommonHeader(const Entry& entry, DosTime stamp) {
    std::string out;
    Put16(out, 20);  // version needed
    Put16(out, 0);   // flags
    Put16(out, 0);   // stored
    Put16(out, stamp.time);
    Put16(out, stamp.date);
    Put32(out, entry.crc);
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put16(out, static_cast<std::uint16_t>(entry.name.size()));
    return out;
}

std::string Package(std::vector<Entry>& entries) {
    const DosTime stamp = Now();
    std::string out;
    for (Entry& entry : entries) {
        entry.offset = static_cast<std::uint32_t>(out.size());
        Put32(out, kLocalHeaderSignature);
        out += CommonHeader(entry, stamp);
        Put16(out, 0);  // no extra field
        out += entry.name;
        out += entry.data;
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    for (const Entry& entry : entries) {
        Put32(out, kCentralHeaderSignature);
        Put16(out, 20);  // made by: MS-DOS, version 2.0
        out += CommonHeader(entry, stamp);
        Put16(out, static_cast<std::uint16_t>(entry.centralExtra.size()));
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, entry.offset);
        out += entry.name;
        out += entry.centralExtra;
    }
    const std::uint32_t directorySize = static_cast<std::uint32_t>(out.size()) - directoryOffset;
    Put32(out, kEndRecordSignature);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);  // comment
    return out;
}

Entry MakeEntry(const char* name, std::string data) {
    Entry entry;
    entry.name = name;
    entry.data = std::move(data);
    entry.crc = Crc(0, entry.data);
    return entry;
}

// Where the document part and its append state lie in a package of ours.
struct DocumentPart {
    std::string directory;  // the central directory as read
    std::string endRecord;  // the end record as read
    std::uint32_t directoryOffset = 0;
    size_t entryAt = 0;  // the part's central header in `directory`
    size_t stateAt = 0;  // the data of the state field in `directory`
    std::uint32_t localOffset = 0;
    std::uint64_t dataEnd = 0;
    std::uint32_t size = 0;
    std::uint32_t prefixCrc = 0;
    bool paragraphOpen = false;
};

bool FindDocumentPart(const BinaryFile& file, DocumentPart& part) {
    std::uint64_t fileSize = 0;
    std::string& end = part.endRecord;
    if (!file.Size(fileSize) || fileSize < kEndRecordSize ||
        !file.ReadAt(fileSize - kEndRecordSize, kEndRecordSize, end) || Get32(end, 0) != kEndRecordSignature) {
        return false;
    }
    const std::uint32_t directorySize = Get32(end, 12);
    part.directoryOffset = Get32(end, 16);
    if (directorySize > kLargestCentralDirectory ||
        static_cast<std::uint64_t>(part.directoryOffset) + directorySize + kEndRecordSize != fileSize ||
        !file.ReadAt(part.directoryOffset, directorySize, part.directory)) {
        return false;
    }
    const std::string& directory = part.directory;
    bool found = false;
    for (size_t at = 0; at + kCentralHeaderSize <= directory.size();) {
        if (Get32(directory, at) != kCentralHeaderSignature) return false;
        const size_t nameLength = Get16(directory, at + 28);
        const size_t extraLength = Get16(directory, at + 30);
        const size_t commentLength = Get16(directory, at + 32);
        const size_t next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > directory.size()) return false;
        if (directory.compare(at + kCentralHeaderSize, nameLength, kDocumentName) == 0 &&
            nameLength == sizeof(kDocumentName) - 1) {
            part.entryAt = at;
            found = Get16(directory, at + 10) == 0 && Get32(directory, at + 20) == Get32(directory, at + 24);
            part.size = Get32(directory, at + 24);
            part.localOffset = Get32(directory, at + 42);
            bool hasState = false;
            const size_t extraEnd = at + kCentralHeaderSize + nameLength + extraLength;
            for (size_t field = extraEnd - extraLength; field < extraEnd;) {
                // A field cut short by the extra's end would be read, and written by the append,
                // past it.
                if (extraEnd - field < 4) return false;
                const size_t fieldSize = Get16(directory, field + 2);
                if (extraEnd - field - 4 < fieldSize) return false;
                if (Get16(directory, field) == kStateFieldId && fieldSize == kStateFieldSize) {
                    part.stateAt = field + 4;
                    part.prefixCrc = Get32(directory, part.stateAt);
                    part.paragraphOpen = directory[part.stateAt + 4] != 0;
                    hasState = true;
                }
                field += 4 + fieldSize;
            }
            found = found && hasState;
        }
        at = next;
    }
    if (!found) return false;
    std::string local;
    if (!file.ReadAt(part.localOffset, kLocalHeaderSize, local) || Get32(local, 0) != kLocalHeaderSignature) {
        return false;
    }
    part.dataEnd = static_cast<std::uint64_t>(part.localOffset) + kLocalHeaderSize + Get16(local, 26) +
                   Get16(local, 28) + part.size;
    // The part must be the last data before the central directory, or the append would overwrite
    // the next one.
    return part.dataEnd == part.directoryOffset;
}

}  // namespace

ConverterResult WriteNewDocx(const std::wstring& path, const std::wstring& text) {
    bool paragraphOpen = false;
    const std::string prefix = kDocumentHead + WordMarkup(text, paragraphOpen);
    std::vector<Entry> entries;
    entries.push_back(MakeEntry("[Content_Types].xml", kContentTypes));
    entries.push_back(MakeEntry("_rels/.rels", kPackageRelationships));
    Entry document = MakeEntry(kDocumentName, prefix + Tail(paragraphOpen));
    document.centralExtra = StateField(Crc(0, prefix), paragraphOpen);
    entries.push_back(std::move(document));
    if (entries.back().data.size() > 0xFFFF0000u) return kWriteFailed;

    BinaryFile file;
    if (!file.Create(path) || !file.WriteAt(0, Package(entries))) return kWriteFailed;
    return kConverted;
}

ConverterResult AppendDocx(const std::wstring& path, const std::wstring& text) {
    BinaryFile file;
    if (!file.OpenExisting(path)) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return kWriteFailed;
        return WriteNewDocx(path, text);
    }
    DocumentPart part;
    if (!FindDocumentPart(file, part)) return kNotAppendable;
    const std::string oldTail = Tail(part.paragraphOpen);
    std::string tailRead;
    if (part.size < oldTail.size() || !file.ReadAt(part.dataEnd - oldTail.size(), oldTail.size(), tailRead) ||
        tailRead != oldTail) {
        return kNotAppendable;
    }
    if (text.empty()) return kConverted;

    bool paragraphOpen = part.paragraphOpen;
    const std::string added = WordMarkup(text, paragraphOpen);
    const std::string newTail = Tail(paragraphOpen);
    const std::uint64_t newSize = static_cast<std::uint64_t>(part.size) - oldTail.size() + added.size() + newTail.size();
    if (newSize > 0xFFFF0000u) return kWriteFailed;
    const std::uint32_t prefixCrc = CrcCombine(part.prefixCrc, Crc(0, added), added.size());
    const std::uint32_t crc = CrcCombine(prefixCrc, Crc(0, newTail), newTail.size());
    const std::uint32_t size = static_cast<std::uint32_t>(newSize);

    std::string& directory = part.directory;
    Set32(directory, part.entryAt + 16, crc);
    Set32(directory, part.entryAt + 20, size);
    Set32(directory, part.entryAt + 24, size);
    Set32(directory, part.stateAt, prefixCrc);
    directory[part.stateAt + 4] = static_cast<char>(paragraphOpen ? 1 : 0);
    const std::uint64_t writeAt = part.dataEnd - oldTail.size();
    const std::uint64_t directoryOffset = writeAt + added.size() + newTail.size();
    if (directoryOffset + directory.size() + part.endRecord.size() > 0xFFFFFFFFu) return kWriteFailed;
    Set32(part.endRecord, 16, static_cast<std::uint32_t>(directoryOffset));

    std::string localFields;
    Put32(localFields, crc);
    Put32(localFields, size);
    Put32(localFields, size);
    if (!file.WriteAt(writeAt, added + newTail + directory + part.endRecord) ||
        !file.Truncate(directoryOffset + directory.size() + part.endRecord.size()) ||
        !file.WriteAt(part.localOffset + 14, localFields)) {
        return kWriteFailed;
    }
    return kConverted;
}
