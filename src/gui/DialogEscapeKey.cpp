#include "gui/DialogEscapeKey.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/toplevel.h>

void DialogEscapeKey::install()
{
    static bool installed = false;
    if (installed || wxTheApp == nullptr)
        return;
    installed = true;
    wxTheApp->Bind(wxEVT_CHAR_HOOK, &DialogEscapeKey::onCharHook);
}

void DialogEscapeKey::onCharHook(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() != WXK_ESCAPE || event.GetModifiers() != wxMOD_NONE)
        return;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    auto* dialog = window != nullptr ? wxDynamicCast(wxGetTopLevelParent(window), wxDialog) : nullptr;
    if (dialog == nullptr || !dialog->IsShown() || dialog->IsBeingDeleted())
        return;
    event.Skip(false);
    dialog->Close();
}
