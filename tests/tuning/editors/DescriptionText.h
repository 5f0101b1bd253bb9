#pragma once

#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"

#include "support/TempDir.h"

#include <string>

namespace DescriptionText
{
// The text read by the program's own reader, as a connected ECU's description is, from a
// file of this name in a folder that goes once it is read.
inline void read(MTConfigData& data, const wxString& fileName, const std::string& text)
{
    TempDir dir;
    const wxString path = dir.file(fileName);
    TempDir::writeText(path, text);
    K5iniParser reader(&data, nullptr);
    reader.parseFile(path, true);
}
} // namespace DescriptionText
