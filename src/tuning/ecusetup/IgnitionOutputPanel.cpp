/*
 * Edits which driver output serves each of eight ignition rows, together with the dual mode and
 * the number of rows in use. An output is handled as a code with its type in the low four bits and
 * its channel above them. update() reads the settings, works out which codes other functions
 * occupy, and builds the labels and the two maps between label and code; refreshRows then selects
 * the label for each stored entry. A user's change goes through editDone, which stores, commits
 * and then asks for a refresh. storeValues trusts the maps just as long as they were built for the
 * dual mode now selected.
 */
#include "tuning/ecusetup/IgnitionOutputPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/ecusetup/EconosealPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
const int ID_IGN_DUAL_MODE = int(wxNewId());
const int ID_IGN_IN_USE = int(wxNewId());
const int ID_IGN_TESTING = int(wxNewId());
const char* const kIgnConflictTip = "Press 'Validate config' button for further details";
const char* const kInvalidMark = "INVALID";
const char* const kConflictMark = "CONFLICT";
const wxColour kIgnMarkColour(255, 0, 0);

int ignRowOf(const std::vector<int>& ids, int id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : int(found - ids.begin());
}

// Bit 7 of an output-assignment value is a flag, not part of the output.
int withoutFlag(int byte)
{
    // 0x92 reads as -110 and comes back as 18, while 18 stays 18.
    const int value = int(static_cast<signed char>(byte & 0xFF));
    return value < 0 ? value + 128 : value;
}

// Brings codes above 0x7F back into the lower half by one subtraction: 194 becomes 66. The -1 that
// marks an absent output passes through unchanged.
int foldHigh(int code)
{
    return code > 0x7F ? code - 0x80 : code;
}

void addOnce(std::vector<int>& codes, int code)
{
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(code);
}

wxString channelText(int type, int channel)
{
    // Channels of type 6 are shown as letters: channel 3 gives character 65, "A", and channel 7
    // gives "E". Other types show the plain number.
    return type == 6 ? wxString::Format("%c", char(62 + channel)) : wxString::Format("%d", channel);
}
}

wxBEGIN_EVENT_TABLE(IgnitionOutputPanel, wxPanel)
    EVT_CHOICE(ID_IGN_DUAL_MODE, IgnitionOutputPanel::OnDualModeSelected)
    EVT_CHOICE(ID_IGN_IN_USE, IgnitionOutputPanel::OnOutputsInUseSelected)
    EVT_CHOICE(ID_IGN_TESTING, IgnitionOutputPanel::OnTestingMode)
    EVT_CLOSE(IgnitionOutputPanel::OnClose)
    EVT_BUTTON(IgnitionOutputPanel::kShiftDownId, IgnitionOutputPanel::OnShiftOutputs)
    EVT_BUTTON(IgnitionOutputPanel::kShiftUpId, IgnitionOutputPanel::OnShiftOutputs)
wxEND_EVENT_TABLE()

IgnitionOutputPanel::IgnitionOutputPanel(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                         CommandRequestBase* commandTarget, const wxArrayString* dialogParams,
                                         UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_controller(parent, "Ignition outputs visual"), m_symbols(symbolIndex), m_commandTarget(commandTarget)
{
    if (dialogParams)
        m_dialogParams = *dialogParams;
    m_controller.setDataMgr(dataMgr);
    m_controller.addViewer(this);
    m_controller.setDialogManager(dialogManager);
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "ignitionOutputsVisual";
    loadKnownSymbols();
    buildGUI();
}

IgnitionOutputPanel::~IgnitionOutputPanel()
{
    detachFromDataMgr();
    // The controller holds a plain pointer to this panel and, being a member, is destroyed after
    // this body, so the panel takes itself off the list first.
    m_controller.removeViewer(this);
}

// Keeps just those names that the loaded symbol index knows. With no index the list stays empty,
// and collectOccupied then finds nothing under these names.
void IgnitionOutputPanel::loadKnownSymbols()
{
    for (const auto& row : OutputChannelSQL::getSymbols(true))
        if (m_symbols && m_symbols->find(row->name))
            m_knownSymbols.Add(row->name);
}

void IgnitionOutputPanel::buildGUI()
{
    wxInitAllImageHandlers();
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    if (wxFileExists(icons + "ul-warning-m.png"))
        m_warningBitmap.LoadFile(icons + "ul-warning-m.png", wxBITMAP_TYPE_PNG);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    addHeadings();

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(createRows(), 1, 0, 0);
    wxBitmap arrow;
    if (wxFileExists(icons + "red_arrow.png"))
        arrow.LoadFile(icons + "red_arrow.png", wxBITMAP_TYPE_PNG);
    middle->Add(new wxStaticBitmap(this, wxID_ANY, arrow), 0, wxRIGHT, 4);
    middle->Add(createSettings(), 0, 0, 0);
    m_mainSizer->Add(middle, 0, wxALL, 3);

    addPinouts();

    auto* controls = new StaticControlPanel(this, &m_controller, m_dataMgr, 3095, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL);
    controls->updateButtons();
    m_mainSizer->Add(controls, 0, wxALL | wxEXPAND, 10);
    SetSizer(m_mainSizer);
    m_mainSizer->Fit(this);
    m_mainSizer->SetSizeHints(this);
}

void IgnitionOutputPanel::addHeadings()
{
    wxFont bold = GetFont();
    bold.MakeBold();
    auto* notice = new wxStaticText(this, wxID_ANY, "Must not be changed with running engine");
    notice->SetFont(bold);
    notice->SetForegroundColour(kIgnMarkColour);
    m_mainSizer->Add(notice, 0, wxEXPAND | wxALL, 5);
    auto* heading =
        new wxStaticText(this, wxID_ANY, "Ignition drivers (traversed backwards). The red arrow shows the firing order.");
    heading->SetFont(bold);
    m_mainSizer->Add(heading, 0, wxEXPAND | wxALL, 5);
    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    orderRow->Add(new wxStaticText(this, wxID_ANY, "Ignition firing order: "));
    m_firingOrderLabel = new wxStaticText(this, wxID_ANY, "");
    orderRow->Add(m_firingOrderLabel);
    m_mainSizer->Add(orderRow, 0, wxALL, 5);
}

// Makes one grid line per row: radio button, number, output choice, status picture, hex field and
// test button. Each control or id goes into a vector at the row's index, so the vectors must grow
// together; handlers turn an event id back into a row by its position.
wxSizer* IgnitionOutputPanel::createRows()
{
    auto* grid = new wxFlexGridSizer(6, 5, 5);
    grid->AddGrowableCol(2);
    for (int row = 0; row < kRows; ++row)
    {
        const int radioId = int(wxNewId());
        const int choiceId = int(wxNewId());
        const int testId = int(wxNewId());
        m_radioIds.push_back(radioId);
        m_comboIds.push_back(choiceId);
        m_testIds.push_back(testId);
        // The first button opens the radio group and the later ones join it, so one row at a time
        // can be selected.
        auto* radio = new wxRadioButton(this, radioId, "", wxDefaultPosition, wxDefaultSize, row == 0 ? wxRB_GROUP : 0);
        radio->SetValue(false);
        radio->Bind(wxEVT_RADIOBUTTON, &IgnitionOutputPanel::OnRowSelected, this);
        m_rowRadios.push_back(radio);
        grid->Add(radio, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("%d", row)), 0, wxALIGN_CENTER_VERTICAL);
        // The list is sorted, so an entry's position says nothing about its output. Selections are
        // therefore resolved by their text through m_labelToCode.
        auto* choice = new wxChoice(this, choiceId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
        choice->Bind(wxEVT_CHOICE, &IgnitionOutputPanel::OnOutputSelected, this);
        m_outputChoices.push_back(choice);
        grid->Add(choice, 1, wxEXPAND);
        auto* status = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
        m_statusBitmaps.push_back(status);
        grid->Add(status, 0, wxALIGN_CENTER_VERTICAL);
        auto* hex = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(32, 20));
        hex->Disable();
        // The hex field and the test button stay hidden until OnTestingMode shows them.
        hex->Hide();
        m_hexFields.push_back(hex);
        grid->Add(hex, 0, wxALIGN_CENTER_VERTICAL);
        auto* test = new wxButton(this, testId, "Test");
        test->Bind(wxEVT_BUTTON, &IgnitionOutputPanel::OnTestOutput, this);
        test->Hide();
        m_testButtons.push_back(test);
        grid->Add(test, 0, wxALIGN_CENTER_VERTICAL);
    }
    return grid;
}

wxSizer* IgnitionOutputPanel::createSettings()
{
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, this, "");
    auto* settingsGrid = new wxFlexGridSizer(1, 5, 3);
    wxWindow* box = settings->GetStaticBox();
    settingsGrid->Add(new wxStaticText(box, wxID_ANY, "Dual Output Mode"));
    const wxString dualModes[] = {"Disabled", "Enabled"};
    m_dualChoice = new wxChoice(box, ID_IGN_DUAL_MODE, wxDefaultPosition, wxDefaultSize, 2, dualModes);
    settingsGrid->Add(m_dualChoice);
    settingsGrid->Add(new wxStaticText(box, wxID_ANY, "Ignition outputs in use in h[2]"));
    wxArrayString inUse;
    // The list index equals the value kept in ignchmax, the highest row in use: index 3, "03..00",
    // means rows 0 to 3, four outputs.
    inUse.Add("00 only");
    for (int n = 1; n < kRows; ++n)
        inUse.Add(wxString::Format("%02d..00", n));
    m_inUseChoice = new wxChoice(box, ID_IGN_IN_USE, wxDefaultPosition, wxDefaultSize, inUse);
    settingsGrid->Add(m_inUseChoice);
    settingsGrid->Add(new wxStaticLine(box), 0, wxEXPAND);
    settingsGrid->Add(new wxStaticText(box, wxID_ANY, "Shift outputs"));
    auto* shifts = new wxBoxSizer(wxHORIZONTAL);
    shifts->Add(new wxButton(box, kShiftUpId, "Shift Up"));
    shifts->Add(new wxButton(box, kShiftDownId, "Shift Down"));
    settingsGrid->Add(shifts);
    settingsGrid->Add(new wxStaticText(box, wxID_ANY, "Testing mode"));
    const wxString testing[] = {"OFF", "ON"};
    m_testingChoice = new wxChoice(box, ID_IGN_TESTING, wxDefaultPosition, wxDefaultSize, 2, testing);
    m_testingChoice->SetSelection(0);
    settingsGrid->Add(m_testingChoice);
    settings->Add(settingsGrid);
    return settings;
}

void IgnitionOutputPanel::addPinouts()
{
    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    auto* box18 = new wxStaticBoxSizer(wxHORIZONTAL, this, "Econoseal 18 pinout");
    m_pinout18 = new EconosealPanel(box18->GetStaticBox(), 18, 3);
    box18->Add(m_pinout18, 0, wxALL, 10);
    auto* box36 = new wxStaticBoxSizer(wxHORIZONTAL, this, "Econoseal 36 pinout");
    m_pinout36 = new EconosealPanel(box36->GetStaticBox(), 36, 3);
    box36->Add(m_pinout36, 0, wxALL, 10);
    pictures->Add(box18);
    pictures->Add(box36);
    m_mainSizer->Add(pictures, 0, wxALIGN_CENTER_HORIZONTAL);
}

Symbol* IgnitionOutputPanel::findSymbol(const wxString& name) const
{
    return m_symbols ? m_symbols->find(name) : nullptr;
}

// Reads the low byte of a one-cell setting. It returns false and leaves value untouched when the
// symbol or the data manager is missing, so callers can keep a default.
bool IgnitionOutputPanel::readByte(const wxString& name, int& value) const
{
    Symbol* symbol = findSymbol(name);
    if (!symbol || !m_dataMgr)
        return false;
    const long double stored = m_dataMgr->getValue(*symbol, 0, 0);
    // The value is tested before the cast because converting an infinite, undefined or oversized
    // number to an integer has no defined result; such a value counts as 0. Otherwise 300 gives 44
    // and -1 gives 255.
    value = std::isfinite(stored) && std::fabs(stored) < 1e15L ? int(static_cast<long long>(stored) & 0xFF) : 0;
    return true;
}

Symbol* IgnitionOutputPanel::entrySymbol(bool dual, int row) const
{
    // The dual and single modes keep separate entries: row 3 is "h2d3" in dual mode and "h23"
    // otherwise.
    return findSymbol(wxString::Format(dual ? "h2d%d" : "h2%d", row));
}

bool IgnitionOutputPanel::isTesting() const
{
    return m_testingChoice->GetStringSelection() == "ON";
}

// Gathers the codes already taken by other functions, so that update() does not offer them. It
// reads the known output settings first and then adds outputs that are merely implied by another
// setting, such as the second output of a valve pair. Settings that cannot be read contribute
// nothing.
void IgnitionOutputPanel::collectOccupied()
{
    m_occupiedCodes.clear();
    for (const wxString& name : m_knownSymbols)
    {
        int value = 0;
        if (readByte(name, value))
            addOnce(m_occupiedCodes, withoutFlag(value));
    }
    int value = 0;
    // The two valve outputs of a rule, -1 where none.
    auto valvePair = [&](const wxString& names, const wxString& bits, int& first, int& second) {
        first = second = -1;
        int t = 0;
        int b = 0;
        // Just types 2 and 6 form a pair here; with any other type both results stay -1.
        if (!readByte(names, t) || !readByte(bits, b) || (t != 2 && t != 6))
            return;
        if (b > 7)
            b -= 8;
        // The second output is the next channel of the same type: type 2 with b = 3 gives 50 and
        // 66. For b = 7 there is no next channel, so the second stays -1; a b of 11 is first
        // reduced to 3.
        first = foldHigh(16 * b + t);
        if (b <= 6)
            second = foldHigh(16 * (b + 1) + t);
    };
    int solFirst = -1;
    int solSecond = -1;
    if (readByte("iac_dualsol", value) && value == 1)
    {
        int t = 0;
        int b = 0;
        const bool hasNames = readByte("iac_sol_channel_names", t);
        if (!hasNames)
            Logger::logMessage(0, "Warning: iac_sol_channel_names symbol not found");
        const bool hasBits = readByte("iac_sol_channel_bits_dual", b);
        if (!hasBits)
            Logger::logMessage(0, "Warning: iac_sol_channel_bits_dual symbol not found");
        if (hasNames && hasBits && (t == 2 || t == 6))
        {
            // Up to 6 the pair is b and the channel after it: t = 2 and b = 3 give 50 and 194,
            // which folds to 66. For b = 7 the sums are 130 and 18, which fold to 2 and 18, so the
            // pair starts again at channel 0.
            solFirst = b <= 6 ? 16 * b + t : 16 * b + t + 0x10;
            solSecond = b <= 6 ? solFirst + 0x90 : 16 * b + t - 0x60;
            solFirst = foldHigh(solFirst);
            solSecond = foldHigh(solSecond);
        }
    }
    int vvtiFirst = -1, vvtiSecond = -1, exFirst = -1, exSecond = -1;
    if (readByte("camshaft_out_type", value) && value == 1)
    {
        valvePair("vvti_channel_names", "vvti_channel_bits", vvtiFirst, vvtiSecond);
        valvePair("camshaft_ex_channel_names", "camshaft_ex_channel_bits", exFirst, exSecond);
    }
    for (int code : {solFirst, solSecond, vvtiFirst, vvtiSecond, exFirst, exSecond})
        if (code != -1)
            addOnce(m_occupiedCodes, code);
    if (readByte("iac_type", value) && value == 3)
        for (int k = 1; k <= 4; ++k)
        {
            int step = 0;
            // Turns a step number into an output code of type 6: step 2 gives 32 + 54 = 86, which
            // is channel 5.
            if (readByte(wxString::Format("iac_step_seq_%d", k), step))
                addOnce(m_occupiedCodes, (16 * withoutFlag(step) + 0x36) % 256);
        }
}

wxString IgnitionOutputPanel::getFiringOrder() const
{
    return m_firingOrderLabel->GetLabel();
}

// Rebuilds the panel from the stored settings. The steps depend on each other: the occupied codes
// and the dual mode decide which labels exist, the labels fill the choices, and refreshRows needs
// both the choices and the maps to select the current entries.
void IgnitionOutputPanel::update()
{
    collectOccupied();
    int value = 0;
    // A setting the description lacks leaves its control as it was.
    if (readByte("ign_out_dual", value))
        m_dualChoice->SetSelection(value != 0 ? 1 : 0);
    const bool dual = m_dualChoice->GetSelection() == 1;
    // With nothing selected the choice returns -1, which counts as row 0 only.
    int n = std::max(0, m_inUseChoice->GetSelection());
    if (readByte("ignchmax", value))
    {
        // Above 7 there is no entry; all eight rows are then in use.
        n = std::min(value, kRows - 1);
        m_inUseChoice->SetSelection(n);
    }
    // The order is row 0 and then the rest from the top down: for n = 3 the text is "0, 3, 2, 1".
    // RemoveLast takes off the final comma and space.
    wxString order = "0, ";
    for (int k = n; k >= 1; --k)
        order += wxString::Format("%d, ", k);
    order.RemoveLast(2);
    m_firingOrderLabel->SetLabel(order);

    const std::vector<int> codes = OutputChannelSQL::getIgnitionOutputCodes(dual);
    wxArrayString labels;
    m_labelToCode.clear();
    m_codeToLabel.clear();
    auto occupied = [this](int code) {
        return std::find(m_occupiedCodes.begin(), m_occupiedCodes.end(), code) != m_occupiedCodes.end();
    };
    if (!dual)
        for (int code : codes)
        {
            if (occupied(code) || code < 0 || code > 255)
                continue;
            std::unique_ptr<OutputType> record = OutputChannelSQL::getOutputType((unsigned char)code);
            if (!record)
                continue;
            // Splits the code into its parts: 0x32 is type 2 on channel 3.
            const int type = code & 0x0F;
            const int channel = (code >> 4) & 0x07;
            const wxString label = record->title + " " + channelText(type, channel) + " (" + record->current + "A) " +
                                   record->type + wxString::Format(", EC%d", record->connector_type) + " pin " +
                                   record->pin;
            labels.Add(label);
            m_labelToCode[label] = code;
            m_codeToLabel[code] = label;
        }
    else
        for (size_t i = 0; i + 1 < codes.size(); i += 2)
        {
            // In dual mode the codes come as neighbours in pairs, and a pair is offered just when
            // both halves are free and known. A single code left over at the end is ignored.
            const int first = codes[i];
            const int second = codes[i + 1];
            if (occupied(first) || occupied(second) || first < 0 || first > 255 || second < 0 || second > 255)
                continue;
            std::unique_ptr<OutputType> one = OutputChannelSQL::getOutputType((unsigned char)first);
            std::unique_ptr<OutputType> two = OutputChannelSQL::getOutputType((unsigned char)second);
            if (!one || !two)
                continue;
            const int type = first & 0x0F;
            const wxString label = one->title + " " + channelText(type, (second >> 4) & 0x07) + "+" +
                                   channelText(type, (first >> 4) & 0x07) + " (" + one->current + "A) " + one->type +
                                   wxString::Format(", EC%d ", one->connector_type) + " pin " + two->pin + ", " +
                                   one->pin;
            labels.Add(label);
            // Both codes are packed into one number: 18 and 34 give 18 * 256 + 34 = 4642.
            // storeValues and showRowPins unpack it again.
            m_labelToCode[label] = first * 256 + second;
            // Keyed by the first code alone, because that is what refreshRows gets when it decodes
            // a stored entry.
            m_codeToLabel[first] = label;
        }

    // Painting is held back while the lists are emptied, refilled and selected again, so the
    // intermediate states do not flicker.
    Freeze();
    for (int row = 0; row < kRows; ++row)
    {
        wxChoice* choice = m_outputChoices[size_t(row)];
        choice->Clear();
        choice->Append(labels);
        choice->Enable(row <= n);
    }
    // Records which mode the labels belong to; storeValues and commitValues leave the rows alone
    // when the selected mode differs.
    m_rowsDual = dual;
    m_rowsBuilt = true;
    refreshRows();
    Thaw();
}

// Selects in each row the label that matches its stored entry, or marks the row when there is
// none. It counts on update() having emptied the selections, since a choice that still shows an
// old label would not be marked.
void IgnitionOutputPanel::refreshRows()
{
    const bool dual = m_dualChoice->GetSelection() == 1;
    for (int row = 0; row < kRows; ++row)
    {
        wxChoice* choice = m_outputChoices[size_t(row)];
        Symbol* symbol = entrySymbol(dual, row);
        if (!symbol || !m_dataMgr)
            continue;
        const long double stored = m_dataMgr->getValue(*symbol, 0, 0);
        const int r = std::isfinite(stored) && std::fabs(stored) < 1e15L ? int(static_cast<long long>(stored) & 0xFFFF) : 0;
        m_hexFields[size_t(row)]->SetValue(wxString::Format("%02x", r & 0xFF));
        int type = 0;
        int channel = 0;
        int d = -1;
        if (OutputChannelSQL::getIgnitionChannels(dual, (unsigned char)(r & 0xFF), type, channel))
        {
            // Puts the decoded parts together in the form the maps use: type 6 on channel 3 gives
            // 54. If decoding fails, d stays -1 and the row ends up as invalid.
            d = type + 16 * channel;
            const auto found = m_codeToLabel.find(d);
            if (found != m_codeToLabel.end())
                choice->SetStringSelection(found->second);
        }
        wxStaticBitmap* status = m_statusBitmaps[size_t(row)];
        if (choice->GetStringSelection().empty())
        {
            // No label was offered for this entry. If it decoded to an output that is in use, the
            // row is shown as a conflict, otherwise as invalid.
            const bool conflict = d >= 0 && OutputChannelSQL::isOutputTypeUsed(unsigned(d));
            // The list is sorted, so the mark may land anywhere in it; Append returns the position
            // that has to be selected.
            choice->SetSelection(choice->Append(conflict ? kConflictMark : kInvalidMark));
            choice->SetForegroundColour(kIgnMarkColour);
            status->SetBitmap(conflict ? m_warningBitmap : wxNullBitmap);
            status->SetToolTip(conflict ? kIgnConflictTip : "");
        }
        else
        {
            choice->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            status->SetBitmap(wxNullBitmap);
            status->SetToolTip("");
        }
    }
    // The entry behind the selected radio button may have changed, so its pins are painted afresh.
    for (int row = 0; row < kRows; ++row)
        if (m_rowRadios[size_t(row)]->GetValue())
            showRowPins(row);
}

// Asks for the pages of the two general settings and of all eight entries of the selected mode,
// including rows not in use. Symbols missing from the index are left out.
void IgnitionOutputPanel::requestRead()
{
    if (!m_dataMgr)
        return;
    const bool dual = m_dualChoice->GetSelection() == 1;
    std::vector<Symbol*> symbols = {findSymbol("ign_out_dual"), findSymbol("ignchmax")};
    for (int row = 0; row < kRows; ++row)
        symbols.push_back(entrySymbol(dual, row));
    for (Symbol* symbol : symbols)
        if (symbol)
            m_dataMgr->addPageToRead(symbol->m_pageNo);
}

// Writes the controls back into the data manager without committing them. The two general settings
// are written first; the rows follow if their labels still fit the selected mode.
void IgnitionOutputPanel::storeValues()
{
    if (!m_dataMgr || !m_dataMgr->hasConfiguration())
        return;
    const bool dual = m_dualChoice->GetSelection() == 1;
    if (Symbol* symbol = findSymbol("ign_out_dual"))
        m_dataMgr->setValue(*symbol, 0, 0, dual ? 1.0 : 0.0);
    const int n = m_inUseChoice->GetSelection();
    if (Symbol* symbol = findSymbol("ignchmax"))
        if (n != wxNOT_FOUND)
            m_dataMgr->setValue(*symbol, 0, 0, double(n));
    // Labels of the other mode name nothing in this family; rows beyond the count are unused.
    if (!m_rowsBuilt || m_rowsDual != dual)
        return;
    for (int row = 0; row <= n && row < kRows; ++row)
    {
        const wxString text = m_outputChoices[size_t(row)]->GetStringSelection();
        const auto found = m_labelToCode.find(text);
        // Rows showing a mark or nothing at all are passed over, so the value already stored for
        // them is kept.
        if (text.empty() || text == kInvalidMark || text == kConflictMark || found == m_labelToCode.end())
            continue;
        // For a dual label the first code is taken out of the packed number, 4642 / 256 = 18, and
        // is then split into channel 1 and type 2. An output without an entry value gives -1 and
        // is not written.
        const int code = dual ? found->second / 256 : found->second;
        const int entry = OutputChannelSQL::getH2x((code >> 4) & 0xFF, code & 0x0F, dual);
        Symbol* symbol = entrySymbol(dual, row);
        if (entry != -1 && symbol)
            m_dataMgr->setValue(*symbol, 0, 0, double(entry));
    }
}

// Stores the controls and then commits the cells this can have touched. Just after a change of
// dual mode that means the two general settings alone, because the rows still carry labels of the
// old mode until update() has run.
void IgnitionOutputPanel::commitValues()
{
    if (!m_dataMgr || !m_dataMgr->hasConfiguration())
        return;
    storeValues();
    const bool dual = m_dualChoice->GetSelection() == 1;
    std::vector<Symbol*> symbols = {findSymbol("ign_out_dual"), findSymbol("ignchmax")};
    if (m_rowsBuilt && m_rowsDual == dual)
        for (int row = 0; row <= m_inUseChoice->GetSelection() && row < kRows; ++row)
            symbols.push_back(entrySymbol(dual, row));
    for (Symbol* symbol : symbols)
        if (symbol)
            m_dataMgr->commitCell(*symbol, 0, 0);
}

void IgnitionOutputPanel::editDone()
{
    commitValues();
    // The refresh waits until the current event has been handled, so the lists are not rebuilt
    // while a choice is still inside its own event. The data manager is tested again because it
    // may be gone by then.
    CallAfter([this] {
        if (m_dataMgr)
            m_dataMgr->refreshViewers();
    });
}

// Marks the pins of the row's selected output in red, after clearing both pictures. A row that
// shows a mark has no code, so its pictures stay cleared.
void IgnitionOutputPanel::showRowPins(int row)
{
    m_pinout18->resetPins();
    m_pinout36->resetPins();
    if (row < 0 || row >= kRows)
        return;
    const auto found = m_labelToCode.find(m_outputChoices[size_t(row)]->GetStringSelection());
    if (found == m_labelToCode.end())
        return;
    const int code = found->second;
    // A number above 255 is a packed pair, so 4642 splits into 18 and 34; a smaller one is a
    // single output and leaves the second at -1.
    const int first = code > 255 ? code / 256 : code;
    const int second = code > 255 ? code & 0xFF : -1;
    int connector = 0;
    long pin1 = -1;
    long pin2 = -1;
    if (std::unique_ptr<OutputType> record = OutputChannelSQL::getOutputType((unsigned char)first))
    {
        connector = record->connector_type;
        // Pin text that is not a number leaves the pin at -1, which setPinColour ignores because
        // pins start at 1.
        if (!record->pin.ToLong(&pin1))
            pin1 = -1;
    }
    if (second >= 0)
        if (std::unique_ptr<OutputType> record = OutputChannelSQL::getOutputType((unsigned char)second))
            if (!record->pin.ToLong(&pin2))
                pin2 = -1;
    // The first output's connector decides which picture is used, and the second pin is painted on
    // the same one. Any connector type other than 18 or 36 paints nothing.
    EconosealPanel* picture = connector == 18 ? m_pinout18 : connector == 36 ? m_pinout36 : nullptr;
    if (!picture)
        return;
    picture->setPinColour(int(pin1), wxColour(255, 0, 0), true);
    if (pin2 > 0)
        picture->setPinColour(int(pin2), wxColour(255, 0, 0), true);
}

void IgnitionOutputPanel::OnRowSelected(wxCommandEvent& event)
{
    m_pinout18->resetPins();
    m_pinout36->resetPins();
    const int row = ignRowOf(m_radioIds, event.GetId());
    if (row < 0)
    {
        event.Skip();
        return;
    }
    showRowPins(row);
}

void IgnitionOutputPanel::OnTestingMode(wxCommandEvent&)
{
    const bool testing = isTesting();
    int n = 0;
    // If ignchmax cannot be read, n stays 0 and just row 0 gets a test button. The hex fields
    // appear for all the rows.
    readByte("ignchmax", n);
    for (int row = 0; row < kRows; ++row)
    {
        m_testButtons[size_t(row)]->Show(testing && row <= n);
        m_hexFields[size_t(row)]->Show(testing);
    }
    m_mainSizer->Layout();
    Fit();
    m_mainSizer->SetSizeHints(this);
    // Showing or hiding controls changes the panel's size, so the window around it has to be laid
    // out and fitted again as well.
    if (wxWindow* parent = GetParent())
        if (wxSizer* sizer = parent->GetSizer())
        {
            sizer->Layout();
            parent->Fit();
            sizer->SetSizeHints(parent);
        }
}

void IgnitionOutputPanel::OnClose(wxCloseEvent&)
{
    if (wxWindow* parent = GetParent())
        parent->Close(false);
}

void IgnitionOutputPanel::OnDualModeSelected(wxCommandEvent& event)
{
    editDone();
    event.Skip();
}

void IgnitionOutputPanel::OnOutputsInUseSelected(wxCommandEvent& event)
{
    editDone();
    event.Skip();
}

void IgnitionOutputPanel::OnOutputSelected(wxCommandEvent& event)
{
    editDone();
    event.Skip();
}

// Moves the stored entries of the rows in use round by one place. It works on the stored values
// rather than the selected labels, so rows marked as invalid or in conflict move too.
void IgnitionOutputPanel::OnShiftOutputs(wxCommandEvent& event)
{
    int n = 0;
    if (!m_dataMgr || !readByte("ignchmax", n) || n == 0)
        return;
    n = std::min(n, kRows - 1);
    int dualValue = 0;
    const bool dual = readByte("ign_out_dual", dualValue) && dualValue != 0;
    std::vector<Symbol*> entries;
    std::vector<double> values;
    for (int row = 0; row <= n; ++row)
    {
        Symbol* symbol = entrySymbol(dual, row);
        // The values are collected in full before the first write, so a missing entry ends the
        // shift with nothing changed.
        if (!symbol)
            return;
        entries.push_back(symbol);
        values.push_back(std::trunc(double(m_dataMgr->getValue(*symbol, 0, 0))));
    }
    // Down moves each value to the next higher row and the last one to row 0, so a, b, c becomes
    // c, a, b. Up does the opposite and gives b, c, a.
    if (event.GetId() == kShiftDownId)
        std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
    else
        std::rotate(values.begin(), values.begin() + 1, values.end());
    for (size_t j = 0; j < entries.size(); ++j)
    {
        m_dataMgr->setValue(*entries[j], 0, 0, values[j]);
        m_dataMgr->commitCell(*entries[j], 0, 0);
    }
    CallAfter([this] {
        if (m_dataMgr)
            m_dataMgr->refreshViewers();
    });
}

void IgnitionOutputPanel::OnTestOutput(wxCommandEvent& event)
{
    const int row = ignRowOf(m_testIds, event.GetId());
    // Fires a coil of a possibly running engine: only while testing is switched on.
    if (row < 0 || !isTesting() || !m_commandTarget)
        return;
    // The row is sent as two hex digits, so row 3 gives "Manmdn03bye".
    m_commandTarget->request(new StringCommand(wxString::Format("Manmdn%02Xbye", unsigned(row)), 0, false));
}
