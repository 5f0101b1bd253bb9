/*
 * Builds one curve's editing panel from a description and keeps value fields, graph and live
 * reading in step. The constructor only binds events; init() resolves the symbols and then creates
 * the controls, so it has to run before the editor shows anything. Drags come back from the graph
 * as events and are written into the fields, which store them, while updateGraph() goes the other
 * way and rebuilds the points from the field texts. Live readings pass through refresh(), which
 * posts an event to the panel itself, and OnUpdateViewer() then moves the cursor or the line.
 * Wherever both live names are set, the x name wins over the y name.
 */
#include "tuning/curves/CurveEditor.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/CurveFileImport.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "formats/description/QuorCurveDialogDesc.h"
#include "tuning/editors/ConfigletPanel.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(CurveEditor, wxPanel);

wxBEGIN_EVENT_TABLE(CurveEditor, wxPanel)
    EVT_MOUSEWHEEL(CurveEditor::OnMouseWheel)
wxEND_EVENT_TABLE()

namespace
{
wxTextValidator curveFieldValidator()
{
    // The filter works on single characters, not on the whole text: "1-2" can be typed although it
    // is no number. Besides the characters of a number it lets q, w, e and r through in both
    // cases.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes("0123456789.-qwerQWER");
    return validator;
}

wxStaticText* boldHeading(wxWindow* parent, const wxString& text)
{
    auto* heading = new wxStaticText(parent, wxID_ANY, text);
    // GetFont() returns a copy, so the changed font has to be set again to take effect.
    wxFont font = heading->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(font);
    return heading;
}

// Reads a number from an event's values. found is false when the key is absent, the variant is
// null or it does not convert; the result means something only when found is true.
double curveHashDouble(const wxVariantHash& values, const char* key, bool& found)
{
    const auto at = values.find(key);
    double value = 0.0;
    found = at != values.end() && !at->second.IsNull() && at->second.Convert(&value);
    return value;
}

long curveHashLong(const wxVariantHash& values, const char* key, bool& found)
{
    const auto at = values.find(key);
    long value = 0;
    found = at != values.end() && !at->second.IsNull() && at->second.Convert(&value);
    return value;
}

} // namespace

bool CurveEditor::isCommand(const wxString& symbol)
{
    // wxString compares with the text behind the pointer, so a symbol read from elsewhere matches
    // as well as the constants themselves.
    for (const char* command : {kIncSmall, kIncLarge, kDecSmall, kDecLarge, kMoveLeft, kMoveRight, kMoveUp, kMoveDown})
        if (symbol == command)
            return true;
    return false;
}

std::vector<wxHotKeyManager::Binding> CurveEditor::defaultHotKeys()
{
    // The modifier is part of the key string, so Up and Ctrl+Up are separate bindings: the first
    // steps the value, the second moves the point.
    const int ctrl = wxKeyBind::MOD_CONTROL;
    return {
        {wxHotKeyManager::KeyString(WXK_UP, 0), kIncSmall, "Increase value"},
        {wxHotKeyManager::KeyString(WXK_PAGEUP, 0), kIncLarge, "Increase value (large step)"},
        {wxHotKeyManager::KeyString(WXK_DOWN, 0), kDecSmall, "Decrease value"},
        {wxHotKeyManager::KeyString(WXK_PAGEDOWN, 0), kDecLarge, "Decrease value (large step)"},
        {wxHotKeyManager::KeyString(WXK_LEFT, ctrl), kMoveLeft, "Move point left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, ctrl), kMoveRight, "Move point right"},
        {wxHotKeyManager::KeyString(WXK_UP, ctrl), kMoveUp, "Move point up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, ctrl), kMoveDown, "Move point down"},
    };
}

// Description and symbol table stay null here, so init() returns false and the axis getters give
// their defaults.
CurveEditor::CurveEditor() : StaticViewersController(nullptr, wxString())
{
    m_hotKeys = std::make_unique<wxHotKeyManager>("CurveEditor");
}

// The description may be null: name, help topic and axis settings then fall back, and init()
// refuses to build. Symbol table and description are kept as plain pointers and must outlive the
// editor's use of them.
CurveEditor::CurveEditor(wxWindow* parent, const QuorCurveDialogDesc* descriptor, SymbolMgr* symbols)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr),
      StaticViewersController(parent, descriptor != nullptr ? descriptor->topicHelp : wxString()),
      m_symbols(symbols),
      m_descriptor(descriptor)
{
    // refresh() and withdrawValues() queue this event to the panel itself, so the handler runs in
    // the event loop of the GUI thread.
    Bind(wxEVT_UPDATE_VIEWER, &CurveEditor::OnUpdateViewer, this);
    Bind(wxEVT_GENERAL, &CurveEditor::OnGraphEvent, this);
    // The window takes ownership of its drop target, so nothing here deletes it.
    SetDropTarget(new FileDropTarget<CurveEditor>(this));
    m_hotKeys = std::make_unique<wxHotKeyManager>(this);
}

// Takes the editor apart in a fixed order: graph, live registration, the fields' back pointers,
// then the objects those pointers led to.
CurveEditor::~CurveEditor()
{
    // Deleting a child window also takes it out of its parent's list, so the panel does not
    // destroy the graph a second time. With the pointer null, a late updateGraph() or
    // selectPoint() returns at once.
    delete m_graph;
    m_graph = nullptr;
    Logger::logMessage(0, "%s", "CurveEditor::~CurveEditor() ");
    if (m_symbolsRegistered)
    {
        Logger::logMessage(0, "%s", "CurveEditor::~CurveEditor() Unregister");
        // The live manager holds a plain pointer to this viewer, which must be gone before the
        // object is.
        if (m_liveMgr != nullptr)
            m_liveMgr->unregisterViewer(this);
        if (m_symbolsRegistered)
            unregisterSymbols();
    }
    // The fields outlive this part of the editor: the panel destroys them later.
    for (STArrayViewerTextCtrl* field : m_xFields)
    {
        field->m_owner = nullptr;
        field->m_hotKeys = nullptr;
    }
    for (STArrayViewerTextCtrl* field : m_yFields)
    {
        field->m_owner = nullptr;
        field->m_hotKeys = nullptr;
    }
    m_sequenceSymbol.reset();
    // Freed only after the loops above, so no field is left pointing at a destroyed hot key
    // manager.
    m_hotKeys.reset();
}

wxString CurveEditor::getName() const
{
    return m_descriptor != nullptr ? m_descriptor->name : wxString();
}

// Equal ends count as a range left out. xMin() and xMax() use the same test so that both ends fall
// back together: 0 and 0 give 0 to 100, while 20 and 80 are kept. A change to one test has to be
// made in the other.
double CurveEditor::xMin() const
{
    return m_descriptor == nullptr || m_descriptor->xAxisMin == m_descriptor->xAxisMax ? kDefaultMin
                                                                                        : m_descriptor->xAxisMin;
}

double CurveEditor::xMax() const
{
    return m_descriptor == nullptr || m_descriptor->xAxisMin == m_descriptor->xAxisMax ? kDefaultMax
                                                                                        : m_descriptor->xAxisMax;
}

// The same rule as for x: yMin() and yMax() must agree on when the range is missing.
double CurveEditor::yMin() const
{
    return m_descriptor == nullptr || m_descriptor->yAxisMin == m_descriptor->yAxisMax ? kDefaultMin
                                                                                        : m_descriptor->yAxisMin;
}

double CurveEditor::yMax() const
{
    return m_descriptor == nullptr || m_descriptor->yAxisMin == m_descriptor->yAxisMax ? kDefaultMax
                                                                                        : m_descriptor->yAxisMax;
}

// A count below 1 means none was given: 0 yields 11, 4 stays 4. For a made-up x axis this number
// also shapes the bin symbol, not just the graph's labels.
int CurveEditor::xLabelCount() const
{
    return m_descriptor == nullptr || m_descriptor->xAxisGridLines < 1 ? kDefaultLabelCount
                                                                       : int(m_descriptor->xAxisGridLines);
}

int CurveEditor::yLabelCount() const
{
    return m_descriptor == nullptr || m_descriptor->yAxisGridLines < 1 ? kDefaultLabelCount
                                                                       : int(m_descriptor->yAxisGridLines);
}

wxString CurveEditor::xLabelFormat() const
{
    return AggGraphControl::safeLabelFormat(m_descriptor != nullptr ? m_descriptor->xAxisFormat : wxString());
}

wxString CurveEditor::yLabelFormat() const
{
    return AggGraphControl::safeLabelFormat(m_descriptor != nullptr ? m_descriptor->yAxisFormat : wxString());
}

// Resolves the live, x and y symbols first and creates controls only when the needed ones exist,
// so a failed call leaves no half-built window. The controls are appended, not replaced, so it is
// meant to succeed once per editor.
bool CurveEditor::init(STDataMgrBase* configManager, RTDataMgrBase* liveManager)
{
    if (m_descriptor == nullptr || m_symbols == nullptr)
        return false;
    m_xRealTimeName = m_descriptor->xRealTimeName;
    m_yRealTimeName = m_descriptor->yRealTimeName;
    Logger::logMessage(0, "%s", " CurveEditor::init() - m_xRealTimeName >" + m_xRealTimeName + "<");

    const Symbol* xLive = nullptr;
    // A missing x live symbol is only logged and the editor is still built; refresh() finds no
    // symbol either and posts nothing. A missing y live symbol, looked up only when there is no x
    // name, ends the call.
    if (!m_xRealTimeName.empty())
    {
        xLive = m_symbols->find(m_xRealTimeName);
        if (xLive == nullptr)
            Logger::logMessage(0, "%s", " CurveEditor::init() - xRealTimeSymbol symbol not found : " + m_xRealTimeName);
    }
    else if (!m_yRealTimeName.empty() && m_symbols->find(m_yRealTimeName) == nullptr)
    {
        Logger::logMessage(0, "%s", " CurveEditor::init() - m_yRealTimeName symbol not found : " + m_yRealTimeName);
        return false;
    }

    m_xBinSymbol = m_symbols->find(m_descriptor->xBinSymbol);
    if (m_xBinSymbol == nullptr)
    {
        Logger::logMessage(0, "%s",
                           " CurveEditor::init() - m_xBinSymbol symbol not found : " + m_descriptor->xBinSymbol);
        Logger::logMessage(0, " CurveEditor::init() - addr of xRealTimeSymbol: %p ", static_cast<const void*>(xLive));
        // Only the reserved sequence name may lack a symbol; any other unknown x name is an error.
        if (m_descriptor->xBinSymbol != m_sequenceName)
            return false;
        m_sequenceSymbol = std::make_unique<Symbol>();
        m_sequenceSymbol->m_name = m_sequenceName;
        m_sequenceSymbol->m_isConst = true;
        m_sequenceSymbol->m_pageNo = -1;
        m_sequenceSymbol->m_offset = -1;
        m_sequenceSymbol->setArrayShape(true, 0, xLabelCount(), 1);
        m_xBinSymbol = m_sequenceSymbol.get();
    }

    m_yBinName = m_descriptor->yBinSymbol;
    if (m_symbols->find(m_yBinName) == nullptr)
    {
        Logger::logMessage(0, "%s", " CurveEditor::init() - dialog symbol not found : " + m_yBinName);
        // m_xBinSymbol may point into m_sequenceSymbol, so both are cleared together; otherwise
        // the pointer would dangle and isSequence() would stay true.
        m_xBinSymbol = nullptr;
        m_sequenceSymbol.reset();
        return false;
    }
    setDataMgr(configManager);
    // Needs m_xBinSymbol and m_yBinName settled, since the column builders use them without
    // testing for null.
    createControls(liveManager);
    return true;
}

// Creates one field per x bin. Real bins become viewers of the configuration data; the fields of a
// made-up axis get a computed text, are disabled and are not added as viewers.
wxSizer* CurveEditor::createXColumn(const wxTextValidator& validator)
{
    const QuorCurveDialogDesc& desc = *m_descriptor;
    auto* xColumn = new wxBoxSizer(wxVERTICAL);
    xColumn->Add(boldHeading(this, desc.xColumnLabel), 0, wxLEFT, 5);
    xColumn->Add(new wxStaticText(this, wxID_ANY, "[" + m_xBinSymbol->m_units + "]"), 0, wxLEFT | wxTOP | wxBOTTOM,
                 5);
    // A negative dimension becomes zero fields instead of reaching the loop.
    const int xCount = std::max(0, m_xBinSymbol->m_shape[0]);
    const wxString xFormat = xLabelFormat();
    const double x0 = xMin();
    const double x1 = xMax();
    // A step of 0 would leave the keys without effect, so it is read as not given and replaced by
    // 1, or by 10 for the large step.
    const double xSmall = desc.xSmallStep != 0.0 ? desc.xSmallStep : kDefaultSmallStep;
    const double xLarge = desc.xLargeStep != 0.0 ? desc.xLargeStep : kDefaultLargeStep;
    for (int i = 0; i < xCount; ++i)
    {
        auto* field = new STArrayViewerTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1),
                                                desc.readonly ? wxTE_READONLY : 0, validator);
        field->setCell(i, 0);
        // Borrowed from the editor, like m_owner below; the destructor clears both because the
        // field lives longer.
        field->m_hotKeys = m_hotKeys.get();
        field->SetName(m_xBinSymbol->m_name);
        // Each field keeps its own copy of the symbol, so later changes to m_xBinSymbol do not
        // reach it.
        field->m_symbol = *m_xBinSymbol;
        field->setDigits(m_xBinSymbol->m_digits);
        field->m_stepSmall = xSmall;
        field->m_stepLarge = xLarge;
        xColumn->Add(field, 0, wxALL, 1);
        if (!isSequence())
        {
            addViewer(field);
        }
        else
        {
            // One label has no spacing: the single value is the minimum.
            const double value = xCount > 1 ? x0 + (x1 - x0) / (xCount - 1) * i : x0;
            // With a range of 0 to 100 and 11 fields the spacing is 100 / 10 = 10, so field 3
            // shows 30 and the last one 100. ChangeValue() sends no text event, unlike SetValue().
            field->ChangeValue(AggGraphControl::formatLabel(xFormat, value));
            // A disabled field cannot take the focus; OnGraphEvent() relies on that state to
            // choose the y field when a point is selected.
            field->Disable();
        }
        field->m_owner = this;
        // The position in the vector is the bin's row and must match the graph's point index.
        m_xFields.push_back(field);
    }
    return xColumn;
}

// The y counterpart of createXColumn(). ySymbol must not be null, which init() has checked by
// name. Each of these fields is a viewer, since y values are stored even when the x axis is made
// up.
wxSizer* CurveEditor::createYColumn(const Symbol* ySymbol, const wxTextValidator& validator)
{
    const QuorCurveDialogDesc& desc = *m_descriptor;
    auto* yColumn = new wxBoxSizer(wxVERTICAL);
    yColumn->Add(boldHeading(this, desc.yColumnLabel), 0, wxLEFT, 5);
    yColumn->Add(new wxStaticText(this, wxID_ANY, "[" + ySymbol->m_units + "]"), 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    // Counted from the y symbol alone, so the columns may differ in length; updateGraph() then
    // pairs only the common rows.
    const int yCount = std::max(0, ySymbol->m_shape[0]);
    const double ySmall = desc.ySmallStep != 0.0 ? desc.ySmallStep : kDefaultSmallStep;
    const double yLarge = desc.yLargeStep != 0.0 ? desc.yLargeStep : kDefaultLargeStep;
    for (int i = 0; i < yCount; ++i)
    {
        auto* field = new STArrayViewerTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1), 0);
        field->SetValidator(validator);
        field->setCell(i, 0);
        field->m_hotKeys = m_hotKeys.get();
        field->SetName(ySymbol->m_name);
        field->m_symbol = *ySymbol;
        field->setDigits(ySymbol->m_digits);
        field->m_stepSmall = ySmall;
        field->m_stepLarge = yLarge;
        yColumn->Add(field, 0, wxALL, 1);
        addViewer(field);
        field->m_owner = this;
        m_yFields.push_back(field);
    }
    return yColumn;
}

// Sets up the graph from the description and symbols, fills it with points and prepares the live
// display. It needs both field columns, since the points are read from their texts.
void CurveEditor::createGraph(const Symbol* ySymbol, RTDataMgrBase* liveManager)
{
    const QuorCurveDialogDesc& desc = *m_descriptor;
    const double x0 = xMin();
    m_graph = new AggGraphControl(this);
    m_graph->SetInitialSize(wxSize(400, 400));
    m_graph->m_xMin = x0;
    m_graph->m_xMax = xMax();
    m_graph->m_xLabelCount = xLabelCount();
    m_graph->m_yMin = yMin();
    m_graph->m_yMax = yMax();
    m_graph->m_yLabelCount = yLabelCount();
    m_graph->m_showHorizontalHelpLine = desc.showHorizontalHelpLine;
    m_graph->m_showVerticalHelpLine = desc.showVerticalHelpLine;
    m_graph->m_xLabelFormat = xLabelFormat();
    m_graph->m_yLabelFormat = yLabelFormat();
    // Dragging is limited by the symbols' own lo and hi, not by the visible axis range, so the two
    // can differ.
    m_graph->m_xDragMin = m_xBinSymbol->m_lo;
    m_graph->m_xDragMax = m_xBinSymbol->m_hi;
    m_graph->m_yDragMin = ySymbol->m_lo;
    m_graph->m_yDragMax = ySymbol->m_hi;

    // The points have to exist before the first one can be selected.
    updateGraph();
    m_graph->setSelectedPoint(0);

    // An x reading is shown as a cursor that runs along the curve, a y reading as a line at its
    // height. Both start at the low end of the axis until a value arrives; with neither name the
    // editor does not register for live data.
    if (!m_xRealTimeName.empty())
    {
        m_graph->m_showCursor = true;
        m_graph->m_cursorX = x0;
        m_graph->m_cursorY = yMin();
        registerLive(liveManager);
    }
    else if (!m_yRealTimeName.empty())
    {
        m_graph->m_showLiveLine = true;
        m_graph->m_liveLineY = yMin();
        registerLive(liveManager);
    }
}

void CurveEditor::createControls(RTDataMgrBase* liveManager)
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    // Set before anything is added because addConfigletPanel() later fetches this sizer through
    // GetSizer().
    SetSizer(mainSizer);
    const QuorCurveDialogDesc& desc = *m_descriptor;
    const wxTextValidator validator = curveFieldValidator();
    wxSizer* xColumn = createXColumn(validator);
    const Symbol* ySymbol = m_symbols->find(m_yBinName);
    wxSizer* yColumn = createYColumn(ySymbol, validator);
    // Comes after both columns, whose fields it reads, and before the layout, which needs m_graph.
    createGraph(ySymbol, liveManager);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(xColumn, 0, wxALL, 5);
    columns->Add(yColumn, 0, wxALL, 5);
    auto* fieldsBox = new wxBoxSizer(wxVERTICAL);
    fieldsBox->Add(columns, 0, 0, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(fieldsBox, 0, 0, 0);
    row->Add(m_graph, 1, wxEXPAND, 0);
    mainSizer->Add(row, 1, wxEXPAND, 0);

    addConfigletPanel();
    SetLabel(desc.title);
    // Last, because it depends on m_liveMgr, which registerLive() sets while the graph is created.
    // Without a live manager it does nothing.
    registerSymbols();
}

// With a null manager m_liveMgr stays null, and registerSymbols() and unregisterSymbols() then
// return at once: the curve can be edited without live data.
void CurveEditor::registerLive(RTDataMgrBase* liveManager)
{
    if (liveManager == nullptr)
        return;
    liveManager->registerViewer(this);
    m_liveMgr = liveManager;
    m_manager = liveManager;
    liveManager->setViewersChanged();
}

void CurveEditor::addConfigletPanel()
{
    const wxString folder =
        DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true) + getName() + wxFileName::GetPathSeparator();
    // An empty name has to be refused: the path would then name no curve's own folder. A curve
    // without a folder simply gets no panel.
    if (getName().empty() || !wxDirExists(folder))
        return;
    auto* panel = new ConfigletPanel(this, folder, m_symbols);
    // Joins the editor's viewers, so the panel is handled together with the value fields.
    addViewer(panel);
    GetSizer()->Add(panel, 0, wxEXPAND, 0);
}

// Rebuilds all points from what the fields show at present, including text not yet stored.
void CurveEditor::updateGraph()
{
    if (m_graph == nullptr)
        return;
    m_graph->m_points.clear();
    // With 8 x fields and 6 y fields there are 6 points; the last two x fields have none.
    const size_t n = std::min(m_xFields.size(), m_yFields.size());
    for (size_t i = 0; i < n; ++i)
    {
        // The parse results are not tested, so a row with unreadable text is not skipped. Skipping
        // it would shift the later points, and the index in a graph event would name the wrong
        // row.
        double x = 0.0;
        double y = 0.0;
        STArrayViewerTextCtrl::parseNumber(m_xFields[i]->GetValue(), x);
        STArrayViewerTextCtrl::parseNumber(m_yFields[i]->GetValue(), y);
        m_graph->addPoint(x, y);
    }
    m_graph->Refresh(true);
}

void CurveEditor::selectPoint(int index)
{
    if (m_graph == nullptr)
        return;
    m_graph->setSelectedPoint(index);
    m_graph->Refresh(true);
}

void CurveEditor::moveSelectedLeft()
{
    if (m_graph != nullptr)
        m_graph->moveSelectedLeft();
}

void CurveEditor::moveSelectedRight()
{
    if (m_graph != nullptr)
        m_graph->moveSelectedRight();
}

void CurveEditor::moveSelectedUp()
{
    if (m_graph != nullptr)
        m_graph->moveSelectedUp();
}

void CurveEditor::moveSelectedDown()
{
    if (m_graph != nullptr)
        m_graph->moveSelectedDown();
}

// Picks the curve's one reading out of the live values, limits it to the axis and queues it. When
// the symbol or the reading is missing nothing is posted, so the display stays as it was.
void CurveEditor::refresh(DoubleHash* values)
{
    double value = 0.0;
    // Returns whether there is something to post and leaves the number in value. On an axis of 0
    // to 100 a reading of 130 becomes 100 and -5 becomes 0, so the marker stays at the edge
    // instead of leaving the graph.
    const auto take = [&](const wxString& name, double low, double high) {
        if (m_symbols == nullptr || m_symbols->find(name) == nullptr || values == nullptr)
            return false;
        double reading = LiveValue::kNone;
        if (!LiveReading::read(values, name, reading))
            return false;
        // No value is passed on as such, not as the axis's low end.
        value = LiveValue::isLive(reading) ? std::max(std::min(reading, high), low) : LiveValue::kNone;
        return true;
    };
    if (!m_xRealTimeName.empty())
    {
        if (!take(m_xRealTimeName, xMin(), xMax()))
            return;
    }
    else if (!m_yRealTimeName.empty())
    {
        if (!take(m_yRealTimeName, yMin(), yMax()))
            return;
    }
    // The graph changes on the GUI thread only.
    auto* event = new UpdateViewerEvent(0);
    event->getValues()["data"] = value;
    // QueueEvent() takes ownership of the event and may be called from another thread; the handler
    // runs later.
    QueueEvent(event);
}

void CurveEditor::withdrawValues()
{
    if (m_xRealTimeName.empty() && m_yRealTimeName.empty())
        return;
    // Queued behind any value posted before, so none of them shows afterwards.
    auto* event = new UpdateViewerEvent(0);
    // The marker for no value makes OnUpdateViewer() hide the cursor or line.
    event->getValues()["data"] = LiveValue::kNone;
    QueueEvent(event);
}

// Requests a single symbol, by the same x-before-y choice as the rest. The flag keeps a repeated
// call from requesting it twice, so one release is enough.
void CurveEditor::registerSymbols()
{
    if (m_symbolsRegistered || m_liveMgr == nullptr)
        return;
    if (!m_xRealTimeName.empty())
        m_liveMgr->requestSymbol(m_xRealTimeName);
    else if (!m_yRealTimeName.empty())
        m_liveMgr->requestSymbol(m_yRealTimeName);
    else
        return;
    m_symbolsRegistered = true;
}

void CurveEditor::unregisterSymbols()
{
    if (!m_symbolsRegistered || m_liveMgr == nullptr)
        return;
    // Must name the same symbol registerSymbols() requested; the choice is repeated here, so a
    // change to the order belongs in both.
    m_liveMgr->releaseSymbol(!m_xRealTimeName.empty() ? m_xRealTimeName : m_yRealTimeName);
    m_symbolsRegistered = false;
}

// Places the cursor on the curve by taking its height from the points at x. The graph must exist,
// which both callers check. Whether the cursor is shown is not touched here.
void CurveEditor::setCursorAt(double x)
{
    m_graph->m_cursorX = x;
    m_graph->m_cursorY = m_graph->interpolate(x);
    m_graph->Refresh(true);
}

// Runs on the GUI thread for values queued by refresh() and withdrawValues(). An event without a
// usable number under "data" is ignored.
void CurveEditor::OnUpdateViewer(UpdateViewerEvent& event)
{
    if (m_graph == nullptr)
        return;
    bool found = false;
    const double data = curveHashDouble(event.getValues(), "data", found);
    if (!found)
        return;
    // Without a live value nothing stands where the last one left it.
    const bool live = data > LiveValue::kNone;
    if (!m_xRealTimeName.empty())
    {
        // Position is left alone when there is no value; hiding the cursor is enough, and the next
        // live value sets it anew.
        m_graph->m_showCursor = live;
        if (live)
            setCursorAt(data);
        else
            m_graph->Refresh(true);
    }
    else if (!m_yRealTimeName.empty())
    {
        m_graph->m_showLiveLine = live;
        // The line needs only its height, with no lookup on the curve.
        if (live)
            m_graph->m_liveLineY = data;
        m_graph->Refresh(true);
    }
}

void CurveEditor::OnMouseWheel(wxMouseEvent& event)
{
    if (m_graph == nullptr)
        return;
    // One wheel event moves the cursor by a hundredth of the x range: 1 on an axis of 0 to 100,
    // whatever the amount of rotation. The wheel keeps its own position, so live values do not
    // alter where it continues.
    const double step = (xMax() - xMin()) / 100.0;
    if (event.GetWheelRotation() > 0)
        m_wheelPosition += step;
    else
        m_wheelPosition -= step;
    setCursorAt(m_wheelPosition);
}

// Carries the user's work on the graph back to the fields. The event's text names the action and
// its values hold the point's index and coordinates.
void CurveEditor::OnGraphEvent(GeneralEvent& event)
{
    const wxString& name = event.getText();
    const wxVariantHash& values = event.getValues();
    if (name == "point_moved")
    {
        bool hasX = false;
        bool hasY = false;
        bool hasIndex = false;
        const double px = curveHashDouble(values, "px", hasX);
        const double py = curveHashDouble(values, "py", hasY);
        const long idx = curveHashLong(values, "idx", hasIndex);
        // The sign is tested before the cast: -1 as size_t would be a huge row. An incomplete
        // event changes neither field.
        if (!hasX || !hasY || !hasIndex || idx < 0)
            return;
        const size_t row = size_t(idx);
        // A made-up axis has no place to store x, so only y follows the drag there. x and y are
        // bounded separately because the columns may differ in length.
        if (row < m_xFields.size() && m_xBinSymbol != nullptr && !isSequence())
        {
            // The text comes first because storing and committing act on the field itself and take
            // no value.
            m_xFields[row]->setValueText(px);
            m_xFields[row]->storeValues();
            m_xFields[row]->commitValues();
        }
        if (row < m_yFields.size())
        {
            m_yFields[row]->setValueText(py);
            m_yFields[row]->storeValues();
            m_yFields[row]->commitValues();
        }
    }
    else if (name == "point_dropped")
    {
        // Done once when the drag ends, not for each move.
        if (m_dataMgr != nullptr)
            m_dataMgr->readPagesOrRefresh();
    }
    else if (name == "point_selected")
    {
        bool hasIndex = false;
        const long idx = curveHashLong(values, "idx", hasIndex);
        if (!hasIndex || idx < 0)
            return;
        const size_t row = size_t(idx);
        // The x field is preferred; when it is disabled, as on a made-up axis, the focus goes to
        // the y field of the same row.
        if (row < m_xFields.size() && m_xFields[row]->IsEnabled())
            m_xFields[row]->SetFocus();
        else if (row < m_yFields.size() && m_yFields[row]->IsEnabled())
            m_yFields[row]->SetFocus();
    }
}

void CurveEditor::importFromFile(const wxString& path)
{
    if (m_dataMgr == nullptr || m_symbols == nullptr)
        return;
    const Symbol* ySymbol = m_symbols->find(m_yBinName);
    // A null x symbol tells the import to leave the x bins out.
    const Symbol* xSymbol = isSequence() ? nullptr : m_xBinSymbol;
    const bool read = CurveFileImport::apply(path, *m_symbols, *m_dataMgr, ySymbol, int(m_yFields.size()), xSymbol,
                                             int(m_xFields.size()));
    // Refreshed even after a failed read, since the import writes the cells back in either case.
    m_dataMgr->refreshViewers();
    if (!read)
        wxMessageBox("The file " + path + " could not be imported: it cannot be read or it is not a configuration "
                     "of this firmware.",
                     "Import", wxOK | wxICON_WARNING, this);
}

bool CurveEditor::dropFiles(const wxArrayString& filenames)
{
    // Several files at once are refused as a whole, not imported one after another.
    if (filenames.size() != 1 || !wxFileExists(filenames[0]))
        return false;
    wxString extension;
    // SplitPath() gives the extension without its dot, and the comparison minds the case: "a.txt"
    // is taken, "a.TXT" is not.
    wxFileName::SplitPath(filenames[0], nullptr, nullptr, nullptr, &extension);
    if (extension != "quorcfg" && extension != "txt")
        return false;
    importFromFile(filenames[0]);
    // True means the file was accepted for import; a failed read is reported by importFromFile()
    // in its own message.
    return true;
}
