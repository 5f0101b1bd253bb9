#pragma once

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <utility>
#include <vector>

// Driving the program's dialogs in the GUI tests.
namespace DialogTestSupport
{
// Ends a modal run that the test did not end in time, with the code given, so a fault fails
// instead of hanging.
class ModalGuard : public wxTimer
{
public:
    static constexpr int kStuck = -99;

    ModalGuard(wxDialog& dialog, int ms, int code = kStuck) : m_dialog(dialog), m_code(code) { StartOnce(ms); }
    void Notify() override
    {
        fired = true;
        if (m_dialog.IsModal())
            m_dialog.EndModal(m_code);
    }
    bool fired = false;

private:
    wxDialog& m_dialog;
    int m_code;
};

// Answers the message boxes that come up with the answer given and remembers their texts and
// captions; other dialogs run.
class BoxAnswerer : public wxModalDialogHook
{
public:
    explicit BoxAnswerer(int answer = wxID_OK) : m_answer(answer) { Register(); }
    ~BoxAnswerer() override { Unregister(); }
    std::vector<wxString> shown;
    std::vector<wxString> captions;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        shown.push_back(box->GetMessage());
        captions.push_back(box->GetTitle());
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// Whether the running loop is inside a yield. Timers tick there too, and one can be running
// while a dialog is open: the device search that starts with the main window yields in its
// progress window, which may open as the dialog does. A timer's action that pumps events
// (EventPump) could run none of them until that yield returned, and the dialog would get none
// of its clicks; it waits for a tick outside, where the loop handles a user's click too.
inline bool insideAYield()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop != nullptr && loop->IsYielding();
}

// Runs the GUI loop of a modal box for the time, as the box's own loop does while the user
// reads it: events of the link arrive and are handled meanwhile.
inline void readFor(int ms)
{
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(ms);
    loop.Run();
}

// Runs the action once on the first modal dialog of the class that comes up, at a tick outside
// a yield.
template <class Dialog = wxDialog>
class WhenModal : public wxTimer
{
public:
    explicit WhenModal(std::function<void(Dialog*)> action) : m_action(std::move(action)) { Start(20); }
    void Notify() override
    {
        if (insideAYield())
            return;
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

// Brings up a modal dialog of the class by open (a menu row chosen, a button clicked), which
// says whether it could, and runs drive on it once, under a guard of ms; a dialog that drive
// leaves up is cancelled. Returns once the dialog is gone and the loop is outside a yield, as
// the handler that showed it has returned, or afterMs past the guard: whether drive ran.
template <class Dialog>
bool driveModal(const std::function<bool()>& open, const std::function<void(Dialog*)>& drive, int ms,
                int afterMs = 10000)
{
    bool done = false;
    WhenModal<Dialog> driving([&](Dialog* dialog) {
        ModalGuard guard(*dialog, ms);
        drive(dialog);
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        done = true;
    });
    if (!open())
        return false;
    EventPump::until([&] { return done && !insideAYield(); }, ms + afterMs);
    return done;
}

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

// Turns the dialog's radio button on as a click does, with its event.
inline void select(wxDialog& dialog, int id)
{
    auto* button = wxDynamicCast(dialog.FindWindow(id), wxRadioButton);
    ASSERT_NE(button, nullptr);
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(button);
    event.SetInt(1);
    button->ProcessWindowEvent(event);
}

// Runs the dialog modally; the action answers it from inside the modal loop.
inline int runModal(wxDialog& dialog, std::function<void()> action)
{
    wxTheApp->CallAfter(action);
    return dialog.ShowModal();
}

inline void press(wxDialog& dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.FindWindow(id)->ProcessWindowEvent(click);
}
}
