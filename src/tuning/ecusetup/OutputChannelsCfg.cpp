/*
 * Lets the user assign ECU outputs to functions, one row per symbol, and drive them by hand in a
 * testing mode. update carries stored values into the rows: the code goes as hex text into the
 * row's hex field, the rows are judged together, and showRowState paints the verdict. Edits run
 * the other way: a handler changes the hex field, commitValues writes the filled fields to the
 * data manager, and a refresh is asked for. The hex fields are the working copy even while hidden.
 * Testing sets the codes aside in m_savedCodes, and leaveTesting or the destructor puts them back.
 */
#include "tuning/ecusetup/OutputChannelsCfg.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/ecusetup/EconosealPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/SymbolCells.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>

namespace
{
const int ID_TESTING_MODE = int(wxNewId());
// A row's control has the base plus the row number as its id, and the handlers subtract the base
// again. The bases lie 100 apart, so the ranges stay separate for up to 100 rows.
const int ID_ROW_RADIO = 1000;
const int ID_ROW_CHOICE = 1100;
const int ID_ROW_HEX = 1200;
const int ID_ROW_INVERT = 1300;
const char* const kConflictTip = "Press 'Validate config' button for further details";
const wxColour kMarkColour(255, 0, 0);
// A row whose field was still empty when testing mode began.
const int kNoSavedCode = -1;

// Masked to one byte so that the field holds two digits: 5 becomes 05, -1 becomes ff.
wxString hexText(int code)
{
    return wxString::Format("%02x", unsigned(code) & 0xFF);
}

// For the signal and test controls, whose ids wxWidgets hands out, so the row cannot be computed
// from them. The result is -1 when the id belongs to no row.
int rowOf(const std::vector<int>& ids, int id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : int(found - ids.begin());
}
}

wxBEGIN_EVENT_TABLE(OutputChannelsCfg, wxPanel)
    EVT_COMBOBOX(ID_TESTING_MODE, OutputChannelsCfg::OnTestModeSelected)
    // The Close button of the control panel closes this panel, not its window.
    EVT_CLOSE(OutputChannelsCfg::OnClose)
wxEND_EVENT_TABLE()

OutputChannelsCfg::OutputChannelsCfg(wxWindow* parent, STDataMgrBase* dataMgr, CommandRequestBase* commandTarget,
                                     SymbolMgr* symbolIndex, const wxArrayString* dialogParams,
                                     UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_controller(parent, "Assign output channels"), m_commandTarget(commandTarget), m_symbols(symbolIndex),
      m_parentWindow(parent)
{
    if (dialogParams)
        m_dialogParams = *dialogParams;
    // The types come before the labels, whose lookup reads them, and buildGUI comes last because
    // it uses the labels, the data manager and the controller.
    loadOutputTypes();
    buildOutputLabels();
    m_controller.setDataMgr(dataMgr);
    m_controller.addViewer(this);
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "outputChannels";
    m_controller.setDialogManager(dialogManager);
    buildGUI();
}

OutputChannelsCfg::~OutputChannelsCfg()
{
    // Pairs with the Bind in buildGUI; a later close of the parent must not reach a panel that is
    // gone.
    if (m_parentWindow)
        m_parentWindow->Unbind(wxEVT_CLOSE_WINDOW, &OutputChannelsCfg::OnClose, this);
    // Gone without a close, as with its frame destroyed: outputs under test are not left
    // driven, nor their functions released in the ECU.
    if (isTesting())
    {
        // The off commands are built from m_savedCodes and go out before the functions get their
        // outputs back. The commit follows once the fields hold the saved codes again, and
        // forgetRestoredWrites comes after it because it looks at whether the write was taken.
        switchOffSignals();
        for (size_t row = 0; row < m_savedCodes.size() && row < m_rows.size(); ++row)
            if (m_savedCodes[row] != kNoSavedCode)
                setRowCode(row, m_savedCodes[row]);
        if (m_dataMgr)
        {
            commitValues();
            for (size_t row = 0; row < m_rows.size(); ++row)
                forgetRestoredWrites(row);
        }
    }
    detachFromDataMgr();
    m_controller.removeViewer(this);
    if ((m_hasInvalid || m_hasConflict) && wxTheApp)
        InfoWindow::showInfo(nullptr, "Output channels", "There were invalid settings and/or conflicts",
                             INFO_WINDOW_WARNING_NOTICE, 5000, 1);
    m_savedCodes.clear();
}

void OutputChannelsCfg::loadOutputTypes()
{
    for (int code = 0; code < 256; ++code)
        m_outputTypes[size_t(code)] = OutputChannelSQL::getOutputType(static_cast<unsigned char>(code));
}

// The caller owns the copy and can change it without touching the table. Null for a code outside 0
// to 255 or without a type.
std::unique_ptr<OutputType> OutputChannelsCfg::copyOutputType(int code) const
{
    if (code < 0 || code > 255 || !m_outputTypes[size_t(code)])
        return nullptr;
    return std::make_unique<OutputType>(*m_outputTypes[size_t(code)]);
}

void OutputChannelsCfg::buildOutputLabels()
{
    m_outputCodes = OutputChannelSQL::getOutputChannels();
    m_labels = OutputAssignment::buildLabels(m_outputCodes, [this](int code) -> const OutputType* {
        return code >= 0 && code <= 255 ? m_outputTypes[size_t(code)].get() : nullptr;
    });
}

void OutputChannelsCfg::buildGUI()
{
    // Closing the window around the panel must pass through OnClose too, for its checks on testing
    // and unburned changes.
    m_parentWindow->Bind(wxEVT_CLOSE_WINDOW, &OutputChannelsCfg::OnClose, this);

    wxInitAllImageHandlers();
    const wxString warning = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "ul-warning-m.png";
    if (wxFileExists(warning))
        m_warningBitmap.LoadFile(warning, wxBITMAP_TYPE_PNG);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    SetBackgroundColour(face);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* notice = new wxStaticText(this, wxID_ANY, "Must not be changed with running engine");
    wxFont bold = GetFont();
    bold.MakeBold();
    notice->SetFont(bold);
    notice->SetForegroundColour(kMarkColour);
    mainSizer->Add(notice, 0, wxLEFT | wxTOP, 5);

    auto* testing = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString modes;
    modes.Add("OFF");
    modes.Add("ON");
    testing->Add(new wxStaticText(this, wxID_ANY, "Switch testing mode"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_testingChoice = new wxComboBox(this, ID_TESTING_MODE, "OFF", wxDefaultPosition, wxDefaultSize, modes,
                                     wxCB_READONLY | wxCB_DROPDOWN);
    testing->Add(m_testingChoice, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    mainSizer->Add(testing, 0, wxALL, 5);

    for (auto& row : OutputChannelSQL::getSymbols(true))
    {
        if (!m_symbols || !m_symbols->find(row->name))
            continue;
        // Functions the symbol manager does not know get no row, so a row number is a position in
        // m_rows, not in the database's list. The special rows are noted by that same number,
        // which validate compares with its row index.
        const int position = int(m_rows.size());
        if (row->name == "iac_sol_channel")
            m_specialRows.iacSol = position;
        else if (row->name == "vvti_channel")
            m_specialRows.vvti = position;
        else if (row->name == "camshaft_ex_channel")
            m_specialRows.camshaftEx = position;
        m_rows.push_back(std::move(row));
    }
    // Without rows the panel is only the notice and the (idle) testing switch.
    if (m_rows.empty())
    {
        SetSizer(mainSizer);
        mainSizer->Fit(this);
        return;
    }

    // Only rows need it: left out of the layout, it would keep the default size, too small for
    // GTK to fit its scroll bars into.
    m_scrolled = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    m_scrolled->SetBackgroundColour(face);
    m_scrolled->EnableScrolling(false, true);
    m_scrolled->SetScrollbars(0, 10, 0, 100);

    wxFlexGridSizer* grid = buildRowGrid();
    m_scrolled->SetSizer(grid);
    grid->FitInside(m_scrolled);
    m_scrolled->SetMinSize(grid->GetMinSize());
    mainSizer->Add(m_scrolled, 1, wxALL | wxEXPAND, 5);
    m_scrolled->SetScrollRate(5, 10);

    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    auto* box18 = new wxStaticBoxSizer(wxHORIZONTAL, this, "Econoseal 18 pinout");
    m_pinout18 = new EconosealPanel(box18->GetStaticBox(), 18, 3);
    box18->Add(m_pinout18, 0, wxALL | wxEXPAND, 10);
    auto* box36 = new wxStaticBoxSizer(wxHORIZONTAL, this, "Econoseal 36 pinout");
    m_pinout36 = new EconosealPanel(box36->GetStaticBox(), 36, 3);
    box36->Add(m_pinout36, 0, wxALL | wxEXPAND, 10);
    pictures->Add(box18, 0, wxALL | wxEXPAND, 10);
    pictures->Add(box36, 0, wxALL | wxEXPAND, 10);
    mainSizer->Add(pictures, 0, wxEXPAND, 0);

    // Made only when there are rows, like the grid and the pictures, so code that can run without
    // rows has to test these pointers.
    m_controlPanel = new StaticControlPanel(this, &m_controller, m_dataMgr, 3095, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL);
    m_controlPanel->updateButtons();
    mainSizer->Add(m_controlPanel, 0, wxALL | wxEXPAND, 10);
    SetSizer(mainSizer);
    // The rows show the image's values before the first fit: left to the first refresh, they
    // changed their lists after the window had taken its size from the full ones, and the rows'
    // area could open a few pixels short of them.
    if (m_dataMgr && m_dataMgr->hasConfiguration())
        update();
    m_scrolled->SetMinSize(grid->GetMinSize());
    grid->FitInside(m_scrolled);
    mainSizer->Fit(this);
}

// The header line and one line of controls per output row, on the scrolled window.
wxFlexGridSizer* OutputChannelsCfg::buildRowGrid()
{
    // Nine cells per line: the header and each row must add exactly nine, hidden controls
    // included, or the following cells slip into the wrong column.
    auto* grid = new wxFlexGridSizer(9, 0, 0);
    wxFont headerFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    const char* const headers[] = {"", "Channel name", "Output type", "", "Dual?", "Inv.", "Hex", "Signal", "Test"};
    for (int column = 0; column < 9; ++column)
    {
        auto* header = new wxStaticText(m_scrolled, wxID_ANY, headers[column]);
        header->SetFont(headerFont);
        // The last three columns belong to testing and start hidden; their headers are kept so
        // that the mode can show them. Column 6 goes to slot 0, column 8 to slot 2.
        if (column < 6)
        {
            grid->Add(header, 0, wxALL, 4);
            continue;
        }
        header->Hide();
        m_testHeaders[size_t(column - 6)] = header;
        grid->Add(header, 0, wxALL, 5);
    }

    const wxArrayString none;
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        const int r = int(row);
        // The first button opens the group and the others join it, so one row is selected for the
        // whole table; its pins are the ones in the pictures.
        auto* radio = new wxRadioButton(m_scrolled, ID_ROW_RADIO + r, wxString(), wxDefaultPosition, wxDefaultSize,
                                        row == 0 ? wxRB_GROUP : 0);
        if (row == 0)
            radio->SetValue(true);
        auto* name = new wxStaticText(m_scrolled, wxID_ANY, m_rows[row]->fullname);
        if (m_dialogParams.Index(m_rows[row]->name) != wxNOT_FOUND)
            name->SetForegroundColour(*wxRED);
        // Sorted by the control, so an entry's position says nothing about its place in
        // m_labels.list; entries are looked up by their text.
        auto* choice = new wxComboBox(m_scrolled, ID_ROW_CHOICE + r, wxString(), wxDefaultPosition, wxDefaultSize,
                                      m_labels.list, wxCB_READONLY | wxCB_SORT | wxCB_DROPDOWN);
        choice->SetValue(OutputType::kDisabledText);
        auto* status = new wxStaticBitmap(m_scrolled, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                          m_warningBitmap.IsOk() ? m_warningBitmap.GetSize() : wxSize(16, 16));
        auto* dual = new wxCheckBox(m_scrolled, wxID_ANY, wxString());
        dual->Disable();
        auto* invert = new wxCheckBox(m_scrolled, ID_ROW_INVERT + r, wxString());
        // Wider than two digits need on a small font: GTK draws a field's frame inside it.
        auto* hex = new wxTextCtrl(m_scrolled, ID_ROW_HEX + r, wxString(), wxDefaultPosition, wxSize(40, -1),
                                   wxTE_READONLY);
        // Hidden outside testing, yet it holds the row's code in either mode: rowCode and
        // setRowCode work on this field.
        hex->Hide();
        auto* signal = new wxToggleButton(m_scrolled, wxWindow::NewControlId(), "OFF", wxDefaultPosition,
                                          wxSize(48, -1));
        signal->Disable();
        signal->Hide();
        auto* test = new wxCheckBox(m_scrolled, wxWindow::NewControlId(), wxString());
        test->Hide();

        grid->Add(radio, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
        grid->Add(name, 0, wxALL | wxEXPAND, 3);
        grid->Add(choice, 0, wxALL, 3);
        grid->Add(status, 0, wxALL, 3);
        grid->Add(dual, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
        grid->Add(invert, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
        grid->Add(hex, 0, wxALL | wxEXPAND, 3);
        grid->Add(signal, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
        grid->Add(test, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);

        m_scrolled->Bind(wxEVT_COMBOBOX, &OutputChannelsCfg::OnOutputSelected, this, choice->GetId());
        m_scrolled->Bind(wxEVT_RADIOBUTTON, &OutputChannelsCfg::OnRowSelected, this, radio->GetId());
        m_scrolled->Bind(wxEVT_CHECKBOX, &OutputChannelsCfg::OnInvert, this, invert->GetId());
        m_scrolled->Bind(wxEVT_TOGGLEBUTTON, &OutputChannelsCfg::OnSignalToggle, this, signal->GetId());
        m_scrolled->Bind(wxEVT_CHECKBOX, &OutputChannelsCfg::OnTestCheck, this, test->GetId());

        // One entry per row is added to each of these lists in the same pass, so that a row number
        // is valid for all of them and for m_rows.
        m_rowRadios.push_back(radio);
        m_nameLabels.push_back(name);
        m_outputChoices.push_back(choice);
        m_statusBitmaps.push_back(status);
        m_dualChecks.push_back(dual);
        m_invertChecks.push_back(invert);
        m_hexFields.push_back(hex);
        m_signalButtons.push_back(signal);
        m_testChecks.push_back(test);
        m_signalIds.push_back(signal->GetId());
        m_testIds.push_back(test->GetId());
    }
    return grid;
}

Symbol* OutputChannelsCfg::rowSymbol(size_t row) const
{
    return m_symbols ? m_symbols->find(m_rows[row]->name) : nullptr;
}

int OutputChannelsCfg::readValue(const Symbol& symbol) const
{
    if (!m_dataMgr)
        return 0;
    const long double value = m_dataMgr->getValue(symbol, 0, 0);
    // Outside what an integer holds nothing sensible is stored; the low byte of 0 then.
    if (!std::isfinite(value) || std::fabs(value) > 1e15L)
        return 0;
    // A fraction is cut off and the low byte kept: 300 gives 44, -1 gives 255.
    return int(static_cast<long long>(value) & 0xFF);
}

// False means that the symbol is missing. With the symbol but no data manager the answer is true
// and the value 0.
bool OutputChannelsCfg::readValue(const wxString& name, int& value) const
{
    Symbol* symbol = m_symbols ? m_symbols->find(name) : nullptr;
    if (!symbol)
        return false;
    value = readValue(*symbol);
    return true;
}

// Takes the code from the field rather than from the stored value, so it includes an edit not yet
// written. Callers that must not mistake an unfilled field for a code test for empty text first.
int OutputChannelsCfg::rowCode(size_t row) const
{
    return int(Math::hexToInt(m_hexFields[row]->GetValue()));
}

void OutputChannelsCfg::setRowCode(size_t row, int code)
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_hexFields[row]->ChangeValue(hexText(code));
}

void OutputChannelsCfg::refreshLater()
{
    if (m_dataMgr)
        m_dataMgr->refreshViewers();
}

// Goes by what the box shows, which reads ON before the user has confirmed the question. Whether a
// session has really begun is told by m_savedCodes.
bool OutputChannelsCfg::isTesting() const
{
    return m_testingChoice && m_testingChoice->GetValue() == "ON";
}

// Works in passes because the verdict on one row depends on the codes of the others: first the
// fields are filled, then the dual boxes, then validate runs, then the results are shown.
void OutputChannelsCfg::update()
{
    m_hasInvalid = false;
    if (m_rows.empty())
    {
        m_hasConflict = false;
        return;
    }
    // The ways out below this point need their Thaw, or the panel stays without repainting.
    Freeze();
    // Without a configuration the image holds zeros, which are nobody's settings.
    const bool present = m_dataMgr && m_dataMgr->hasConfiguration();
    std::vector<OutputAssignment::Row> rows(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        m_outputChoices[row]->Enable(present && !isTesting());
        m_invertChecks[row]->Enable(present && !isTesting());
        if (!present)
        {
            m_outputChoices[row]->Clear();
            m_hexFields[row]->ChangeValue(wxString());
            continue;
        }
        const Symbol* symbol = rowSymbol(row);
        const int value = symbol ? readValue(*symbol) : OutputAssignment::kDisabledCode;
        m_invertChecks[row]->SetValue((value & 0x80) != 0);
        // For a row released for testing the stored value is 255, so the field turns to ff; the
        // user's code is then held in m_savedCodes.
        setRowCode(row, value);
        rows[row].name = m_rows[row]->name;
        rows[row].code = value;
        // showRowState appends to the list, so the old entries go first.
        m_outputChoices[row]->Clear();
    }
    if (!present)
    {
        m_hasConflict = false;
        Thaw();
        return;
    }

    // Done before the rows are shown: showRowPins reads the box to decide whether a second pin is
    // painted. A dual symbol that is missing leaves the box as it was.
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        const wxString& dualName = m_rows[row]->dualsymbol;
        int dual = 0;
        if (dualName.empty())
            m_dualChecks[row]->SetValue(false);
        else if (readValue(dualName, dual))
            m_dualChecks[row]->SetValue(dual != 0);
    }

    const std::vector<OutputAssignment::RowState> states = OutputAssignment::validate(
        rows, m_labels, m_specialRows, [this](const wxString& name, int& value) { return readValue(name, value); },
        [](bool dual, unsigned char h2x, int& type, int& channel) {
            return OutputChannelSQL::getIgnitionChannels(dual, h2x, type, channel);
        },
        [](const wxString& line) { Logger::logMessage(0, line); });

    m_hasConflict = false;
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    for (size_t row = 0; row < m_rows.size(); ++row)
        showRowState(row, states[row], text);
    Thaw();
}

// The list arrives with both markers in it. A read-only combo box takes only a text from its list,
// so the marker to be shown must still be there for SetValue; a marker that is not shown is
// dropped to keep it from being chosen.
void OutputChannelsCfg::showRowState(size_t row, const OutputAssignment::RowState& state, const wxColour& text)
{
    wxComboBox* choice = m_outputChoices[row];
    choice->SetForegroundColour(text);
    choice->Append(state.choices);
    const int code = rowCode(row);
    OutputAssignment::Mark mark = OutputAssignment::MARK_NONE;
    const wxString shown = OutputAssignment::shown(code, m_labels, state, mark);
    const auto drop = [choice](const char* marker) {
        const int at = choice->FindString(marker, true);
        if (at != wxNOT_FOUND)
            choice->Delete(static_cast<unsigned>(at));
    };
    if (mark == OutputAssignment::MARK_NONE)
    {
        drop(OutputType::kInvalidText);
        drop(OutputType::kConflictText);
        choice->SetValue(shown);
        m_statusBitmaps[row]->SetBitmap(wxNullBitmap);
        m_statusBitmaps[row]->SetToolTip(wxString());
        // A row the dialog was opened for stays marked.
        m_nameLabels[row]->SetForegroundColour(m_dialogParams.Index(m_rows[row]->name) != wxNOT_FOUND ? *wxRED
                                                                                                     : text);
    }
    else if (mark == OutputAssignment::MARK_CONFLICT)
    {
        drop(OutputType::kInvalidText);
        choice->SetValue(shown);
        choice->SetForegroundColour(kMarkColour);
        m_nameLabels[row]->SetForegroundColour(*wxRED);
        m_statusBitmaps[row]->SetBitmap(m_warningBitmap);
        m_statusBitmaps[row]->SetToolTip(kConflictTip);
        m_hasConflict = true;
    }
    else
    {
        drop(OutputType::kConflictText);
        choice->SetValue(shown);
        choice->SetForegroundColour(kMarkColour);
        m_nameLabels[row]->SetForegroundColour(*wxRED);
        m_statusBitmaps[row]->SetBitmap(wxNullBitmap);
        m_statusBitmaps[row]->SetToolTip(wxString());
        m_hasInvalid = true;
    }
    m_nameLabels[row]->Refresh();
    // The pictures belong to the selected row; painting for the others as well would leave the
    // pins of the last row.
    if (m_rowRadios[row]->GetValue())
        showRowPins(row, code);
}

void OutputChannelsCfg::requestRead()
{
    if (!m_dataMgr)
        return;
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (const Symbol* symbol = rowSymbol(row))
            m_dataMgr->addPageToRead(symbol->m_pageNo);
}

void OutputChannelsCfg::storeValues()
{
    // An image without a configuration has nothing of the user's to store.
    if (!m_dataMgr || !m_dataMgr->hasConfiguration())
        return;
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        // A field the first refresh has not filled yet holds nothing of the ECU's: written,
        // it would set the function to 0.
        if (m_hexFields[row]->GetValue().empty())
            continue;
        if (const Symbol* symbol = rowSymbol(row))
            m_dataMgr->setValue(*symbol, 0, 0, double(rowCode(row)));
    }
}

// Writes the whole table, not just the edited row, so the other fields must hold valid codes or be
// empty when this is called.
void OutputChannelsCfg::commitValues()
{
    if (!m_dataMgr || !m_dataMgr->hasConfiguration())
        return;
    storeValues();
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (const Symbol* symbol = rowSymbol(row))
            m_dataMgr->commitCell(*symbol, 0, 0);
}

void OutputChannelsCfg::resetAllPins()
{
    if (m_pinout36)
        m_pinout36->resetPins();
    if (m_pinout18)
        m_pinout18->resetPins();
}

void OutputChannelsCfg::paintOutputPin(int code)
{
    if (code == OutputAssignment::kDisabledCode)
        return;
    // The pin does not depend on the polarity, so 165 is looked up as 37.
    std::unique_ptr<OutputType> record = copyOutputType(OutputAssignment::plain(code));
    if (!record)
        return;
    long pin = 0;
    if (!record->pin.ToLong(&pin) || pin == 0)
        return;
    if (record->connector_type == 18 && m_pinout18)
        m_pinout18->setPinColour(int(pin), kMarkColour, true);
    else if (record->connector_type == 36 && m_pinout36)
        m_pinout36->setPinColour(int(pin), kMarkColour, true);
}

void OutputChannelsCfg::showOutputPin(int code)
{
    resetAllPins();
    paintOutputPin(code);
}

// The partner is the next channel of the same type: 37, type 5 on channel 2, also paints 53.
// channelOf leaves out the inverted bit, so 165 paints the same two.
void OutputChannelsCfg::showDualOutputPins(int code)
{
    resetAllPins();
    paintOutputPin(code);
    if (code == OutputAssignment::kDisabledCode)
        return;
    const int channel = OutputAssignment::channelOf(code);
    // Channel 7 has no partner.
    if (channel <= 6)
        paintOutputPin((channel + 1) * 16 + OutputAssignment::typeOf(code));
}

void OutputChannelsCfg::showPinList(int connector, const wxString& pins)
{
    resetAllPins();
    EconosealPanel* panel = connector == 36 ? m_pinout36 : m_pinout18;
    if (!panel)
        return;
    // The last argument switches off escaping. Fields that are not numbers are passed over, such
    // as an empty one after the closing bar of injectorPins.
    for (const wxString& field : wxSplit(pins, '|', '\0'))
    {
        long pin = 0;
        if (field.ToLong(&pin))
            panel->setPinColour(int(pin), kMarkColour, true);
    }
}

void OutputChannelsCfg::buildInjectorPinLists()
{
    // The database text is read once, but the lists are made anew at each call because the h00 to
    // h07 settings can change in between.
    if (!m_injectorPinTextRead)
    {
        m_injectorPinText = OutputChannelSQL::getInjGroupPins();
        m_injectorPinTextRead = true;
    }
    const wxArrayString bitPins = wxSplit(m_injectorPinText, '|', '\0');
    m_injectorPinLists.Clear();
    // One list per channel, in channel order; showRowPins picks with channelOf, which gives 0 to
    // 7, so the eight must be complete.
    for (int n = 0; n < 8; ++n)
    {
        int bits = 0;
        // A setting the description lacks drives no pins.
        if (!readValue(wxString::Format("h0%d", n), bits))
            bits = 0;
        m_injectorPinLists.Add(OutputAssignment::injectorPins(bitPins, bits));
    }
}

void OutputChannelsCfg::showRowPins(size_t row, int code)
{
    if (code == OutputAssignment::kDisabledCode || code < 0 || OutputAssignment::typeOf(code) == 15)
    {
        resetAllPins();
        return;
    }
    // An injector group has no fixed pin: the bits of its setting choose the pins. Code 48 and its
    // inverted form 176 both take list 3, made from h03.
    if (OutputAssignment::typeOf(code) == 0)
    {
        buildInjectorPinLists();
        showPinList(36, m_injectorPinLists[size_t(OutputAssignment::channelOf(code))]);
        return;
    }
    if (m_dualChecks[row]->GetValue())
        showDualOutputPins(code);
    else
        showOutputPin(code);
}

void OutputChannelsCfg::OnRowSelected(wxCommandEvent& event)
{
    const int row = event.GetId() - ID_ROW_RADIO;
    if (row < 0 || size_t(row) >= m_rows.size())
    {
        event.Skip();
        return;
    }
    // Cleared before the code is looked at, so a row without an output does not keep the pins of
    // the row selected before.
    resetAllPins();
    const int code = rowCode(size_t(row));
    if (code == OutputAssignment::kDisabledCode)
        return;
    std::unique_ptr<OutputType> record = copyOutputType(code);
    if (!record || OutputAssignment::typeOf(code) == 15)
    {
        event.Skip();
        return;
    }
    showRowPins(size_t(row), code);
}

void OutputChannelsCfg::OnOutputSelected(wxCommandEvent& event)
{
    event.Skip();
    const int row = event.GetId() - ID_ROW_CHOICE;
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    wxComboBox* choice = m_outputChoices[size_t(row)];
    int code = 0;
    // A marker names no output: the row stays as the image holds it.
    if (!m_labels.codeOf(choice->GetValue(), code) || code < 0)
    {
        refreshLater();
        return;
    }
    std::unique_ptr<OutputType> record = copyOutputType(code);
    if (!record)
    {
        refreshLater();
        return;
    }
    for (const char* marker : {OutputType::kInvalidText, OutputType::kConflictText})
    {
        const int at = choice->FindString(marker, true);
        if (at != wxNOT_FOUND)
            choice->Delete(static_cast<unsigned>(at));
    }
    choice->SetValue(m_labels.labelOf(record->code));
    // A new choice drops the row's inversion.
    setRowCode(size_t(row), record->code);
    m_invertChecks[size_t(row)]->SetValue(false);
    if (choice->GetForegroundColour() == kMarkColour)
        choice->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    if (m_rowRadios[size_t(row)]->GetValue())
        showRowPins(size_t(row), record->code);
    // Written at once; the refresh then judges the whole table again, since the choice changes
    // what the other rows may take.
    commitValues();
    refreshLater();
}

// Changes bit 7 of the code and leaves the label, which both forms share: 25 becomes a5, and a
// second click brings back 25. It goes by the text shown, so a row that is disabled or shows a
// marker has nothing to invert.
void OutputChannelsCfg::OnInvert(wxCommandEvent& event)
{
    const int row = event.GetId() - ID_ROW_INVERT;
    if (row < 0 || size_t(row) >= m_rows.size())
    {
        event.Skip();
        return;
    }
    int code = 0;
    if (!m_labels.codeOf(m_outputChoices[size_t(row)]->GetValue(), code) ||
        code == OutputAssignment::kDisabledCode || code < 0)
    {
        // The box follows the stored code again.
        refreshLater();
        return;
    }
    std::unique_ptr<OutputType> record = copyOutputType(code);
    if (!record || OutputAssignment::typeOf(code) == 15)
    {
        event.Skip();
        return;
    }
    // Every click flips the bit; the refresh sets the box from it.
    setRowCode(size_t(row), rowCode(size_t(row)) ^ 0x80);
    commitValues();
    refreshLater();
}

void OutputChannelsCfg::relayout()
{
    // From the inside out: the scrolled window's new minimum must be known before the panel is
    // fitted, and the panel's before its parent. Without rows there is no scrolled window and its
    // turn is skipped.
    for (wxWindow* window : {static_cast<wxWindow*>(m_scrolled), static_cast<wxWindow*>(this), m_parentWindow})
    {
        if (!window || !window->GetSizer())
            continue;
        window->GetSizer()->Layout();
        if (window == m_scrolled)
        {
            m_scrolled->SetMinSize(m_scrolled->GetSizer()->GetMinSize());
            m_scrolled->GetSizer()->FitInside(m_scrolled);
            continue;
        }
        window->GetSizer()->Fit(window);
        window->GetSizer()->SetSizeHints(window);
    }
}

void OutputChannelsCfg::OnTestModeSelected(wxCommandEvent& /*event*/)
{
    if (isTesting())
    {
        // ON was chosen again during a session. Entering twice could save the 255 of released rows
        // as if it were the user's code.
        if (!m_savedCodes.empty())
            return;
        // The outputs are driven by hand: a running engine would misfire or stall.
        if (wxMessageBox("Testing mode switches ECU outputs on and off by hand.\nIs the engine stopped?",
                         "Output channels", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES)
        {
            m_testingChoice->SetValue("OFF");
            return;
        }
        enterTesting();
    }
    else
        leaveTesting();
}

void OutputChannelsCfg::enterTesting()
{
    if (m_controlPanel)
        m_controlPanel->Disable();
    // Both lists get one entry per row. The test handlers check the row against the length of
    // m_savedCodes, so they do nothing once it is empty.
    m_savedCodes.clear();
    m_burnedAtStart.clear();
    for (wxStaticText* header : m_testHeaders)
        if (header)
            header->Show();
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        m_savedCodes.push_back(m_hexFields[row]->GetValue().empty() ? kNoSavedCode : rowCode(row));
        const Symbol* symbol = rowSymbol(row);
        // Neither sent nor changed means that the stored value is the burned one. Noted now, since
        // the test's own writes would blur it.
        m_burnedAtStart.push_back(symbol && m_dataMgr && !m_dataMgr->isCellSent(*symbol, 0, 0) &&
                                  !m_dataMgr->isCellChanged(*symbol, 0, 0));
        m_signalButtons[row]->Show();
        m_testChecks[row]->Show();
        m_hexFields[row]->Show();
        const wxString shown = m_outputChoices[row]->GetValue();
        if (shown == OutputType::kInvalidText || shown == OutputType::kDisabledText || shown.empty())
        {
            m_signalButtons[row]->Disable();
            m_testChecks[row]->Disable();
        }
        else
        {
            m_testChecks[row]->Enable();
            m_signalButtons[row]->Enable(m_testChecks[row]->GetValue());
        }
        m_outputChoices[row]->Disable();
        m_invertChecks[row]->Disable();
    }
    relayout();
}

void OutputChannelsCfg::leaveTesting()
{
    // Outputs are switched off before their functions get them back.
    switchOffSignals();
    if (m_controlPanel)
        m_controlPanel->Enable();
    for (wxStaticText* header : m_testHeaders)
        if (header)
            header->Hide();
    const bool wasTesting = !m_savedCodes.empty();
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        m_signalButtons[row]->Hide();
        m_testChecks[row]->Hide();
        m_signalButtons[row]->SetValue(false);
        m_signalButtons[row]->SetLabel("OFF");
        m_testChecks[row]->SetValue(false);
        m_hexFields[row]->Hide();
        m_outputChoices[row]->Enable();
        m_invertChecks[row]->Enable();
        // The fields get their codes back here, ahead of the commit that writes them. A row whose
        // field was empty at the start and was not tested has no code to restore.
        if (row < m_savedCodes.size() && m_savedCodes[row] != kNoSavedCode)
            setRowCode(row, m_savedCodes[row]);
    }
    // Off while already off: no row was released, nothing to write back.
    if (wasTesting)
    {
        commitValues();
        for (size_t row = 0; row < m_rows.size(); ++row)
            forgetRestoredWrites(row);
        refreshLater();
    }
    // Not earlier: forgetRestoredWrites reads both lists.
    m_savedCodes.clear();
    m_burnedAtStart.clear();
    relayout();
}

// Sends the code as two hex digits in the command text: 37 gives Manmdh25bye, 165 gives
// Manmdha5bye. Without a link the test is logged and dropped.
void OutputChannelsCfg::sendTest(int code)
{
    if (!m_commandTarget)
    {
        Logger::logMessage(0, "OutputChannelsCfg: no ECU link, output test %02x not sent", unsigned(code));
        return;
    }
    m_commandTarget->request(new StringCommand(wxString::Format("Manmdh%02xbye", unsigned(code) & 0xFF), 0, false));
}

// The saved code as it stands is the off command; with bit 7 flipped it is the on command. With
// m_savedCodes already empty the buttons are reset but nothing is sent, so this has to run before
// the list is cleared.
void OutputChannelsCfg::switchOffSignals()
{
    for (size_t row = 0; row < m_signalButtons.size(); ++row)
    {
        if (!m_signalButtons[row]->GetValue())
            continue;
        m_signalButtons[row]->SetValue(false);
        m_signalButtons[row]->SetLabel("OFF");
        if (row < m_savedCodes.size())
            sendTest(m_savedCodes[row] & 0xFF);
    }
}

// Ticking releases the output: the row's function is set to 255 so that it no longer claims what
// the test drives. Unticking switches the output off first and then writes the saved code back.
void OutputChannelsCfg::OnTestCheck(wxCommandEvent& event)
{
    const int row = rowOf(m_testIds, event.GetId());
    if (row < 0 || size_t(row) >= m_savedCodes.size())
    {
        event.Skip();
        return;
    }
    const size_t r = size_t(row);
    const Symbol* symbol = rowSymbol(r);
    if (m_testChecks[r]->GetValue())
    {
        m_signalButtons[r]->Enable();
        // Taken before 255 is stored: after the next refresh the field reads ff, and this is the
        // panel's copy of the user's code.
        m_savedCodes[r] = rowCode(r);
        if (symbol && m_dataMgr)
        {
            m_dataMgr->setValue(*symbol, 0, 0, double(OutputAssignment::kDisabledCode));
            m_dataMgr->commitCell(*symbol, 0, 0);
            // The 255 is the test's, never the user's: a return of the ECU tells it apart.
            if (CutLinkReport* report = m_dataMgr->getCutLinkReport())
                report->holdTemporarily("Output channels", "the output test's release of it", symbol->m_name,
                                        int(cellIndexOf(*symbol, 0, 0)), double(OutputAssignment::kDisabledCode),
                                        double(m_savedCodes[r]), r < m_burnedAtStart.size() && m_burnedAtStart[r]);
        }
        return;
    }
    // An output left on would stay driven with nothing to switch it off.
    if (m_signalButtons[r]->GetValue())
    {
        m_signalButtons[r]->SetValue(false);
        m_signalButtons[r]->SetLabel("OFF");
        sendTest(m_savedCodes[r] & 0xFF);
    }
    m_signalButtons[r]->Disable();
    setRowCode(r, m_savedCodes[r]);
    if (symbol && m_dataMgr)
    {
        // Writes this row alone: commitValues would write the other fields too and could give
        // outputs back to rows still under test.
        m_dataMgr->setValue(*symbol, 0, 0, double(m_savedCodes[r]));
        m_dataMgr->commitCell(*symbol, 0, 0);
        forgetRestoredWrites(r);
    }
}

// Runs after the commit and while the saved lists are still filled. The report learns that the
// test's hold is over and whether the ECU took the value; then a cell that was burned before the
// test loses its sent mark.
void OutputChannelsCfg::forgetRestoredWrites(size_t row)
{
    const Symbol* symbol = rowSymbol(row);
    // Given back without the ECU (the cell still changed), its return tells what it holds.
    if (symbol && m_dataMgr)
        if (CutLinkReport* report = m_dataMgr->getCutLinkReport())
            report->giveBack(symbol->m_name, int(cellIndexOf(*symbol, 0, 0)),
                             m_dataMgr->isOnline() && !m_dataMgr->isCellChanged(*symbol, 0, 0));
    if (!m_dataMgr || row >= m_burnedAtStart.size() || !m_burnedAtStart[row] || row >= m_savedCodes.size() ||
        m_savedCodes[row] == kNoSavedCode)
        return;
    // A refused write leaves the cell changed: the ECU then still holds the test's 255, unburned.
    if (!symbol || m_dataMgr->isCellChanged(*symbol, 0, 0))
        return;
    // The burned value is back in the ECU, so the mark is dropped and settleUnburnedChanges need
    // not ask about this cell.
    m_dataMgr->forgetSentCell(*symbol, 0, 0);
}

// On sends the saved code with bit 7 flipped, off the saved code itself. With 25 saved, on sends
// a5; with a5 saved, on sends 25, so the row's own polarity is the off state.
void OutputChannelsCfg::OnSignalToggle(wxCommandEvent& event)
{
    const int row = rowOf(m_signalIds, event.GetId());
    if (row < 0 || size_t(row) >= m_savedCodes.size())
    {
        event.Skip();
        return;
    }
    wxToggleButton* button = m_signalButtons[size_t(row)];
    int code = m_savedCodes[size_t(row)] & 0xFF;
    if (button->GetValue())
    {
        button->SetLabel("ON");
        code ^= 0x80;
    }
    else
        button->SetLabel("OFF");
    sendTest(code);
}

// Reached both from the panel's own close and from the parent's. Testing is settled first, then
// unburned changes, and after that the close goes on. A close that cannot be vetoed ends testing
// without asking and skips the burn question.
void OutputChannelsCfg::OnClose(wxCloseEvent& event)
{
    if (m_closingParent)
    {
        event.Skip();
        return;
    }
    if (isTesting() && event.CanVeto())
    {
        wxMessageBox("Please before closing this dialog\nswitch off Testing mode!", "Information",
                     wxOK | wxICON_INFORMATION, this);
        event.Veto();
        return;
    }
    if (isTesting())
    {
        // Set first: leaveTesting asks for a refresh, and update goes by this box when it enables
        // the rows' controls.
        m_testingChoice->SetValue("OFF");
        leaveTesting();
    }
    if (event.CanVeto() && !settleUnburnedChanges())
    {
        event.Veto();
        return;
    }
    if (event.GetEventObject() != this || !m_parentWindow)
    {
        event.Skip();
        return;
    }
    // Asked once: the parent's own close event, which comes through here too, only goes on.
    m_closingParent = true;
    // A false answer means that the close was vetoed; without the reset the next attempt would
    // skip the checks.
    if (!m_parentWindow->Close(false))
        m_closingParent = false;
}

// True when a test was running in some window. Panels are found only as direct children of
// top-level windows.
bool OutputChannelsCfg::refuseCloseWhileTesting()
{
    std::vector<wxWindow*> testing;
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (window->IsBeingDeleted())
            continue;
        for (wxWindow* child : window->GetChildren())
            if (auto* panel = dynamic_cast<OutputChannelsCfg*>(child); panel && panel->isTesting())
                testing.push_back(window);
    }
    // Done after the search, not during it: the close can show a message and change the list of
    // windows. OnClose vetoes it while testing is on.
    for (wxWindow* window : testing)
    {
        window->Raise();
        window->Close(false);
    }
    return !testing.empty();
}

// Ends running tests without asking, where refuseCloseWhileTesting leaves them on and tells the
// user. True when there was at least one.
bool OutputChannelsCfg::leaveTestingEverywhere()
{
    std::vector<OutputChannelsCfg*> testing;
    for (wxWindow* window : wxTopLevelWindows)
        for (wxWindow* child : window->GetChildren())
            if (auto* panel = dynamic_cast<OutputChannelsCfg*>(child); panel && panel->isTesting())
                testing.push_back(panel);
    for (OutputChannelsCfg* panel : testing)
    {
        panel->m_testingChoice->SetValue("OFF");
        panel->leaveTesting();
    }
    return !testing.empty();
}

// True lets the close go on. Without a connected ECU that is online no question is asked.
bool OutputChannelsCfg::settleUnburnedChanges()
{
    if (!m_dataMgr || !m_dataMgr->isConnected() || !m_dataMgr->isOnline())
        return true;
    // The lists are the data manager's and are not narrowed to this panel's rows, so changes to
    // other cells raise the question as well.
    if (m_dataMgr->getChangedCells().empty() && m_dataMgr->getSentCells().empty())
        return true;
    // Sent changes live in the ECU's RAM only: switched off, it forgets them.
    wxMessageDialog ask(this,
                        "The ECU holds changes that are not burned.\n"
                        "Burn them now? Otherwise they are lost when the ECU is switched off.",
                        "Output channels", wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
    ask.SetYesNoCancelLabels("&Burn", "Close &without burning", "&Cancel");
    const int answer = ask.ShowModal();
    if (answer == wxID_YES)
    {
        m_controller.burn();
        return true;
    }
    // Cancel gives false, and OnClose then vetoes the close.
    return answer == wxID_NO;
}
