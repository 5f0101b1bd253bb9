#pragma once

#include <wx/frame.h>

class wxButton;
class wxBoxSizer;
class wxCommandEvent;
class wxListBox;

// A near-full-screen list that hands the index of the chosen entry to a target and hides
// itself; it is kept for the next choice, not destroyed.
class GaugeValueSelector : public wxFrame
{
public:
    // Whoever asked for a choice.
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual void onValueSelected(int index) = 0;
    };

    GaugeValueSelector(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The target is not owned; null stops the hand-over.
    GaugeValueSelector* setTarget(Target* target);
    // Follows the display's current size, then shows or hides the window.
    void showSizedToDisplay(bool show);

    void clearEntries();
    void selectEntry(int index);

    // Where the window and its list go on a display of that size.
    static wxRect frameRectFor(const wxSize& display);
    static wxSize listSizeFor(const wxSize& display);

private:
    void placeOnDisplay();
    void onChoose(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);

    wxBoxSizer* m_sizer = nullptr;
    wxListBox* m_list = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    Target* m_target = nullptr;
};
