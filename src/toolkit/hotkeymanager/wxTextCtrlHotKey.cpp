/*
 * Records a key combination instead of typed text: each press replaces the shown text with the
 * modifiers and key name, and each release tells the observers how it ended. m_hasKey carries the
 * outcome from the press handler to the release handler, so the two must agree on it.
 */
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"

#include "foundation/common/ObserverBase.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/platform/wxKeyBind.h"

#include <wx/defs.h>
#include <wx/validate.h>

wxBEGIN_EVENT_TABLE(wxTextCtrlHotKey, wxTextCtrl)
    EVT_KEY_DOWN(wxTextCtrlHotKey::OnKeyDown)
    EVT_KEY_UP(wxTextCtrlHotKey::OnKeyUp)
wxEND_EVENT_TABLE()

wxTextCtrlHotKey::wxTextCtrlHotKey(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
    attachControl(this, value, wxEmptyString, false);
}

void wxTextCtrlHotKey::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    wxString keyText;
    // A modifier pressed alone is not a combination yet.
    if (code != WXK_SHIFT && code != WXK_ALT && code != WXK_CONTROL)
    {
        // The program's own names, for the numeric keypad, take precedence over the general key
        // table.
        keyText = wxHotKeyManager::GetKeyName(code);
        if (keyText.empty())
            keyText = wxKeyBind::KeyCodeToString(code);
    }
    // Overwritten at each press: Ctrl alone leaves it false, and a named key added while Ctrl is
    // held makes it true.
    m_hasKey = !keyText.empty();
    ChangeValue(wxKeyBind::KeyModifierToString(wxKeyBind::GetKeyModifier(event)) + keyText);
    SetInsertionPointEnd();
    // Not skipped: no character may reach the text control.
}

void wxTextCtrlHotKey::OnKeyUp(wxKeyEvent& event)
{
    if (m_hasKey)
    {
        notifyObservers(kKeyTaken);
    }
    else
    {
        // ChangeValue, unlike SetValue, sends no text event.
        ChangeValue(m_resetText);
        notifyObservers(kKeyCleared);
    }
    setNull(true);
}

