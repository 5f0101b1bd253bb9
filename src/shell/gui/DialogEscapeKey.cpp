#include "shell/gui/DialogEscapeKey.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "viewers/widgets/GaugeCarrierBase.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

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
    wxTheApp->Bind(wxEVT_ACTIVATE, &DialogEscapeKey::onActivate);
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

bool DialogEscapeKey::takesFocusWhenActive(const wxTopLevelWindow* window)
{
    if (window == nullptr || !window->IsShown() || window->IsBeingDeleted())
        return false;
    // A dialog of the toolkit's own controls has them take the focus; one of drawn widgets
    // has no control the toolkit knows of.
    if (wxDynamicCast(window, wxDialog) != nullptr)
        return dynamic_cast<const BitmapCanvasParentBase*>(window) != nullptr;
    const auto* frame = wxDynamicCast(window, wxFrame);
    return frame != nullptr && closesOnEscape(frame);
}

void DialogEscapeKey::focusInside(wxTopLevelWindow* window)
{
    if (!takesFocusWhenActive(window) || !window->IsActive())
        return;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && wxGetTopLevelParent(focus) == window)
        return;
    // The window itself takes it, not its first control: a list given the focus chooses its
    // first row, and the window would change under the user before any key. Its own key
    // handlers and those of the widgets it draws hear the keys; Tab goes on to its controls.
    window->SetCanFocus(true);
    window->SetFocus();
}

// The toolkit settles which control of the window has the focus after it tells of the
// activation: the window is looked at once that is done.
void DialogEscapeKey::onActivate(wxActivateEvent& event)
{
    event.Skip();
    auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
    if (!event.GetActive() || window == nullptr || !takesFocusWhenActive(window))
        return;
    wxWeakRef<wxTopLevelWindow> activated(window);
    wxTheApp->CallAfter([activated] {
        if (activated)
            focusInside(activated.get());
    });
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
