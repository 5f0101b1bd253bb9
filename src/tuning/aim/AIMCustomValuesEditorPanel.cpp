/*
 * Edits the channel, multiplier, addend and dot position of one display row, top or bottom
 * according to m_isBottom. loadSettings must run before buildControls, which fills the combo boxes
 * from the lists it read. setValues and getValues carry a row in and out, while the handlers hold
 * typed numbers within bounds, copy a picked channel or catalogue entry into the boxes and tell
 * the observers. Picking a dot or channel, or leaving a number box, sets the predefined choice
 * back to blank, since the row may no longer match that entry.
 */
#include "tuning/aim/AIMCustomValuesEditorPanel.h"

#include "tuning/aim/AimDisplaySettingsDb.h"
#include "tuning/aim/AimDisplayVocabulary.h"
#include "foundation/common/ObserverBase.h"

#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
// The top row's dot list has no entry for value 2: its third entry is value 3.
constexpr int kEditorTopNoDotEntry = 2;
constexpr int kEditorTopNoDotValue = 3;
}

AIMCustomValuesEditorPanel::AIMCustomValuesEditorPanel(wxWindow* parent, int isBottom, AimDisplaySettingsDb* db)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_settingsDb(db),
      m_isBottom(isBottom)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    loadSettings();
    buildControls();

    // Text and combo events travel up from the control to its parent, so the panel can catch them
    // by id.
    for (int id : {ID_CUSTOM_CHANNEL_ID, ID_CUSTOM_MULTIPLICATOR, ID_CUSTOM_ADD, ID_CUSTOM_CONVERSION})
        Bind(wxEVT_TEXT, &AIMCustomValuesEditorPanel::OnTextUpdated, this, id);
    for (int id : {ID_CUSTOM_DOT, ID_CUSTOM_CHANNEL, ID_CUSTOM_PREDEFINED})
        Bind(wxEVT_COMBOBOX, &AIMCustomValuesEditorPanel::OnComboSelected, this, id);
    // Focus events do not travel up to the parent, so each box is bound directly.
    for (wxTextCtrl* box : {m_channelIdText, m_multiplicatorText, m_addText})
        box->Bind(wxEVT_KILL_FOCUS, &AIMCustomValuesEditorPanel::OnKillFocus, this);
}

void AIMCustomValuesEditorPanel::loadSettings()
{
    m_dotTitles.Clear();
    m_channelNames.Clear();
    m_channelIds.clear();
    m_channelRecords.clear();
    // The blank entry means no choice and is added even without a database, so selectText always
    // has it to find. It shifts the catalogue by one: list position 1 belongs to record 0.
    m_channelNames.Add(" ");
    if (!m_settingsDb)
        return;
    m_dotTitles = m_settingsDb->readDotTitles(m_isBottom != 0);
    AimDisplaySettingsDb::ChannelCatalogue catalogue = m_settingsDb->readChannels();
    for (const wxString& name : catalogue.names)
        m_channelNames.Add(name);
    m_channelIds = catalogue.ids;
    m_channelRecords = catalogue.records;
}

void AIMCustomValuesEditorPanel::buildControls()
{
    const int readOnlyList = wxCB_READONLY | wxCB_DROPDOWN;
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* predefinedRow = new wxBoxSizer(wxHORIZONTAL);
    predefinedRow->Add(new wxStaticText(this, wxID_ANY, "Predefined settings (for AIM Custom)"), 0,
                       wxALL | wxEXPAND, 2);
    // This box and the channel box share m_channelNames, which lets OnComboSelected carry a choice
    // from one to the other by its text.
    m_predefinedChoice = new wxComboBox(this, ID_CUSTOM_PREDEFINED, wxString(), wxDefaultPosition, wxDefaultSize,
                                        m_channelNames, readOnlyList);
    predefinedRow->Add(m_predefinedChoice, 0, wxALL | wxEXPAND, 2);
    outer->Add(predefinedRow, 0, wxALL | wxEXPAND, 3);

    auto* advanced = new wxStaticText(this, wxID_ANY, "Advanced settings");
    advanced->SetFont(advanced->GetFont().Bold());
    outer->Add(advanced, 0, wxALL | wxEXPAND, 3);
    outer->Add(new wxStaticText(this, wxID_ANY,
                                "(Change these values if the the predefined\nsettings are not suitable for you)"),
               0, wxALL | wxEXPAND, 3);

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // Each text box keeps its own clone of the validator, so a local is enough. It filters
    // characters only; the bounds are enforced in OnTextUpdated.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    auto addLabel = [this, grid](const wxString& text) {
        auto* label = new wxStaticText(this, wxID_ANY, text);
        grid->Add(label, 0, wxALL | wxEXPAND, 2);
        return label;
    };
    auto addNumberBox = [this, grid, &numeric](int id) {
        auto* box = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, numeric);
        grid->Add(box, 0, wxALL | wxEXPAND, 2);
        return box;
    };

    addLabel("AIM Channel ID");
    m_channelIdText = addNumberBox(ID_CUSTOM_CHANNEL_ID);
    m_channelChoice = new wxComboBox(this, ID_CUSTOM_CHANNEL, wxString(), wxDefaultPosition, wxDefaultSize,
                                     m_channelNames, readOnlyList);
    grid->Add(m_channelChoice, 0, wxALL | wxEXPAND, 2);

    addLabel("Multiplicator");
    m_multiplicatorText = addNumberBox(ID_CUSTOM_MULTIPLICATOR);
    // An empty label fills the third column. The sizer places items in order, three to a row, so
    // leaving one out would shift all that follow.
    addLabel(wxString());

    addLabel("Add");
    m_addText = addNumberBox(ID_CUSTOM_ADD);
    addLabel(wxString());

    addLabel("Dot position");
    m_dotChoice = new wxComboBox(this, ID_CUSTOM_DOT, wxString(), wxDefaultPosition, wxDefaultSize, m_dotTitles,
                                 readOnlyList);
    // Selects the first title so that getValues reports 0; with no titles nothing is selected and
    // it reports -1.
    if (!m_dotTitles.empty())
        m_dotChoice->SetSelection(0);
    grid->Add(m_dotChoice, 0, wxALL | wxEXPAND, 2);
    grid->Add(2, 2);

    addLabel("Conversion")->Disable();
    m_conversionText = new wxTextCtrl(this, ID_CUSTOM_CONVERSION, wxString());
    m_conversionText->Disable();
    grid->Add(m_conversionText, 0, wxALL | wxEXPAND, 2);
    grid->Add(2, 2);

    outer->Add(grid, 0, wxALL | wxEXPAND, 3);
    SetSizer(outer);
    outer->Fit(this);
}

// Fills only channel, a, b and dot. The conversion and the dot title stay empty, and setValues
// treats both as not given.
AIMCustomValues AIMCustomValuesEditorPanel::getValues() const
{
    AIMCustomValues values;
    values.channel = m_channelIdText->GetValue();
    values.a = m_multiplicatorText->GetValue();
    values.b = m_addText->GetValue();
    values.dot = m_dotChoice->GetSelection();
    // For the top row, selection 2 leaves here as dot 3, and setValues turns 3 back into 2. The
    // bottom row uses its list positions unchanged.
    if (!m_isBottom && values.dot == kEditorTopNoDotEntry)
        values.dot = kEditorTopNoDotValue;
    return values;
}

void AIMCustomValuesEditorPanel::setValues(const AIMCustomValues& values)
{
    if (values.channel == "-")
        selectText(m_predefinedChoice, " ");
    // ChangeValue sends no text event, so loading a row does not run OnTextUpdated: nothing is
    // clamped and no observer is told.
    m_channelIdText->ChangeValue(values.channel);
    m_multiplicatorText->ChangeValue(values.a);
    m_addText->ChangeValue(values.b);
    // An empty conversion leaves the shown text, so a row that came from getValues does not wipe
    // it.
    if (!values.conversion.empty())
        m_conversionText->ChangeValue(values.conversion);
    // A title takes precedence over the position, even when the list does not contain it; the
    // selection then stays as it was.
    if (!values.dotTitle.empty())
        selectText(m_dotChoice, values.dotTitle);
    else
    {
        // The inverse of getValues, so that what it gave comes back as it was.
        int entry = values.dot;
        if (!m_isBottom && entry == kEditorTopNoDotValue)
            entry = kEditorTopNoDotEntry;
        // A position outside the list, such as the default -1, leaves the selection unchanged.
        if (entry >= 0 && entry < int(m_dotChoice->GetCount()))
            m_dotChoice->SetSelection(entry);
    }
    // Comes after the channel box is filled, because getChannelName reads the id from that box.
    selectText(m_channelChoice, getChannelName());
}

// m_channelIds is keyed by name, so finding an id means a walk through the entries. Ids are
// compared as text: "07" does not match "7". The fallback is the blank entry's text, so an unknown
// id selects that entry.
wxString AIMCustomValuesEditorPanel::getChannelName() const
{
    const wxString id = m_channelIdText->GetValue();
    for (const auto& entry : m_channelIds)
        if (entry.second == id)
            return entry.first;
    return " ";
}

void AIMCustomValuesEditorPanel::clampValue(int& value, int low, int high, wxTextCtrl* box, const wxString& format)
{
    if (value >= low && value <= high)
        return;
    value = value < low ? low : high;
    // SetValue sends a text event, so OnTextUpdated runs again inside this call; it stops there
    // once the new text reads as within range.
    box->SetValue(wxString::Format(format, value));
}

void AIMCustomValuesEditorPanel::clampValue(double& value, double low, double high, wxTextCtrl* box,
                                            const wxString& format)
{
    // Text within range stays exactly as typed; only a corrected value is written in the given
    // format. A NaN fails every comparison and would end up as high.
    if (value >= low && value <= high)
        return;
    value = value < low ? low : high;
    box->SetValue(wxString::Format(format, value));
}

void AIMCustomValuesEditorPanel::OnTextUpdated(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_CUSTOM_CHANNEL_ID:
    {
        // Held within one past the bounds first, so that a huge number still fits an int.
        double read = AimDisplayVocabulary::parseNumber(m_channelIdText->GetValue(), true);
        // Converting a double outside the range of int is undefined, hence the limit before the
        // cast. Stopping one past each bound keeps the value out of range for clampValue:
        // 9999999999 becomes CHANNEL_MAX + 1, and the box is then rewritten to CHANNEL_MAX.
        // Stopping at the bound itself would leave the typed text uncorrected.
        read = std::max(double(AimDisplayVocabulary::CHANNEL_MIN - 1),
                        std::min(read, double(AimDisplayVocabulary::CHANNEL_MAX + 1)));
        int channel = int(read);
        clampValue(channel, AimDisplayVocabulary::CHANNEL_MIN, AimDisplayVocabulary::CHANNEL_MAX, m_channelIdText,
                   "%d");
        break;
    }
    case ID_CUSTOM_MULTIPLICATOR:
    {
        double a = AimDisplayVocabulary::parseNumber(m_multiplicatorText->GetValue(), false);
        clampValue(a, AimDisplayVocabulary::MULTIPLIER_MIN, AimDisplayVocabulary::MULTIPLIER_MAX,
                   m_multiplicatorText, "%.1f");
        break;
    }
    case ID_CUSTOM_ADD:
    {
        double b = AimDisplayVocabulary::parseNumber(m_addText->GetValue(), false);
        clampValue(b, AimDisplayVocabulary::ADDEND_MIN, AimDisplayVocabulary::ADDEND_MAX, m_addText, "%.1f");
        break;
    }
    case ID_CUSTOM_CONVERSION:
        // Reached when OnComboSelected fills the box with SetValue, but not from setValues. The
        // row is the second argument here, whereas OnKillFocus passes it first.
        notifyObservers(kConversionChanged, m_isBottom);
        break;
    default:
        event.Skip();
        break;
    }
}

void AIMCustomValuesEditorPanel::OnComboSelected(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_CUSTOM_DOT:
        notifyRow();
        selectText(m_predefinedChoice, " ");
        break;
    case ID_CUSTOM_CHANNEL:
    {
        const wxString name = m_channelChoice->GetStringSelection();
        const auto found = m_channelIds.find(name);
        // The blank entry is not a channel, so picking it leaves the id box as it is and tells
        // nobody.
        if (name == " " || found == m_channelIds.end())
            break;
        m_channelIdText->SetValue(found->second);
        notifyRow();
        selectText(m_predefinedChoice, " ");
        break;
    }
    case ID_CUSTOM_PREDEFINED:
    {
        const int position = m_predefinedChoice->GetSelection();
        // Position -1 is no selection and 0 the blank entry. The upper check guards the index in
        // case there are fewer records than names; position 3 reads record 2.
        if (position <= 0 || size_t(position) > m_channelRecords.size())
            break;
        const AIMCustomValues& record = m_channelRecords[size_t(position) - 1];
        // SetValue sends text events, unlike ChangeValue in setValues, so the catalogue's numbers
        // pass the same bounds as typed ones and the conversion observers are told.
        m_channelIdText->SetValue(record.channel);
        m_multiplicatorText->SetValue(record.a);
        m_addText->SetValue(record.b);
        m_conversionText->SetValue(record.conversion);
        selectText(m_dotChoice, m_isBottom ? record.dotBottom : record.dotTop);
        selectText(m_channelChoice, m_predefinedChoice->GetStringSelection());
        // Told last, when all the boxes already hold the picked entry.
        notifyRow();
        break;
    }
    default:
        event.Skip();
        break;
    }
}

void AIMCustomValuesEditorPanel::OnKillFocus(wxFocusEvent& event)
{
    // Skipped first, on every path, because the text control needs the focus event for its own
    // handling.
    event.Skip();
    auto* box = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!box)
        return;
    // Leaving a box clears the predefined choice even if its text did not change.
    selectText(m_predefinedChoice, " ");
    if (box == m_channelIdText)
        selectText(m_channelChoice, getChannelName());
    // The box is converted to wxWindow* before void*, so a listener must cast the pointer back to
    // wxWindow* first and not straight to wxTextCtrl*.
    notifyObservers(m_isBottom, static_cast<void*>(static_cast<wxWindow*>(box)));
}

// Sends only the row's name, "top" or "bottom"; the values themselves are not passed along.
void AIMCustomValuesEditorPanel::notifyRow()
{
    const wxString row = m_isBottom ? "bottom" : "top";
    // By index: a listener may add or remove listeners while it is told.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(row);
}

// The match is case-sensitive, and text that is not listed leaves the selection alone.
// SetSelection sends no combo event, so the handlers can call this without running themselves
// again.
void AIMCustomValuesEditorPanel::selectText(wxComboBox* choice, const wxString& text)
{
    const int found = choice->FindString(text, true);
    if (found != wxNOT_FOUND)
        choice->SetSelection(found);
}
