#include "tools/configtransfer/DcHeadPanel.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "tools/configtransfer/DifferentConfigDialog.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

DcHeadPanel::DcHeadPanel(wxWindow* parent, wxWindowID id, int pictureIndex)
    : bcParentPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(30, 30);
    auto* label = new bcLabel(this, wxID_ANY, "Config has been modified.", wxDefaultPosition, wxDefaultSize, 13, true);
    label->setPropertyLong(bcLabel::PROP_BORDER_WIDTH, 0, true);
    sizer->Add(new bcWrapper(label), 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->AddStretchSpacer(1);
    m_shownPicture = getPictureName(pictureIndex);
    m_bitmap = new bcStaticBitmap(this, wxID_ANY, loadPicture(m_shownPicture));
    // The stretch spacer before it keeps it at the right end; the sizer takes no right alignment.
    sizer->Add(new bcWrapper(m_bitmap), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    SetSizer(sizer);
}

void DcHeadPanel::setPicture(int pictureIndex)
{
    m_shownPicture = getPictureName(pictureIndex);
    m_bitmap->setImage(loadPicture(m_shownPicture));
}

wxString DcHeadPanel::getPictureName(int pictureIndex)
{
    switch (pictureIndex)
    {
    case DifferentConfigDialog::WRITE_CHANGES:
        return "laptop2ecu-a.png";
    case DifferentConfigDialog::DROP_CHANGES:
        return "laptop2ecu-b.png";
    default:
        return wxString();
    }
}

wxImage DcHeadPanel::loadPicture(const wxString& fileName)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + fileName;
    if (!fileName.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet; // a broken file falls back like a missing one
        wxImage image(path, wxBITMAP_TYPE_PNG);
        if (image.IsOk())
            return image;
    }
    // The question still works without its picture.
    Logger::log(Logger::LEVEL_MESSAGE, "DcHeadPanel::loadPicture() not found: " + path);
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(16, 16)).ConvertToImage();
}
