#include "ecusim/EcuSimStateFile.h"

#include "common/FileHelper.h"

#include <wx/string.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace
{
const char* const kComment = "# tb_ecusim burned pages";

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
}

std::string EcuSimStateFile::format(const Pages& pages)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = std::string(kComment) + "\n";
    for (const auto& [pageNo, image] : pages)
    {
        text += "page " + std::to_string(pageNo) + " " + std::to_string(image.size()) + " ";
        for (uint8_t byte : image)
        {
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        }
        text += "\n";
    }
    return text;
}

bool EcuSimStateFile::save(const Pages& pages)
{
    const std::string text = format(pages);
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
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return MISSING;
    Pages read;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string word;
        long pageNo = -1;
        long size = -1;
        std::string hex;
        std::string extra;
        if (!(fields >> word >> pageNo >> size >> hex) || word != "page" || (fields >> extra))
            return malformed(number, "not a page line");
        const auto expected = sizes.find(static_cast<int>(pageNo));
        if (expected == sizes.end())
            return malformed(number, "page " + std::to_string(pageNo) + " is not a page of this firmware");
        if (size < 0 || static_cast<size_t>(size) != expected->second || hex.size() != 2 * expected->second)
            return malformed(number, "page " + std::to_string(pageNo) + " does not hold " +
                                         std::to_string(expected->second) + " bytes");
        if (read.count(static_cast<int>(pageNo)))
            return malformed(number, "page " + std::to_string(pageNo) + " given twice");
        EcuSimulator::Bytes image(expected->second);
        for (size_t i = 0; i < image.size(); ++i)
        {
            const int high = hexDigit(hex[2 * i]);
            const int low = hexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0)
                return malformed(number, "page " + std::to_string(pageNo) + " holds a byte that is no hex number");
            image[i] = static_cast<uint8_t>(high << 4 | low);
        }
        read[static_cast<int>(pageNo)] = image;
    }
    if (in.bad())
        return malformed(number, "cannot be read");
    for (const auto& [pageNo, size] : sizes)
    {
        if (!read.count(pageNo))
            return malformed(number, "page " + std::to_string(pageNo) + " is missing");
    }
    pages = read;
    return LOADED;
}
