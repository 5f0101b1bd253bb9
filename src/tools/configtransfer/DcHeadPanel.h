#pragma once

#include "toolkit/bitmapcanvas/bcParentPanel.h"

#include <wx/string.h>

class bcStaticBitmap;

// The head band of the changed-configuration dialog: "Config has been modified." beside a
// picture of which way the configuration goes between laptop and ECU.
class DcHeadPanel : public bcParentPanel
{
public:
    // Index 0 laptop to ECU (write), 1 ECU to laptop (drop).
    DcHeadPanel(wxWindow* parent, wxWindowID id, int pictureIndex);

    void setPicture(int pictureIndex);
    // Empty for an index without a picture.
    static wxString getPictureName(int pictureIndex);

    const wxString& getShownPicture() const { return m_shownPicture; }
    bcStaticBitmap* getBitmap() const { return m_bitmap; }

private:
    // From the graphics folder itself, not its icons folder.
    static wxImage loadPicture(const wxString& fileName);

    bcStaticBitmap* m_bitmap = nullptr; // owned through the panel
    wxString m_shownPicture;
};
