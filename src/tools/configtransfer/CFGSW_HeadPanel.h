#pragma once

#include "toolkit/bitmapcanvas/bcParentPanel.h"

#include <wx/string.h>

class bcStaticBitmap;

// The head band of the configuration-switch upload dialog: the warning not to touch the
// switch input, and a picture of the table or tables the upload goes to.
class CFGSW_HeadPanel : public bcParentPanel
{
public:
    // Index 0 table A, 1 table B, 2 both.
    CFGSW_HeadPanel(wxWindow* parent, wxWindowID id, int pictureIndex);

    void setPicture(int pictureIndex);
    // Empty for an index without a picture.
    static wxString getPictureName(int pictureIndex);

    // What the band shows now; for checks of the dialog.
    const wxString& getShownPicture() const { return m_shownPicture; }
    bcStaticBitmap* getBitmap() const { return m_bitmap; }

private:
    bcStaticBitmap* m_bitmap = nullptr; // owned through the panel
    wxString m_shownPicture;
};
