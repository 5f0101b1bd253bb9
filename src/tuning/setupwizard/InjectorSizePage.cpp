/*
 * Works out an engine's base fuel multiplier from four entries, shows it coloured by whether it
 * can be stored, and puts it with the cylinder count and injector size into the configuration.
 * Every edit runs calculate(), which leaves its outcome in m_cylinders, m_reqFuel and
 * m_calculated; validation and writing go by these. Sending and burning both start with
 * writeToConfig(), which records the symbols it set in m_written, and reachedTheEcu() then checks
 * each of them. The wizard is told that the page is done only after the last of these steps has
 * passed.
 */
#include "tuning/setupwizard/InjectorSizePage.h"

#include "foundation/config/Symbol.h"
#include "shell/gui/HelpHelper.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/combobox.h>
#include <wx/generic/stattextg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
const wxColour kValidColour(0, 160, 0);
// Orange marks a result that was calculated but lies out of range; red is kept for no result at
// all.
const wxColour kWarningColour(255, 133, 51);

// The unit label becomes a child of parent, not of the field, and the returned sizer belongs to
// whichever sizer the caller adds it to.
wxSizer* withUnit(wxWindow* parent, wxWindow* field, const wxString& unit)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(field, 0, 0, 0);
    row->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    return row;
}

// The separator goes in only once there is text before it, so one part stands alone and an empty
// array gives an empty string.
wxString joined(const wxArrayString& parts)
{
    wxString text;
    for (const wxString& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}
}

InjectorSizePage::InjectorSizePage(wxWizard* parent, STDataMgrFacade* dataMgr)
    : ECUSetupWizardPageBase(parent, dataMgr)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(boldLabel(this, "Calculate the base fuel multiplier\nfor the engine (Req fuel)", 14));

    auto* helpRow = new wxBoxSizer(wxHORIZONTAL);
    helpRow->Add(new wxStaticText(this, wxID_ANY, "For more information please see help: "));
    // A window of its own, so that it gets the pointer's events.
    auto* link = new wxGenericStaticText(this, wxID_ANY, "link");
    link->SetForegroundColour(wxColour("#336699"));
    wxFont linkFont = link->GetFont();
    linkFont.SetUnderlined(true);
    link->SetFont(linkFont);
    helpRow->Add(link);
    sizer->Add(helpRow, 0, wxTOP | wxBOTTOM, 10);

    // A place in the list is used as an index into m_cylinderChoices, so the combo must keep this
    // order: a sorting style or an extra entry would pair a label with another entry's stored
    // value.
    m_cylinderChoices = cylinderChoices(findSymbol("nCylinders"));
    wxArrayString counts;
    for (const CylinderChoice& choice : m_cylinderChoices)
        counts.Add(choice.label);
    m_cylindersCombo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, -1), counts,
                                      wxCB_READONLY | wxCB_DROPDOWN);
    fitToEntries(m_cylindersCombo, counts);
    // Each text control keeps its own clone of the validator, so a local one is enough. The filter
    // still lets a plain 0 through, which calculate() has to catch.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    m_displacementText =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, -1), 0, numeric);
    m_injectorFlowText =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, -1), 0, numeric);
    // Room for five digits: cc and cc/min of any engine.
    fitToText(m_displacementText, "00000");
    fitToText(m_injectorFlowText, "00000");
    wxArrayString fuels;
    // calculate() compares the chosen entry with this exact text, so a change of the label has to
    // be made there too; any other entry counts as petrol.
    fuels.Add("E85");
    fuels.Add("Petrol");
    m_fuelTypeCombo = new wxComboBox(this, wxID_ANY, "Petrol", wxDefaultPosition, wxDefaultSize, fuels,
                                     wxCB_READONLY | wxCB_DROPDOWN);
    auto* grid = new wxFlexGridSizer(2, 3, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Number of cylinders"));
    grid->Add(m_cylindersCombo);
    grid->Add(new wxStaticText(this, wxID_ANY, "Engine displacement"));
    grid->Add(withUnit(this, m_displacementText, "cc"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Injector flowrate"));
    grid->Add(withUnit(this, m_injectorFlowText, "cc/min"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Fuel type"));
    grid->Add(m_fuelTypeCombo);
    sizer->Add(grid, 0, wxTOP | wxBOTTOM, 5);

    m_currentReqFuelLabel = new wxStaticText(this, wxID_ANY, "Currently set req_fuel = ?");
    m_currentReqFuelLabel->Disable();
    sizer->Add(m_currentReqFuelLabel, 0, wxTOP, 8);

    auto* resultRow = new wxBoxSizer(wxHORIZONTAL);
    resultRow->Add(boldLabel(this, "Calculated value = ", 12));
    // Same text and colour as resetResult() gives, matching the initial m_calculated = false.
    m_resultLabel = boldLabel(this, "- N/A -", 12);
    m_resultLabel->SetForegroundColour(*wxRED);
    resultRow->Add(m_resultLabel);
    sizer->Add(resultRow, 0, wxTOP, 30);
    SetSizerAndFit(sizer);

    // Bound after all the controls exist, because calculate() reads all four inputs and writes the
    // result label whichever of them changed.
    m_cylindersCombo->Bind(wxEVT_COMBOBOX, &InjectorSizePage::OnValueChanged, this);
    m_fuelTypeCombo->Bind(wxEVT_COMBOBOX, &InjectorSizePage::OnValueChanged, this);
    m_displacementText->Bind(wxEVT_TEXT, &InjectorSizePage::OnValueChanged, this);
    m_injectorFlowText->Bind(wxEVT_TEXT, &InjectorSizePage::OnValueChanged, this);
    link->Bind(wxEVT_LEFT_DOWN, &InjectorSizePage::OnHelpLinkClick, this);
    link->Bind(wxEVT_ENTER_WINDOW, &InjectorSizePage::OnHelpLinkHover, this);
    link->Bind(wxEVT_LEAVE_WINDOW, &InjectorSizePage::OnHelpLinkHover, this);
}

// Neither cylinders nor flow may be 0; calculate() sees to that before calling. For 2000 cc, 4
// cylinders and 440 cc/min: 2000 / 4 / 440 * 6.49 = 7.375 with petrol, and 1.3 times that, 9.5875,
// with E85.
double InjectorSizePage::requiredFuel(long displacement, int cylinders, long flow, bool e85)
{
    const double factor = e85 ? 1.3 : 1.0;
    // The cast on displacement makes the first division a floating-point one; between integers,
    // 2000 / 6 would lose its fraction.
    return double(displacement) / cylinders / double(flow) * 6.49 * factor;
}

// A result out of range passes here, since calculate() sets m_calculated for it as well;
// writeToConfig() is where it is turned away.
bool InjectorSizePage::validatePage()
{
    if (m_calculated)
        return true;
    wxMessageBox("Please fill all values correctly!", wxMessageBoxCaptionStr, wxOK | wxCENTRE);
    return false;
}

std::vector<InjectorSizePage::CylinderChoice> InjectorSizePage::cylinderChoices(const Symbol* symbol)
{
    std::vector<CylinderChoice> choices;
    if (symbol == nullptr || symbol->m_bitFields.empty())
    {
        // With no names to go by, 4 cylinders are stored as 3.
        for (int count = 1; count <= kPlainCountMax; ++count)
            choices.push_back({wxString::Format("%d", count), count, count - 1});
        return choices;
    }
    // Only what the firmware names: a name that is no count ("INVALID") is left out, and
    // every other keeps its place in the field as the value stored.
    for (size_t i = 0; i < symbol->m_bitFields.size(); ++i)
    {
        // Blanks are cut from both ends, so that padding in a name does not make the comparison
        // below fail.
        const wxString label = wxString(symbol->m_bitFields[i]).Trim().Trim(false);
        const long count = leadingInteger(label);
        // The name must be the number and nothing else: "4 cyl" and "04" both differ from the
        // printed "4" and are dropped. With the names "INVALID", "1", "2", the choice "2" is
        // stored as 2, because the dropped name still counts as place 0.
        if (count > 0 && label == wxString::Format("%ld", count))
            choices.push_back({label, int(count), int(i)});
    }
    // Empty when the firmware has names but none is a count; the list then offers nothing and no
    // result can be calculated.
    return choices;
}

// Null while nothing is selected, as the selection is then -1. The pointer goes into
// m_cylinderChoices, which is filled only in the constructor, so it stays valid as long as the
// page.
const InjectorSizePage::CylinderChoice* InjectorSizePage::chosenCylinders() const
{
    const int index = m_cylindersCombo->GetSelection();
    return index >= 0 && index < int(m_cylinderChoices.size()) ? &m_cylinderChoices[size_t(index)] : nullptr;
}

void InjectorSizePage::calculate()
{
    const CylinderChoice* chosen = chosenCylinders();
    // Set before the other inputs are looked at, and left alone by resetResult(): it follows the
    // list even while there is no result.
    m_cylinders = chosen ? chosen->count : 0;
    if (m_cylinders <= 0)
    {
        resetResult();
        return;
    }
    const long displacement = leadingInteger(m_displacementText->GetValue());
    const long flow = leadingInteger(m_injectorFlowText->GetValue());
    // Empty or zero fields are the normal state while the user types, so this clears the result
    // without a message; it also keeps a zero flow out of the division.
    if (displacement <= 0 || flow <= 0)
    {
        resetResult();
        return;
    }
    m_reqFuel = requiredFuel(displacement, m_cylinders, flow, m_fuelTypeCombo->GetValue() == "E85");
    // Set before the range is checked: an unusable value is still shown, with a warning, and
    // writeToConfig() can then quote it in its refusal.
    m_calculated = true;
    const wxString text = wxString::Format("%.1f", m_reqFuel);
    // The range check takes the unrounded value: 25.54 is shown as 25.5 and still marked as
    // invalid.
    if (!isResultInRange())
    {
        m_resultLabel->SetLabel(text + "\n(seems to be invalid)");
        m_resultLabel->SetForegroundColour(kWarningColour);
        m_resultLabel->SetToolTip("req_fuel valid range: 0 - 25.5");
    }
    else
    {
        m_resultLabel->SetLabel(text);
        m_resultLabel->SetForegroundColour(kValidColour);
        // Clears the range hint that an earlier result may have left.
        m_resultLabel->SetToolTip(wxString());
    }
    // The label's text has changed its size, and in the warning case its number of lines, so the
    // page is laid out anew.
    Layout();
}

void InjectorSizePage::resetResult()
{
    // A negative value lies outside the range isResultInRange() accepts, so a cleared result
    // cannot pass for a real 0.
    m_reqFuel = -1.0;
    m_calculated = false;
    m_resultLabel->SetLabel("- N/A -");
    m_resultLabel->SetForegroundColour(*wxRED);
    m_resultLabel->SetToolTip(wxString());
    Layout();
}

bool InjectorSizePage::isResultInRange() const
{
    // Both ends belong to the range: exactly 25.5 is accepted.
    return m_reqFuel >= 0 && m_reqFuel <= kMaxReqFuel;
}

bool InjectorSizePage::isOnline() const
{
    // Without a data manager the page counts as offline.
    return m_dataMgr && m_dataMgr->isOnline();
}

void InjectorSizePage::loadFromConfig()
{
    // Without a configuration the image holds zeros, which are no settings of this engine.
    if (!m_useConfig || m_dataMgr == nullptr || !m_dataMgr->hasConfiguration())
        return;
    if (Symbol* cylinders = findSymbol("nCylinders"))
    {
        // Only the low byte is compared, so a value read as -1 is looked up as 255.
        const int stored = int(static_cast<long>(m_dataMgr->getValue(*cylinders, 0, 0)) & 0xFF);
        // Stays so when the stored value matches no offered count, such as the place of a name
        // that was left out; the list then shows no choice rather than a wrong one.
        int index = wxNOT_FOUND;
        for (size_t i = 0; i < m_cylinderChoices.size(); ++i)
            if (m_cylinderChoices[i].stored == stored)
                index = int(i);
        m_cylindersCombo->SetSelection(index);
    }
    // Comes after the cylinder choice on purpose: SetSelection() sends no event, but SetValue()
    // sends wxEVT_TEXT, and the calculation it starts then sees the loaded count.
    if (Symbol* size = findSymbol("inj_size"))
        m_injectorFlowText->SetValue(
            wxString::Format("%d", int(static_cast<long>(m_dataMgr->getValue(*size, 0, 0)))));
    if (Symbol* reqFuel = findSymbol("req_fuel"))
        m_currentReqFuelLabel->SetLabel(
            wxString::Format("Currently set req_fuel = %.2f", double(m_dataMgr->getValue(*reqFuel, 0, 0))));
    Layout();
}

bool InjectorSizePage::writeToConfig()
{
    // Cleared before any early return, so that symbols of a former write are not reported as part
    // of this one.
    m_written.clear();
    if (m_dataMgr == nullptr)
        return false;
    // The image would clip such a value to what its bytes hold: an engine would get another
    // req_fuel than the one shown.
    if (!m_calculated)
    {
        tellNotSaved("There is no req_fuel to send: fill in every value on the req_fuel page.");
        return false;
    }
    if (!isResultInRange())
    {
        tellNotSaved(wxString::Format("req_fuel %.1f is outside its range 0 - 25.5.\nNothing was sent; "
                                      "check the values on the req_fuel page.",
                                      m_reqFuel));
        return false;
    }
    Symbol* cylinders = findSymbol("nCylinders");
    Symbol* size = findSymbol("inj_size");
    Symbol* reqFuel = findSymbol("req_fuel");
    const CylinderChoice* chosen = chosenCylinders();
    const int stored = chosen ? chosen->stored : 0;
    // One known symbol is enough to go on; those the firmware lacks are skipped below and named by
    // reachedTheEcu().
    if (!cylinders && !size && !reqFuel)
    {
        tellNotSaved("The firmware description has no nCylinders, inj_size or req_fuel: nothing was sent.");
        return false;
    }
    const long flow = leadingInteger(m_injectorFlowText->GetValue());
    // Sets the value in the image and commits the cell. Only a symbol that exists enters
    // m_written, which the later checks and messages go through.
    const auto write = [this](Symbol* symbol, double value) {
        if (symbol == nullptr)
            return;
        m_dataMgr->setValue(*symbol, 0, 0, value);
        m_dataMgr->commitCell(*symbol, 0, 0);
        m_written.push_back(symbol);
    };
    write(cylinders, stored);
    write(size, double(flow));
    write(reqFuel, m_reqFuel);
    return true;
}

// Needs m_dataMgr; it is reached only after writeToConfig() has returned true, which rules out
// null.
wxString InjectorSizePage::describe(const Symbol& symbol, bool asTheEcuHoldsIt) const
{
    // Sent values are named as the ECU's mirror holds them: the image rounds to its steps.
    const double value =
        double(asTheEcuHoldsIt ? m_dataMgr->getEcuValue(symbol, 0, 0) : m_dataMgr->getValue(symbol, 0, 0));
    // The count comes from m_cylinders because the symbol's value is a place in the field, not a
    // count: without firmware names it would read 3 for four cylinders.
    if (symbol.m_name == "nCylinders")
        return wxString::Format("%d cylinders", m_cylinders);
    if (symbol.m_name == "inj_size")
        return wxString::Format("injector size %.0f cc/min", value);
    return wxString::Format("req_fuel %.1f ms", value);
}

// Takes the values from the working image, as the offline messages need: there the ECU has
// received nothing.
wxString InjectorSizePage::writtenValues() const
{
    wxArrayString parts;
    for (const Symbol* symbol : m_written)
        parts.Add(describe(*symbol, false));
    return joined(parts);
}

bool InjectorSizePage::reachedTheEcu(bool burning, wxString& sent)
{
    wxArrayString onTheEcu;
    wxArrayString refused;
    for (const Symbol* symbol : m_written)
    {
        // An unchanged cell is taken as one the ECU holds. A refused value is described from the
        // working image instead, so the message names what the user wanted to send.
        const bool held = m_dataMgr->isCellUnchanged(*symbol, 0, 0);
        (held ? onTheEcu : refused).Add(describe(*symbol, held));
    }
    wxArrayString missing;
    for (const char* name : {"nCylinders", "inj_size", "req_fuel"})
        if (std::none_of(m_written.begin(), m_written.end(),
                         [name](const Symbol* symbol) { return symbol->m_name == name; }))
            missing.Add(name);
    // Filled on every path, since the callers also use it in their own messages.
    sent = joined(onTheEcu);
    if (refused.empty() && missing.empty())
        return true;
    wxString why;
    if (!onTheEcu.empty())
        why += "Sent to the ECU: " + sent + ".\n";
    if (!refused.empty())
        why += "Not sent, the ECU link refused it: " + joined(refused) + ".\n";
    // The firmware has no place for it: nothing the user can mend, so the rest goes on.
    if (!missing.empty())
        why += "Not written, the firmware description has no " + joined(missing) + ".\n";
    // The burning flag changes only this wording; not burning is up to the caller, which stops on
    // false.
    if (!refused.empty() && burning)
        why += "Nothing was burned.";
    tellNotSaved(why.Trim());
    // Symbols the firmware lacks do not count as failure: the user has been told of them, yet the
    // result is true.
    return refused.empty();
}

void InjectorSizePage::sendData()
{
    if (!writeToConfig())
        return;
    // Offline the values stay in the configuration, and the page is not marked done.
    if (!isOnline())
    {
        tellNotSaved("The ECU is offline: " + writtenValues() + " set in the configuration but not sent.");
        return;
    }
    wxString sent;
    if (!reachedTheEcu(false, sent))
        return;
    wxLogMessage("The setup wizard sent %s to the ECU; they are not burned.", sent);
    postDone();
}

void InjectorSizePage::burnData()
{
    if (m_dataMgr == nullptr || !writeToConfig())
        return;
    if (!isOnline())
    {
        tellNotSaved("The ECU is offline: " + writtenValues() +
                     " set in the configuration but neither sent nor burned.");
        return;
    }
    // Burning while a value never reached the ECU would store its old value as if it were the new.
    wxString sent;
    if (!reachedTheEcu(true, sent))
        return;
    m_dataMgr->burn();
    // Has to be asked after burn(): cells still listed as sent are taken to mean that the burn did
    // not go out.
    if (!m_dataMgr->getSentCells().empty())
    {
        tellNotSaved("Sent to the ECU: " + sent + ".\nThe ECU link refused the burn: nothing was burned.");
        return;
    }
    // Burned once the ECU is heard after it; a cut burn and the ECU's return are told by the
    // main window.
    CutLinkReport* report = m_dataMgr->getCutLinkReport();
    // Captures sent by value, because the report may run this after burnData() has returned and
    // its locals are gone.
    const auto burned = [sent] { wxLogMessage("The setup wizard sent and burned %s.", sent); };
    // Without a report, or when it returns 0, the message is logged at once.
    if (report == nullptr || report->whenTaken("ECU Setup Wizard", nullptr, burned) == 0)
        burned();
    // Does not wait for the message above: the page is done once the burn has been accepted.
    postDone();
}

void InjectorSizePage::postDone()
{
    postToWizard(kDone, kIndex);
}

void InjectorSizePage::OnValueChanged(wxCommandEvent& event)
{
    // Skipped so that the control's own handling of the event goes on.
    event.Skip();
    calculate();
}

void InjectorSizePage::OnHelpLinkClick(wxMouseEvent&)
{
    if (!HelpHelper::displayHelp("Engine setup"))
        wxLogMessage("The help has no page \"Engine setup\".");
}

// Serves both entering and leaving; Entering() tells them apart.
void InjectorSizePage::OnHelpLinkHover(wxMouseEvent& event)
{
    SetCursor(event.Entering() ? wxCursor(wxCURSOR_HAND) : wxCursor(wxCURSOR_ARROW));
    event.Skip();
}
