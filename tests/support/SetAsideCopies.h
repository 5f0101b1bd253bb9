#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <set>
#include <string>

#include "support/TempDir.h"

// The dated copies a damaged store file was set aside as, beside it.
namespace SetAsideCopies
{
inline wxArrayString of(const wxString& path)
{
    wxArrayString found;
    const wxFileName name(path);
    if (wxDir::Exists(name.GetPath()))
        wxDir::GetAllFiles(name.GetPath(), &found, name.GetFullName() + "-*.bak", wxDIR_FILES);
    return found;
}

inline std::set<wxString> setOf(const wxString& path)
{
    const wxArrayString found = of(path);
    return std::set<wxString>(found.begin(), found.end());
}

// The bytes of the one copy, or a note that there is not exactly one.
inline std::string onlyCopyOf(const wxString& path)
{
    const wxArrayString copies = of(path);
    if (copies.size() != 1)
        return "(" + std::to_string(copies.size()) + " copies)";
    return TempDir::readText(copies[0]);
}
}
