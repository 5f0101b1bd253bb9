#include "bitmapcanvas/ControlColorContentValidator.h"

#include "bitmapcanvas/QuorCommandEventTypes.h"

#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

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
    if (value == nullText || value.empty())
    {
        m_control->SetBackgroundColour(m_nullBackground);
        m_control->SetFont(m_nullFont);
        setControlValue(m_nullText);
    }
    m_control->ClearBackground();
}

void ControlColorContentValidator::setNull(bool recolour)
{
    if (!m_control)
        return;
    m_changed = true;
    if (recolour)
        updateColour();
    wxWindow* parent = m_control->GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_CONTENT_CHANGED, 0);
    event.SetInt(1);
    if (m_queueEvents)
        parent->GetEventHandler()->AddPendingEvent(event);
    else
        parent->GetEventHandler()->ProcessEvent(event);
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
    // ChangeValue: loading a text is not an edit and raises no text event.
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
    const wxString text = getControlValue();
    const bool null = text.empty() || text == m_nullText;
    m_control->SetBackgroundColour(m_changed ? m_changedBackground
                                             : (null ? m_nullBackground : m_normalBackground));
    m_control->SetFont(null ? m_nullFont : m_normalFont);
    m_control->Refresh(true);
}
