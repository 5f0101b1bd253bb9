/*
 * Finds the map tile pictures in the test data by file name and reads them whole as raw bytes.
 */
#pragma once

#include "support/TestPaths.h"

#include <wx/string.h>

#include <fstream>
#include <iterator>
#include <string>

// The tile pictures of tests/data/maps (made by its make_tiles.sh).
namespace TileFixtures
{
inline wxString path(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/maps/" + name;
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string bytes(const char* name)
{
    std::ifstream in(std::string(path(name).utf8_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}
