#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/slider.h>

// A floating help page, opaque under the pointer and at a chosen transparency elsewhere.
class InfoPanel : public wxFrame
{
public:
    InfoPanel(wxWindow* parent, const wxString& html, const wxString& title, int id, const wxPoint& position);
    ~InfoPanel() override;

    void setRestingAlpha(int alpha);
    void setOpenPosition(const wxPoint& position);
    void toggleOpen();
    // The window whose label toggleOpen sets; not owned.
    void setToggleControl(wxWindow* control) { m_toggleControl = control; }

    void OnMouseEnter(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnOpacityScroll(wxScrollEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);

    int getRestingAlpha() const { return m_restingAlpha; }
    // What was last handed to SetTransparent; without a compositor nothing shows it.
    int getAppliedAlpha() const { return m_appliedAlpha; }
    int getCloseOffset() const { return m_closeOffset; }
    const wxPoint& getOpenPosition() const { return m_openPosition; }
    wxHtmlWindow* getHtmlWindow() const { return m_html; }
    wxSlider* getSlider() const { return m_slider; }
    // Links are followed only into the help folders.
    static bool isAllowedLink(const wxString& href);

private:
    void applyAlpha(int alpha);

    wxHtmlWindow* m_html = nullptr;
    wxWindow* m_toggleControl = nullptr;
    wxPoint m_openPosition;
    int m_closeOffset = 0;
    int m_restingAlpha = 180;
    int m_appliedAlpha = 255;
    wxSlider* m_slider = nullptr;

    wxDECLARE_EVENT_TABLE();
};
