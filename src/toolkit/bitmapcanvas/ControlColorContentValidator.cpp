/*
 * Keeps a field's null and changed states and shows them by background and font. Loads go through
 * setControlValue, which raises m_loading so that onContentEdited ignores any event they cause.
 * Edits enter at onContentEdited, which decides null or value and lets setChanged mark, recolour
 * and notify the parent. Call attachControl first: it captures the normal look that the other
 * methods go back to.
 */
#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace
{
// Sets a flag for the length of a scope, restoring what it was.
class FlagScope
{
public:
    // The old value is restored rather than false, so an inner scope does not clear the flag of an
    // outer one.
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};
}

ControlColorContentValidator::ControlColorContentValidator(wxWindow* control, const wxString& value,
                                                           const wxString& nullText, bool queueEvents)
{
    attachControl(control, value, nullText, queueEvents);
}

void ControlColorContentValidator::attachControl(wxWindow* control, const wxString& value,
                                                 const wxString& nullText, bool queueEvents)
{
    m_control = control;
    m_queueEvents = queueEvents;
    m_changed = false;
    m_nullText = nullText;
    m_null = value == nullText || value.empty();
    // The reference is what the control shows, not the raw value: an empty value with null text
    // "NULL" gives "NULL", which isUnchanged then finds in the control.
    m_reference = m_null ? nullText : value;
    if (!m_control)
        return;
    m_normalFont = m_control->GetFont();
    m_normalBackground = m_control->GetBackgroundColour();
    m_nullBackground = wxColour(255, 255, 153, 255);
    m_nullFont = m_control->GetFont();
    // The font is reference-counted: the copy must not share the normal one's style.
    m_nullFont.UnShare();
    m_nullFont.SetStyle(wxFONTSTYLE_ITALIC);
    m_changedBackground = wxColour(255, 130, 130, 255);
    // Only the null text is written here. A real value must already stand in the control, or
    // isUnchanged is false from the start.
    if (m_null)
    {
        m_control->SetBackgroundColour(m_nullBackground);
        m_control->SetFont(m_nullFont);
        setControlValue(m_nullText);
    }
    m_control->ClearBackground();
}

void ControlColorContentValidator::setChanged(bool recolour)
{
    if (!m_control)
        return;
    // Brought up to date before the notice goes out, so that a handler asking isNull gets the new
    // answer even when no recolouring was requested.
    syncNull();
    m_changed = true;
    if (recolour)
        updateColour();
    wxWindow* parent = m_control->GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_CONTENT_CHANGED, 0);
    event.SetInt(1);
    // A queued event is copied and handled later from the event loop; a direct one runs the
    // parent's handlers before setChanged returns.
    if (m_queueEvents)
        parent->GetEventHandler()->AddPendingEvent(event);
    else
        parent->GetEventHandler()->ProcessEvent(event);
}

void ControlColorContentValidator::clearChanged(bool recolour)
{
    m_changed = false;
    if (recolour)
        updateColour();
}

void ControlColorContentValidator::setValue(const wxString& value, bool markChanged)
{
    // Without markChanged an earlier mark stays; only clearChanged, resetToNull and attachControl
    // remove it.
    if (markChanged)
        m_changed = true;
    // Unlike attachControl, only an empty value is null here. Loading "NULL" with null text "NULL"
    // leaves m_null false, and syncNull keeps it so because the text equals the null text.
    m_null = value.empty();
    m_reference = m_null ? m_nullText : value;
    setControlValue(m_reference);
    updateColour();
}

void ControlColorContentValidator::writeNullText()
{
    m_null = true;
    // SetValue raises a text event that comes back through onContentEdited. Without this flag the
    // non-empty null text would be taken there for a typed value.
    FlagScope resetting(m_resetting);
    if (auto* text = wxDynamicCast(m_control, wxTextCtrl))
        text->SetValue(m_nullText);
    else if (auto* combo = wxDynamicCast(m_control, wxComboBox))
        combo->SetValue(m_nullText);
    else if (auto* label = wxDynamicCast(m_control, wxStaticText))
        label->SetLabel(m_nullText);
}

void ControlColorContentValidator::resetToNull()
{
    if (m_control)
        writeNullText();
    m_null = true;
    // Cleared after the write, since the event of that write has just set the mark through
    // setChanged. The reference is left alone, so isUnchanged still compares with the loaded
    // value.
    m_changed = false;
    updateColour();
}

bool ControlColorContentValidator::isUnchanged() const
{
    return getControlValue() == m_reference;
}

bool ControlColorContentValidator::isNull() const
{
    if (!hasText())
        return getControlValue() == m_nullText;
    return contentIsNull();
}

void ControlColorContentValidator::onContentEdited(bool recolour)
{
    if (m_loading || !m_control)
        return;
    // Any typed text counts as a value, even one that spells the null text; only an emptied field
    // becomes null.
    if (!m_resetting && hasText())
        m_null = getControlValue().empty();
    setChanged(recolour);
}

void ControlColorContentValidator::onFocusIn()
{
    if (!m_control || !contentIsNull())
        return;
    // The null text gives way to an empty field to type in. The changed colour outranks the normal
    // one, and setControlValue keeps the write from counting as an edit.
    m_control->SetBackgroundColour(m_changed ? m_changedBackground : m_normalBackground);
    m_control->SetFont(m_normalFont);
    setControlValue(wxString());
}

void ControlColorContentValidator::onFocusOut()
{
    // A field left empty gets its null text back; one where the user typed the null text itself
    // has m_null false and is left alone.
    if (!m_control || !contentIsNull())
        return;
    m_control->SetBackgroundColour(m_changed ? m_changedBackground : m_nullBackground);
    m_control->SetFont(m_nullFont);
    setControlValue(m_nullText);
}

wxString ControlColorContentValidator::getControlValue() const
{
    if (auto* text = wxDynamicCast(m_control, wxTextCtrl))
        return text->GetValue();
    if (auto* combo = wxDynamicCast(m_control, wxComboBox))
        return combo->GetValue();
    if (auto* label = wxDynamicCast(m_control, wxStaticText))
        return label->GetLabel();
    return wxString();
}

void ControlColorContentValidator::setControlValue(const wxString& text)
{
    // A combo box on GTK raises a text event even for this write: it is not an edit.
    FlagScope loading(m_loading);
    // ChangeValue raises no text event, unlike SetValue.
    if (auto* textCtrl = wxDynamicCast(m_control, wxTextCtrl))
        textCtrl->ChangeValue(text);
    else if (auto* combo = wxDynamicCast(m_control, wxComboBox))
        combo->SetValue(text);
    else if (auto* label = wxDynamicCast(m_control, wxStaticText))
        label->SetLabel(text);
}

void ControlColorContentValidator::updateColour()
{
    if (!m_control)
        return;
    syncNull();
    const bool null = contentIsNull();
    // The changed colour wins over the null colour, but the italic font still tells a changed null
    // field from a changed value.
    m_control->SetBackgroundColour(m_changed ? m_changedBackground
                                             : (null ? m_nullBackground : m_normalBackground));
    m_control->SetFont(null ? m_nullFont : m_normalFont);
    m_control->Refresh(true);
}

bool ControlColorContentValidator::hasText() const
{
    return wxDynamicCast(m_control, wxTextCtrl) || wxDynamicCast(m_control, wxComboBox)
        || wxDynamicCast(m_control, wxStaticText);
}

void ControlColorContentValidator::syncNull()
{
    if (!hasText())
        return;
    const wxString text = getControlValue();
    if (text.empty())
        m_null = true;
    else if (text != m_nullText)
        m_null = false;
}

bool ControlColorContentValidator::contentIsNull() const
{
    // A check box or a panel has no text of its own: it always shows as null.
    if (!hasText())
        return true;
    const wxString text = getControlValue();
    if (text.empty())
        return true;
    return text == m_nullText && m_null;
}
