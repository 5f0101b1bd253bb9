#include "gui/DialogEscapeKey.h"

#include "widgets/GaugeCarrierBase.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

namespace
{
bool plainEscape(const wxKeyEvent& event)
{
    return event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE;
}
} // namespace

void DialogEscapeKey::install()
{
    static bool installed = false;
    if (installed || wxTheApp == nullptr)
        return;
    installed = true;
    wxTheApp->Bind(wxEVT_CHAR_HOOK, &DialogEscapeKey::onCharHook);
    wxTheApp->Bind(wxEVT_CHAR, &DialogEscapeKey::onChar);
}

bool DialogEscapeKey::closesOnEscape(const wxFrame* frame)
{
    if (frame == nullptr || !frame->IsShown() || frame->IsBeingDeleted() || !frame->HasFlag(wxCAPTION))
        return false;
    // A window of its own with a menu bar is the main window, or one standing for it.
    if (frame == wxTheApp->GetTopWindow() || (frame->GetParent() == nullptr && frame->GetMenuBar() != nullptr))
        return false;
    if (dynamic_cast<const GaugeCarrierBase*>(frame) != nullptr)
        return false;
    static wxClassInfo* const floatingPane = wxClassInfo::FindClass("wxAuiFloatingFrame");
    return floatingPane == nullptr || !frame->IsKindOf(floatingPane);
}

void DialogEscapeKey::onCharHook(wxKeyEvent& event)
{
    event.Skip();
    if (!plainEscape(event))
        return;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    auto* dialog = window != nullptr ? wxDynamicCast(wxGetTopLevelParent(window), wxDialog) : nullptr;
    if (dialog == nullptr || !dialog->IsShown() || dialog->IsBeingDeleted())
        return;
    event.Skip(false);
    dialog->Close();
}

// A frame's controls see the key first, as its key-down and then as a character: a field that
// cancels an edit on Escape keeps it, and only a key nothing took closes the window.
void DialogEscapeKey::onChar(wxKeyEvent& event)
{
    event.Skip();
    if (!plainEscape(event))
        return;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    auto* frame = window != nullptr ? wxDynamicCast(wxGetTopLevelParent(window), wxFrame) : nullptr;
    if (!closesOnEscape(frame))
        return;
    event.Skip(false);
    frame->Close();
}
