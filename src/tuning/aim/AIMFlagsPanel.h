#pragma once

#include <wx/panel.h>

#include <unordered_map>

class wxAgg2;

// The strip above the main display settings: whether the AiM version is on, and what the
// Orbel display's demo mode forces, as captioned boxes. Its owner sets the flags.
class AIMFlagsPanel : public wxPanel
{
public:
    enum
    {
        // 1 is on, anything else off.
        AIM_FLAG_VERSION = 0,
        // The display_mask setting: a clear bit 0..6 forces that digit; bit 7 is the LEDs'.
        AIM_FLAG_DISPLAY_MASK = 1
    };

    explicit AIMFlagsPanel(wxWindow* parent);
    ~AIMFlagsPanel() override;

    // Stores the value under the id and repaints, changed or not. Ids other than the two
    // above are kept and change nothing visible.
    void setFlag(int id, int value);
    int getFlag(int id) const;

    static wxString versionCaption(int versionFlag);
    static wxString demoCaption(int displayMask);
    // Paints the strip onto the context, as the window shows it.
    void draw(wxAgg2& context) const;

private:
    void OnPaint(wxPaintEvent& event);

    std::unordered_map<int, int> m_flags;

    wxDECLARE_EVENT_TABLE();
};
