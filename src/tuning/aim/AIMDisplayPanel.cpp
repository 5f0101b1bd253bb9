// AIMDisplayPanel, split by concern: construction, slots and modes, symbol reads and writes, custom channels, preview.
#include "tuning/aim/AIMDisplayPanel.h"

#include "tuning/aim/aimChannelFilter.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/aim/AIMFlagsPanel.h"
#include "tuning/aim/AIMValuesPanel.h"
#include "tuning/aim/AIMCommunicationThread.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/Voru.h"
#include "tuning/editors/StaticControlPanel.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "tuning/aim/AIMCustomValuesEditorPanel.h"
#include "tuning/aim/AIMTestButtonPanel.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <locale>
#include <sstream>

namespace
{
const char* const kCustomPrefix = "AIM Custom";
const char* const kBlankPrefix = "Blank C";
// The page number that marks a symbol as an AiM channel; the symbol's offset is then the channel
// id.
constexpr int kAimPage = 255;

bool startsWith(const wxString& text, const char* prefix)
{
    return text.StartsWith(prefix);
}

// The channel digit after "AIM Custom"; -1 when there is none.
int customDigit(const wxString& name)
{
    // The prefix has ten characters, so index 10 is the first one behind it. "AIM Custom3" gives 3
    // and a bare "AIM Custom" gives -1; a second digit would be ignored.
    if (!startsWith(name, kCustomPrefix) || name.length() <= 10)
        return -1;
    const wxChar c = name[10];
    return c >= '0' && c <= '9' ? int(c - '0') : -1;
}

// Names such as these take their channel and scaling from getAimValueKind, whereas the "AIM
// Custom" names take them from the ECU's aim_ cells.
bool isFixedKind(const wxString& name)
{
    return startsWith(name, "AIM") && !startsWith(name, kCustomPrefix);
}

// A record for modes that have no numbers of their own to show: a dash in the four text fields,
// with the dot title as the one part that varies.
AIMCustomValues dashValues(const wxString& dotTitle)
{
    AIMCustomValues values;
    values.channel = values.a = values.b = values.conversion = "-";
    values.dotTitle = dotTitle;
    return values;
}

// Converting a floating value outside the int range is undefined, so it is bounded first. The
// fraction is cut off: 2.9 gives 2 and -2.9 gives -2, while 1e12 gives 2147483647 and NaN gives 0.
int aimCellInt(long double value)
{
    if (!std::isfinite(double(value)))
        return 0;
    if (value > 2147483647.0L)
        return 2147483647;
    // The lowest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    if (value < -2147483648.0L)
        return -2147483647 - 1;
    return int(value);
}
}

// These two ids must be defined above the event table. Statics of one source file are initialised
// in order, and a table built earlier would take both ids as 0.
const int AIMDisplayPanel::ID_TOP_MODE = int(wxNewId());
const int AIMDisplayPanel::ID_BOTTOM_MODE = int(wxNewId());

wxBEGIN_EVENT_TABLE(AIMDisplayPanel, wxPanel)
    EVT_COMBOBOX(AIMDisplayPanel::ID_TOP_MODE, AIMDisplayPanel::OnTopModeSelected)
    EVT_COMBOBOX(AIMDisplayPanel::ID_BOTTOM_MODE, AIMDisplayPanel::OnBottomModeSelected)
    EVT_CLOSE(AIMDisplayPanel::OnClose)
wxEND_EVENT_TABLE()

AIMDisplayPanel::AIMDisplayPanel(wxWindow* parent, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr,
                                 SymbolMgr* symbolIndex, SymbolMgr* symbols, int versionMajor, int versionMinor,
                                 int /*versionBuild*/, CommandRequestBase* commandTarget,
                                 UserDialogStepIF* dialogManager)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_symbols(symbolIndex), m_symbolMgr(symbols), m_commandTarget(commandTarget),
      m_controller(parent, "Main Display Settings")
{
    // -1 means that no mode is known for the slot; 0 would already be the first mode of the list.
    std::fill(std::begin(m_topIndex), std::end(m_topIndex), -1);
    std::fill(std::begin(m_bottomIndex), std::end(m_bottomIndex), -1);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    reloadPortSettings();

    // Decides later where the displayed slot comes from: with a connection at this point refresh
    // follows the live slotNumber, otherwise showDisplayState follows the disp_state cell.
    m_connectedAtStart = dataMgr && dataMgr->isConnected();
    m_manager = rtDataMgr;
    if (m_manager)
    {
        // Kept so that the destructor can put the manager's interval back.
        m_previousLiveInterval = m_manager->getMinRefreshInterval();
        m_manager->setMinRefreshInterval(MIN_LIVE_INTERVAL_MS);
    }
    if (dataMgr && m_symbols)
    {
        Symbol* aimType = m_symbols->find("isAimType");
        // The isAimType cell decides when the description has it, and 1 means AiM. Without that
        // symbol, major version 0 counts as AiM.
        m_isAim = aimType ? aimCellInt(dataMgr->getValue(*aimType, 0, 0)) == 1 : versionMajor == 0;
        m_aimCustomNames = !m_isAim && versionMinor > 4;
    }
    initChannelTables();

    m_controller.setDialogManager(dialogManager);
    // The name the menus know it by, so the panel can step to its neighbours.
    m_controller.m_dialogName = "orbelMainDisplay";
    m_controller.setDataMgr(dataMgr);

    // Has to exist before getDisplayValues reads the mode lists from it and before the custom
    // editors are created, which receive its address.
    m_settingsDb = std::make_unique<AimDisplaySettingsDb>(AimDisplaySettingsDb::defaultPath());
    getDisplayValues();
    // "Blank C" has seven characters, so Mid(7) keeps the digit and "Blank C3" becomes "AIM
    // Custom3". The renaming comes before the choosers and the preview are filled from the lists,
    // so they agree on the names. "Blank.X" does not match the prefix and stays as it is.
    if (m_aimCustomNames)
        for (wxArrayString* names : {&m_topModeNames, &m_bottomModeNames})
            for (wxString& name : *names)
                if (startsWith(name, kBlankPrefix))
                    name = kCustomPrefix + name.Mid(7);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    const wxString missing = missingSettings();
    if (!missing.empty())
    {
        // Without these the choices below would only be the panel's own defaults, never the
        // ECU's, and nothing chosen could reach it: say so before anything else.
        m_missingNotice = new wxStaticText(
            this, wxID_ANY,
            "The loaded firmware does not describe the display settings (missing: " + missing +
                ").\nNothing shown here is read from the ECU, and nothing chosen here can be sent or burned.");
        wxFont bold = m_missingNotice->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        m_missingNotice->SetFont(bold);
        m_missingNotice->SetForegroundColour(*wxRED);
        m_missingNotice->Wrap(760);
        mainSizer->Add(m_missingNotice, 0, wxEXPAND | wxALL, 8);
    }
    m_flagsPanel = new AIMFlagsPanel(this);
    m_flagsPanel->setFlag(AIMFlagsPanel::AIM_FLAG_VERSION, m_isAim ? 1 : 0);
    mainSizer->Add(m_flagsPanel, 0, wxEXPAND | wxALL, 3);
    createSlotControls(mainSizer);
    m_selectedSlot = 0;

    mainSizer->Add(createPreviewArea(), 1, wxEXPAND | wxALL, 10);
    // Only the controls that choose something are locked; the preview itself stays enabled.
    if (m_missingNotice)
    {
        m_slotGrid->Disable();
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_topModeCombo, m_bottomModeCombo,
                                                                   m_topCustomEditor, m_bottomCustomEditor})
            control->Disable();
    }
    mainSizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 3);
    auto* controls = new StaticControlPanel(this, &m_controller, dataMgr, 3095, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL);
    controls->updateButtons();
    mainSizer->Add(controls, 0, wxEXPAND | wxALL, 10);
    SetSizer(mainSizer);
    mainSizer->SetSizeHints(this);
    mainSizer->Fit(this);

    Bind(wxEVT_GENERAL, &AIMDisplayPanel::OnGeneralEvent, this);
    Bind(wxEVT_INPUT, &AIMDisplayPanel::OnInputEvent, this);
    Bind(wxEVT_COMMUNICATION, &AIMDisplayPanel::OnCommunicationEvent, this);

    // Joined after the controls have been created, because update and refresh use the choosers,
    // editors and preview without checking them for null.
    m_controller.addViewer(this);
    if (m_manager)
    {
        m_manager->setViewersChanged();
        m_manager->registerViewer(this);
        registerSymbols();
    }
    update();
    // Cleared after the update above, so the first refresh with live values runs update once more.
    m_firstRefreshDone = false;
}

// The preview of the two faces beside their controls (and the AiM link's buttons), in a
// window of its own that scrolls.
wxWindow* AIMDisplayPanel::createPreviewArea()
{
    auto* scrolled = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(780, 380),
                                          wxHSCROLL | wxVSCROLL);
    scrolled->SetScrollRate(10, 10);
    scrolled->SetScrollbars(20, 20, 50, 50);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_valuesPanel = new AIMValuesPanel(scrolled, wxID_ANY);
    m_valuesPanel->addObserver(this);
    // setModeLabels hands over list indices, so the preview needs the same names in the same order
    // as the choosers.
    m_valuesPanel->m_topModeNames = m_topModeNames;
    m_valuesPanel->m_bottomModeNames = m_bottomModeNames;
    row->Add(m_valuesPanel, 0, wxEXPAND | wxALL, 3);
    row->Add(new wxStaticLine(scrolled, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
             wxEXPAND | wxALL, 3);
    createDisplayControls(scrolled, row);
    // The link buttons and the communication thread exist for an AiM display alone; elsewhere
    // m_aimThread may be null, which the destructor allows for.
    if (m_isAim)
    {
        const uint8_t state = m_aimPortConfig.m_enabled ? AIMTestButtonPanel::STATE_START : 0;
        m_testButtons = new AIMTestButtonPanel(scrolled, wxSize(200, -1), state);
        row->Add(m_testButtons, 0, wxEXPAND | wxALL, 3);
        // The panel owns the thread object; the destructor stops it if it still runs and then
        // deletes it.
        m_aimThread = new AIMCommunicationThread(m_aimPortConfig, this);
        for (int id : {AIMTestButtonPanel::ID_AIM_START, AIMTestButtonPanel::ID_AIM_STOP,
                       AIMTestButtonPanel::ID_AIM_PORT})
            Bind(wxEVT_BUTTON, &AIMDisplayPanel::OnLinkButton, this, id);
    }
    scrolled->SetSizer(row);
    row->FitInside(scrolled);
    return scrolled;
}

// Gives up the data manager, the live symbols and the viewer registrations before the members go,
// so that no notice reaches a panel that is half destroyed. The live symbols are released while
// the manager still knows this viewer.
AIMDisplayPanel::~AIMDisplayPanel()
{
    detachFromDataMgr();
    unregisterSymbols();
    releaseCustomSymbols();
    m_controller.removeViewer(this);
    if (m_manager)
    {
        m_manager->unregisterViewer(this);
        // The short interval was for this panel only.
        if (m_previousLiveInterval >= 0)
            m_manager->setMinRefreshInterval(m_previousLiveInterval);
    }
    if (m_aimThread)
    {
        if (m_aimThread->isRunning())
            m_aimThread->stop();
        delete m_aimThread;
        m_aimThread = nullptr;
    }
}

// Fills three lookups between a live symbol, its mode label and its dot format. For example the
// mode "Lambda" leads to the symbol "lambda", and that to the format "X.XX". standardSymbolOf
// depends on the label being spelled exactly like the mode name in the database.
void AIMDisplayPanel::initChannelTables()
{
    const struct
    {
        const char* kind;
        const char* label;
        const char* dot;
    } rows[] = {{"lambda", "Lambda", "X.XX"},
                {"egt", "EGT", "No Dot"},
                {"analin", "ANALOG", "No Dot"},
                {"rpm", "RPM", "No Dot"},
                {"afr", "Afr", "XX.X"}};
    for (const auto& row : rows)
    {
        m_channelLabels[row.kind] = row.label;
        m_channelByLabel[row.label] = row.kind;
        m_channelDotFormat[row.kind] = row.dot;
    }
    // The live values that refresh reads by name. slotNumber tells which slot the display shows,
    // and egtf stands in for egt when the unit is not Celsius.
    for (const char* name : {"slotNumber", "egtf", "lambda", "egt", "analin", "rpm", "afr"})
        m_liveSymbols.Add(name);
}

// Reads the modes of both rows into parallel lists, so one index fits the name and its two flags.
// That index is also the number kept in the disp_mode_t and disp_mode_b cells; sorting or
// filtering a list would change which mode a cell stands for.
void AIMDisplayPanel::getDisplayValues()
{
    if (!m_settingsDb)
        return;
    for (const auto& mode : m_settingsDb->readModes(false, m_isAim))
    {
        m_topModeNames.Add(mode.name);
        m_topIsCustom.push_back(mode.isCustom);
        m_topIsFixedVar.push_back(mode.isFixedVar);
    }
    for (const auto& mode : m_settingsDb->readModes(true, m_isAim))
    {
        m_bottomModeNames.Add(mode.name);
        m_bottomIsCustom.push_back(mode.isCustom);
        m_bottomIsFixedVar.push_back(mode.isFixedVar);
    }
}

// Builds a grid with one column per slot. The sizer fills row by row, so the order of creation
// gives the layout: the buttons, then the top choosers, then the bottom choosers. In the vectors,
// the position is the slot number.
void AIMDisplayPanel::createSlotControls(wxSizer* sizer)
{
    sizer->Add(5, 5);
    auto* grid = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_slotGrid = grid;
    auto* gridSizer = new wxFlexGridSizer(SLOT_COUNT, 0, 0);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // The handlers have only the event's id to go by and find the slot from its position in
        // the id list, so ids and controls must be added in step.
        const int id = int(wxNewId());
        auto* button = new wxToggleButton(grid, id, wxString::Format("Slot%d", i), wxDefaultPosition, wxSize(60, -1));
        m_slotButtons.push_back(button);
        m_slotButtonIds.push_back(id);
        Bind(wxEVT_TOGGLEBUTTON, &AIMDisplayPanel::OnSlotToggle, this, id);
        gridSizer->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 2);
    }
    for (bool top : {true, false})
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const int id = int(wxNewId());
            auto* combo = new wxComboBox(grid, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                         top ? m_topModeNames : m_bottomModeNames, wxCB_READONLY | wxCB_DROPDOWN);
            (top ? m_slotTopCombos : m_slotBottomCombos).push_back(combo);
            (top ? m_slotTopComboIds : m_slotBottomComboIds).push_back(id);
            gridSizer->Add(combo, 0, wxLEFT | wxRIGHT | wxTOP, 2);
            Bind(wxEVT_COMBOBOX, &AIMDisplayPanel::OnSlotModeSelected, this, id);
        }
    grid->SetSizer(gridSizer);
    gridSizer->Fit(grid);
    gridSizer->SetSizeHints(grid);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 3);
    sizer->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 5);
}

// Makes the main chooser and the custom editor of both rows. These belong to the selected slot,
// while the grid above them shows the modes of all slots at once.
void AIMDisplayPanel::createDisplayControls(wxWindow* parent, wxSizer* sizer)
{
    sizer->Add(new wxStaticLine(parent), 0, wxALL | wxEXPAND, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (bool top : {true, false})
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* label = new wxStaticText(parent, wxID_ANY,
                                       top ? "Top display\n(affects only the gauge on the TOP):"
                                           : "Bottom display\n(affects only the gauge on the BOTTOM):");
        wxFont bold = label->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        label->SetFont(bold);
        row->Add(label, 0, wxALL | wxEXPAND, 5);
        const wxArrayString& names = top ? m_topModeNames : m_bottomModeNames;
        auto* combo = new wxComboBox(parent, top ? ID_TOP_MODE : ID_BOTTOM_MODE,
                                     names.IsEmpty() ? wxString() : names[0], wxDefaultPosition, wxDefaultSize,
                                     names, wxCB_READONLY | wxCB_DROPDOWN);
        row->Add(combo, 0, wxALL | wxEXPAND, top ? 5 : 3);
        // The second argument is 1 for the bottom row. Observing the editor is what brings its
        // choices and number boxes to the two notify methods.
        auto* editor = new AIMCustomValuesEditorPanel(parent, top ? 0 : 1, m_settingsDb.get());
        editor->addObserver(this);
        column->Add(row, 0, wxALL | wxEXPAND, 3);
        column->Add(editor, 0, wxALL | wxEXPAND, top ? 3 : 5);
        if (top)
        {
            column->Add(new wxStaticLine(parent), 0, wxALL | wxEXPAND, 3);
            m_topModeCombo = combo;
            m_topCustomEditor = editor;
        }
        else
        {
            m_bottomModeCombo = combo;
            m_bottomCustomEditor = editor;
        }
    }
    sizer->Add(column, 0, wxALL | wxEXPAND, 10);
}

// Lists the settings the panel cannot work without, as text for the notice. An empty result means
// that no notice is shown, which is also the answer when there is no symbol index at all.
wxString AIMDisplayPanel::missingSettings() const
{
    if (!m_symbols)
        return wxString();
    wxArrayString missing;
    for (const char* name : {"egt_cal", "disp_state", "max_disp_state"})
        if (!findSymbol(name))
            missing.Add(name);
    // A row's slots are named together when none of them is there.
    for (const char* format : {"disp_mode_t%d", "disp_mode_b%d"})
    {
        wxArrayString row;
        for (int i = 0; i < SLOT_COUNT; ++i)
            if (!findSymbol(wxString::Format(format, i)))
                row.Add(wxString::Format(format, i));
        // With the whole row missing the text is a range that begins "disp_mode_t0 to"; with slot
        // 3 alone missing it is just "disp_mode_t3".
        if (int(row.size()) == SLOT_COUNT)
            missing.Add(wxString::Format(format, 0) + " to " + wxString::Format(format, SLOT_COUNT - 1));
        else
            for (const wxString& name : row)
                missing.Add(name);
    }
    wxString text;
    for (const wxString& name : missing)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Null stands for a missing index as well as an unknown name, so callers need a single test.
Symbol* AIMDisplayPanel::findSymbol(const wxString& name) const
{
    return m_symbols ? m_symbols->find(name) : nullptr;
}

// On false, value is left untouched; callers therefore set a default beforehand or deliberately
// keep the earlier reading.
bool AIMDisplayPanel::readInt(const wxString& name, int& value) const
{
    Symbol* symbol = findSymbol(name);
    if (!symbol || !m_dataMgr)
        return false;
    value = aimCellInt(m_dataMgr->getValue(*symbol, 0, 0));
    return true;
}

bool AIMDisplayPanel::readDouble(const wxString& name, double& value) const
{
    Symbol* symbol = findSymbol(name);
    if (!symbol || !m_dataMgr)
        return false;
    const double read = double(m_dataMgr->getValue(*symbol, 0, 0));
    // A reading that is not finite counts as 0 but still as read, so the result is true.
    value = std::isfinite(read) ? read : 0.0;
    return true;
}

// Writes one cell and commits it at once, for changes outside the store and commit cycle of
// requestWrite. A name the description lacks is passed over silently.
void AIMDisplayPanel::setAndCommit(const wxString& name, double value)
{
    Symbol* symbol = findSymbol(name);
    if (!symbol || !m_dataMgr)
        return;
    m_dataMgr->setValue(*symbol, 0, 0, value);
    m_dataMgr->commitCell(*symbol, 0, 0);
    m_dataMgr->refreshViewers();
}

// Uses m_dataMgr without a check; requestWrite, which calls it, has already returned if there is
// none.
void AIMDisplayPanel::commitIfDefined(const wxString& name)
{
    if (Symbol* symbol = findSymbol(name))
        m_dataMgr->commitCell(*symbol, 0, 0);
}

// Reads the number a text starts with: "12.5 V" gives 12.5, and "-" or an empty text gives 0. The
// classic locale keeps the dot as the decimal sign whatever the user's settings are, so "1,5"
// gives 1.
double AIMDisplayPanel::leadingNumber(const wxString& text)
{
    std::istringstream in(text.ToStdString());
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value))
        return 0.0;
    return value;
}

// Tells which custom channel a mode name stands for, or -1 if it is none of that row. Channels 0,
// 1 and 4 belong to the top row, 2 and 3 to the bottom row: "AIM Custom2" gives 2 for the bottom
// and -1 for the top.
int AIMDisplayPanel::customSlotOf(bool top, const wxString& name) const
{
    if (m_isAim)
    {
        if (!startsWith(name, kCustomPrefix))
            return -1;
        // On an AiM display a bare "AIM Custom" without a digit counts as channel 0, and so
        // belongs to the top row.
        const int n = customDigit(name) < 0 ? 0 : customDigit(name);
        if (top)
            return n == 0 || n == 1 || n == 4 ? n : -1;
        return n == 2 || n == 3 ? n : -1;
    }
    const int slots[] = {0, 1, 4, 2, 3};
    for (int n : slots)
    {
        const bool ofTop = n == 0 || n == 1 || n == 4;
        if (ofTop != top)
            continue;
        // Both spellings are accepted, since the constructor may have renamed the "Blank C" modes.
        if (name == wxString::Format("Blank C%d", n) || name == wxString::Format("AIM Custom%d", n))
            return n;
    }
    return -1;
}

// Works on the mode names of the selected slot, so those must be current before anything is stored
// or committed through it.
int AIMDisplayPanel::customSlot(bool top) const
{
    return customSlotOf(top, top ? m_topModeName : m_bottomModeName);
}

// A channel of -1, meaning that the row's mode is not a custom one, adds nothing; callers can pass
// the result of customSlot as it is.
void AIMDisplayPanel::appendCustomNames(int channel, wxArrayString& names) const
{
    if (channel < 0)
        return;
    for (const char* format : {"aim_channel%d", "aim_a%d", "aim_b%d", "aim_dot%d"})
        names.Add(wxString::Format(format, channel));
}

// Asks for the pages that hold the selected slot's two modes, and with edited custom values also
// the pages of their channel cells. Symbols missing from the description are skipped.
void AIMDisplayPanel::requestRead()
{
    if (!m_symbols || !m_dataMgr)
        return;
    wxArrayString names;
    names.Add(wxString::Format("disp_mode_t%d", m_selectedSlot));
    if (m_customEdited)
        appendCustomNames(customSlot(true), names);
    names.Add(wxString::Format("disp_mode_b%d", m_selectedSlot));
    if (m_customEdited)
        appendCustomNames(customSlot(false), names);
    for (const wxString& name : names)
        if (Symbol* symbol = findSymbol(name))
            m_dataMgr->addPageToRead(symbol->m_pageNo);
}

// Puts the state of the controls into the cells without committing them; requestWrite commits the
// same set of names. A change to the names stored here has to be matched there.
void AIMDisplayPanel::setValueFromControl()
{
    if (!m_dataMgr || !m_symbols)
        return;
    auto store = [this](const wxString& name, double value) {
        if (Symbol* symbol = findSymbol(name))
            m_dataMgr->setValue(*symbol, 0, 0, value);
    };
    auto storeCustom = [&](bool top) {
        const int k = customSlot(top);
        // Without an edit in the editors, a change of mode must not overwrite the custom channel's
        // cells with whatever the boxes happen to show.
        if (!m_customEdited || k < 0)
            return;
        const AIMCustomValues values = (top ? m_topCustomEditor : m_bottomCustomEditor)->getValues();
        // The boxes hold free text, so they go through leadingNumber; text that does not begin
        // with a number is stored as 0.
        store(wxString::Format("aim_channel%d", k), leadingNumber(values.channel));
        store(wxString::Format("aim_a%d", k), leadingNumber(values.a));
        store(wxString::Format("aim_b%d", k), leadingNumber(values.b));
        // No dot chosen (-1, no dot position of the display): the cell keeps the one it has.
        if (values.dot >= 0)
            store(wxString::Format("aim_dot%d", k), values.dot);
    };
    // A chooser without a selection would store -1, no mode of the display, into the ECU's
    // cell; the cell keeps the mode it has.
    if (m_topModeCombo->GetSelection() >= 0)
        store(wxString::Format("disp_mode_t%d", m_selectedSlot), m_topModeCombo->GetSelection());
    // The custom channel is worked out from the mode name, not from the chooser, so the row's name
    // member must already match its selection.
    storeCustom(true);
    if (m_bottomModeCombo->GetSelection() >= 0)
        store(wxString::Format("disp_mode_b%d", m_selectedSlot), m_bottomModeCombo->GetSelection());
    storeCustom(false);
}

// Stores first and commits afterwards, so that the committed cells already hold the new values.
// The viewers are refreshed once at the end rather than after each cell.
void AIMDisplayPanel::requestWrite()
{
    if (!m_symbols || !m_dataMgr)
        return;
    storeValues();
    wxArrayString names;
    names.Add(wxString::Format("disp_mode_t%d", m_selectedSlot));
    if (m_customEdited)
        appendCustomNames(customSlot(true), names);
    names.Add(wxString::Format("disp_mode_b%d", m_selectedSlot));
    if (m_customEdited)
        appendCustomNames(customSlot(false), names);
    for (const wxString& name : names)
        commitIfDefined(name);
    m_dataMgr->refreshViewers();
}

// Takes the text notices. A choice in an editor marks the custom values as edited, which makes the
// following commit include the channel cells and not just the modes. A "button" notice steps the
// display on: with a highest state of 9, state 8 becomes 9 and state 9 becomes 0.
void AIMDisplayPanel::notify(const wxString& text)
{
    if (text == "top" || text == "bottom")
    {
        m_customEdited = true;
        commitValues();
    }
    else if (text == "button")
    {
        // A state outside the slots starts over at 0 as well: stepped on, 9 would send the
        // display a state 10 that no slot of it has.
        m_dispState = m_dispState < 0 || m_dispState >= m_maxDispState ? 0 : m_dispState + 1;
        setAndCommit("disp_state", m_dispState);
    }
}

// Handles a number box that lost the focus by writing that single cell at once. Display 0 is the
// top row. If the row's mode is not a custom one there is no cell to write, and the notice is
// dropped.
void AIMDisplayPanel::notify(int display, void* control)
{
    if (!m_symbols || !m_dataMgr || !control)
        return;
    AIMCustomValuesEditorPanel* editor = display == 0 ? m_topCustomEditor : m_bottomCustomEditor;
    const int k = customSlot(display == 0);
    if (k < 0 || !editor)
        return;
    // The control is known only by its address. It is treated as a plain window until it matches
    // one of the editor's three text boxes, which makes the cast to wxTextCtrl below valid.
    auto* window = static_cast<wxWindow*>(control);
    wxString format;
    if (window == editor->getChannelIdText())
        format = "aim_channel%d";
    else if (window == editor->getMultiplicatorText())
        format = "aim_a%d";
    else if (window == editor->getAddText())
        format = "aim_b%d";
    else
        return;
    auto* box = static_cast<wxTextCtrl*>(window);
    setAndCommit(wxString::Format(format, k), leadingNumber(box->GetValue()));
}

void AIMDisplayPanel::registerSymbols()
{
    // The manager asks again whenever its viewer list changes: request once.
    if (!m_manager || m_liveRequested)
        return;
    for (const wxString& name : m_liveSymbols)
        m_manager->requestSymbol(name);
    m_liveRequested = true;
}

// The flag pairs each round of requests with one round of releases, so a second call does nothing.
void AIMDisplayPanel::unregisterSymbols()
{
    if (!m_manager || !m_liveRequested)
        return;
    for (const wxString& name : m_liveSymbols)
        m_manager->releaseSymbol(name);
    m_liveRequested = false;
}

// Withdraws the requests but leaves the Symbol objects and the map alone. It needs the map's
// names, so it must run before the map is cleared or refilled.
void AIMDisplayPanel::releaseCustomSymbols()
{
    if (!m_customLiveSymbolsRequested)
        return;
    if (m_manager)
        for (const auto& entry : m_customSymbols)
            m_manager->releaseSymbol(entry.first);
    m_customLiveSymbolsRequested = false;
}

// Fits the temperature into four characters. Below 1000 there is room for the unit letter, so 85
// gives "085c" or "085F"; from 1000 on the digits take all four places, so 1250 gives "1250".
wxString AIMDisplayPanel::formatEgt(double value) const
{
    const int n = aimCellInt(value);
    if (value < 1000)
        return wxString::Format("%03d", n) + (m_egtUnitC ? "c" : "F");
    return wxString::Format("%04d", n);
}

// An index of -1, as from a chooser without a selection, or one past the list counts as not
// custom.
bool AIMDisplayPanel::isTopCustom(int index) const
{
    return index >= 0 && size_t(index) < m_topIsCustom.size() && m_topIsCustom[size_t(index)];
}

bool AIMDisplayPanel::isBottomCustom(int index) const
{
    return index >= 0 && size_t(index) < m_bottomIsCustom.size() && m_bottomIsCustom[size_t(index)];
}

bool AIMDisplayPanel::isFixedVar(bool top, int index) const
{
    const std::vector<bool>& flags = top ? m_topIsFixedVar : m_bottomIsFixedVar;
    return index >= 0 && size_t(index) < flags.size() && flags[size_t(index)];
}

// An editor can be used only while its row's main chooser stands on a custom mode.
void AIMDisplayPanel::enableCustomEditors()
{
    m_topCustomEditor->Enable(isTopCustom(m_topModeCombo->GetSelection()));
    m_bottomCustomEditor->Enable(isBottomCustom(m_bottomModeCombo->GetSelection()));
}

// An empty result means that the mode is not one of the five standard values; callers branch on
// that.
wxString AIMDisplayPanel::standardSymbolOf(const wxString& modeName) const
{
    const auto found = m_channelByLabel.find(modeName);
    return found == m_channelByLabel.end() ? wxString() : found->second;
}

// An unknown index gives an empty name, which standardSymbolOf in turn answers with an empty
// symbol.
wxString AIMDisplayPanel::modeNameAt(bool top, int index) const
{
    const wxArrayString& names = top ? m_topModeNames : m_bottomModeNames;
    return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : wxString();
}

void AIMDisplayPanel::setSlotBold(int slot, bool bold)
{
    // Callers pass the displayed slot without checking it, and that may be -1.
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    wxFont font = m_slotButtons[size_t(slot)]->GetFont();
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_slotButtons[size_t(slot)]->SetFont(font);
}

// Acts as if the user had clicked the slot's button. The event is queued, not processed here, so
// OnSlotToggle runs after the update or refresh that asked for it has returned.
void AIMDisplayPanel::postSlotToggle(int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, m_slotButtonIds[size_t(slot)]);
    click.SetEventObject(m_slotButtons[size_t(slot)]);
    GetEventHandler()->AddPendingEvent(click);
}

// Brings the panel in line with the cells. The order matters: the displayed slot must be known
// before the slot modes are read, the custom channels before the row details that print them, and
// the slot choosers must be set before the custom symbols are built from their texts.
void AIMDisplayPanel::update()
{
    if (!m_dataMgr || !m_symbols)
        return;
    if (!findSymbol("egt_cal"))
    {
        Logger::logMessage(0, "virtual void AIMDisplayPanel::update() in line:%d K5?", __LINE__);
        return;
    }
    int value = 0;
    if (readInt("max_disp_state", value))
        m_maxDispState = std::max(0, AimDisplayVocabulary::maxDisplayState(value));
    if (readInt("disp_state", value))
        showDisplayState(value);
    // A cell value of 0 means Celsius.
    if (readInt("celsius", value))
        m_egtUnitC = value == 0;
    int mask = -1;
    if (!readInt("display_mask", mask))
        mask = -1;
    // The flag is passed on only when the mask has changed; -1 stands for no mask, either missing
    // or stored so.
    if (mask != -1 && mask != m_displayMask)
    {
        m_displayMask = mask;
        m_flagsPanel->setFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK, mask);
    }

    // These stay -1 when no slot is displayed, which leads to empty symbols below and leaves the
    // labels as they are.
    int displayedTop = -1;
    int displayedBottom = -1;
    readSlotModes(displayedTop, displayedBottom);
    m_displayedTopSymbol = standardSymbolOf(modeNameAt(true, displayedTop));
    m_displayedBottomSymbol = standardSymbolOf(modeNameAt(false, displayedBottom));

    readCustomChannels();
    showModeDetails();
    rebuildCustomSymbols();
    const int selectedTop = m_topIndex[m_selectedSlot];
    const int selectedBottom = m_bottomIndex[m_selectedSlot];
    // The labels are set only with four valid modes, since an index of -1 names no entry of the
    // lists.
    if (selectedTop >= 0 && selectedBottom >= 0 && displayedTop >= 0 && displayedBottom >= 0)
        m_valuesPanel->setModeLabels(selectedTop, selectedBottom, displayedTop, displayedBottom);
    m_valuesPanel->updateTexts();
}

// The state the display is in; before the link is up (or while no slot is known) it also
// picks the slot shown.
void AIMDisplayPanel::showDisplayState(int value)
{
    // Kept even when it names no slot, because the next step of the display button starts from it.
    m_dispState = value;
    if (!m_connectedAtStart || m_displayedSlot < 0)
    {
        if (m_displayedSlot >= 0)
            for (int i = 0; i < SLOT_COUNT; ++i)
                setSlotBold(i, false);
        // A state the display cannot show names no slot.
        m_displayedSlot = value >= 0 && value < SLOT_COUNT ? value : -1;
        m_valuesPanel->setSlots(m_selectedSlot, m_displayedSlot);
        // The first valid state also selects that slot, so the panel opens on what the display
        // shows. The flag makes this happen once; later changes move the bold mark but leave the
        // user's selection alone.
        if (m_firstUpdatePending && m_displayedSlot >= 0)
        {
            m_selectedSlot = m_displayedSlot;
            postSlotToggle(m_displayedSlot);
            m_firstUpdatePending = false;
        }
        setSlotBold(m_displayedSlot, true);
    }
}

// Each slot's top and bottom modes into its choices; gives the displayed slot's two.
void AIMDisplayPanel::readSlotModes(int& displayedTop, int& displayedBottom)
{
    for (int i = 0; i < SLOT_COUNT; ++i)
        for (bool top : {true, false})
        {
            int index = -1;
            // A failed read and an index outside the list both end as -1, which clears the chooser
            // and is kept in the index tables as unknown.
            if (!readInt(wxString::Format(top ? "disp_mode_t%d" : "disp_mode_b%d", i), index))
                index = -1;
            const wxArrayString& names = top ? m_topModeNames : m_bottomModeNames;
            // An index past the list shows nothing rather than index it.
            if (index < 0 || size_t(index) >= names.size())
                index = -1;
            (top ? m_slotTopCombos : m_slotBottomCombos)[size_t(i)]->SetSelection(index);
            (top ? m_topIndex : m_bottomIndex)[i] = index;
            // The main chooser and the row's mode name follow the selected slot, so later code can
            // rely on m_topModeName and m_bottomModeName after an update.
            if (i == m_selectedSlot)
            {
                wxComboBox* main = top ? m_topModeCombo : m_bottomModeCombo;
                main->SetSelection(index);
                (top ? m_topModeName : m_bottomModeName) = main->GetValue();
            }
            if (i == m_displayedSlot)
                (top ? displayedTop : displayedBottom) = index;
        }
}

// A cell that the description lacks leaves the member at its earlier value, since the results of
// the reads are not used.
void AIMDisplayPanel::readCustomChannels()
{
    for (int k = 0; k < CUSTOM_COUNT; ++k)
    {
        readInt(wxString::Format("aim_channel%d", k), m_customChannel[k]);
        readDouble(wxString::Format("aim_a%d", k), m_customA[k]);
        readDouble(wxString::Format("aim_b%d", k), m_customB[k]);
        readInt(wxString::Format("aim_dot%d", k), m_customDot[k]);
    }
}

void AIMDisplayPanel::showModeDetails()
{
    enableCustomEditors();
    showRowDetails(true);
    showRowDetails(false);
}

// Fills the row's editor, and for most kinds of mode the selected preview text, in four steps:
// standard values, plain blank modes, fixed AiM kinds and custom channels. The first match ends
// the method, and a name that fits none of them changes nothing.
void AIMDisplayPanel::showRowDetails(bool top)
{
    AIMCustomValuesEditorPanel* editor = top ? m_topCustomEditor : m_bottomCustomEditor;
    const wxString& name = top ? m_topModeName : m_bottomModeName;
    const wxString dashes = top ? "---" : "----";
    auto setText = [&](const wxString& text) {
        if (top)
            m_valuesPanel->setTopText(text, false);
        else
            m_valuesPanel->setBottomText(text, false);
    };
    const wxString symbol = standardSymbolOf(name);
    // Standard values get only their dot format here; showPreviewValues supplies the text from the
    // live values.
    if (!symbol.empty())
    {
        editor->setValues(dashValues(m_channelDotFormat[symbol]));
        return;
    }
    // Blank modes have no channel numbers to show, only a dot. "Blank.X" uses dot position 0,
    // while "Blank C3" takes the position read from aim_dot3. Once the modes have been renamed to
    // "AIM Custom", they pass on to the last case, which shows their numbers.
    if (!m_isAim && (!m_aimCustomNames || name == "Blank.X"))
    {
        if (name == "Blank.X")
        {
            editor->setValues(dashValues(AimDisplayVocabulary::dotFormat(top, 0)));
            setText(AimDisplayVocabulary::dotPattern(top, 0));
            return;
        }
        const int k = customSlotOf(top, name);
        if (k < 0)
            return;
        editor->setValues(dashValues(AimDisplayVocabulary::dotFormat(top, m_customDot[k])));
        setText(AimDisplayVocabulary::dotPattern(top, m_customDot[k]));
        return;
    }
    // The numbers of a fixed kind are given by its name, so the editor shows them without reading
    // a cell. The dashes stay until live values arrive.
    if (isFixedKind(name))
    {
        editor->setValues(getAimValueKind(name));
        setText(dashes);
        return;
    }
    const int n = customDigit(name);
    if (n < 0 || n >= CUSTOM_COUNT)
        return;
    AIMCustomValues values;
    values.channel = wxString::Format("%d", m_customChannel[n]);
    values.a = wxString::Format("%.2f", m_customA[n]);
    values.b = wxString::Format("%.2f", m_customB[n]);
    values.dot = m_customDot[n];
    editor->setValues(values);
    // With a multiplier of 0 the channel's reading has no effect, so the row shows just its dot;
    // customRowText treats it the same way.
    setText(m_customA[n] == 0.0 ? AimDisplayVocabulary::dotPattern(top, m_customDot[n]) : dashes);
}

// Makes the live symbols through which the preview receives AiM channels, up to four of them: top
// and bottom row of the selected slot and of the displayed slot. It runs after each update and
// slot change, because either can alter the channels involved.
void AIMDisplayPanel::rebuildCustomSymbols()
{
    if (!m_isAim)
        return;
    // Released before the map is cleared, since the release goes through the map's names.
    releaseCustomSymbols();
    m_customSymbols.clear();
    m_customCodes.clear();
    const struct
    {
        bool displayed;
        bool top;
        const char* suffix;
    } rows[] = {{false, true, "tt"}, {false, false, "tb"}, {true, true, "bt"}, {true, false, "bb"}};
    // The suffix keeps the rows apart, so the same channel can be scaled differently in two of
    // them. showPreviewValues must use the same pairing: "tt" and "tb" for the selected slot, "bt"
    // and "bb" for the displayed one.
    for (const auto& row : rows)
    {
        const int slot = row.displayed ? m_displayedSlot : m_selectedSlot;
        if (slot < 0 || slot >= SLOT_COUNT)
            continue;
        const wxString name = (row.top ? m_slotTopCombos : m_slotBottomCombos)[size_t(slot)]->GetValue();
        int code = 0;
        double scale = 0.0;
        double translate = 0.0;
        if (isFixedKind(name))
        {
            const AIMCustomValues kind = getAimValueKind(name);
            long id = 0;
            // A channel travels as one byte in the packet, so an id outside 0 to 255 could not be
            // received; such a row gets no symbol.
            if (!kind.channel.ToLong(&id) || id < 0 || id > 255)
                continue;
            code = int(id);
            scale = leadingNumber(kind.a);
            translate = leadingNumber(kind.b);
        }
        else if (startsWith(name, kCustomPrefix))
        {
            // Takes the name's last character as the digit: "AIM Custom3" gives 3. A bare "AIM
            // Custom" ends in "m", gives -1 and is skipped.
            const int n = customDigit(wxString(kCustomPrefix) + name.Right(1));
            if (n < 0 || n >= CUSTOM_COUNT)
                continue;
            // The channel cells are read afresh here, with 0 for a missing cell, instead of using
            // the members, which would keep an older value.
            if (!readInt(wxString::Format("aim_channel%d", n), code))
                code = 0;
            if (!readDouble(wxString::Format("aim_a%d", n), scale))
                scale = 0.0;
            if (!readDouble(wxString::Format("aim_b%d", n), translate))
                translate = 0.0;
        }
        else
            continue;
        const wxString symbolName = AimDisplayVocabulary::customSymbolName(code, row.suffix);
        if (m_customSymbols.count(symbolName))
            continue;
        Symbol* symbol = m_symbolMgr ? m_symbolMgr->find(symbolName) : nullptr;
        // One made before with the same definition is used again, so updates do not pile up
        // symbols in the description.
        if (!symbol || symbol->m_pageNo != kAimPage || symbol->m_offset != code || symbol->m_scale != scale ||
            symbol->m_trans != translate || symbol->m_recordId != Voru::AIM_CHANNEL || symbol->m_sizeOf != 2)
        {
            symbol = new Symbol;
            symbol->setDefinition(symbolName, wxString(), false, kAimPage, code);
            // Two bytes, matching the high and low value byte that the detector puts behind the
            // channel in its packets.
            symbol->setStorage(false, 2);
            symbol->setScaling(scale, translate, 0, 0, 0);
            // Ties the symbol to the record type that the detector's packets carry; page and
            // channel alone would not tell where the value comes from.
            symbol->m_recordId = Voru::AIM_CHANNEL;
            if (m_symbolMgr)
                m_symbolMgr->addSymbol(symbol);
            else
            {
                // Without a manager nothing would hold the new symbol, so it is deleted again and
                // the row goes without one.
                delete symbol;
                continue;
            }
        }
        m_customSymbols[symbolName] = symbol;
        m_customCodes.push_back(code);
    }
    // Both steps work on the finished lists: the first on the map of symbols, the second on the
    // channel codes.
    seedCustomValues();
    refillChannelFilter();
}

// Requests the custom symbols and sets their values to 0, so a row does not start with a value
// left from an earlier definition of the same name. The flag lets releaseCustomSymbols undo the
// requests once.
void AIMDisplayPanel::seedCustomValues()
{
    if (!m_manager)
        return;
    for (const auto& entry : m_customSymbols)
    {
        m_manager->requestSymbol(entry.first);
        (*m_manager->getValueMap())[entry.first] = 0.0;
    }
    m_customLiveSymbolsRequested = true;
}

// Tells the detector's filter which channels the preview needs. Duplicates are left out: if two
// rows show channel 5, it is listed once.
void AIMDisplayPanel::refillChannelFilter()
{
    wxArrayInt channels;
    for (int code : m_customCodes)
        if (channels.Index(code) == wxNOT_FOUND)
            channels.Add(code);
    aimChannelFilter::set(channels);
}

// Makes the toggle buttons behave like a radio group and then shows the modes of the new slot. It
// serves real clicks and those queued by postSlotToggle. An id that is not in the list leaves the
// selection where it was.
void AIMDisplayPanel::OnSlotToggle(wxCommandEvent& event)
{
    m_slotButtons[size_t(m_selectedSlot)]->SetValue(false);
    const auto found = std::find(m_slotButtonIds.begin(), m_slotButtonIds.end(), event.GetId());
    if (found != m_slotButtonIds.end())
        m_selectedSlot = int(found - m_slotButtonIds.begin());
    // Needed also when the selected button is clicked again: the line above has released it, and
    // one slot must stay pressed.
    if (!m_slotButtons[size_t(m_selectedSlot)]->GetValue())
        m_slotButtons[size_t(m_selectedSlot)]->SetValue(true);
    if (!m_dataMgr || !m_symbols)
        return;
    bool changed = false;
    int index = -1;
    if (readInt(wxString::Format("disp_mode_t%d", m_selectedSlot), index) && index >= 0 &&
        size_t(index) < m_topModeNames.size() && index != m_topModeCombo->GetSelection())
    {
        // Setting the selection from code sends no chooser event, so showing a slot does not write
        // its mode back to the ECU.
        m_topModeCombo->SetSelection(index);
        changed = true;
    }
    if (readInt(wxString::Format("disp_mode_b%d", m_selectedSlot), index) && index >= 0 &&
        size_t(index) < m_bottomModeNames.size() && index != m_bottomModeCombo->GetSelection())
    {
        m_bottomModeCombo->SetSelection(index);
        changed = true;
    }
    m_topModeName = m_topModeCombo->GetValue();
    m_bottomModeName = m_bottomModeCombo->GetValue();
    if (m_topModeCombo->GetSelection() >= 0 && m_bottomModeCombo->GetSelection() >= 0)
        m_valuesPanel->setModeLabels(m_topModeCombo->GetSelection(), m_bottomModeCombo->GetSelection(), -1, -1);
    if (changed)
        showModeDetails();
    // Runs even if the two modes are the same as before, because the new slot's choosers now
    // supply the symbols of the selected slot.
    rebuildCustomSymbols();
    m_valuesPanel->updateTexts();
}

// Finds slot and row from the chooser's id and writes the mode straight to that slot's cell,
// whether or not the slot is the selected one.
void AIMDisplayPanel::OnSlotModeSelected(wxCommandEvent& event)
{
    int slot = -1;
    bool top = true;
    for (int i = 0; i < SLOT_COUNT && slot < 0; ++i)
    {
        if (m_slotTopComboIds[size_t(i)] == event.GetId())
            slot = i;
        else if (m_slotBottomComboIds[size_t(i)] == event.GetId())
        {
            slot = i;
            top = false;
        }
    }
    if (slot < 0)
    {
        // Not one of the slot choosers, so the event is left for other handlers.
        event.Skip();
        return;
    }
    wxComboBox* combo = (top ? m_slotTopCombos : m_slotBottomCombos)[size_t(slot)];
    if (slot == m_selectedSlot)
        (top ? m_topModeName : m_bottomModeName) = combo->GetValue();
    if (m_dataMgr && combo->GetSelection() >= 0)
        setAndCommit(wxString::Format(top ? "disp_mode_t%d" : "disp_mode_b%d", slot), combo->GetSelection());
    // Reads the cells back, so the choosers, editors and preview show what is stored and not just
    // what was picked.
    update();
}

void AIMDisplayPanel::OnTopModeSelected(wxCommandEvent&)
{
    m_topModeName = m_topModeCombo->GetValue();
    // The boxes still show the values of the previous mode. Clearing the flag limits the commit to
    // the mode cells, so those values do not end up in the newly chosen custom channel.
    m_customEdited = false;
    commitValues();
}

void AIMDisplayPanel::OnBottomModeSelected(wxCommandEvent&)
{
    m_bottomModeName = m_bottomModeCombo->GetValue();
    m_customEdited = false;
    commitValues();
}

// A value of a lost source is no number to preview: the row shows only its dot, as the
// display shows a row with no value.
wxString AIMDisplayPanel::segmentTextOf(double value, bool top, int dotPosition)
{
    return LiveValue::isLive(value) ? formatSegmentValue(value, top, dotPosition)
                                    : AimDisplayVocabulary::dotPattern(top, dotPosition);
}

// Goes from a format title back to a dot position by trying positions 0 to 3 for that row, then
// gives the pattern for it. A title that matches none of them falls back to the pattern for
// position -1.
wxString AIMDisplayPanel::noValueText(bool top, const wxString& format)
{
    for (int position = 0; position <= 3; ++position)
        if (AimDisplayVocabulary::dotFormat(top, position) == format)
            return AimDisplayVocabulary::dotPattern(top, position);
    return AimDisplayVocabulary::dotPattern(top, -1);
}

// Gives the text of a custom channel row. The tests go from what needs no link to what does: no
// such channel, a multiplier of 0, a link that is not running, and last the live value.
wxString AIMDisplayPanel::customRowText(DoubleHash* values, bool top, int channel, const wxString& suffix)
{
    if (channel < 0 || channel >= CUSTOM_COUNT)
        return top ? " " : "";
    if (m_customA[channel] == 0.0)
        return AimDisplayVocabulary::dotPattern(top, m_customDot[channel]);
    if (!m_aimRunning)
        return top ? "---" : "----";
    // Built by the same function as in rebuildCustomSymbols, so that it names the entry seeded
    // there; the suffix must be the one of this row and slot.
    const wxString name = AimDisplayVocabulary::customSymbolName(m_customChannel[channel], suffix);
    return segmentTextOf(LiveReading::valueOrAdded(values, name), top, m_customDot[channel]);
}

// Gives the text of a fixed kind's row. Without an AiM display there is no channel behind it and a
// blank text with a dot is shown; dashes mean that the link is not running or the kind has no
// numeric channel.
wxString AIMDisplayPanel::kindRowText(DoubleHash* values, bool top, int index, const wxString& suffix)
{
    if (!m_isAim)
        return top ? "  . " : "   . ";
    if (!m_aimRunning)
        return top ? "---" : "----";
    const AIMCustomValues kind = getAimValueKind(modeNameAt(top, index));
    long id = 0;
    if (!kind.channel.ToLong(&id))
        return top ? "---" : "----";
    // Has to spell the name under which rebuildCustomSymbols stored the value for this channel and
    // row, or the row would not see the frames that arrive.
    const wxString name = "aim_custom_c" + kind.channel + "_" + suffix;
    return segmentTextOf(LiveReading::valueOrAdded(values, name), top, kind.dot);
}

// Updates both rows of one preview, either the displayed slot's or the selected slot's. Modes
// flagged as fixed variables show a standard live value; the others show a custom channel or a
// fixed AiM kind. The mode indices may be -1, which counts as neither flagged nor custom.
void AIMDisplayPanel::showPreviewValues(DoubleHash* values, int t, int b, bool displayed)
{
    const wxString topSuffix = displayed ? "bt" : "tt";
    const wxString bottomSuffix = displayed ? "bb" : "tb";
    if (!isFixedVar(true, t))
    {
        const wxString text = isTopCustom(t) ? customRowText(values, true, AimDisplayVocabulary::customChannelAt(true, t),
                                                             topSuffix)
                                             : kindRowText(values, true, t, topSuffix);
        m_valuesPanel->setTopText(text, displayed);
    }
    else
    {
        // The displayed slot's symbol was worked out by update, while the selected one follows the
        // current mode name. A mode without a standard symbol, or a value not in the table, leaves
        // the preview text as it is.
        const wxString symbol = displayed ? m_displayedTopSymbol : standardSymbolOf(m_topModeName);
        double value = 0.0;
        if (!symbol.empty() && LiveReading::read(values, symbol, value))
        {
            // The format goes first, so that the value set next is shown with the dot of this
            // mode.
            m_valuesPanel->setTopFormat(m_channelDotFormat[symbol], displayed);
            if (LiveValue::isLive(value))
                m_valuesPanel->setTopValue(value, displayed);
            else
                m_valuesPanel->setTopText(noValueText(true, m_channelDotFormat[symbol]), displayed);
        }
    }
    if (isFixedVar(false, b))
    {
        const wxString symbol = displayed ? m_displayedBottomSymbol : standardSymbolOf(m_bottomModeName);
        double value = 0.0;
        if (symbol.empty() || !LiveReading::read(values, symbol, value))
            return;
        const wxString format = m_channelDotFormat[symbol];
        m_valuesPanel->setBottomFormat(format, displayed);
        // This is the one standard value shown as finished text, because it carries a unit letter.
        // The number comes from egt or egtf to match that letter: 640 shows as "640c" in Celsius.
        if (symbol == "egt")
        {
            const double egt = LiveReading::valueOrAdded(values, m_egtUnitC ? "egt" : "egtf");
            m_valuesPanel->setBottomText(LiveValue::isLive(egt) ? formatEgt(egt) : noValueText(false, format), displayed);
        }
        else if (LiveValue::isLive(value))
            m_valuesPanel->setBottomValue(value, displayed);
        else
            m_valuesPanel->setBottomText(noValueText(false, format), displayed);
        return;
    }
    const wxString text = isBottomCustom(b)
                              ? customRowText(values, false, AimDisplayVocabulary::customChannelAt(false, b), bottomSuffix)
                              : kindRowText(values, false, b, bottomSuffix);
    m_valuesPanel->setBottomText(text, displayed);
}

// Runs for each set of live values: it follows the display to another slot if needed and then
// fills both previews. The displayed slot's preview is skipped while that slot is unknown; the
// selected slot's is filled every time.
void AIMDisplayPanel::refresh(DoubleHash* values)
{
    if (!values)
        return;
    double slot = 0.0;
    // A withdrawn slot number names no slot: the display's slot is kept.
    if (m_connectedAtStart && LiveReading::read(values, "slotNumber", slot) && LiveValue::isLive(slot))
    {
        const int n = aimCellInt(slot);
        // A number the display cannot show names no slot.
        if (n >= 0 && n < SLOT_COUNT && n != m_displayedSlot)
        {
            // Nothing was displayed before, so the panel also selects the slot the display turned
            // out to be on. Later changes do not move the user's selection.
            if (m_displayedSlot < 0)
                postSlotToggle(n);
            setSlotBold(m_displayedSlot, false);
            setSlotBold(n, true);
            m_displayedSlot = n;
            m_valuesPanel->setSlots(m_selectedSlot, m_displayedSlot);
            if (m_topIndex[m_selectedSlot] >= 0 && m_bottomIndex[m_selectedSlot] >= 0 && m_topIndex[n] >= 0 &&
                m_bottomIndex[n] >= 0)
                m_valuesPanel->setModeLabels(m_topIndex[m_selectedSlot], m_bottomIndex[m_selectedSlot],
                                             m_topIndex[n], m_bottomIndex[n]);
            // The modes and custom symbols of the displayed slot depend on its number, so they are
            // read and built again before the previews below use them.
            update();
        }
    }
    if (!m_firstRefreshDone)
    {
        update();
        m_firstRefreshDone = true;
    }
    if (m_displayedSlot >= 0)
        showPreviewValues(values, m_topIndex[m_displayedSlot], m_bottomIndex[m_displayedSlot], true);
    showPreviewValues(values, m_topIndex[m_selectedSlot], m_bottomIndex[m_selectedSlot], false);
    m_valuesPanel->setSlots(m_selectedSlot, m_displayedSlot);
    m_valuesPanel->updateTexts();
}
