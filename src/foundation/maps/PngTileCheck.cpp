/*
 * Judges a PNG by its raw bytes, without unpacking a pixel. passes asks hasSignature first, reads
 * the sides from the header chunk and then steps from chunk to chunk up to the end chunk; the
 * first broken rule ends the walk with its reason in why.
 */
#include "foundation/maps/PngTileCheck.h"

#include "foundation/common/Math.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}

bool PngTileCheck::hasSignature(const uint8_t* data, size_t size)
{
    // The size is tested first, so memcmp does not read beyond short data.
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool PngTileCheck::passes(const uint8_t* data, size_t size, wxString& why)
{
    if (!hasSignature(data, size))
    {
        why = "it is no PNG";
        return false;
    }
    // Each chunk: its length, its type, the data and a checksum of four bytes. The header
    // chunk comes first, with the sides in its first eight bytes.
    size_t at = sizeof kSignature;
    // 12 bytes of frame and 13 of header data must be there before anything is read, so with the
    // signature a file needs at least 33 bytes. The subtraction cannot wrap, as hasSignature has
    // ensured 8 bytes.
    if (size - at < 12 + 13 || std::memcmp(data + at + 4, "IHDR", 4) != 0 || Math::getBigEndian(data + at, 4) != 13)
    {
        why = "it does not begin with its header chunk";
        return false;
    }
    const uint32_t width = Math::getBigEndian(data + at + 8, 4);
    const uint32_t height = Math::getBigEndian(data + at + 12, 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    {
        why = wxString::Format("it declares %u x %u pixels, more than %u x %u or none", width, height, kMaxSide,
                               kMaxSide);
        return false;
    }
    while (size - at >= 12)
    {
        const uint32_t length = Math::getBigEndian(data + at, 4);
        // A chunk type is four letters.
        const uint8_t* typeBytes = data + at + 4;
        if (!std::all_of(typeBytes, typeBytes + 4, [](uint8_t c) { return std::isalpha(c) != 0 && c < 0x80; }))
        {
            why = "it has a chunk without a type";
            return false;
        }
        const wxString type = wxString::FromAscii(reinterpret_cast<const char*>(typeBytes), 4);
        // Compared by subtraction, because at + 12 + length could wrap in a 32-bit size_t. With 30
        // bytes left a chunk may claim at most 18. This also keeps at from passing size, on which
        // the loop's condition relies.
        if (length > size - at - 12)
        {
            why = wxString::Format("its chunk \"%s\" claims %u bytes, more than the file holds", type, length);
            return false;
        }
        at += 12 + size_t{length};
        if (type == "IEND")
            return true;
    }
    why = "it ends before its last chunk";
    return false;
}
