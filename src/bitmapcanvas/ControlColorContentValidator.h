#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

// Mix-in of single-value fields: shows by colour and font whether the field holds its
// reference text (or nothing) and whether the user has touched it, and tells the parent
// window when that happens (wxEVT_CONTENT_CHANGED, number 1).
class ControlColorContentValidator
{
public:
    ControlColorContentValidator() = default;
    ControlColorContentValidator(wxWindow* control, const wxString& value, const wxString& nullText,
                                 bool queueEvents);
    virtual ~ControlColorContentValidator() = default;

    // The window must exist already: its font and colour are captured here.
    void attachControl(wxWindow* control, const wxString& value, const wxString& nullText,
                       bool queueEvents);
    // Marks the content as touched, recolours on request and tells the parent window.
    void setNull(bool recolour);

    wxColour m_normalBackground;
    wxFont m_normalFont;
    wxColour m_nullBackground;
    wxFont m_nullFont;
    wxColour m_changedBackground;
    wxString m_nullText;
    bool m_queueEvents = false;
    bool m_changed = false;
    wxWindow* m_control = nullptr;

private:
    wxString getControlValue() const;
    void setControlValue(const wxString& text);
    void updateColour();
};
