#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/tglbtn.h>

class wxStaticBitmapEx;

// wx 3.2 has a wxBitmapToggleButton of its own (also in the class registry), hence the Ex.
// A native toggle button with a picture on its face that follows the pressed look. Buttons
// of one parent with the same group number (not -1) act as radio buttons.
// A native GTK button can hold no child window, so the picture is a sibling laid over the
// button's face; it follows the button's place and visibility and goes with the button.
class wxBitmapToggleButtonEx : public wxToggleButton
{
public:
    // No window.
    wxBitmapToggleButtonEx() = default;
    wxBitmapToggleButtonEx(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, int group, int margin,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = 0, const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = wxCheckBoxNameStr);
    ~wxBitmapToggleButtonEx() override;

    // Once, after the owner has set the tool tip.
    void finishInit();
    void setPressed(bool pressed);
    void updateState(bool inverted);
    int getGroup() const { return m_group; }
    wxStaticBitmapEx* getBitmapChild() const { return m_bitmapChild; }
    // Where the picture sits on the button's face.
    wxPoint getPictureOffset() const;

    void OnLeftDown(wxMouseEvent& event);
    void OnToggled(wxCommandEvent& event);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void placePicture(const wxPoint& offset);
    void OnShown(wxShowEvent& event);
    void OnPictureDestroyed(wxWindowDestroyEvent& event);

    wxStaticBitmapEx* m_bitmapChild = nullptr;
    wxPoint m_margin{0, 0};
    int m_group = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxBitmapToggleButtonEx);
    wxDECLARE_EVENT_TABLE();
};
