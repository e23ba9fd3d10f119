// Checks of Windows metafile bytes before they reach the metafile player, which trusts the counts and sizes
// inside the records it plays.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/byte_order.h"
#include "richtext/wmf_canvas.h"

namespace velloq::rtf {

namespace {

// The first four bytes of a placeable metafile. A 22-byte placeable header then comes before the
// standard 18-byte header.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kHeaderSize = 18;
// A file with more records than this is rejected outright.
constexpr std::size_t kMaxRecords = 500000;
// Example: 4096 x 4096 is exactly this limit and passes, while 8192 x 4096 is rejected.
constexpr std::int64_t kMaxBitmapPixels = 16LL * 1024 * 1024;

// A record's parameters: `words` 16-bit words at `p`.
struct Params {
    const unsigned char* p;
    std::size_t words;
    // Words past the end of the record read as 0, so no read leaves the record, and a missing
    // count reads as 0.
    std::uint16_t at(std::size_t i) const { return i < words ? le::u16(p + 2 * i) : 0; }
};

// A device-independent bitmap that starts at parameter word `first` and must fit in the rest of the record.
bool soundDib(const Params& params, std::size_t first) {
    if (first >= params.words) return false;
    const unsigned char* dib = params.p + 2 * first;
    // The bytes left in the record from `first` onward. The header, palette and pixels must all
    // fit within them.
    const std::size_t available = (params.words - first) * 2;
    if (available < 12) return false;
    const std::uint32_t headerSize = le::u32(dib);
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteEntrySize = 4;
    // A 12-byte core header has 16-bit fields and 3-byte palette entries. Other headers must be
    // 40..124 bytes and fit within the available bytes; they use 4-byte palette entries.
    if (headerSize == 12) {
        width = le::u16(dib + 4);
        height = le::u16(dib + 6);
        bitCount = le::u16(dib + 10);
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && available >= headerSize) {
        width = le::s32(dib + 4);
        height = le::s32(dib + 8);
        bitCount = le::u16(dib + 14);
        compression = le::u32(dib + 16);
        colorsUsed = le::u32(dib + 32);
    } else {
        return false;
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    if (width * height > kMaxBitmapPixels) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    if (compression != 0 && compression != 3) return false;  // run-length encoded bitmaps are not played
    std::size_t paletteEntries = 0;
    if (bitCount <= 8) {
        // Indexed bitmaps default to 2^bitCount palette entries. A colorsUsed above that is
        // rejected, and bitmaps of 16 bits or more count no palette.
        paletteEntries = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        if (paletteEntries > (1u << bitCount)) return false;
    }
    // With bit-field compression, a 40-byte header is followed by three 4-byte colour masks.
    // Larger headers hold the masks themselves.
    std::size_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // Rows are padded to 4 bytes. Width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes per
    // row.
    const std::size_t stride = static_cast<std::size_t>(((width * bitCount + 31) / 32) * 4);
    const std::size_t needed =
        headerSize + masks + paletteEntries * paletteEntrySize + stride * static_cast<std::size_t>(height);
    return needed <= available;
}

// Whether one record's parameters are consistent with the record's size.
bool soundRecord(std::uint16_t function, const Params& params) {
    switch (function) {
        case 0x0324:  // POLYGON
        case 0x0325:  // POLYLINE
            // A count is followed by x,y pairs, so a count of 5 needs 1 + 10 = 11 words.
            return params.words >= 1 && 1 + 2 * static_cast<std::size_t>(params.at(0)) <= params.words;
        case 0x0538: {  // POLYPOLYGON
            if (params.words < 1) return false;
            const std::size_t polygons = params.at(0);
            // A zero polygon count is rejected, and the per-polygon counts must fit before the
            // points are summed.
            if (polygons == 0 || 1 + polygons > params.words) return false;
            std::size_t points = 0;
            for (std::size_t i = 0; i < polygons; ++i) points += params.at(1 + i);
            return 1 + polygons + 2 * points <= params.words;
        }
        case 0x0521: {  // TEXTOUT
            if (params.words < 1) return false;
            const std::size_t length = params.at(0);
            // Length, then the string padded to whole words, then y and x. A length of 5 needs 1 +
            // 3 + 2 = 6 words.
            return 1 + (length + 1) / 2 + 2 <= params.words;
        }
        case 0x0A32: {  // EXTTEXTOUT
            if (params.words < 4) return false;
            const std::size_t length = params.at(2);
            const std::uint16_t options = params.at(3);
            // When either the opaque bit or the clipping bit is set, a 4-word rectangle comes
            // before the string.
            const std::size_t rect = (options & 0x0006) != 0 ? 4 : 0;
            return 4 + rect + (length + 1) / 2 <= params.words;
        }
        case 0x02FB:  // CREATEFONTINDIRECT
            return params.words >= 9;
        case 0x02FA:  // CREATEPENINDIRECT
            return params.words >= 5;
        case 0x02FC:  // CREATEBRUSHINDIRECT
            return params.words >= 4;
        case 0x00F7:  // CREATEPALETTE
        case 0x0037:  // SETPALENTRIES
        case 0x0436:  // ANIMATEPALETTE
            // Word 1 holds the entry count, and each entry takes two words.
            return params.words >= 2 && 2 + 2 * static_cast<std::size_t>(params.at(1)) <= params.words;
        case 0x0940:  // DIBBITBLT
            // Exactly nine words is the form with no bitmap; any other size must carry a
            // well-formed DIB starting at word 8. The same pattern follows for the stretched form
            // at word 10.
            return params.words == 9 || soundDib(params, 8);
        case 0x0B41:  // DIBSTRETCHBLT
            return params.words == 11 || soundDib(params, 10);
        case 0x0F43:  // STRETCHDIB
            return soundDib(params, 11);
        case 0x0D33:  // SETDIBTODEV
            return soundDib(params, 9);
        case 0x0142:  // DIBCREATEPATTERNBRUSH
            return soundDib(params, 2);
        case 0x0922:  // BITBLT
            return params.words == 9;
        case 0x0B23:  // STRETCHBLT
            return params.words == 11;
        case 0x01F9:  // CREATEPATTERNBRUSH (device-dependent bitmap)
            // Always rejected, so any metafile holding this record is refused.
            return false;
        case 0x06FF:  // CREATEREGION
            return params.words >= 11;
        case 0x0817:  // ARC
        case 0x081A:  // PIE
        case 0x0830:  // CHORD
            return params.words >= 8;
        case 0x061C:  // ROUNDRECT
        case 0x061D:  // PATBLT
            return params.words >= 6;
        case 0x0418:  // ELLIPSE
        case 0x041B:  // RECTANGLE
        case 0x041F:  // SETPIXEL
        case 0x0419:  // FLOODFILL
        case 0x0415:  // EXCLUDECLIPRECT
        case 0x0416:  // INTERSECTCLIPRECT
        case 0x0410:  // SCALEWINDOWEXT
        case 0x0412:  // SCALEVIEWPORTEXT
        case 0x0429:  // FRAMEREGION
            return params.words >= 4;
        case 0x0548:  // EXTFLOODFILL
            return params.words >= 5;
        default:
            // Records with one or two parameters: SETxxx, MOVETO, LINETO, SELECTOBJECT, DELETEOBJECT, ...
            if ((function & 0xFF00) == 0x0200) return params.words >= 2;
            if ((function & 0xFF00) == 0x0100) return params.words >= 1;
            return true;
    }
}

const unsigned char* headerStart(const unsigned char* data, std::size_t size, std::size_t* offset) {
    *offset = 0;
    if (size >= 4 && le::u32(data) == kPlaceableKey) *offset = kPlaceableHeaderSize;
    if (size < *offset + kHeaderSize) return nullptr;
    return data + *offset;
}

}  // namespace

// Returns a copy of the bytes up to and including the end record, with the header rewritten to
// match, or an empty vector to reject the file.
std::vector<unsigned char> soundWindowsMetafile(const unsigned char* data, std::size_t size) {
    std::size_t offset = 0;
    const unsigned char* header = headerStart(data, size, &offset);
    if (header == nullptr) return {};
    const std::uint16_t type = le::u16(header);
    const std::uint16_t headerWords = le::u16(header + 2);
    const std::uint16_t version = le::u16(header + 4);
    // Only types 1 and 2, a 9-word header, and versions 0x0100 or 0x0300 are accepted.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) return {};
    std::size_t pos = offset + kHeaderSize;
    std::size_t records = 0;
    // Starts at 3, the smallest record size in words, so the header's largest-record field is
    // never below it.
    std::size_t largest = 3;
    std::size_t objects = 0;
    bool ended = false;
    // Each record begins with a 32-bit size in words and a 16-bit function number.
    while (pos + 6 <= size) {
        const std::uint32_t words = le::u32(data + pos);
        const std::uint16_t function = le::u16(data + pos + 4);
        // Bytes after the end record are left out of the copy.
        if (function == 0) {  // the end record
            pos += 6;
            ended = true;
            break;
        }
        // A record smaller than its own 3-word prefix, or longer than the bytes that remain,
        // rejects the whole file.
        if (words < 3 || words > (size - pos) / 2) return {};
        if (++records > kMaxRecords) return {};
        const Params params{data + pos + 6, words - 3};
        if (!soundRecord(function, params)) return {};
        // Records that create objects are counted, so the header's object count is at least the
        // number of objects created.
        if (function == 0x02FA || function == 0x02FB || function == 0x02FC || function == 0x00F7 ||
            function == 0x0142 || function == 0x06FF) {
            ++objects;
        }
        largest = std::max<std::size_t>(largest, words);
        pos += static_cast<std::size_t>(words) * 2;
    }
    // Without an end record the records must use the bytes up exactly.
    if (!ended && (pos != size || records == 0)) return {};

    std::vector<unsigned char> sound(data, data + pos);
    if (!ended) {
        // A 3-word end record is appended, so the copy always ends properly.
        const unsigned char end[6] = {3, 0, 0, 0, 0, 0};
        sound.insert(sound.end(), end, end + 6);
    }
    // The player sizes its buffers by the header: the header is made to tell the truth.
    unsigned char* h = sound.data() + offset;
    const std::size_t fileWords = (sound.size() - offset) / 2;
    // The file size in words goes at byte 6, the object count at byte 10 (the larger of the
    // declared and counted values, capped at 0xFFFF), and the largest record at byte 12.
    le::put32(h + 6, static_cast<std::uint32_t>(fileWords));
    le::put16(h + 10, static_cast<std::uint16_t>(
                          std::min<std::size_t>(std::max<std::size_t>(le::u16(h + 10), objects), 0xFFFF)));
    le::put32(h + 12, static_cast<std::uint32_t>(largest));
    return sound;
}

// Returns true when it finds an extent. With a placeable header the result is in twips; otherwise
// it is the first SETWINDOWEXT's extent in the metafile's logical units.
bool windowsMetafileExtent(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (size >= kPlaceableHeaderSize && le::u32(data) == kPlaceableKey) {
        const int w = le::s16(data + 10) - le::s16(data + 6);
        const int h = le::s16(data + 12) - le::s16(data + 8);
        const int inch = le::u16(data + 14);
        // Example: a box 2000 units wide at 1000 units per inch gives 2000 * 1440 / 1000 = 2880
        // twips.
        if (w != 0 && h != 0 && inch > 0) {
            // In twips, whatever the metafile's own units.
            *width = static_cast<int>(std::abs(static_cast<long long>(w)) * 1440 / inch);
            *height = static_cast<int>(std::abs(static_cast<long long>(h)) * 1440 / inch);
            return true;
        }
    }
    std::size_t offset = 0;
    if (headerStart(data, size, &offset) == nullptr) return false;
    std::size_t pos = offset + kHeaderSize;
    while (pos + 6 <= size) {
        const std::uint32_t words = le::u32(data + pos);
        const std::uint16_t function = le::u16(data + pos + 4);
        // The walk gives up at the end record, at a record size that does not fit, or when no
        // SETWINDOWEXT comes first.
        if (function == 0 || words < 3 || words > (size - pos) / 2) return false;
        if (function == 0x020C && words >= 5) {  // SETWINDOWEXT: y, x
            *height = std::abs(static_cast<int>(le::s16(data + pos + 6)));
            *width = std::abs(static_cast<int>(le::s16(data + pos + 8)));
            return *width > 0 && *height > 0;
        }
        pos += static_cast<std::size_t>(words) * 2;
    }
    return false;
}

}  // namespace velloq::rtf
