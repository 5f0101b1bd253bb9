#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

// Driving the program's dialogs in the GUI tests.
namespace DialogTestSupport
{
// Runs the action once on the first modal dialog of the class that comes up.
template <class Dialog = wxDialog>
class WhenModal : public wxTimer
{
public:
    explicit WhenModal(std::function<void(Dialog*)> action) : m_action(std::move(action)) { Start(20); }
    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<Dialog*>(w))
                if (d->IsModal())
                {
                    Stop();
                    m_action(d);
                    return;
                }
    }

private:
    std::function<void(Dialog*)> m_action;
};

inline std::vector<wxButton*> buttonsOf(wxWindow* window)
{
    std::vector<wxButton*> found;
    for (wxWindow* child : window->GetChildren())
        if (auto* b = wxDynamicCast(child, wxButton))
            found.push_back(b);
    return found;
}

inline std::vector<wxString> staticTextsOf(wxWindow* window)
{
    std::vector<wxString> texts;
    for (wxWindow* child : window->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            texts.push_back(text->GetLabelText());
    return texts;
}

inline void click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}
}
