#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

class GaugeGroupManagerIF;
class wxStaticText;

// The caption strip at the top of a user-configuration gauge: shows its title in the system
// caption colours and, while the gauge layout is in edit mode, drags its parent panel.
class TitleBarControl : public wxPanel
{
public:
    TitleBarControl(wxWindow* parent, wxWindowID id, const wxString& title);

    void setActive(bool active);
    void setTitle(const wxString& title);
    wxString getTitle() const;

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnActivateClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    bool isDragging() const { return m_dragOffset != wxDefaultPosition; }
    wxPoint getDragOffset() const { return m_dragOffset; }
    wxStaticText* getLabel() const { return m_label; }

    wxStaticText* m_label = nullptr;
    // Set by the owner; not owned, may stay null (then the strip never drags).
    GaugeGroupManagerIF* m_groupManager = nullptr;
    wxPoint m_dragOffset;

private:
    bool isEditMode() const;
    // The label or the strip, whichever got the event; the strip when it was no window.
    wxWindow* receiver(wxMouseEvent& event);
    void forwardToGrandparent(wxMouseEvent& event);
    // True while a drag in edit mode goes on; otherwise a drag left over from edit mode ends,
    // and outside a drag the event goes to the grandparent.
    bool dragGoesOn(wxMouseEvent& event);
    // Ends a drag: gives back the capture of whichever of the two windows holds it.
    void endDrag();

    wxDECLARE_EVENT_TABLE();
};
