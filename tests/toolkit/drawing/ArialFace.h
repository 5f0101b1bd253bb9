#pragma once

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <wx/string.h>

#include <clocale>
#include <string>

// The face the build lays out as the program's fonts/arial.ttf.
const wxString kArial = TestPaths::program("/fonts/arial.ttf");

// A copy of the face in a folder of the directory whose name has a letter outside ASCII.
inline void copyArialToUtf8Folder(const TempDir& dir, wxString& copy)
{
    const wxString folder = dir.file(wxString::FromUTF8("schrift-\xC3\xBC"));
    ASSERT_TRUE(wxMkdir(folder));
    copy = folder + "/arial.ttf";
    ASSERT_TRUE(wxCopyFile(kArial, copy));
}

// What the call gives in the C locale, where such a path has no 8-bit form of its own; the
// locale is put back after.
template <class Call> bool inCLocale(Call call)
{
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const bool result = call();
    std::setlocale(LC_CTYPE, before.c_str());
    return result;
}
