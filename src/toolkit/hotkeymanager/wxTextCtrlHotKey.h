#pragma once

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"
#include "foundation/common/Observable.h"

#include <wx/event.h>
#include <wx/textctrl.h>

// A field that captures one key combination instead of typed text. Its observers hear 1
// when a combination with a key was captured and 2 when the keys were let go without one;
// they read the combination with GetValue.
class wxTextCtrlHotKey : public wxTextCtrl, public ControlColorContentValidator, public Observable
{
public:
    // Told to the observers when a key is let go: a key combination was taken, or none and
    // the field shows its reset text again.
    static constexpr int kKeyTaken = 1;
    static constexpr int kKeyCleared = 2;

    wxTextCtrlHotKey(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxTextCtrlNameStr);

    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    bool m_hasKey = false;
    // What the field falls back to when the keys were let go without a key.
    wxString m_resetText;

private:
    wxDECLARE_EVENT_TABLE();
};
