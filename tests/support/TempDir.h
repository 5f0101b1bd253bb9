#pragma once

#include <wx/string.h>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& path() const { return m_path; }
    // path() followed by the separator and the relative path.
    wxString file(const wxString& relative) const;

    static void writeText(const wxString& path, const std::string& text);
    static std::string readText(const wxString& path);

private:
    wxString m_path;
};
