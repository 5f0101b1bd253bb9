/*
 * Turns burned pages and flash into lines of text and back. Saving formats everything in memory
 * and hands it to one atomic write. Loading parses line by line into local copies and gives them
 * to the caller after the last check, so any result but LOADED leaves the caller's maps as they
 * were. The overloads without a flash call the full ones with an empty flash.
 */
#include "ecusim/EcuSimStateFile.h"

#include "foundation/common/FileHelper.h"

#include <wx/string.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace
{
const char* const kComment = "# tb_ecusim burned pages and flash";
// The K5's flash: 512 pages of at most 256 bytes.
const long kMostFlashPages = 511;
const size_t kMostFlashPageBytes = 256;

// Gives 0 to 15, or -1 for a character that is no hex digit. Both cases are read: 'b' and 'B' give
// 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Writes two upper-case digits per byte, high half first and without separators: {0x12, 0xAB}
// becomes "12AB".
std::string hexOf(const EcuSimulator::Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (uint8_t byte : bytes)
    {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// False when a digit is no hex digit or one is left over.
bool bytesOf(const std::string& hex, EcuSimulator::Bytes& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    // The old content is replaced, and on a bad digit the bytes stay partly filled, so a caller
    // must drop them when the result is false.
    bytes.assign(hex.size() / 2, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}
}

std::string EcuSimStateFile::format(const Pages& pages)
{
    return format(pages, Flash());
}

// The maps iterate in the order of their keys, so equal content gives equal text. A configuration
// page states its size, as in "page 5 2 12AB"; for a flash page the number of digits tells it.
std::string EcuSimStateFile::format(const Pages& pages, const Flash& flash)
{
    std::string text = std::string(kComment) + "\n";
    for (const auto& [pageNo, image] : pages)
        text += "page " + std::to_string(pageNo) + " " + std::to_string(image.size()) + " " + hexOf(image) + "\n";
    for (const auto& [pageNo, image] : flash.pages)
        text += "flash " + std::to_string(pageNo) + " " + hexOf(image) + "\n";
    for (const auto& [pageNo, sum] : flash.checksums)
    {
        // Shifting puts the most significant byte first whatever the byte order of the machine:
        // 0x89ABCDEF becomes "89ABCDEF".
        const EcuSimulator::Bytes bytes{static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16),
                                        static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)};
        text += "sum " + std::to_string(pageNo) + " " + hexOf(bytes) + "\n";
    }
    if (flash.loaderStays)
        text += "loader stays\n";
    return text;
}

bool EcuSimStateFile::save(const Pages& pages)
{
    return save(pages, Flash());
}

bool EcuSimStateFile::save(const Pages& pages, const Flash& flash)
{
    const std::string text = format(pages, flash);
    wxString reason;
    if (FileHelper::writeAtomically(wxString::FromUTF8(m_path), text.data(), text.size(), &reason))
        return true;
    m_error = std::string(reason.ToUTF8().data());
    return false;
}

EcuSimStateFile::Result EcuSimStateFile::malformed(int line, const std::string& what)
{
    m_error = m_path + ":" + std::to_string(line) + ": " + what;
    return MALFORMED;
}

EcuSimStateFile::Result EcuSimStateFile::load(const std::map<int, size_t>& sizes, Pages& pages)
{
    // The flash is parsed and then dropped, so a bad flash line makes this overload fail too.
    Flash flash;
    return load(sizes, pages, flash);
}

EcuSimStateFile::Result EcuSimStateFile::load(const std::map<int, size_t>& sizes, Pages& pages, Flash& flash)
{
    std::ifstream in(m_path, std::ios::binary);
    // Any failure to open counts as MISSING, not just an absent file.
    if (!in)
        return MISSING;
    Pages read;
    Flash readFlash;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        // With CR LF line ends getline leaves the CR, which would otherwise stick to the last word
        // and spoil the comparison or the hex digits.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Compared as a whole line before it is split, so "loader stays now" falls through to the
        // page check and is refused there.
        if (line == "loader stays")
        {
            readFlash.loaderStays = true;
            continue;
        }
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "flash" || word == "sum")
        {
            long pageNo = -1;
            std::string hex;
            std::string extra;
            EcuSimulator::Bytes bytes;
            // The read into extra has to fail: one more word on the line makes it malformed. Page
            // 511 is accepted, 512 and -1 are not.
            if (!(fields >> pageNo >> hex) || (fields >> extra) || pageNo < 0 || pageNo > kMostFlashPages)
                return malformed(number, "not a " + word + " line");
            const std::string what = word + " page " + std::to_string(pageNo);
            if (!bytesOf(hex, bytes))
                return malformed(number, what + " holds a byte that is no hex number");
            const unsigned flashPage = static_cast<unsigned>(pageNo);
            if (word == "flash")
            {
                if (bytes.empty() || bytes.size() > kMostFlashPageBytes)
                    return malformed(number,
                                     what + " does not hold 1 to " + std::to_string(kMostFlashPageBytes) + " bytes");
                // emplace keeps an existing entry and reports false, which catches the second line
                // for a page. Pages and checksums are separate maps, so one page may have a line
                // of both kinds.
                if (!readFlash.pages.emplace(flashPage, bytes).second)
                    return malformed(number, what + " given twice");
                continue;
            }
            if (bytes.size() != 4)
                return malformed(number, what + " is no 4-byte checksum");
            // The bytes are widened to 32 unsigned bits first; as an int, 0x89 shifted by 24 would
            // run into the sign bit.
            const uint32_t sum = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
            if (!readFlash.checksums.emplace(flashPage, sum).second)
                return malformed(number, what + " given twice");
            continue;
        }
        long pageNo = -1;
        long size = -1;
        std::string hex;
        std::string extra;
        if (word != "page" || !(fields >> pageNo >> size >> hex) || (fields >> extra))
            return malformed(number, "not a page line");
        const auto expected = sizes.find(static_cast<int>(pageNo));
        if (expected == sizes.end())
            return malformed(number, "page " + std::to_string(pageNo) + " is not a page of this firmware");
        // The stated size, the expected size and the number of digits must all agree. For a page
        // of 2 bytes, "3 12AB00" fails on the stated size and "2 12A" on its three digits.
        if (size < 0 || static_cast<size_t>(size) != expected->second || hex.size() != 2 * expected->second)
            return malformed(number, "page " + std::to_string(pageNo) + " does not hold " +
                                         std::to_string(expected->second) + " bytes");
        if (read.count(static_cast<int>(pageNo)))
            return malformed(number, "page " + std::to_string(pageNo) + " given twice");
        EcuSimulator::Bytes image;
        if (!bytesOf(hex, image))
            return malformed(number, "page " + std::to_string(pageNo) + " holds a byte that is no hex number");
        read[static_cast<int>(pageNo)] = image;
    }
    // The loop ends alike at the end of the file and on a read error; bad() tells the two apart.
    if (in.bad())
        return malformed(number, "cannot be read");
    // Foreign pages were refused above, so once none is missing the pages match sizes exactly. The
    // message carries the number of the last line read.
    for (const auto& [pageNo, size] : sizes)
    {
        if (!read.count(pageNo))
            return malformed(number, "page " + std::to_string(pageNo) + " is missing");
    }
    pages = read;
    flash = readFlash;
    return LOADED;
}
