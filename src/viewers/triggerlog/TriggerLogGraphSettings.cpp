/*
 * Lets the user edit the shared values of TriggerLogGraphColors through a modal dialog. The
 * constructor copies them into swatches and spin controls, and a swatch's background colour is
 * itself the edited value. Swatches, spin controls, button ids and event types are parallel
 * vectors in which one index means one row, so they must grow together. One handler serves all the
 * buttons: a change button edits its swatch, while a closing button may write the controls back
 * and then ends the dialog with its own id as the result.
 */
#include "viewers/triggerlog/TriggerLogGraphSettings.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// These definitions have to stay above the event table. Both are initialised at start-up in the
// order they are written here, and a table built first would copy ids that are still zero.
const int TriggerLogGraphSettings::ID_BACKGROUND_CHANGE_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_SCOPE_CHANGE_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_TEXT_CHANGE_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_SAVE_CLOSE_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_APPLY_CLOSE_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_CANCEL_BUTTON = wxNewId();
const int TriggerLogGraphSettings::ID_DEFAULTS_BUTTON = wxNewId();

wxBEGIN_EVENT_TABLE(TriggerLogGraphSettings, wxDialog)
    EVT_BUTTON(TriggerLogGraphSettings::ID_BACKGROUND_CHANGE_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_SCOPE_CHANGE_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_TEXT_CHANGE_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_SAVE_CLOSE_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_APPLY_CLOSE_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_CANCEL_BUTTON, TriggerLogGraphSettings::OnButton)
    EVT_BUTTON(TriggerLogGraphSettings::ID_DEFAULTS_BUTTON, TriggerLogGraphSettings::OnButton)
wxEND_EVENT_TABLE()

namespace
{
// Turns an event name into a label by raising only its first letter: "boost" becomes "Boost
// color".
wxString settingsRowLabel(const wxString& name)
{
    if (name.empty())
        return " color";
    return name.Left(1).Upper() + name.Mid(1) + " color";
}
} // namespace

TriggerLogGraphSettings::TriggerLogGraphSettings(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Triggerlog Graph - Color settings"), m_rowTypes(TriggerLogGraphColors::eventIds)
{
    m_panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    m_panel->SetScrollRate(0, 10);
    m_panel->SetScrollbars(0, 1, 0, 5, 0, 0);
    m_panel->EnableScrolling(false, true);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Four columns: label, swatch, change button, offset. Each row must add exactly four cells, or
    // every later row slides sideways.
    auto* grid = new wxFlexGridSizer(4, 0, 0);

    // The swatch column holds the address of a member pointer, so the loop can store each new
    // control in the member it belongs to.
    const struct
    {
        const char* label;
        wxTextCtrl** swatch;
        const wxColour& colour;
        int id;
    } fixed[] = {
        {"Background color", &m_backgroundSwatch, TriggerLogGraphColors::backgroundColor, ID_BACKGROUND_CHANGE_BUTTON},
        {"Scope color", &m_scopeSwatch, TriggerLogGraphColors::scopeColor, ID_SCOPE_CHANGE_BUTTON},
        {"Text color", &m_textSwatch, TriggerLogGraphColors::textColor, ID_TEXT_CHANGE_BUTTON},
    };
    for (size_t row = 0; row < 3; ++row)
    {
        grid->Add(new wxStaticText(m_panel, wxID_ANY, fixed[row].label), 0, wxEXPAND | wxALL, 3);
        *fixed[row].swatch = makeSwatch(fixed[row].colour);
        grid->Add(*fixed[row].swatch, 0, wxEXPAND | wxALL, 3);
        grid->Add(new wxButton(m_panel, fixed[row].id, "Change"), 0, wxEXPAND | wxALL, 3);
        // The fixed colours have no offset. Two rows fill the fourth cell with a spacer, and the
        // third uses it for the heading of the spin controls that start right below.
        if (row < 2)
            grid->Add(1, 1);
        else
            grid->Add(new wxStaticText(m_panel, wxID_ANY, "Vertical offset\n(in px)", wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
                      0, wxALIGN_CENTER | wxALL, 3);
    }
    for (int type : m_rowTypes)
    {
        grid->Add(new wxStaticText(m_panel, wxID_ANY, settingsRowLabel(TriggerLogGraphColors::eventNames[type])), 0,
                  wxEXPAND | wxALL, 3);
        wxTextCtrl* swatch = makeSwatch(TriggerLogGraphColors::eventColors[type]);
        m_eventSwatches.push_back(swatch);
        grid->Add(swatch, 0, wxEXPAND | wxALL, 3);
        // These ids exist only once the dialog is built, so the static event table cannot list
        // them; Connect below ties each one to the same handler.
        const int id = wxNewId();
        m_eventButtonIds.push_back(id);
        grid->Add(new wxButton(m_panel, id, "Change"), 0, wxEXPAND | wxALL, 3);
        // Offsets are edited as whole pixels from -100 to 100, the range the spin control
        // enforces.
        const double offset = TriggerLogGraphColors::eventOffsets[type];
        auto* spin = new wxSpinCtrl(m_panel, wxID_ANY, wxString::Format("%.0f", offset), wxDefaultPosition,
                                    wxDefaultSize, wxSP_ARROW_KEYS, -100, 100, static_cast<int>(offset), "wxSpinCtrl");
        m_offsetSpins.push_back(spin);
        grid->Add(spin, 0, wxALL, 3);
        Connect(id, wxEVT_BUTTON, wxCommandEventHandler(TriggerLogGraphSettings::OnButton));
    }
    m_panel->SetSizer(grid);
    grid->Fit(m_panel);
    outer->Add(m_panel, 1, wxEXPAND | wxALL, 5);

    // These buttons belong to the dialog and not to the scrolled panel, so they stay in view while
    // the rows scroll.
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // A single ampersand in a label marks a keyboard shortcut; the doubled one shows as one plain
    // ampersand.
    const struct
    {
        const char* label;
        int id;
    } buttons[] = {{"Save && close", ID_SAVE_CLOSE_BUTTON},
                   {"Apply && close", ID_APPLY_CLOSE_BUTTON},
                   {"Cancel", ID_CANCEL_BUTTON},
                   {"Default values", ID_DEFAULTS_BUTTON}};
    for (const auto& b : buttons)
        bottom->Add(new wxButton(this, b.id, b.label), 0, wxEXPAND | wxALL, 5);
    outer->Add(bottom, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(outer);
    outer->Fit(this);
    SetSize(440, 500);
    // Every row in view where the screen has room for them; the rest scrolls.
    ScreenFit::fitContent(this);
}

TriggerLogGraphSettings::~TriggerLogGraphSettings() = default;

// A read-only text control serves as a coloured box. Its background is read back when the colours
// are applied, so nothing else may tint it.
wxTextCtrl* TriggerLogGraphSettings::makeSwatch(const wxColour& colour)
{
    auto* swatch = new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, 18), wxTE_READONLY);
    swatch->SetBackgroundColour(colour);
    return swatch;
}

void TriggerLogGraphSettings::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ID_BACKGROUND_CHANGE_BUTTON)
        chooseColour(m_backgroundSwatch);
    else if (id == ID_SCOPE_CHANGE_BUTTON)
        chooseColour(m_scopeSwatch);
    else if (id == ID_TEXT_CHANGE_BUTTON)
        chooseColour(m_textSwatch);
    else if (id == ID_APPLY_CLOSE_BUTTON || id == ID_SAVE_CLOSE_BUTTON || id == ID_CANCEL_BUTTON)
    {
        // Apply and save write the same values; the id passed to EndModal is all that tells the
        // caller which was pressed. EndModal requires that the dialog was opened with ShowModal.
        if (id != ID_CANCEL_BUTTON)
            applyToColors();
        EndModal(id);
    }
    else if (id == ID_DEFAULTS_BUTTON)
        resetToDefaults();
    else
    {
        // The position of the id among the button ids is also the row of its swatch. An id that is
        // not found changes nothing.
        for (size_t row = 0; row < m_eventButtonIds.size(); ++row)
            if (m_eventButtonIds[row] == id)
            {
                chooseColour(m_eventSwatches[row]);
                break;
            }
    }
}

// Starts the colour picker at the swatch's present colour and changes the swatch alone; the shared
// settings wait for applyToColors. Cancelling the picker leaves the swatch as it was.
void TriggerLogGraphSettings::chooseColour(wxTextCtrl* swatch)
{
    wxColourData data;
    data.SetColour(swatch->GetBackgroundColour());
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    swatch->SetBackgroundColour(dialog.GetColourData().GetColour());
    Refresh(false);
}

// Controls are indexed by row but the settings by event type. With row types 4 and 9, the second
// row writes eventColors[9] and eventOffsets[9], not entry 1.
void TriggerLogGraphSettings::applyToColors()
{
    TriggerLogGraphColors::backgroundColor = m_backgroundSwatch->GetBackgroundColour();
    TriggerLogGraphColors::scopeColor = m_scopeSwatch->GetBackgroundColour();
    TriggerLogGraphColors::textColor = m_textSwatch->GetBackgroundColour();
    for (size_t row = 0; row < m_rowTypes.size(); ++row)
    {
        const int type = m_rowTypes[row];
        TriggerLogGraphColors::eventColors[type] = m_eventSwatches[row]->GetBackgroundColour();
        TriggerLogGraphColors::eventOffsets[type] = static_cast<double>(m_offsetSpins[row]->GetValue());
    }
}

void TriggerLogGraphSettings::resetToDefaults()
{
    // The defaults are first written to the shared settings, and the controls are then refilled
    // from them. In the other order the dialog would go on showing the old values.
    TriggerLogGraphColors::setDefaults();
    m_backgroundSwatch->SetBackgroundColour(TriggerLogGraphColors::backgroundColor);
    m_scopeSwatch->SetBackgroundColour(TriggerLogGraphColors::scopeColor);
    m_textSwatch->SetBackgroundColour(TriggerLogGraphColors::textColor);
    for (size_t row = 0; row < m_rowTypes.size(); ++row)
    {
        const int type = m_rowTypes[row];
        m_eventSwatches[row]->SetBackgroundColour(TriggerLogGraphColors::eventColors[type]);
        m_offsetSpins[row]->SetValue(static_cast<int>(TriggerLogGraphColors::eventOffsets[type]));
    }
    Refresh(false);
}
