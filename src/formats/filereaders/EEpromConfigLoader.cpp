/*
 * Rebuilds the EEPROM image from a text dump: download clears the image and the count, runs the
 * dump through parseLine, then posts the outcome, which is a success when the count equals
 * kEepromSize.
 */
#include "formats/filereaders/EEpromConfigLoader.h"

#include "foundation/common/Math.h"
#include "foundation/common/Utils.h"

#include <algorithm>

EEpromConfigLoader::EEpromConfigLoader(const wxString& dumpPath) : m_dumpPath(dumpPath)
{
}

void EEpromConfigLoader::download()
{
    std::fill(m_image.begin(), m_image.end(), 0);
    m_loadedCount = 0;
    parseFile(m_dumpPath, true);
    postDone();
}

void EEpromConfigLoader::parseLine()
{
    if (m_currentLine.StartsWith("#") || m_loadedCount >= kEepromSize)
        return;
    wxArrayString fields;
    // Skips the eight address digits, the colon and the space. Bytes are placed by the order of
    // the lines, not by that address.
    Utils::tokenize(m_currentLine.Mid(10), " \t\r\n", fields);
    if (fields.size() != 16)
        return;
    for (size_t i = 0; i < 16; ++i)
        m_image[static_cast<size_t>(m_loadedCount) + i] =
            static_cast<unsigned char>(Math::hexToInt(fields[i]) & 0xFF);
    m_loadedCount += 16;
}
