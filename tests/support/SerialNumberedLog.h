#pragma once

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <fstream>
#include <iterator>
#include <string>

// A recorded log of the device whose serial number the header names: the records of a
// committed fixture behind a header of our own.
inline void writeLogOf(const wxString& path, const std::string& serial)
{
    std::ifstream in(std::string(TestPaths::dataDir()) + "/device/v2_40_blocks.quorlog", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(fixture.size(), 512u);
    std::string header = "# Quor Log Header, 512 byte\nBlockSize=512\nLogVersion=2\nSerialNumber=" + serial + "\n";
    header.resize(512, '\0');
    std::ofstream out(path.ToStdString(), std::ios::binary);
    out << header << fixture.substr(512);
}
