/*
 * Shows the trigger settings of the loaded configuration, lets the user change them and keeps the
 * wheel picture and calculated values in step. The constructor reads the configuration into
 * members, builds the controls and fills them; without a configuration it builds only a note. A
 * user's change goes from the control into the members and the gear panel, then through
 * refreshGear, which validates, repaints and recalculates, and ends with an event to the listener.
 * The code here does not write the configuration; validation results come back through
 * showValidation, which marks the rows by setting name.
 */
#include "tuning/ecusetup/TriggerSettingsPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/Symbol.h"
#include "tuning/ecusetup/TriggerGearPanel.h"
#include "tuning/ecusetup/TriggerWheelMath.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/BoldText.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

// These two texts tell the listener which of the panel's events it has received; both travel in
// the same event type.
const char* const TriggerSettingsPanel::kControlChanged = "CONTROL_CHG";
const char* const TriggerSettingsPanel::kRefToothTable = "REF_TOOTH_TABLE";

namespace
{
const char* const kTriggerTeethOnWheel = "Number of teeth on wheel";
const char* const kTriggerTeethOfCycle = "# of teeth of full engine cycle";
const char* const kTriggerMismatch = "The calculated value and the value in the model mismatch\n";

void triggerBold(wxWindow* window, int pointSize)
{
    wxFont font = window->GetFont();
    // A point size of 0 keeps the window's own size and changes just the weight.
    font.SetWeight(wxFONTWEIGHT_BOLD);
    if (pointSize > 0)
        font.SetPointSize(pointSize);
    BoldText::setFont(window, font);
}

wxStaticText* triggerBoldLabel(wxWindow* parent, const wxString& text, int pointSize = 0)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    triggerBold(label, pointSize);
    return label;
}

wxBitmap triggerIcon(const wxString& name)
{
    // A missing picture leaves the icon empty rather than raising a log window.
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + name;
    wxBitmap bitmap;
    if (wxFileExists(path))
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    return bitmap;
}

// A configuration value as a whole number; values past any setting's range are cut there
// so that the conversion stays defined.
long triggerWhole(long double value)
{
    // NaN would pass through the limits unpredictably, so it becomes 0 first. Other values lose
    // their fraction towards zero.
    if (std::isnan(double(value)))
        return 0;
    return long(std::max<long double>(-1e9L, std::min<long double>(1e9L, value)));
}

uint8_t triggerLowByte(long double value)
{
    // Wraps rather than limits: 256 becomes 0 and -1 becomes 255.
    return uint8_t(triggerWhole(value) & 0xFF);
}

// The longest leading part of the text that reads as a number; 0 when none does.
double triggerLeadingNumber(const wxString& text)
{
    // Tries the whole text, then ever shorter beginnings: "12.5abc" fails until "12.5" is left.
    // The test for a finite value keeps words such as "inf" from counting as numbers.
    for (size_t length = text.length(); length > 0; --length)
    {
        double value = 0.0;
        if (text.Left(length).ToCDouble(&value) && std::isfinite(value))
            return value;
    }
    return 0.0;
}

// The leading base-10 integer, limited to 0-255 as a tooth setting is.
int triggerLeadingTooth(const wxString& text)
{
    const long value = StringHelper::leadingLong(text);
    // "300" gives 255 and "-5" gives 0, so the result fits the byte the caller stores it in.
    return value < 0 ? 0 : int(std::min(value, 255L));
}

bool triggerWholeText(const wxString& text, long& value)
{
    // Unlike the two helpers above, this one takes the text only if all of it is a number, and
    // tells the caller when it is not.
    return text.ToLong(&value, 10);
}
}

wxBEGIN_EVENT_TABLE(TriggerSettingsPanel, wxPanel)
    EVT_COMMAND_SCROLL(TriggerSettingsPanel::ID_TDC_SLIDER, TriggerSettingsPanel::OnSlider)
    EVT_COMMAND_SCROLL(TriggerSettingsPanel::ID_FIRST_TOOTH_SLIDER, TriggerSettingsPanel::OnSlider)
    EVT_BUTTON(TriggerSettingsPanel::ID_APPLY_REF_TABLE, TriggerSettingsPanel::OnApply)
wxEND_EVENT_TABLE()

TriggerSettingsPanel::TriggerSettingsPanel(wxWindow* parent, STDataMgrBase* dataMgr, const SymbolTable& symbols,
                                           wxEvtHandler* listener)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_listener(listener), m_dataMgr(dataMgr), m_symbols(symbols)
{
    m_errorBitmap = triggerIcon("ul-error-m.png");
    m_warningBitmap = triggerIcon("ul-warning-m.png");

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(triggerBoldLabel(this, "Trigger settings (experimental)", 14));
    // The settings must be read before anything is built, because the labels and the state of the
    // combo boxes are chosen from them. When the reading fails, none of the setting controls or
    // the gear panel are created here.
    if (m_dataMgr && loadFromConfig())
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        createSettingsGrid(left);

        auto* box = new wxStaticBox(this, wxID_ANY, "Reference trigger tooth table");
        triggerBold(box, 0);
        auto* tableBox = new wxStaticBoxSizer(box, wxHORIZONTAL);
        auto* caption = new wxBoxSizer(wxVERTICAL);
        auto* captionText = new wxStaticText(box, wxID_ANY, "Recommended reference tooth table");
        // It takes the box's bold font, which GTK measures only once the box is on screen.
        BoldText::setFont(captionText, captionText->GetFont());
        caption->Add(captionText);
        auto* applyRow = new wxBoxSizer(wxHORIZONTAL);
        m_refTableRange = new wxStaticText(box, wxID_ANY, wxString());
        applyRow->Add(m_refTableRange, 1, wxALIGN_CENTER_VERTICAL);
        // The range stretches, so the button keeps to the right.
        applyRow->Add(new wxButton(box, ID_APPLY_REF_TABLE, "Apply"), 0, 0);
        caption->Add(applyRow, 0, wxEXPAND);
        tableBox->Add(caption, 0, wxEXPAND);
        m_refTableText = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 60),
                                        wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
        m_refTableText->Disable();
        tableBox->Add(m_refTableText, 1, wxEXPAND | wxLEFT, 5);
        left->Add(tableBox, 0, wxEXPAND);
        row->Add(left, 0, wxTOP, 5);

        // The gear must exist before updateGear runs, as that function checks just the flag set by
        // createSettingsGrid and then uses m_gear.
        createGearPanel();
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(m_gear);
        right->Add(triggerBoldLabel(this, "TDC after the trigger"), 0, wxTOP, 4);
        // The slider moves in whole degrees, so a half degree can be entered in the text field
        // alone.
        m_tdcSlider = new wxSlider(this, ID_TDC_SLIDER, 0, 0, 127, wxDefaultPosition, wxDefaultSize,
                                   wxSL_HORIZONTAL | wxSL_LABELS);
        right->Add(m_tdcSlider, 0, wxTOP | wxEXPAND, 4);
        right->Add(triggerBoldLabel(this, "Distance between Zero tooth and the trigger"), 0, wxTOP, 4);
        m_firstToothSlider = new wxSlider(this, ID_FIRST_TOOTH_SLIDER, 0, 0, 359, wxDefaultPosition,
                                          wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS);
        right->Add(m_firstToothSlider, 0, wxTOP | wxEXPAND, 4);
        row->Add(right, 1, wxLEFT | wxEXPAND, 4);
        main->Add(row, 0, wxEXPAND);
        // The order matters: updateControls fills the fields from the members, and updateGear
        // reads most of its values back from those fields.
        updateControls();
        updateGear();
    }
    else
    {
        main->Add(20, 20);
        wxStaticText* note = triggerBoldLabel(this, "No config loaded (ECU is offline?)", 14);
        note->SetForegroundColour(*wxRED);
        main->Add(note);
    }
    SetSizerAndFit(main);
}

Symbol* TriggerSettingsPanel::symbol(const wxString& name) const
{
    // A name that the configuration lacks gives null, which the callers test.
    const auto found = m_symbols.find(name);
    return found == m_symbols.end() ? nullptr : found->second;
}

bool TriggerSettingsPanel::loadFromConfig()
{
    // An image no input has filled holds zeros, which are no settings to show.
    if (m_dataMgr == nullptr || !m_dataMgr->hasConfiguration())
        return false;
    // Reads cell (0, 0). When the symbol is absent, value keeps what it held, so the result must
    // be tested before value is used.
    auto read = [this](const char* name, long double& value) {
        Symbol* s = symbol(name);
        if (s == nullptr)
            return false;
        value = m_dataMgr->getValue(*s, 0, 0);
        return true;
    };
    // The settings down to nCylinders are required: the first one absent ends the load with false,
    // and the members read before it keep their new values.
    long double value = 0;
    if (!read("primary_trig1", value))
        return false;
    m_triggerType = triggerLowByte(value);
    // Type 0 is the wheel with missing teeth. It decides the label of the tooth count, whether the
    // missing-tooth type can be chosen, and the number of positions.
    m_missingToothWheel = m_triggerType == 0;
    if (!read("primary_trig_miss", value))
        return false;
    m_missingType = triggerLowByte(value);
    m_singleGap = m_missingType == 1;
    if (!read("primary_trigger_sel", value))
        return false;
    m_specialType = triggerLowByte(value);
    if (!read("ign_tdcdelay", value))
        return false;
    m_tdcAfterTrigger = double(value);
    if (!read("tooth_wheel", value))
        return false;
    m_teeth = triggerLowByte(value);
    if (!read("trigger_tooth", value))
        return false;
    m_firstTriggerTooth = triggerLowByte(value);
    if (!read("nCylinders", value))
        return false;
    // The setting holds one less than the number of cylinders: a stored 3 means four.
    m_cylinders = int(triggerWhole(value) + 1);

    // From here on the settings are optional. The two stored results are kept just to be compared
    // with the calculated ones, and recalculate skips the comparison while they are negative.
    if (read("another_trigger_tooth", value))
        m_storedNextTooth = int(triggerWhole(value));
    if (read("tooth_wheel_twidth", value))
        m_storedToothWidth = double(value);
    if (read("disp_over_trigger_cam", value))
    {
        Logger::setConsoleColour(wxColour(255, 0, 0));
        Logger::logMessage(0, "disptrig=%d", int(triggerWhole(value)));
        m_camDisplay = triggerWhole(value) == 2;
    }
    else if (read("secondary_trigger", value))
        m_camDisplay = ((triggerWhole(value) >> 1) & 0xF) == 12;
    return true;
}

void TriggerSettingsPanel::createSettingsGrid(wxSizer* sizer)
{
    auto* grid = new wxFlexGridSizer(3, 3, 5);
    addSettingRows(grid);
    addCalculatedRows(grid);
    sizer->Add(grid);

    // Bound after both groups of rows exist, since the handlers reach into several controls and
    // not just the one that changed.
    for (wxComboBox* combo : {m_cylindersCombo, m_triggerTypeCombo, m_missingTypeCombo, m_specialTypeCombo})
        combo->Bind(wxEVT_COMBOBOX, &TriggerSettingsPanel::OnComboBox, this);
    for (wxTextCtrl* field : {m_tdcText, m_teethText, m_firstToothText})
    {
        // Focus events do not travel up to the parent window, so each field needs its own binding;
        // an entry in the panel's event table would not see them.
        field->Bind(wxEVT_KILL_FOCUS, &TriggerSettingsPanel::OnTextKillFocus, this);
        field->Bind(wxEVT_TEXT_ENTER, &TriggerSettingsPanel::OnTextEnter, this);
    }
    m_missingTypeCombo->Enable(m_triggerType == 0);
    // From now on updateControls, updateGear and recalculate do their work; before this they
    // return at once.
    m_settingsBuilt = true;
}

// The settings, each with its label and the icon that tells its state.
void TriggerSettingsPanel::addSettingRows(wxFlexGridSizer* grid)
{
    // The setting's name ties the row together: showValidation finds the label and the icon under
    // the same name that a validation result carries. Both maps are filled here together, so a
    // label always has its icon.
    auto addRow = [&](wxWindow* label, const wxString& name, wxWindow* control) {
        auto* icon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(icon, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 3);
        grid->Add(control, 0, wxEXPAND);
        m_labels[name] = label;
        m_statusIcons[name] = icon;
    };
    // The choices come from the symbol's own bit names, in order, so that for the trigger and
    // missing-tooth types the row number is the stored code.
    auto bitNames = [this](const char* name) {
        Symbol* s = symbol(name);
        return s ? s->m_bitFields : wxArrayString();
    };
    const long readOnly = wxCB_READONLY | wxCB_DROPDOWN;

    wxArrayString counts;
    for (unsigned n = 1; n <= 8; ++n)
        counts.Add(wxString::Format("%u", n));
    m_cylindersCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, counts, readOnly);
    addRow(new wxStaticText(this, wxID_ANY, "No. of cylinders"), "nCylinders", m_cylindersCombo);

    m_triggerTypeCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                        bitNames("primary_trig1"), readOnly);
    addRow(new wxStaticText(this, wxID_ANY, "Trigger Type"), "primary_trig1", m_triggerTypeCombo);

    m_missingTypeCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                        bitNames("primary_trig_miss"), readOnly);
    addRow(new wxStaticText(this, wxID_ANY, "Missing Tooth Type"), "primary_trig_miss", m_missingTypeCombo);

    const wxArrayString specialNames = bitNames("primary_trigger_sel");
    wxArrayString shownSpecial;
    // The code is the place in the full list, but "INVALID" is not shown, so rows and codes can
    // differ. With the names A, INVALID, B, the entry B is row 1 and code 2. The code is therefore
    // looked up by name, never taken from the selection.
    for (size_t i = 0; i < specialNames.size(); ++i)
    {
        m_specialCodes[specialNames[i]] = int(i);
        if (specialNames[i] != "INVALID")
            shownSpecial.Add(specialNames[i]);
    }
    m_specialTypeCombo =
        new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, shownSpecial, readOnly);
    addRow(new wxStaticText(this, wxID_ANY, "Special Trigger Type"), "primary_trigger_sel", m_specialTypeCombo);

    // The validator filters characters as they are typed; an empty field still gets through, so
    // the handlers parse the text with care. wxTE_PROCESS_ENTER is what makes the fields send the
    // Enter event bound above.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    m_tdcText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                               numeric);
    addRow(new wxStaticText(this, wxID_ANY, "TDC after the trigger"), "ign_tdcdelay", m_tdcText);
    m_teethLabel = new wxStaticText(this, wxID_ANY, m_missingToothWheel ? kTriggerTeethOnWheel : kTriggerTeethOfCycle);
    m_teethText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                 numeric);
    addRow(m_teethLabel, "tooth_wheel", m_teethText);
    m_firstToothText = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxTE_PROCESS_ENTER, numeric);
    addRow(new wxStaticText(this, wxID_ANY, "First trigger tooth"), "trigger_tooth", m_firstToothText);
}

// The values worked out from the settings, shown read-only.
void TriggerSettingsPanel::addCalculatedRows(wxFlexGridSizer* grid)
{
    // The grid has three columns, so three empty cells make one blank row, and the heading below
    // needs two fillers to complete its row.
    for (int i = 0; i < 3; ++i)
        grid->Add(0, 0, 0, wxTOP | wxBOTTOM, 5);
    grid->Add(triggerBoldLabel(this, "Calculated values:"));
    grid->Add(3, 3);
    grid->Add(3, 3);
    // The field is passed by reference so that the new control lands in the member. A spacer
    // stands where the setting rows have their icon, and these rows are not entered in m_labels,
    // so validation never marks them.
    auto addCalculated = [&](wxStaticText* label, wxTextCtrl*& field, long style, int height) {
        field = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, height), style);
        field->Disable();
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(3, 3);
        grid->Add(field, 0, wxEXPAND);
    };
    m_nextToothLabel = new wxStaticText(this, wxID_ANY, "Next Trigger Tooth (distance)");
    addCalculated(m_nextToothLabel, m_nextToothText, wxTE_READONLY, -1);
    addCalculated(new wxStaticText(this, wxID_ANY, "Trigger Teeth Sequence"), m_sequenceText,
                  wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP, 60);
    m_toothWidthLabel = new wxStaticText(this, wxID_ANY, "Angular Width of Tooth");
    addCalculated(m_toothWidthLabel, m_toothWidthText, wxTE_READONLY, -1);
}

void TriggerSettingsPanel::createGearPanel()
{
    m_gear = new TriggerGearPanel(this, wxDefaultPosition, wxSize(260, 260));
}

wxWindow* TriggerSettingsPanel::getLabel(const wxString& name) const
{
    const auto found = m_labels.find(name);
    return found == m_labels.end() ? nullptr : found->second;
}

wxStaticBitmap* TriggerSettingsPanel::getStatusIcon(const wxString& name) const
{
    const auto found = m_statusIcons.find(name);
    return found == m_statusIcons.end() ? nullptr : found->second;
}

int TriggerSettingsPanel::getSpecialTriggerCode() const
{
    if (m_specialTypeCombo == nullptr)
        return m_specialType;
    // The shown name is the key, because the combo box leaves out one kind of entry and its row
    // number is no code.
    const auto found = m_specialCodes.find(m_specialTypeCombo->GetValue());
    // A stored code without a shown name stays what it is, not 0.
    return found == m_specialCodes.end() ? m_specialType : found->second;
}

void TriggerSettingsPanel::setTeethLabel(bool missingToothWheel)
{
    m_teethLabel->SetLabel(missingToothWheel ? kTriggerTeethOnWheel : kTriggerTeethOfCycle);
}

void TriggerSettingsPanel::setFirstToothRange(int largest)
{
    // Teeth 0 or 1 leave nothing to choose but 0; the range never turns upside down.
    m_firstToothSlider->SetRange(0, std::max(largest, 1));
}

void TriggerSettingsPanel::updateControls()
{
    if (!m_settingsBuilt)
        return;
    // A stored value without a matching row clears the selection instead of handing wxWidgets an
    // index out of range.
    auto select = [](wxComboBox* combo, int index) {
        combo->SetSelection(index >= 0 && unsigned(index) < combo->GetCount() ? index : wxNOT_FOUND);
    };
    select(m_cylindersCombo, m_cylinders - 1);
    select(m_triggerTypeCombo, m_triggerType);
    setTeethLabel(m_triggerType == 0);
    select(m_missingTypeCombo, m_missingType);
    m_missingTypeCombo->Enable(m_triggerTypeCombo->GetSelection() == 0);
    // The code is turned back into its name here. If it has no shown name, nothing is selected and
    // getSpecialTriggerCode falls back to the stored code.
    for (const auto& entry : m_specialCodes)
        if (entry.second == m_specialType && m_specialTypeCombo->FindString(entry.first, true) != wxNOT_FOUND)
            m_specialTypeCombo->SetValue(entry.first);
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
    // typing.
    m_tdcText->ChangeValue(wxString::Format("%.01f", m_tdcAfterTrigger));
    m_firstToothText->ChangeValue(wxString::Format("%d", m_firstTriggerTooth));
    m_teethText->ChangeValue(wxString::Format("%d", m_teeth));
    // Remembers the texts as already taken; OnTextKillFocus compares with them to tell an edit
    // from a mere visit.
    for (wxTextCtrl* field : {m_tdcText, m_teethText, m_firstToothText})
        m_takenTexts[field->GetId()] = field->GetValue();
    // The fraction is cut for the slider: 62.5 stands at 62, while the field shows the exact
    // value.
    m_tdcSlider->SetValue(int(triggerWhole(m_tdcAfterTrigger)));
    m_firstToothSlider->SetValue(m_firstTriggerTooth);
}

void TriggerSettingsPanel::updateGear()
{
    if (!m_settingsBuilt)
        return;
    m_gear->setTriggerType(m_triggerTypeCombo->GetSelection() == 0, m_missingTypeCombo->GetSelection() == 1);
    m_gear->setSpecialTrigger(getSpecialTriggerCode());
    double tdc = 0.0;
    // A text that is no number leaves the gear's previous value in place.
    if (m_tdcText->GetValue().ToCDouble(&tdc))
    {
        m_gear->setTdcAfterTrigger(tdc);
        m_tdcSlider->SetValue(int(triggerWhole(tdc)));
    }
    long number = 0;
    if (triggerWholeText(m_teethText->GetValue(), number))
        m_gear->setTeeth(int(std::max(-1L, std::min(number, 100000L))));
    if (triggerWholeText(m_firstToothText->GetValue(), number))
    {
        m_gear->setFirstTriggerTooth(int(std::max(-1L, std::min(number, 100000L))));
        // A first estimate: 36 teeth give 35 as the largest on a missing-tooth wheel, otherwise
        // 17, half of them less one. When the gear is valid, recalculate replaces it with a range
        // based on the firing step.
        setFirstToothRange((m_missingToothWheel ? m_teeth : m_teeth / 2) - 1);
        m_firstToothSlider->SetValue(int(std::max(0L, std::min(number, 100000L))));
    }
    m_gear->setCylinders(m_cylinders);
    // Filling the panel is not a user's change, so no message box is wanted.
    refreshGear(false);
}

void TriggerSettingsPanel::refreshGear(bool report)
{
    // Validation must come first: recalculate depends on the flag it sets. Refresh merely queues a
    // repaint, which happens after the handler has returned.
    m_gear->validate(report);
    m_gear->Refresh(false);
    recalculate();
}

void TriggerSettingsPanel::setMismatch(wxStaticText* label, bool mismatch, const wxString& tooltip)
{
    // Called with mismatch false it also clears the colour and tooltip of an earlier mismatch, so
    // it has to run on each recalculation and not just on a bad one.
    label->SetForegroundColour(mismatch ? *wxRED : *wxBLACK);
    label->SetToolTip(mismatch ? tooltip : wxString());
    label->Refresh();
}

void TriggerSettingsPanel::recalculate()
{
    // With invalid settings the old results stay on display.
    if (!m_settingsBuilt || !m_gear->isValid())
        return;
    // The number of positions comes first, since the step, the width, the sequence and the
    // reference table all build on it. The inputs are the panel's own members, which the handlers
    // must therefore update together with the gear's copy.
    const int positions = TriggerWheelMath::positionCount(m_teeth, m_missingToothWheel, m_singleGap);
    const int step = TriggerWheelMath::firingStep(positions, m_cylinders);
    const double width = TriggerWheelMath::toothAngle(positions);
    // The wide literal keeps the degree sign independent of the narrow character set.
    m_toothWidthText->ChangeValue(wxString::Format(L"%.1f \u00B0", width));
    m_nextToothText->ChangeValue(wxString::Format("%d", step));
    setFirstToothRange(TriggerWheelMath::firstToothRange(step, m_missingToothWheel, m_singleGap));
    m_sequenceText->ChangeValue(TriggerWheelMath::teethSequenceText(m_cylinders, positions, m_firstTriggerTooth));
    const TriggerWheelMath::ReferenceTable table =
        TriggerWheelMath::referenceTable(m_cylinders, positions, m_firstTriggerTooth, m_camDisplay);
    m_refTableText->ChangeValue(table.text);
    m_refTableRange->SetLabel(table.range);
    if (m_storedNextTooth >= 0)
        setMismatch(m_nextToothLabel, step != m_storedNextTooth,
                    wxString(kTriggerMismatch) +
                        wxString::Format("Should be %d but %d is set", step, m_storedNextTooth));
    if (m_storedToothWidth >= 0.0)
        setMismatch(m_toothWidthLabel, !(std::fabs(width - m_storedToothWidth) < 0.125),
                    wxString(kTriggerMismatch) +
                        wxString::Format("Should be %.01f but %.01f is set", width, m_storedToothWidth));
}

void TriggerSettingsPanel::OnComboBox(wxCommandEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (source == m_cylindersCombo)
    {
        // Row 0 is one cylinder, hence the 1 added.
        m_cylinders = std::min(m_cylindersCombo->GetSelection() + 1, 8);
        m_gear->setCylinders(m_cylinders);
    }
    else if (source == m_triggerTypeCombo || source == m_missingTypeCombo)
    {
        m_missingToothWheel = m_triggerTypeCombo->GetSelection() == 0;
        m_missingTypeCombo->Enable(m_missingToothWheel);
        setTeethLabel(m_missingToothWheel);
        // A single gap counts just on a missing-tooth wheel; for other types the choice left in
        // the disabled box is ignored.
        m_singleGap = m_missingToothWheel && m_missingTypeCombo->GetSelection() == 1;
        m_gear->setTriggerType(m_missingToothWheel, m_singleGap);
    }
    else if (source == m_specialTypeCombo)
        m_gear->setSpecialTrigger(getSpecialTriggerCode());
    refreshGear(true);
    notifyControlChanged();
}

void TriggerSettingsPanel::OnTextKillFocus(wxFocusEvent& event)
{
    // wxWidgets needs focus events passed on, or the native control may not finish losing the
    // focus.
    event.Skip();
    auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    // Passing through a field without editing it changes nothing.
    if (field == nullptr || field->GetValue() == m_takenTexts[field->GetId()])
        return;
    processText(field->GetId());
    notifyControlChanged();
}

void TriggerSettingsPanel::OnTextEnter(wxCommandEvent& event)
{
    // Enter takes the text even when it is unchanged. processText records it, so leaving the field
    // afterwards does not take it a second time.
    processText(event.GetId());
    notifyControlChanged();
}

void TriggerSettingsPanel::processText(int id)
{
    if (m_tdcText && id == m_tdcText->GetId())
    {
        m_tdcAfterTrigger = triggerLeadingNumber(m_tdcText->GetValue());
        m_gear->setTdcAfterTrigger(m_tdcAfterTrigger);
    }
    else if (m_teethText && id == m_teethText->GetId())
    {
        m_teeth = uint8_t(triggerLeadingTooth(m_teethText->GetValue()));
        m_gear->setTeeth(m_teeth);
        // The first trigger tooth must stay on the wheel. Going from 36 teeth to 24 with a first
        // tooth of 30 moves it to 23.
        if (m_teeth <= m_firstTriggerTooth)
        {
            // The last tooth of the wheel; with no teeth at all the first one stays 0.
            m_firstTriggerTooth = uint8_t(m_teeth > 0 ? m_teeth - 1 : 0);
            m_gear->setFirstTriggerTooth(m_firstTriggerTooth);
            m_firstToothText->ChangeValue(wxString::Format("%d", m_firstTriggerTooth));
            // The field was changed by code and not by the user, so its new text is recorded as
            // taken; otherwise passing through it would count as an edit.
            m_takenTexts[m_firstToothText->GetId()] = m_firstToothText->GetValue();
        }
        setFirstToothRange((m_missingToothWheel ? m_teeth : m_teeth / 2) - 1);
    }
    else if (m_firstToothText && id == m_firstToothText->GetId())
    {
        m_firstTriggerTooth = uint8_t(triggerLeadingTooth(m_firstToothText->GetValue()));
        m_gear->setFirstTriggerTooth(m_firstTriggerTooth);
    }
    else
        return;
    // Recorded before refreshGear, because that may open a message box, which takes the focus from
    // the field. The handler for the lost focus then finds the text already taken and does not
    // process it again.
    if (wxWindow* field = FindWindow(id))
        if (auto* text = dynamic_cast<wxTextCtrl*>(field))
            m_takenTexts[id] = text->GetValue();
    refreshGear(true);
}

void TriggerSettingsPanel::OnSlider(wxScrollEvent& event)
{
    if (event.GetId() == ID_TDC_SLIDER)
    {
        const int v = m_tdcSlider->GetValue();
        m_tdcAfterTrigger = v;
        // Moving the slider writes the matching text field and records the text, so the field and
        // the slider agree and no edit is seen later.
        m_tdcText->ChangeValue(wxString::Format("%.1f", double(v)));
        m_takenTexts[m_tdcText->GetId()] = m_tdcText->GetValue();
        m_gear->setTdcAfterTrigger(v);
    }
    else if (event.GetId() == ID_FIRST_TOOTH_SLIDER)
    {
        const int v = m_firstToothSlider->GetValue();
        m_firstTriggerTooth = uint8_t(v & 0xFF);
        m_firstToothText->ChangeValue(wxString::Format("%d", v & 0xFF));
        m_takenTexts[m_firstToothText->GetId()] = m_firstToothText->GetValue();
        m_gear->setFirstTriggerTooth(v);
    }
    else
        return;
    refreshGear(true);
    // Scroll events also come while the thumb is being dragged, so the listener may get many of
    // these for one movement.
    notifyControlChanged();
}

void TriggerSettingsPanel::OnApply(wxCommandEvent&)
{
    // Without a listener there is nobody to apply the table, and the button does nothing.
    if (m_listener == nullptr || m_refTableText == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(kRefToothTable);
    // Sends the table exactly as the text field shows it, so what is applied is what recalculate
    // last wrote there.
    event.setVariant(wxVariant(m_refTableText->GetValue()));
    // AddPendingEvent queues a copy, so the local event may go out of scope and the listener runs
    // after this handler is done.
    m_listener->AddPendingEvent(event);
}

void TriggerSettingsPanel::notifyControlChanged()
{
    if (m_listener == nullptr)
        return;
    // Carries no values, just the notice that a control changed.
    GeneralEvent event(0);
    event.setText(kControlChanged);
    m_listener->AddPendingEvent(event);
}

wxString TriggerSettingsPanel::cleanMessage(const wxString& message)
{
    // The same validation messages the user dialogs mark their rows with.
    return UserDialogTemplate::plainMessage(message);
}

void TriggerSettingsPanel::showValidation(const std::map<wxString, wxString>& results)
{
    const wxColour normal = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    const wxColour marked(205, 109, 13, 255);
    // Goes over the panel's rows and not over the results: a result without a row here is ignored,
    // and a row without a result is put back to normal. An empty map therefore clears all marks.
    for (const auto& entry : m_labels)
    {
        wxStaticBitmap* icon = m_statusIcons[entry.first];
        const auto result = results.find(entry.first);
        if (result != results.end())
        {
            entry.second->SetBackgroundColour(marked);
            entry.second->Refresh(true);
            // Cleaned first, since the icon is chosen by how the plain message begins.
            const wxString message = cleanMessage(result->second);
            if (message.StartsWith("Error"))
                icon->SetBitmap(m_errorBitmap);
            else if (message.StartsWith("Warning"))
                icon->SetBitmap(m_warningBitmap);
            // A message of neither kind says nothing about the picture: it stays.
            icon->SetToolTip(message);
        }
        else
        {
            entry.second->SetBackgroundColour(normal);
            entry.second->Refresh();
            icon->SetBitmap(wxNullBitmap);
            icon->UnsetToolTip();
        }
        icon->Refresh();
    }
}
