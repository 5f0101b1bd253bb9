/*
 * Lays out a warning text on the left and a picture of the target table on the right. The
 * constructor and setPicture both turn the table index into a file name through getPictureName and
 * load the image from that name, so a new table needs a case only there.
 */
#include "tools/configtransfer/CFGSW_HeadPanel.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "shell/gui/ConfigTableChoice.h"

#include <wx/settings.h>
#include <wx/sizer.h>

CFGSW_HeadPanel::CFGSW_HeadPanel(wxWindow* parent, wxWindowID id, int pictureIndex)
    : bcParentPanel(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(30, 30);
    auto* label = new bcLabel(this, wxID_ANY,
                              "Upload config to table A and to table B \n Do not change config switch input "
                              "while uploading config!",
                              wxDefaultPosition, wxDefaultSize, 13, true);
    // The label is drawn without a border, so the text sits directly on the window-coloured band.
    label->setPropertyLong(bcLabel::PROP_BORDER_WIDTH, 0, true);
    sizer->Add(new bcWrapper(label), 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->AddStretchSpacer(1);
    m_shownPicture = getPictureName(pictureIndex);
    m_bitmap = new bcStaticBitmap(this, wxID_ANY, DrawHelper::GetImage(m_shownPicture));
    // The stretch spacer before it keeps it at the right end; the sizer takes no right alignment.
    sizer->Add(new bcWrapper(m_bitmap), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    SetSizer(sizer);
}

void CFGSW_HeadPanel::setPicture(int pictureIndex)
{
    // The name is kept before the image is loaded, so getShownPicture tells which picture was
    // asked for even when its file is missing.
    m_shownPicture = getPictureName(pictureIndex);
    // A missing file gets the loader's stand-in picture; the dialog works on without it.
    m_bitmap->setImage(DrawHelper::GetImage(m_shownPicture));
}

wxString CFGSW_HeadPanel::getPictureName(int pictureIndex)
{
    switch (pictureIndex)
    {
    case kConfigTableA:
        return "cfg_switch_a.png";
    case kConfigTableB:
        return "cfg_switch_b.png";
    case kConfigTablesBoth:
        return "cfg_switch_both.png";
    // An index such as 3 gives an empty name, which the callers pass to the image loader without a
    // check of their own.
    default:
        return wxString();
    }
}
