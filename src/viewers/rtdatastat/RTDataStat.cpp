/*
 * Collects an expression's values over a stretch of the log history into table cells and reduces
 * each cell to statistics, which VE-tune mode can write to the VE table. analyzeRange starts a
 * worker whose records arrive through addRecord and collectPoint. Its progress and end are posted
 * as events, so OnAnalysisEvent and finishPass run in the window's own thread. finishPass computes
 * the figures and hands the grid to the table panel, whose clicks come back through notify. Before
 * the stores are replaced, the worker must be stopped and the panel detached; resetForAnalysis
 * does both.
 */
#include "viewers/rtdatastat/RTDataStat.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/DoubleObjArray.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/expressions/RPNParser.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/rtdatastat/ExpressionEditDialog.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTCellInfo.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataStatTable.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
const int kEvaluateId = wxNewId();
const int kEditId = wxNewId();
const int kMinCountId = wxNewId();
const int kTuneId = wxNewId();
const int kSelectAllId = wxNewId();

// The pass's two notices as events to the window itself.
const int kProgressEvent = 1;
const int kFinishedEvent = 2;

const char* const kExpressionKey = "_exprvalue_";
const char* const kVeTable = "veTable";

// The leading number of a text, 0 when it starts with none.
double leadingNumber(const wxString& text)
{
    // strtod stops at the first character that does not fit and gives 0 for an empty text, so an
    // emptied multiplier field switches the outlier filter off.
    const std::string plain = text.ToStdString();
    return std::strtod(plain.c_str(), nullptr);
}

long leadingInteger(const wxString& text)
{
    const std::string plain = text.ToStdString();
    return std::strtol(plain.c_str(), nullptr, 10);
}

wxString entryField(const wxStringToStringHashMap& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() ? found->second : wxString();
}

// The stored rows into the box; the row of the given name is the text the box starts with.
void fillBox(wxComboBox& box, const ExpressionSQL::EntryList& rows, const char* defaultName, wxString& defaultText)
{
    for (const auto& row : rows)
    {
        const wxString text = entryField(row, "expr");
        Logger::logMessage(0, "void RTDataStat::loadBoxes() in line:%d %s", __LINE__, text);
        box.Append(text);
        if (entryField(row, "name") == defaultName)
            defaultText = text;
    }
}

// A name the record lacks reads as 0. A record without an axis variable is therefore placed at 0
// on that axis, not skipped.
double recordValue(const DoubleHash& values, const wxString& name)
{
    const auto found = values.find(name);
    return found != values.end() ? found->second : 0.0;
}

std::vector<int> configBinValues(STDataMgrFacade* manager, const Symbol* bins, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
    {
        // Without a manager the bins are 0 but keep their number, so the axis still has a label
        // for each column or row.
        const long double v = manager != nullptr ? manager->getValue(*bins, 0, i) : 0.0L;
        values.push_back(static_cast<int16_t>(static_cast<long long>(v)));
    }
    return values;
}
}

// Registered at the history's observer list in place of the window and passes the progress numbers
// on to it. It holds only a reference, so stopPass or finishPass must take it off the list before
// the window goes.
class RTDataStat::ProgressRelay : public ObserverBase
{
public:
    explicit ProgressRelay(RTDataStat& window) : m_window(window) {}
    using ObserverBase::notify;
    void notify(int value) override { m_window.notify(value); }

private:
    RTDataStat& m_window;
};

// Axis values are compared as whole numbers, with the fraction cut off: 1499.9 becomes 1499.
// Converting a double outside the int range is undefined, so such values become the nearest int
// limit. NaN fails both comparisons and, not being above 0, gives INT32_MIN.
int RTDataStat::axisValueOf(const DoubleHash& values, const wxString& name)
{
    const double value = recordValue(values, name);
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return value > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int>(value);
}

// Builds labels, cell boundaries and limits from bins that are expected in ascending order. Bins
// 500, 1000 and 2000 give the boundaries 750 and 1500, and limits one bin step beyond either end:
// 2 * 500 - 1000 = 0 and 2 * 2000 - 1000 = 3000. Reversed, labels and boundaries run from the
// highest bin down (2000, 1000, 500 and 1500, 750), while lower and upper stay the same. No bins
// give an axis without labels or boundaries.
RTDataStat::Axis RTDataStat::makeAxis(const std::vector<int>& bins, bool reversed)
{
    Axis axis;
    const int n = static_cast<int>(bins.size());
    if (n == 0)
        return axis;
    for (int k = 0; k < n; ++k)
    {
        const int v = bins[static_cast<size_t>(reversed ? n - 1 - k : k)];
        axis.labels.Add(wxString::Format("%d", v));
    }
    for (int k = 1; k < n; ++k)
    {
        const int a = bins[static_cast<size_t>(reversed ? n - k : k - 1)];
        const int b = bins[static_cast<size_t>(reversed ? n - 1 - k : k)];
        // The midpoint is computed in whole numbers before the conversion: bins 5 and 10 give 7,
        // not 7.5.
        axis.boundaries.push_back(static_cast<double>((a + b) / 2));
    }
    if (n == 1)
    {
        // Nothing to take a spacing from: the one bin and a unit either side.
        axis.lower = bins[0] - 1;
        axis.upper = bins[0] + 1;
        return axis;
    }
    axis.lower = 2 * bins[0] - bins[1];
    axis.upper = 2 * bins[static_cast<size_t>(n - 1)] - bins[static_cast<size_t>(n - 2)];
    return axis;
}

// The first boundary above x ends its column, so a value on a boundary belongs to the column on
// the right. With 750 and 1500, 749 gives 0, 750 gives 1 and 1500 gives 2, the last column. It
// does not test the axis limits; callers do that first.
int RTDataStat::columnOf(const Axis& axis, int x)
{
    const size_t n = axis.boundaries.size();
    for (size_t k = 0; k < n; ++k)
        if (axis.boundaries[k] > x)
            return static_cast<int>(k);
    return static_cast<int>(n);
}

// Expects the falling boundaries of a reversed axis. With 1500 and 750, 1501 gives row 0, 1500
// gives row 1 and 750 gives row 2, so here a value on a boundary belongs to the row of the lower
// bin.
int RTDataStat::rowOf(const Axis& axis, int y)
{
    const size_t n = axis.boundaries.size();
    for (size_t k = 0; k < n; ++k)
        if (y > axis.boundaries[k])
            return static_cast<int>(k);
    return static_cast<int>(n);
}

RTDataStat::RTDataStat(wxWindow* parent, LogHistoryMgr* history, Observable* historyObservers, QuorTableDesc* table,
                       bool veTuneMode)
    : m_veTuneMode(veTuneMode), m_history(history), m_historyObservers(historyObservers), m_table(table),
      m_progressRelay(std::make_unique<ProgressRelay>(*this))
{
    if (m_history != nullptr)
        m_symbols = m_history->getSymbolMgr();
    // Must come before buildGUI: the axes, the stores and the table panel are all sized from the
    // rows and columns it finds.
    findBins(m_symbols, m_table);
    buildGUI(parent);
}

RTDataStat::~RTDataStat()
{
    // First of all, because a running worker still appends to the value lists of this object.
    stopPass();
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    else
        releaseSymbols();
    // The panel is a child window and is destroyed by the base class only after this class's
    // members, the statistics grid among them, are gone. Without this it would be left with a
    // pointer to a freed grid.
    if (m_gridPanel != nullptr)
    {
        m_gridPanel->removeObserver(this);
        m_gridPanel->setStatGrid(nullptr);
    }
    // PopupMenu does not take the menu over, so it belongs to this window and is deleted here;
    // null if it was never opened.
    delete m_symbolMenu;
    // A window deleted without closing still tells those who watch it.
    if (!m_observers.empty())
        notifyObservers(kClosed, static_cast<void*>(this));
}

STDataMgrFacade* RTDataStat::configManager() const
{
    return m_history != nullptr ? m_history->getSTDataMgr() : nullptr;
}

const Symbol* RTDataStat::veTable() const
{
    return m_symbols != nullptr ? m_symbols->find(kVeTable) : nullptr;
}

void RTDataStat::buildGUI(wxWindow* parent)
{
    Create(parent, wxID_ANY, m_veTuneMode ? "VE Tune by statistics" : "Real-time data statistics", wxDefaultPosition,
           wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    const wxString icon = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    if (wxFileExists(icon))
        SetIcon(wxIcon(icon, wxBITMAP_TYPE_PNG));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* topGrid = new wxFlexGridSizer(2, 5, 5);
    m_expressionBox = new wxComboBox(top, wxID_ANY);
    m_filterBox = new wxComboBox(top, wxID_ANY);
    topGrid->Add(new wxStaticText(top, wxID_ANY, "Expression:"), 0);
    topGrid->Add(m_expressionBox, 1, wxEXPAND);
    topGrid->Add(new wxStaticText(top, wxID_ANY, "Filter:"), 0);
    topGrid->Add(m_filterBox, 1, wxEXPAND);
    topGrid->AddGrowableCol(1);
    top->SetSizerAndFit(topGrid);
    // Also sets m_valueExpression and m_filterExpression to the stored defaults, so an analysis
    // can start without any input from the user.
    loadBoxes();
    if (m_veTuneMode)
        m_expressionBox->Disable();

    wxPanel* settings = createSettingsPanel();

    m_legend = new RTCellInfo(this, wxID_ANY, wxDefaultPosition, wxSize(220, 100));
    auto* legendSizer = new wxBoxSizer(wxVERTICAL);
    legendSizer->Add(m_legend, 0, wxALL | wxALIGN_RIGHT, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(settings, 1, wxEXPAND | wxALL, 5);
    row->Add(legendSizer, 1, wxALL, 5);
    frameSizer->Add(top, 0, wxEXPAND | wxALL, 5);
    frameSizer->Add(row, 0, wxEXPAND | wxALL, 5);

    // The order counts: the panel below takes its labels from the axes, and the stores give a cell
    // of the panel its entry at the same index.
    setUpAxes();
    createStores();

    m_gridPanel = new RTDataStatTable(this, wxSize(500, 300), m_xAxis.labels, m_yAxis.labels, m_valueName, m_veTuneMode);
    m_gridPanel->setPanelColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_gridPanel->setMinCount(m_minCount, false);
    m_gridPanel->addObserver(this);
    if (STDataMgrFacade* manager = configManager())
        manager->registerObserver(m_gridPanel);
    frameSizer->Add(m_gridPanel, 1, wxEXPAND);
    SetSizerAndFit(frameSizer);

    Bind(wxEVT_RIGHT_DOWN, &RTDataStat::OnRightDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &RTDataStat::OnClose, this);
    Bind(wxEVT_BUTTON, &RTDataStat::OnEvaluate, this, kEvaluateId);
    Bind(wxEVT_BUTTON, &RTDataStat::OnTuneVETable, this, kTuneId);
    Bind(wxEVT_BUTTON, &RTDataStat::OnEditExpressions, this, kEditId);
    Bind(wxEVT_BUTTON, &RTDataStat::OnSelectAll, this, kSelectAllId);
    Bind(wxEVT_SPINCTRL, &RTDataStat::OnMinCount, this, kMinCountId);
    // Bound without an id: the worker's notices travel as slider events, and OnAnalysisEvent tells
    // them apart by their own ids and pass number.
    Bind(wxEVT_SLIDER, &RTDataStat::OnAnalysisEvent, this);
}

wxPanel* RTDataStat::createSettingsPanel()
{
    auto* settings = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* settingsGrid = new wxFlexGridSizer(2, 5, 5);
    wxArrayString delays;
    for (const char* d : {"0", "100", "200", "250", "300", "500", "600"})
        delays.Add(d);
    m_lambdaDelayBox = new wxComboBox(settings, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, delays, wxCB_DROPDOWN,
                                      wxTextValidator(wxFILTER_NUMERIC));
    wxTextValidator multiplierValidator(wxFILTER_NUMERIC | wxFILTER_EXCLUDE_CHAR_LIST);
    multiplierValidator.SetCharExcludes("-+");
    m_multiplierField = new wxTextCtrl(settings, wxID_ANY, "2.0", wxDefaultPosition, wxDefaultSize, 0,
                                       multiplierValidator);
    m_infoText = new wxTextCtrl(settings, wxID_ANY, "", wxDefaultPosition, wxSize(120, 50),
                                wxTE_MULTILINE | wxTE_READONLY);
    m_minCountSpin = new wxSpinCtrl(settings, kMinCountId, "15", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                    m_maxCount, m_minCount);
    m_evaluateButton = new wxButton(settings, kEvaluateId, "(Re-)Evaluate");
    m_editButton = new wxButton(settings, kEditId, "Edit filters && expressions...");
    if (m_veTuneMode)
        m_editButton->Disable();
    auto* multiplierLabel = new wxStaticText(settings, wxID_ANY, "Variance multiplier");
    multiplierLabel->SetToolTip("Apply 0 to disable outlier filtering");
    settingsGrid->Add(new wxStaticText(settings, wxID_ANY, "Lambda delay (ms)"), 0);
    settingsGrid->Add(m_lambdaDelayBox, 1, wxEXPAND);
    settingsGrid->Add(multiplierLabel, 0);
    settingsGrid->Add(m_multiplierField, 1, wxEXPAND);
    settingsGrid->Add(new wxStaticText(settings, wxID_ANY, "Filtering info: "), 0);
    settingsGrid->Add(m_infoText, 1, wxEXPAND);
    settingsGrid->Add(new wxStaticText(settings, wxID_ANY, "Min. # of data in cell"), 0);
    settingsGrid->Add(m_minCountSpin, 1, wxEXPAND);
    settingsGrid->Add(m_evaluateButton, 0, wxALL, 5);
    settingsGrid->Add(m_editButton, 0, wxALL, 5);
    // These buttons and the ratio toggle exist only in VE-tune mode, which is why other methods
    // test m_ratioToggle for null.
    if (m_veTuneMode)
    {
        m_tuneButton = new wxButton(settings, kTuneId, "Tune VE Table");
        m_selectAllButton = new wxButton(settings, kSelectAllId, "Select/unselect all");
        settingsGrid->Add(m_tuneButton, 0, wxALL, 5);
        settingsGrid->Add(m_selectAllButton, 0, wxALL, 5);
    }
    settingsGrid->AddGrowableCol(1);
    auto* settingsSizer = new wxBoxSizer(wxVERTICAL);
    settingsSizer->Add(settingsGrid, 0);
    if (m_veTuneMode)
    {
        m_ratioToggle = new wxToggleButton(settings, wxID_ANY, "Show VEcorr/VE ratio (in %)");
        settingsSizer->Add(m_ratioToggle, 0, wxALL, 5);
        m_ratioToggle->Bind(wxEVT_TOGGLEBUTTON, &RTDataStat::OnShowRatio, this);
    }
    settings->SetSizerAndFit(settingsSizer);
    return settings;
}

void RTDataStat::loadBoxes()
{
    // What the boxes show stays; the lists follow the store.
    const wxString expression = m_expressionBox->GetValue();
    const wxString filter = m_filterBox->GetValue();
    // True only for the first fill, when lists and texts are all empty. A user who has cleared
    // both texts still has list entries, so a reload does not bring the defaults back into the
    // boxes.
    const bool first = m_expressionBox->GetCount() == 0 && m_filterBox->GetCount() == 0 && expression.empty() &&
                       filter.empty();
    m_expressionBox->Clear();
    m_filterBox->Clear();
    fillBox(*m_expressionBox, ExpressionSQL::getExpressions(false), "default_expression", m_valueExpression);
    fillBox(*m_filterBox, ExpressionSQL::getFilters(false), "default_filter", m_filterExpression);
    if (first)
    {
        m_expressionBox->SetValue(m_valueExpression);
        // An empty filter is shown as "None"; filterFromBox turns the word back into an empty
        // text.
        m_filterBox->SetValue(m_filterExpression.empty() ? wxString("None") : m_filterExpression);
    }
    else
    {
        m_expressionBox->SetValue(expression);
        m_filterBox->SetValue(filter);
    }
}

// Only the y axis is reversed, so the top row stands for the highest y bin. Table rows count the
// other way, hence the row flip wherever the VE table is read or written.
void RTDataStat::setUpAxes()
{
    STDataMgrFacade* manager = configManager();
    if (m_xBins != nullptr)
        m_xAxis = makeAxis(configBinValues(manager, m_xBins, m_columns), false);
    else
        m_xAxis = makeAxis(std::vector<int>(1, 0), false);
    if (m_yBins != nullptr)
        m_yAxis = makeAxis(configBinValues(manager, m_yBins, m_rows), true);
    else
        m_yAxis = makeAxis(std::vector<int>(1, 0), true);
}

// Makes empty stores, all row-major like the statistics grid: with 16 columns, cell (2, 3) is
// entry 35. The previous statistics grid is freed here, so the panel must have let go of it and no
// worker may be running.
void RTDataStat::createStores()
{
    const size_t cells = static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns);
    m_values.assign(cells, std::vector<double>());
    m_rawMin.assign(cells, 0.0);
    m_rawMax.assign(cells, 0.0);
    m_rawMean.assign(cells, 0.0);
    m_rawSpread.assign(cells, 0.0);
    m_statGrid = std::make_unique<RTCellStatGrid>(m_rows, m_columns);
    m_dropped.init(m_rows, m_columns);
    m_outliers.init(m_rows, m_columns);
}

// at() throws for an index past the last cell. It tests the combined index only, so the column
// must already lie inside the row.
const std::vector<double>& RTDataStat::cellValues(int row, int column) const
{
    return m_values.at(static_cast<size_t>(row * m_columns + column));
}

double RTDataStat::rawMin(int row, int column) const
{
    return m_rawMin.at(static_cast<size_t>(row * m_columns + column));
}

double RTDataStat::rawMax(int row, int column) const
{
    return m_rawMax.at(static_cast<size_t>(row * m_columns + column));
}

double RTDataStat::rawMean(int row, int column) const
{
    return m_rawMean.at(static_cast<size_t>(row * m_columns + column));
}

double RTDataStat::rawSpread(int row, int column) const
{
    return m_rawSpread.at(static_cast<size_t>(row * m_columns + column));
}

// Both corners belong to the selection. A single cell has equal corners; -1 means that nothing has
// been selected yet.
void RTDataStat::getSelection(int& firstRow, int& firstColumn, int& secondRow, int& secondColumn) const
{
    firstRow = m_selFirstRow;
    firstColumn = m_selFirstColumn;
    secondRow = m_selSecondRow;
    secondColumn = m_selSecondColumn;
}

// Ends any running pass and leaves the window as if none had been started; without a pass it only
// raises the pass number. It blocks until the worker has gone, so afterwards the stores may be
// replaced or freed.
void RTDataStat::stopPass()
{
    if (m_filterThread)
    {
        // The pass ends within a record when asked, and it is waited for however long a
        // loaded machine takes: a worker given up inside the pass would go on reading the
        // history and filling this window after both may be gone.
        if (m_filterThread->isRunning() && m_history != nullptr)
        {
            m_history->m_stopFilter = true;
            while (m_filterThread->isRunning())
                wxMilliSleep(1);
            // A pass that ended by itself never took the request.
            m_history->m_stopFilter = false;
        }
        // Returns once the worker has left the history's pass and told its end.
        m_filterThread->stop();
        m_filterThread->removeObserver(this);
        m_filterThread.reset();
    }
    // A new number once the worker is gone: what the old pass posted, its end included, is
    // dropped when it arrives.
    ++m_pass;
    if (m_history != nullptr)
        m_history->unregisterLogFilter(this);
    // Only if analyzeRange has added the relay; finishPass may already have taken it off and
    // cleared the flag.
    if (m_observingHistory && m_historyObservers != nullptr)
        m_historyObservers->removeObserver(m_progressRelay.get());
    m_observingHistory = false;
    m_collecting = false;
    m_finishPending = false;
    // Update handles events, so a close or a new evaluation can get here from inside it. The
    // dialog must then survive until Update returns, and the pointer is kept.
    if (m_progress != nullptr && !m_updatingProgress)
    {
        m_progress->Destroy();
        m_progress = nullptr;
    }
}

void RTDataStat::requestSymbols()
{
    std::vector<wxString> names;
    names.push_back(m_xVariable);
    names.push_back(m_yVariable);
    for (const wxString& name : m_variableNames)
        names.push_back(name);
    bool added = false;
    // Each name once: the manager asks again whenever its viewers change.
    for (const wxString& name : names)
    {
        // Skips empty names, such as an axis without a variable, and names already on the list, so
        // each request has exactly one release in releaseSymbols.
        if (name.empty() || std::find(m_requested.begin(), m_requested.end(), name) != m_requested.end())
            continue;
        if (m_manager != nullptr)
            m_manager->requestSymbol(name);
        m_requested.push_back(name);
        added = true;
    }
    if (added && m_manager != nullptr)
        m_manager->setViewersChanged();
}

void RTDataStat::releaseSymbols()
{
    if (m_manager != nullptr)
        for (const wxString& name : m_requested)
            m_manager->releaseSymbol(name);
    m_requested.clear();
}

// Starts a pass over the records first to last, both included, and returns before it has ended;
// the results appear in finishPass. The own pass is stopped before the filter list is looked at,
// so any entry still found there belongs to someone else. A history without live records changes
// nothing.
void RTDataStat::analyzeRange(int first, int last)
{
    if (m_history == nullptr || m_history->getRecordCount(LogHistoryMgr::LHK_REALTIME) == 0)
        return;
    stopPass();
    // A pass feeds every filter registered at the history: joining another window's pass
    // would mix its records in, and that pass would go on calling this window once closed.
    if (!m_history->getLogFilters().empty())
    {
        wxMessageBox("Another analysis of the log history is running.\nTry again when it has ended.", "Information",
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Every analysis starts from empty cells: a repeated one must not count its records twice.
    resetForAnalysis();
    // The fields are read once per pass, so editing them during a pass has no effect on it. A
    // multiplier of 0 makes computeStatistics keep the values whatever their spread.
    m_varianceMultiplier = leadingNumber(m_multiplierField->GetValue());
    m_firstRecord = first;
    // Stored as it was given: a -1 stays -1, so a later evaluation again runs to the newest record
    // of that moment.
    m_lastRecord = last;
    m_outOfRange = 0;
    m_history->setLambdaDelay(static_cast<int>(leadingInteger(m_lambdaDelayBox->GetValue())));
    RPNParser parser;
    // The record filter needs the variables of both texts. An empty expression or filter has none
    // and is not parsed.
    for (const wxString& text : {m_valueExpression, m_filterExpression})
        if (!text.empty())
            for (const wxString& name : parser.calculate(text))
                m_variableNames.insert(name);
    requestSymbols();
    // The caller may be another window or the symbol menu, so the box is brought into line with
    // what is really analysed.
    m_expressionBox->SetValue(m_valueExpression);
    m_history->registerLogFilter(this);
    if (last == -1)
        last = m_history->getRecordCount(LogHistoryMgr::LHK_REALTIME) - 1;
    // Set before the worker starts: OnAnalysisEvent drops events while this is false and would
    // otherwise lose the first ones, the end of a very short pass included.
    m_collecting = true;
    // Both ends count: records 100 to 199 are 100 records.
    m_total = last - first + 1;
    m_filterThread = std::make_unique<LogHistoryProcessFilterThread>(m_history, first, last);
    m_filterThread->addObserver(this);
    if (m_historyObservers != nullptr)
    {
        // Added before the start as well, so no progress step is missed.
        m_historyObservers->addObserver(m_progressRelay.get());
        m_observingHistory = true;
    }
    m_filterThread->startFiltering();
}

// Called for the records of the pass while the worker runs, so it must not touch any window. A
// record that fails the filter still comes here, with matched false, so that its cell can count
// it.
void RTDataStat::addRecord(const DoubleHash& values, bool matched)
{
    const int x = axisValueOf(values, m_xVariable);
    const int y = axisValueOf(values, m_yVariable);
    // Made once: a conversion per record would cost more than sorting the record.
    static const wxString expressionKey(kExpressionKey);
    // Taken as it is: lambda-like values must keep their fraction.
    collectPoint(x, y, recordValue(values, expressionKey), matched);
}

// Sorts one record into its cell. Records beyond the axis limits are counted for the whole window,
// because they have no cell. Rejected ones are counted in the cell they would have fallen into,
// but their value is not kept.
void RTDataStat::collectPoint(int x, int y, double value, bool accepted)
{
    if (x < m_xAxis.lower || x > m_xAxis.upper || y < m_yAxis.lower || y > m_yAxis.upper)
    {
        ++m_outOfRange;
        return;
    }
    // The axis limits lie one bin step beyond the outer bins, and what falls there belongs to the
    // outer cells. The std::min calls guard the index if an axis has more bins than the table has
    // columns or rows.
    const int column = std::min(columnOf(m_xAxis, x), m_columns - 1);
    const int row = std::min(rowOf(m_yAxis, y), m_rows - 1);
    const int index = row * m_columns + column;
    if (accepted)
        m_values[static_cast<size_t>(index)].push_back(value);
    else
        ++m_dropped.at(index);
}

// Works in two passes over each cell. The first takes minimum, maximum, mean and spread of the raw
// values; the second feeds the values within the multiplier's range to the accumulator and counts
// the rest as outliers. The raw figures are kept for the legend's histogram, while the table shows
// the accumulator's. It expects fresh stores, because accumulators and outlier counts only add up.
void RTDataStat::computeStatistics()
{
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
        {
            const size_t index = static_cast<size_t>(r * m_columns + c);
            const std::vector<double>& values = m_values[index];
            const size_t n = values.size();
            // An empty cell keeps the zeros of createStores and an empty accumulator; going on
            // would divide by zero.
            if (n == 0)
                continue;
            double minimum = 9e9;
            double maximum = -9e9;
            double sum = 0;
            double squares = 0;
            for (double v : values)
            {
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
                sum += v;
                squares += v * v;
            }
            const double count = static_cast<double>(n);
            const double mean = sum / count;
            // Sample variance with n - 1 as divisor, taken from the two sums. Values 2, 4 and 6
            // have mean 4 and squares 56: 56 / 2 - 16 * 3 / 2 = 4, so the spread is 2. A single
            // value would divide by 0 and is given no variance.
            double variance = n == 1 ? 0.0 : squares / (count - 1) - mean * mean * count / (count - 1);
            // Equal values may leave a rounding error below zero, whose root would reject them all.
            if (variance < 0)
                variance = 0;
            const float spread = std::sqrt(static_cast<float>(variance));
            m_rawMean[index] = mean;
            m_rawMin[index] = minimum;
            m_rawMax[index] = maximum;
            m_rawSpread[index] = spread;
            double low = minimum;
            double high = maximum;
            // Without spread the values are all one; a mean rounded off them must not reject them.
            if (m_varianceMultiplier != 0 && spread > 0)
            {
                // With multiplier 2, ten values of 10 and one of 30 have mean 11.8 and spread 6.0.
                // The range then ends near 23.9, and the 30 is counted as an outlier.
                low = mean - m_varianceMultiplier * spread;
                high = mean + m_varianceMultiplier * spread;
            }
            RTCellAccumulator* cell = m_statGrid->getCell(r, c);
            for (double v : values)
            {
                // Written as a negation so that NaN, which fails both comparisons, is counted as
                // an outlier and never reaches the accumulator.
                if (!(v >= low && v <= high))
                    ++m_outliers.at(static_cast<int>(index));
                else
                    (*cell)(v, boost::accumulators::weight = 1.0);
            }
        }
}

// May be called from the worker: wxQueueEvent only puts the event into the window's queue and
// takes ownership of it, so the event is allocated and not deleted here. The pass number goes
// along so that OnAnalysisEvent can recognise what an earlier pass left behind.
void RTDataStat::postAnalysisEvent(int id, int value)
{
    auto* event = new wxCommandEvent(wxEVT_SLIDER, id);
    event->SetInt(value);
    event->SetExtraLong(m_pass.load());
    wxQueueEvent(this, event);
}

void RTDataStat::notify(int value)
{
    postAnalysisEvent(kProgressEvent, value);
}

// The worker's text message, taken as the end of the pass; the text itself is not used.
void RTDataStat::notify(const wxString&)
{
    postAnalysisEvent(kFinishedEvent, 0);
}

void RTDataStat::OnAnalysisEvent(wxCommandEvent& event)
{
    event.Skip();
    // A stopped or replaced pass: its stores are gone or belong to the new one.
    if (event.GetExtraLong() != m_pass.load() || !m_collecting)
        return;
    if (event.GetId() == kProgressEvent)
    {
        // The dialog's update handles events itself: a step that arrives inside it is dropped.
        if (m_updatingProgress)
            return;
        if (m_progress == nullptr)
            m_progress = new wxProgressDialog(m_veTuneMode ? "Retrieving statistics" : "Calculating statistics",
                                              "Please wait...", 100, this, wxPD_AUTO_HIDE | wxPD_SMOOTH);
        m_progress->SetSize(260, 120);
        m_updatingProgress = true;
        // Kept below the maximum of 100, at which an auto-hiding dialog closes by itself;
        // finishPass is what ends it.
        m_progress->Update(std::clamp(event.GetInt(), 0, 99), "");
        m_updatingProgress = false;
        // The end may have arrived while Update was handling events. A stopPass made from there
        // clears the flag, so a cancelled pass is not finished here.
        if (m_finishPending)
            finishPass();
        return;
    }
    if (event.GetId() != kFinishedEvent)
        return;
    // The dialog may not go while its update runs: the end waits for it.
    if (m_updatingProgress)
        m_finishPending = true;
    else
        finishPass();
}

// Takes the result of a complete pass into the window. m_collecting is cleared first, which lets
// fillLegend read the value lists again. The dialog and the worker go next, and only then are the
// statistics computed from lists that nobody fills any more.
void RTDataStat::finishPass()
{
    m_finishPending = false;
    m_collecting = false;
    if (m_progress != nullptr)
    {
        m_progress->Destroy();
        m_progress = nullptr;
    }
    // The worker has ended; forget it so nothing waits for it later.
    if (m_filterThread)
    {
        m_filterThread->removeObserver(this);
        m_filterThread.reset();
    }
    applyExpressionColours();
    computeStatistics();
    if (m_veTuneMode)
        m_gridPanel->m_formatOverride = "%.0f";
    // Only after computeStatistics, so the panel is given filled cells. It borrows the grid;
    // m_statGrid goes on owning it.
    m_gridPanel->setStatGrid(m_statGrid.get());
    if (m_history != nullptr)
        m_history->unregisterLogFilter(this);
    m_infoText->Clear();
    m_infoText->AppendText(wxString::Format("Total: %d\n", m_total));
    // The dropped figure joins the records the filter refused and the values rejected as outliers.
    // Out-of-range records are in neither count and get a line of their own.
    m_infoText->AppendText(wxString::Format("Dropped: %d (Filter+outliers)\nOut of Range: %d",
                                            m_dropped.sum() + m_outliers.sum(), m_outOfRange));
    if (m_observingHistory && m_historyObservers != nullptr)
        m_historyObservers->removeObserver(m_progressRelay.get());
    m_observingHistory = false;
}

void RTDataStat::applyExpressionColours()
{
    applyColourSteps(ExpressionSQL::getExpressionColor(m_valueExpression));
}

void RTDataStat::applyColouringType(const int& type)
{
    applyColourSteps(ExpressionSQL::getExpressionColor(type));
}

// Splits the stored steps into two lists in which entry i of one belongs to entry i of the other.
// Without stored steps the panel goes back to its default palette and does not keep the colours of
// the expression before.
void RTDataStat::applyColourSteps(const std::vector<DoubleHash>& steps)
{
    if (steps.empty())
    {
        m_gridPanel->setDefaultPalette();
        return;
    }
    DoubleObjArray thresholds;
    DoubleObjArray colours;
    for (const DoubleHash& step : steps)
    {
        thresholds.Add(recordValue(step, "value"));
        colours.Add(recordValue(step, "color"));
    }
    m_gridPanel->setColourMap(thresholds, colours);
}

wxString RTDataStat::filterFromBox() const
{
    const wxString text = m_filterBox->GetValue();
    return text == "None" ? wxString() : text;
}

// Puts the window back to empty cells before a new pass. The panel is detached before either grid
// is freed, and the requested symbols are released because the next expression may need others.
void RTDataStat::resetForAnalysis()
{
    // The worker must be gone before its stores are.
    stopPass();
    m_gridPanel->setStatGrid(nullptr);
    m_gridPanel->setMinCount(m_minCount, false);
    if (m_ratioGrid)
    {
        m_ratioGrid.reset();
        // SetValue sends no toggle event, so OnShowRatio does not run and hand the panel a grid
        // here.
        if (m_ratioToggle != nullptr)
            m_ratioToggle->SetValue(false);
    }
    createStores();
    releaseSymbols();
}

// Repeats the last range with the texts now in the boxes. The reset is done here too, because
// analyzeRange returns before its own when the history holds no live records; old results would
// then stay under a new expression.
void RTDataStat::OnEvaluate(wxCommandEvent&)
{
    m_valueExpression = m_expressionBox->GetValue();
    m_filterExpression = filterFromBox();
    resetForAnalysis();
    analyzeRange(m_firstRecord, m_lastRecord);
}

void RTDataStat::OnEditExpressions(wxCommandEvent&)
{
    {
        ExpressionEditDialog dialog;
        dialog.ShowModal();
    }
    // What was stored there is offered at once.
    loadBoxes();
}

void RTDataStat::OnMinCount(wxSpinEvent&)
{
    // Needs no new pass: the minimum only decides which cells are shown and may be written, while
    // the accumulators keep their values.
    m_minCount = m_minCountSpin->GetValue();
    m_gridPanel->setMinCount(m_minCount, true);
}

// Built on first use and kept, so the ids in m_menuNames and the handlers bound to them stay valid
// for the life of the window. Without a descriptor manager the menu is empty.
wxMenu* RTDataStat::buildSymbolMenu()
{
    if (m_symbolMenu != nullptr)
        return m_symbolMenu;
    m_symbolMenu = new wxMenu;
    GaugeDescManager* descriptors = GaugeDescManager::getInstance();
    std::vector<GaugeSymbolRecord> records;
    if (descriptors != nullptr)
        descriptors->getKnownSymbols(records);
    const size_t n = records.size();
    const wxString chosen = descriptors != nullptr ? descriptors->getSymbolTitle(m_valueName) : wxString();
    for (size_t i = 0; i < n; ++i)
    {
        if (breaksBefore(i, n))
            m_symbolMenu->Break();
        const int id = wxNewId();
        wxMenuItem* item = m_symbolMenu->AppendRadioItem(id, records[i].title, records[i].title);
        if (records[i].title == chosen)
            item->Check(true);
        // The menu shows titles, but an analysis needs the symbol's name, so the name is stored
        // under the item's id for OnSymbolMenu.
        m_menuNames[id] = records[i].name;
        m_symbolMenu->Bind(wxEVT_MENU, &RTDataStat::OnSymbolMenu, this, id);
    }
    return m_symbolMenu;
}

wxString RTDataStat::menuSymbol(int id) const
{
    const auto found = m_menuNames.find(id);
    return found != m_menuNames.end() ? found->second : wxString();
}

void RTDataStat::popUpSymbolMenu(wxMenu* menu)
{
    PopupMenu(menu);
}

void RTDataStat::OnRightDown(wxMouseEvent& event)
{
    // In VE-tune mode the expression is given, so there is no symbol to choose and the click is
    // passed on.
    if (m_veTuneMode)
    {
        event.Skip();
        return;
    }
    popUpSymbolMenu(buildSymbolMenu());
}

// A chosen symbol becomes the whole expression and is analysed at once over the last range, with
// the filter now in the box. Ids that are not in the menu's map are left alone.
void RTDataStat::OnSymbolMenu(wxCommandEvent& event)
{
    event.Skip();
    const auto found = m_menuNames.find(event.GetId());
    if (found == m_menuNames.end())
        return;
    m_filterExpression = filterFromBox();
    resetForAnalysis();
    m_valueExpression = found->second;
    analyzeRange(m_firstRecord, m_lastRecord);
    m_gridPanel->m_symbolName = found->second;
    m_expressionBox->SetValue(found->second);
}

void RTDataStat::notify(int code, int value)
{
    // A range arrives as first * cells + second, both row-major cell indices. In a 16 x 16 table
    // 4386 is 17 * 256 + 34, so the corners are (1, 1) and (2, 2). Read as unsigned, because the
    // packed number of a large table can pass the signed limit.
    const unsigned v = static_cast<unsigned>(value);
    const unsigned cells = static_cast<unsigned>(m_rows * m_columns);
    const unsigned columns = static_cast<unsigned>(m_columns);
    switch (code)
    {
    case STATTABLE_RANGE_SELECTED:
        m_selFirstRow = static_cast<int>((v / cells) / columns);
        m_selFirstColumn = static_cast<int>((v / cells) % columns);
        m_selSecondRow = static_cast<int>((v % cells) / columns);
        m_selSecondColumn = static_cast<int>((v % cells) % columns);
        break;
    case STATTABLE_STATISTIC:
        // The values that are not listed, such as 3, fall back to the mean.
        m_gridPanel->setStatistic(v == 0 || v == 1 || v == 2 || v == 4 ? static_cast<int>(v) : STAT_MEAN);
        break;
    case STATTABLE_CELL_SELECTED:
        if (v < cells)
            fillLegend(static_cast<int>(v));
        break;
    case STATTABLE_FIX_CELLS:
        fixSelectedCells();
        break;
    default:
        break;
    }
}

void RTDataStat::notify(int code, void* sender)
{
    // Only this window's own panel may open the histogram; the legend creates the window before
    // its curves are updated.
    if (code != STATTABLE_SHOW_HISTOGRAM || sender != static_cast<void*>(m_gridPanel))
        return;
    m_legend->showHistogram();
    m_legend->updateDistributions();
}

// Makes the cell the current one and the whole selection, then shows its figures in the legend.
// The selection is noted even during a pass, when the figures themselves cannot be read yet.
void RTDataStat::fillLegend(int index)
{
    m_currentRow = index / m_columns;
    m_currentColumn = index % m_columns;
    m_selFirstRow = m_selSecondRow = m_currentRow;
    m_selFirstColumn = m_selSecondColumn = m_currentColumn;
    // The worker appends to the value lists until the pass has been taken in.
    if (m_collecting)
        return;
    const bool ratio = m_veTuneMode && m_ratioToggle != nullptr && m_ratioToggle->GetValue();
    // With the ratio shown, the legend follows the percentages, not the collected values. The
    // ratio grid may be missing, hence the null test.
    RTCellStatGrid* grid = ratio ? m_ratioGrid.get() : m_statGrid.get();
    if (grid == nullptr)
        return;
    const RTCellAccumulator& acc = *grid->getCellAt(index);
    namespace ba = boost::accumulators;
    const int n = static_cast<int>(ba::count(acc));
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    double spread = 0;
    int dropped = 0;
    int outliers = 0;
    // An empty accumulator has no usable minimum, maximum or mean, so the zeros above stand for
    // it.
    if (n > 0)
    {
        minimum = ba::min(acc);
        maximum = ba::max(acc);
        mean = ba::weighted_mean(acc);
        // The accumulator's variance divides by the total weight, not by n - 1: 2, 4 and 6 give a
        // spread of about 1.63 here, while the raw spread from computeStatistics is 2.
        spread = std::sqrt(static_cast<float>(ba::weighted_variance(acc)));
        dropped = m_dropped.get(index);
        outliers = m_outliers.get(index);
    }
    const size_t cell = static_cast<size_t>(index);
    const double shown = shownStatistic(n, minimum, maximum, mean, spread);
    m_legend->m_fixed = m_gridPanel->isCellFixed(m_currentRow, m_currentColumn);
    double tableValue = 0;
    const Symbol* table = veTable();
    STDataMgrFacade* manager = configManager();
    if (table != nullptr && manager != nullptr)
        tableValue = static_cast<double>(manager->getValue(*table, m_rows - 1 - m_currentRow, m_currentColumn));
    const wxColour colour = m_gridPanel->cellColour(shown);
    m_gridPanel->SetFocus();
    // Three cases: VE-tune mode adds the value now in the table, the ratio view has no dropped
    // records or outliers of its own and shows 0 for both, and the plain window leaves the table
    // value out.
    const auto setCounts = [&] {
        if (m_veTuneMode && !ratio)
            m_legend->setCellValues(n, dropped, outliers, minimum, maximum, mean, tableValue, spread);
        else if (m_veTuneMode)
            m_legend->setCellValues(n, 0, 0, minimum, maximum, mean, spread);
        else
            m_legend->setCellValues(n, dropped, outliers, minimum, maximum, mean, spread);
    };
    // Too few values for a verdict: the figures are still given, but grey on white and not in the
    // cell's palette colour.
    if (n < m_minCount || n > m_maxCount)
    {
        m_legend->setCellColour(wxColour(255, 255, 255));
        m_legend->setTextColour(wxColour(160, 160, 160));
        setCounts();
        m_legend->updateDistributions();
        return;
    }
    m_legend->setCellColour(colour);
    m_legend->setTextColour(wxColour(0, 0, 0));
    setCounts();
    showRawValues(cell);
    m_legend->updateDistributions();
}

// The figure the grid shows for a cell, as the statistic chosen above it asks.
double RTDataStat::shownStatistic(int n, double minimum, double maximum, double mean, double spread) const
{
    switch (m_gridPanel->getStatistic())
    {
    case STAT_COUNT:
        return n;
    case STAT_MIN:
        return minimum;
    case STAT_MAX:
        return maximum;
    case STAT_VARIANCE:
        return spread;
    default:
        return mean;
    }
}

// The cell's raw values and their histogram into the legend.
void RTDataStat::showRawValues(size_t cell)
{
    // All accepted values, outliers included, so the histogram shows what the outlier filter has
    // cut away.
    const std::vector<double>& values = m_values[cell];
    const int rawCount = static_cast<int>(values.size());
    m_legend->setRawValues(rawCount, m_rawMin[cell], m_rawMax[cell], m_rawMean[cell], m_rawSpread[cell]);
    DoubleObjArray histogram;
    if (rawCount >= 1)
    {
        for (double v : values)
            histogram.Add(v);
        m_legend->setHistogramValues(m_rawMin[cell], m_rawMax[cell], histogram);
    }
    else
        m_legend->setHistogramValues(0, 0, histogram);
}

// Writes the mean of the selected cells into the VE table. Cells that are already fixed, hold
// fewer values than the minimum or have no counterpart in the table are passed over without a
// message. The means come from m_statGrid even while the ratio is shown, so a percentage is never
// written.
void RTDataStat::fixSelectedCells()
{
    if (!m_veTuneMode)
        return;
    const Symbol* table = veTable();
    STDataMgrFacade* manager = configManager();
    if (table == nullptr || manager == nullptr)
    {
        wxMessageBox(table == nullptr ? "This firmware has no VE table (veTable)!" : "No configuration is loaded.",
                     "Error", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    if (m_selFirstColumn == -1 && m_selFirstRow == -1)
    {
        wxMessageBox("Select cells first!", "Error", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // Without an expression every record was collected as 0: nothing to write into the table.
    if (m_valueExpression.empty())
    {
        wxMessageBox("No expression: the cells hold no values to write.", "Error", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // The shape gives columns first and rows second.
    const int tableRows = table->m_shape[1];
    const int tableColumns = table->m_shape[0];
    int fixed = 0;
    for (int r = m_selFirstRow; r <= m_selSecondRow; ++r)
        for (int c = m_selFirstColumn; c <= m_selSecondColumn; ++c)
        {
            if (r < 0 || c < 0 || r >= m_rows || c >= m_columns || m_gridPanel->isCellFixed(r, c))
                continue;
            const RTCellAccumulator& acc = *m_statGrid->getCellAt(r * m_columns + c);
            // The count is that of the accumulator, without outliers. During a pass the
            // accumulators are still empty, because computeStatistics fills them only at the end.
            if (static_cast<int>(boost::accumulators::count(acc)) < m_minCount)
                continue;
            const double mean = boost::accumulators::weighted_mean(acc);
            // Window rows run from the highest bin down and table rows from the lowest up: in a
            // table of 16 rows, r = 0 writes row 15 and r = 15 writes row 0.
            const int t = tableRows - 1 - r;
            // A window larger than the VE table would write into the settings beside it.
            if (t < 0 || c >= tableColumns)
                continue;
            manager->setValue(*table, t, c, mean);
            manager->commitCell(*table, t, c);
            // Marked so that a second run over the same selection does not write the cell again.
            m_gridPanel->markCellFixed(r, c);
            // The legend shows the current cell, so its mark must follow at once and not wait for
            // the next click.
            if (r == m_currentRow && c == m_currentColumn)
            {
                m_legend->m_fixed = true;
                m_legend->Refresh();
            }
            ++fixed;
        }
    // Once after the loop, so a large selection does not refresh the viewers cell by cell.
    manager->refreshViewers();
    const bool oneCell = m_selFirstRow == m_selSecondRow && m_selFirstColumn == m_selSecondColumn;
    // A single selected cell shows its change in the window itself; a message comes for several
    // cells, or when a larger selection yielded just one.
    if (fixed >= 2 || (fixed == 1 && !oneCell))
        wxMessageBox(wxString::Format("%d cells have been fixed", fixed), "Information", wxOK | wxICON_INFORMATION,
                     this);
}

void RTDataStat::OnTuneVETable(wxCommandEvent&)
{
    fixSelectedCells();
}

void RTDataStat::OnSelectAll(wxCommandEvent&)
{
    // Equal corners mean one cell, or none while all are still -1, and the click then selects the
    // whole table. Any larger selection shrinks to the current cell, so a second click undoes the
    // first.
    if (m_selFirstRow == m_selSecondRow && m_selFirstColumn == m_selSecondColumn)
    {
        m_selFirstRow = 0;
        m_selFirstColumn = 0;
        m_selSecondRow = m_rows - 1;
        m_selSecondColumn = m_columns - 1;
    }
    else
    {
        m_selFirstRow = m_selSecondRow = m_currentRow;
        m_selFirstColumn = m_selSecondColumn = m_currentColumn;
    }
    m_gridPanel->setSelection(m_selFirstRow, m_selFirstColumn, m_selSecondRow, m_selSecondColumn);
}

// Switches the panel between the collected values and their deviation from the VE table in
// percent. The ratio grid exists only while the toggle is on and is computed at that moment, so
// cells written later do not change it.
void RTDataStat::OnShowRatio(wxCommandEvent& event)
{
    if (m_ratioToggle == nullptr)
    {
        event.Skip();
        return;
    }
    if (m_ratioToggle->GetValue())
    {
        m_ratioGrid = std::make_unique<RTCellStatGrid>(m_rows, m_columns);
        const Symbol* table = veTable();
        STDataMgrFacade* manager = configManager();
        for (int n = m_rows - 1; n >= 0; --n)
        {
            // n counts table rows and r window rows, which run in opposite directions.
            const int r = m_rows - 1 - n;
            for (int c = 0; c < m_columns; ++c)
            {
                const RTCellAccumulator& acc = *m_statGrid->getCell(r, c);
                const int k = static_cast<int>(boost::accumulators::count(acc));
                // A cell without values, or without a table to compare with, stays empty in the
                // ratio grid and does not show as 0 percent.
                if (k == 0 || table == nullptr || manager == nullptr)
                    continue;
                const double m = boost::accumulators::weighted_mean(acc);
                // A mean of 83.7 against a table value of 80.2 gives 83 / 80 - 1, shown as 3.75
                // percent. A table value of exactly 0 has no ratio and leaves the cell empty.
                const double v = static_cast<double>(manager->getValue(*table, n, c));
                if (v == 0)
                    continue;
                // Whole numbers on both sides; a table value below 1 divides by a whole 0 and
                // shows as infinite, which tells the user the table holds next to nothing there.
                const double ratio = (std::trunc(m) / std::trunc(v) - 1) * 100;
                RTCellAccumulator* cell = m_ratioGrid->getCell(r, c);
                // The same ratio is entered once per collected value, so the cell keeps its count
                // and passes the minimum-count test just as it does in the normal view.
                for (int i = 0; i < k; ++i)
                    (*cell)(ratio, boost::accumulators::weight = 1.0);
            }
        }
        m_gridPanel->m_formatOverride = "%0.2f";
        applyColouringType(1);
        m_gridPanel->setStatGrid(m_ratioGrid.get());
        return;
    }
    if (!m_ratioGrid)
        return;
    // The panel must let go of the ratio grid before it is freed; format, colours and minimum are
    // then restored before the collected values are shown again.
    m_gridPanel->setStatGrid(nullptr);
    m_ratioGrid.reset();
    m_gridPanel->m_formatOverride = "%.0f";
    applyColouringType(2);
    m_gridPanel->setMinCount(m_minCount, false);
    m_gridPanel->setStatGrid(m_statGrid.get());
}

void RTDataStat::OnClose(wxCloseEvent&)
{
    // Nothing may still fill or draw from this window once it is closing: the worker ends first,
    // then the panel loses its grid, and only then are the observers told.
    stopPass();
    m_gridPanel->setStatGrid(nullptr);
    m_ratioGrid.reset();
    notifyObservers(kClosed, static_cast<void*>(this));
    // Told once: the destructor tells nobody again.
    m_observers.clear();
    // A top-level window may be deleted only later, after pending events, so the object can
    // outlive this call. Observers should treat it as closed from the notice on.
    Destroy();
}
