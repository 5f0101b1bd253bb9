#pragma once

#include "foundation/common/DirHelper.h"
#include "support/TestPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

// The project's own pictures copied into a folder of the temporary program tree, so a dialog
// shows the real files and a test can tell them apart. Needs a SettingsDir in place first.
class ProjectPictures
{
public:
    // folder: a DirHelper folder id; from: the folder under resources/tree/graphics/ ("" or
    // ending in "/") the named files come from.
    ProjectPictures(unsigned folder, const wxString& from, std::initializer_list<const char*> names) : m_folder(folder)
    {
        wxInitAllImageHandlers();
        const wxString into = DirHelper::getDir(m_folder, true);
        wxFileName::Mkdir(into, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : names)
            wxCopyFile(wxString(TestPaths::dataDir()) + "/../../resources/tree/graphics/" + from + name, into + name);
    }

    // Whether the shown image is the folder's file, pixel for pixel.
    bool samePixels(const wxImage& shown, const wxString& fileName) const
    {
        wxImage file(DirHelper::getDir(m_folder, true) + fileName, wxBITMAP_TYPE_PNG);
        return file.IsOk() && shown.IsOk() && shown.GetSize() == file.GetSize() &&
               std::memcmp(shown.GetData(), file.GetData(), size_t(file.GetWidth()) * file.GetHeight() * 3) == 0;
    }

private:
    unsigned m_folder;
};
