#pragma once

#include "shell/gui/FileDropTarget.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <vector>

// An owner of the kind of the curve and table editors and the web panel: it imports drops.
class ImportingPanel : public wxPanel
{
public:
    ImportingPanel(wxWindow* parent, bool accepts) : wxPanel(parent), m_accepts(accepts)
    {
        SetDropTarget(new FileDropTarget<ImportingPanel>(this));
    }

    bool importDroppedFiles(const wxArrayString& filenames)
    {
        received.push_back(filenames);
        return m_accepts;
    }

    std::vector<wxArrayString> received;

private:
    bool m_accepts;
};
