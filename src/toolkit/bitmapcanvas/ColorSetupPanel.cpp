/*
 * Joins a text field and a button into one colour editor whose text is the only store of the
 * colour: getColour parses it, while the setters and the dialog write it. Writes go through
 * SetValue, so their text event reaches OnTextUpdated and then the inherited onContentEdited, just
 * as typing does. The focus handlers pass focus changes on to the inherited null-text display.
 */
#include "toolkit/bitmapcanvas/ColorSetupPanel.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/cmndata.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
// One runner for all panels, built on first use. It stays empty, and the real dialog is used,
// until setColourDialogRunner fills it.
ColorSetupPanel::ColourDialogRunner& dialogRunner()
{
    static ColorSetupPanel::ColourDialogRunner runner;
    return runner;
}

int runColourDialog(wxWindow* parent, const wxColour& preset, wxColour& chosen)
{
    if (dialogRunner())
        return dialogRunner()(parent, preset, chosen);
    wxColourData data;
    data.SetColour(preset);
    wxColourDialog dialog(parent, &data);
    const int result = dialog.ShowModal();
    // Filled in whatever the end code is, so the caller must check the result before it uses the
    // colour.
    chosen = dialog.GetColourData().GetColour();
    return result;
}
}

wxIMPLEMENT_DYNAMIC_CLASS(ColorSetupPanel, wxPanelWithCtrlExBase);

wxBEGIN_EVENT_TABLE(ColorSetupPanel, wxPanelWithCtrlExBase)
    EVT_BUTTON(0, ColorSetupPanel::OnOpenColorDialog)
wxEND_EVENT_TABLE()

ColorSetupPanel::ColorSetupPanel(wxWindow* parent, const wxColour& colour, int stringFlags)
    : m_stringFlags(stringFlags)
{
    // The base was default-constructed, so the window comes into being here; it must exist before
    // it can parent the field and the button.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    const wxString initial = colour.IsOk() ? DrawHelper::toRgbaString(colour, 4) : wxString();
    m_text = new wxTextCtrl(this, wxID_ANY, initial);
    attachControl(m_text, initial, "NULL", false);
    // The id 0 ties the button to the EVT_BUTTON entry in the event table; change both together.
    auto* button = new wxBitmapButton(this, 0, DrawHelper::loadIcon("colorize16c.png"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW);
    button->SetToolTip("Open color dialog");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    sizer->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    // Bound after the initial text is in place, so that building the panel does not count as an
    // edit.
    m_text->Bind(wxEVT_TEXT, &ColorSetupPanel::OnTextUpdated, this);
    m_text->Bind(wxEVT_SET_FOCUS, &ColorSetupPanel::OnSetFocus, this);
    m_text->Bind(wxEVT_KILL_FOCUS, &ColorSetupPanel::OnKillFocus, this);
}

void ColorSetupPanel::setColour(const wxColour& colour)
{
    if (!m_text)
        return;
    // No colour writes its own text, which is empty: the field reads as null, shows the null
    // text once it is left, and the write is still a change the owner must save.
    m_text->SetValue(DrawHelper::toRgbaString(colour, m_stringFlags));
}

wxColour ColorSetupPanel::getColour() const
{
    return DrawHelper::parseRgba(getText());
}

void ColorSetupPanel::setText(const wxString& text)
{
    if (m_text)
        m_text->SetValue(text);
}

wxString ColorSetupPanel::getText() const
{
    return m_text ? m_text->GetValue() : wxString();
}

void ColorSetupPanel::setVariantValue(const wxVariant& value)
{
    setColour(wxColourFromVariant(value));
}

wxVariant ColorSetupPanel::getVariantValue()
{
    wxVariant value;
    value << getColour();
    return value;
}

void ColorSetupPanel::setColourDialogRunner(ColourDialogRunner runner)
{
    // An empty runner brings the real dialog back.
    dialogRunner() = std::move(runner);
}

void ColorSetupPanel::OnOpenColorDialog(wxCommandEvent&)
{
    const wxColour current = getColour();
    wxColour chosen;
    // A cancelled dialog or an invalid choice leaves the text and the changed mark as they were.
    if (runColourDialog(this, current, chosen) != wxID_OK || !chosen.IsOk())
        return;
    // The dialog knows no alpha; a field without a colour gets an opaque one.
    DrawHelper::setAlpha(chosen, current.IsOk() ? current.Alpha() : 255);
    m_text->SetValue(DrawHelper::toRgbaString(chosen, m_stringFlags));
}

void ColorSetupPanel::OnTextUpdated(wxCommandEvent& event)
{
    event.Skip();
    onContentEdited(true);
}

void ColorSetupPanel::OnSetFocus(wxFocusEvent& event)
{
    // Focus events must be skipped, or the native text control does not get its own handling of
    // them.
    event.Skip();
    onFocusIn();
}

void ColorSetupPanel::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    onFocusOut();
}
