/*
 * Walks the segments of a JPEG from marker to marker until the first frame header and judges the
 * picture by the size declared there. Compressed data is not read, and what follows the frame
 * header is not examined.
 */
#include "foundation/maps/JpegTileCheck.h"

namespace
{
// JPEG stores the high byte first: 01 00 gives 256.
unsigned bigEndianWord(const uint8_t* at)
{
    return (unsigned{at[0]} << 8u) | at[1];
}

// The frame headers of every coding; 0xC4, 0xC8 and 0xCC share the range but are tables.
bool isFrameHeader(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length.
bool standsAlone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}
}

bool JpegTileCheck::hasSignature(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool JpegTileCheck::passes(const uint8_t* data, size_t size, wxString& why)
{
    if (!hasSignature(data, size))
    {
        why = "it is no JPEG";
        return false;
    }
    // Skips the two-byte start marker; the third byte of the signature already opens the next one.
    size_t at = 2;
    while (at < size)
    {
        if (data[at] != 0xFF)
        {
            why = "it has a segment without its marker";
            return false;
        }
        // Any number of fill bytes may come before a marker.
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const uint8_t marker = data[at++];
        if (standsAlone(marker))
            continue;
        // End of image or start of scan: a frame header has to come before either.
        if (marker == 0xD9 || marker == 0xDA)
        {
            why = "it has no frame header before its picture data";
            return false;
        }
        if (size - at < 2)
            break;
        const size_t length = bigEndianWord(data + at);
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. The
        // offset still stands on the length field, which lets the step at the loop's end land on
        // the next marker.
        if (length < 2 || length > size - at)
        {
            why = wxString::Format("its segment 0x%02X claims %zu bytes, more than the file holds", marker, length);
            return false;
        }
        if (isFrameHeader(marker))
        {
            // Length, precision, then the height and the width.
            if (length < 8)
                break;
            // The bytes 00 11 08 01 00 02 00 read as length 17, precision 8, height 256 and width
            // 512.
            const unsigned height = bigEndianWord(data + at + 3);
            const unsigned width = bigEndianWord(data + at + 5);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
            {
                why = wxString::Format("it declares %u x %u pixels, more than %u x %u or none", width, height,
                                       kMaxSide, kMaxSide);
                return false;
            }
            return true;
        }
        at += length;
    }
    why = "it ends before its frame header";
    return false;
}
