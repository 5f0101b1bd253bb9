#pragma once

#include "shell/toolbars/QuorToolIconBase.h"

class wxBitmapLayer;

// A tool icon that shows its pressed picture while the button is down and acts when it is
// released: "<name>.png" and "<name>-down.png" in its bitmap folder.
class PressIconBase : public QuorToolIconBase
{
public:
    ~PressIconBase() override;

    void initBitmap() override;

    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

protected:
    PressIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                  const wxString& name);

    // Before the pressed picture shows.
    virtual void pressed() {}
    // After the normal picture is back.
    virtual void released() = 0;

private:
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;

    wxDECLARE_EVENT_TABLE();
};
