#pragma once

#include "support/TempDir.h"

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Zip archives written for the package tests, with names the zip writer itself would not take.
namespace PackageZip
{
struct Entry
{
    std::string name;
    // A name ending in "/" is a folder.
    std::string data;
};

inline std::string bytesOf(const std::vector<Entry>& entries, bool stored = false)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const Entry& entry : entries)
        {
            if (!entry.name.empty() && entry.name.back() == '/')
            {
                zip.PutNextDirEntry(wxString::FromUTF8(entry.name));
                continue;
            }
            auto* zipEntry = new wxZipEntry(wxString::FromUTF8(entry.name));
            if (stored)
                zipEntry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(zipEntry);
            zip.Write(entry.data.data(), entry.data.size());
        }
        zip.Close();
    }
    const size_t size = memory.GetSize();
    std::string bytes(size, '\0');
    memory.CopyTo(&bytes[0], size);
    return bytes;
}

// Every spelling of the placeholder becomes the replacement (of the same length): the local
// header and the central directory both carry the name.
inline std::string renamed(std::string bytes, const std::string& placeholder, const std::string& replacement)
{
    for (size_t at = bytes.find(placeholder); at != std::string::npos; at = bytes.find(placeholder, at + 1))
        bytes.replace(at, placeholder.size(), replacement);
    return bytes;
}

inline void write(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out << bytes;
}
}
