/*
 * Binds one table of the description to an editing control and keeps three parties in step: the
 * control, the working values and the live readings. setTable() builds the control and its viewers
 * and registers them, and unbindTable() undoes that, so a change of table runs the two in that
 * order. Edits come from the control as events, which the viewers store in the working image
 * before the viewers are refreshed. Live readings take the other way: refresh() posts them as an
 * event, and its handler moves the mark. Steps that would drop unsent edits ask the user first.
 */
#include "tuning/tables/TableEditor.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMatrix.h"
#include "foundation/common/SignatureName.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/TblMapDesc.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/UnsentEditsQuestion.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "foundation/events/TableEditorEvent.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/STViewerTable.h"
#include "tuning/tables/STViewerTableColHeader.h"
#include "tuning/tables/STViewerTableRowHeader.h"
#include "tuning/tables/TableEditor3D.h"
#include "tuning/tables/TableFileImport.h"
#include "tuning/tables/TableMapper.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>
#include <vector>

wxBEGIN_EVENT_TABLE(TableEditor, UserConfigGaugeBase)
    EVT_SIZE(TableEditor::OnSize)
    EVT_KEY_DOWN(TableEditor::OnKeyDown)
    EVT_KEY_UP(TableEditor::OnKeyUp)
wxEND_EVENT_TABLE()

namespace
{
// Reads one number out of a posted event. A missing key, a null variant and a variant that does
// not convert all give 0.0, so the caller cannot tell them from a real zero.
double tableLiveValue(const wxVariantHash& values, const wxString& key)
{
    const wxVariantHash::const_iterator found = values.find(key);
    double value = 0.0;
    if (found == values.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0.0;
    return value;
}

using ToolButtons = StaticControlPanel;
// Refresh, Burn, the mapper's Remap, Close.
constexpr int kOwnMapperButtons =
    ToolButtons::BUTTON_REFRESH | ToolButtons::BUTTON_BURN | ToolButtons::BUTTON_REMAP | ToolButtons::BUTTON_CLOSE;
// The linked window: Refresh, Send, Burn, Close, "<", ">", with Import for a 2D table and the
// mapper's opener where the table asks for it.
constexpr int kLinked3DButtons = ToolButtons::BUTTON_REFRESH | ToolButtons::BUTTON_SEND | ToolButtons::BUTTON_BURN |
                                 ToolButtons::BUTTON_CLOSE | ToolButtons::BUTTON_PREVIOUS | ToolButtons::BUTTON_NEXT;
// Import raises the row from 3095 by 128 to 3223, and the mapper's opener raises that by 32 to
// 3255.
constexpr int kLinked2DButtons = kLinked3DButtons | ToolButtons::BUTTON_IMPORT;
constexpr int kLinkedMapperButtons = kLinked2DButtons | ToolButtons::BUTTON_MAPPER;
// Ties the named flags to the numeric rows: a change to a button flag that alters one of these
// sums stops the build here.
static_assert(kOwnMapperButtons == 29 && kLinked3DButtons == 3095 && kLinked2DButtons == 3223 &&
                  kLinkedMapperButtons == 3255,
              "button rows of the table tools");

} // namespace

TableEditor::TableEditor(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                         GaugeDescManager* descManager, GaugeProperties& properties)
    : UserConfigGaugeBase(parent, id, groupManager, descManager, properties),
      m_gaugeDescManager(descManager)
{
    Bind(wxEVT_UPDATE_VIEWER, &TableEditor::OnUpdateViewer, this);
    Bind(wxEVT_TABLE_EDITOR, &TableEditor::OnTableEditorEvent, this);
    // The window owns its drop target once it is set, so the destructor does not delete it.
    SetDropTarget(new FileDropTarget<TableEditor>(this));
}

// unbindTable() takes the viewers and the editor off both managers, which would otherwise keep
// pointers to deleted objects. It needs m_dataMgr and m_rtDataMgr still set.
TableEditor::~TableEditor()
{
    clearMenuTables();
    unbindTable();
}

// The managers and the description must be in place before setTable(), which looks up the table,
// registers the viewers and fills the control through them. With a null description no table is
// found and the editor stays empty.
void TableEditor::init(const wxString& tableName, STDataMgrBase* configManager, RTDataMgrBase* liveManager,
                       MTConfigData* description)
{
    setDataMgr(configManager);
    m_rtDataMgr = liveManager;
    m_configData = description;
    setTable(tableName);
}

// Builds an editor as a child of the panel, which therefore owns it, and adds it to the panel's
// sizer if there is one. The result is not null even when setTable() could not bind the table; the
// editor is then empty. The key binding made on the panel names the editor as its handler, and
// wxWidgets drops such a binding when the handler is destroyed, so a panel may delete its editor
// and create another.
TableEditor* TableEditor::createForDialog(wxWindow* panel, const QuorTableDesc& table, STDataMgrBase* configManager,
                                          RTDataMgrBase* liveManager, MTConfigData* description,
                                          GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                                          UserDialogStepIF* dialogManager)
{
    GaugeProperties properties;
    properties.name = table.name;
    auto* editor = new TableEditor(panel, -1, groupManager, descManager, properties);
    editor->init(table.name, configManager, liveManager, description);
    editor->m_dialogName = table.name;
    editor->setDialogManager(dialogManager);
    editor->SetInitialSize(wxSize(400, 300));
    // Keys typed anywhere in the panel reach the table.
    panel->Bind(wxEVT_KEY_DOWN, &TableEditor::OnKeyDown, editor);
    if (wxSizer* sizer = panel->GetSizer())
        sizer->Add(editor, 1, wxEXPAND);
    return editor;
}

const QuorTableDesc* TableEditor::findTable(const wxString& name) const
{
    if (m_configData == nullptr)
        return nullptr;
    // find, never indexing: an unknown name must not enter the description.
    const auto found = m_configData->m_tableDescs.find(name);
    // An entry that holds a null pointer also gives null, so callers need to test only the result.
    return found == m_configData->m_tableDescs.end() ? nullptr : found->second;
}

bool TableEditor::is3D() const
{
    const QuorTableDesc* table = findTable(m_tableName);
    return table != nullptr && table->is3D;
}

// Maps a title as the menu shows it back to the table's name. "Fuel 3D" is split into "Fuel" and a
// wish for a 3D table, so it matches only a 3D entry titled "Fuel"; plain "Fuel" matches only a 2D
// one. The first match is returned, and an empty string when there is none.
wxString TableEditor::findTableByTitle(const wxString& title) const
{
    if (m_configData == nullptr)
        return wxString();
    wxString plain;
    const bool wants3D = title.EndsWith(wxS(" 3D"), &plain);
    // EndsWith() fills the output only when the suffix is there, so a 2D title has to be copied by
    // hand.
    if (!wants3D)
        plain = title;
    for (const auto& entry : m_configData->m_tableDescs)
    {
        if (entry.second != nullptr && entry.second->title == plain && entry.second->is3D == wants3D)
            return entry.first;
    }
    return wxString();
}

// A 3D table gets the surface view, which also needs the gauge's id and name; any other table gets
// the grid. Either one is a child window of this editor, and deleteControl() may delete it
// earlier.
TableEditorControlBase* TableEditor::createTableControl(const QuorTableDesc& table)
{
    if (!table.is3D)
        return new QUORTableEditor(this, this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    const GaugeProperties& record = getGroupProperties();
    auto* view = new TableEditor3D(this, this, m_gaugeDescManager, record.id, record.name, wxID_ANY,
                                   wxDefaultPosition, wxDefaultSize);
    // No border; the keys stay the view's own rather than moving the focus through the panel.
    view->SetWindowStyleFlag(wxBORDER_NONE | wxWANTS_CHARS);
    return view;
}

// Expects no table to be bound: it overwrites the control and viewer pointers without releasing
// what they held, so changeTable() calls unbindTable() first. An unknown table or a missing symbol
// ends it before anything is built. The name is then already stored, but there is no control,
// which is why the other methods test m_tableControl.
void TableEditor::setTable(const wxString& tableName)
{
    m_tableName = tableName;
    const QuorTableDesc* table = findTable(tableName);
    if (table == nullptr)
        return;
    // The live z symbol is optional. Without a name for it the z lookup is skipped and its absence
    // is no error, whereas the bins and both live axis symbols are required.
    m_hasLiveValue = !table->zRTSymbol.empty();
    const Symbol* xBins = m_configData->getSymbol(table->xSTSymbol);
    const Symbol* yBins = m_configData->getSymbol(table->ySTSymbol);
    const Symbol* zBins = m_configData->getSymbol(table->zSTSymbol);
    const Symbol* xLive = m_configData->getSymbol(table->xRTSymbol);
    const Symbol* yLive = m_configData->getSymbol(table->yRTSymbol);
    const Symbol* zLive = m_hasLiveValue ? m_configData->getSymbol(table->zRTSymbol) : nullptr;
    if (xBins == nullptr || yBins == nullptr || zBins == nullptr || xLive == nullptr || yLive == nullptr ||
        (m_hasLiveValue && zLive == nullptr))
        return;

    TableEditorControlBase* control = createTableControl(*table);
    if (control == nullptr)
        return;
    m_tableControl = control;
    GetSizer()->Add(control, 1, wxEXPAND, 0);
    setTitle(table->title);
    // The editor stays the control's focus sink: its title bar follows the control's focus.
    control->setFocusParentSink(this);
    setControl(control);
    bindControl(control);

    control->setRowLabelDigits(yBins->m_digits);
    control->setColLabelDigits(xBins->m_digits);
    control->setValueLabelDigits(zBins->m_digits);
    control->setLoadValueEnabled(m_hasLiveValue);
    control->setDigits(table->numberWidth, table->numberPrec);
    control->setSmallStep(table->smallCellStep);
    control->setLargeStep(table->largeCellStep);

    // The viewers must exist before the managers can be given them below.
    addViewers(control, *xBins, *yBins, *zBins);

    // The y bins run down the rows and the x bins along the columns: 12 y bins and 16 x bins make
    // a table of 12 rows by 16 columns.
    const int rows = yBins->m_shape[0];
    const int columns = xBins->m_shape[0];
    if (table->is3D)
        control->setSurfaceSize(rows, columns);
    else
        control->setTableSize(rows, columns);

    // These names are the keys for refresh(), registerSymbols() and unregisterSymbols(), so they
    // must stay the same for as long as the symbols are requested.
    m_xRealTime = table->xRTSymbol;
    m_yRealTime = table->yRTSymbol;
    m_zRealTime = m_hasLiveValue ? table->zRTSymbol : wxString();

    if (m_dataMgr != nullptr)
    {
        m_dataMgr->registerViewer(m_tableViewer);
        m_dataMgr->registerObserver(m_tableViewer);
        m_dataMgr->registerViewer(m_colHeader);
        m_dataMgr->registerViewer(m_rowHeader);
    }

    control->setMinValue(zBins->m_lo);
    control->setMaxValue(zBins->m_hi);
    control->setRowAxisMin(yBins->m_lo);
    control->setRowAxisMax(yBins->m_hi);
    control->setColAxisMin(xBins->m_lo);
    control->setColAxisMax(xBins->m_hi);

    // The control has its size, digits and limits by now, so the first fill lands in a table of
    // the right shape.
    updateAll();

    if (m_rtDataMgr != nullptr)
    {
        // The editor joins the live manager only now, when the control and the live names that a
        // reading needs are set.
        m_rtDataMgr->registerViewer(this);
        m_manager = m_rtDataMgr;
    }
    SetLabel(table->title);
    Layout();
}

// The control's keys, clicks, motion and focus reach the editor as its gauge's own.
void TableEditor::bindControl(TableEditorControlBase* control)
{
    auto* gauge = static_cast<UserConfigGaugeBase*>(this);
    control->Bind(wxEVT_KEY_DOWN, &UserConfigGaugeBase::OnKeyDown, gauge);
    control->Bind(wxEVT_LEFT_DOWN, &UserConfigGaugeBase::OnLeftDown, gauge);
    control->Bind(wxEVT_LEFT_UP, &UserConfigGaugeBase::OnLeftUp, gauge);
    control->Bind(wxEVT_MOTION, &UserConfigGaugeBase::OnMotion, gauge);
    control->Bind(wxEVT_SET_FOCUS, &UserConfigGaugeBase::OnTitleBarSetFocus, gauge);
    control->Bind(wxEVT_KILL_FOCUS, &UserConfigGaugeBase::OnTitleBarKillFocus, gauge);

}

// The viewers of the two axes and of the table, on the control.
void TableEditor::addViewers(TableEditorControlBase* control, const Symbol& xBins, const Symbol& yBins,
                             const Symbol& zBins)
{
    // The row header carries the y symbol and the column header the x symbol, matching the row and
    // column counts in setTable(). m_viewers lists the same objects for the controller;
    // unbindTable() deletes them through the three named pointers and then clears the list.
    m_rowHeader = new STViewerTableRowHeader(control);
    m_rowHeader->m_symbol = yBins;
    m_colHeader = new STViewerTableColHeader(control);
    m_colHeader->m_symbol = xBins;
    m_tableViewer = new STViewerTable(control);
    m_tableViewer->m_symbol = zBins;
    m_viewers.push_back(m_rowHeader);
    m_viewers.push_back(m_colHeader);
    m_viewers.push_back(m_tableViewer);
}

void TableEditor::deleteControl()
{
    if (m_tableControl == nullptr)
        return;
    TableEditorControlBase* control = m_tableControl;
    // The pointer is cleared before the delete, so a resize or a live point handled in the
    // meantime finds no control and returns.
    m_tableControl = nullptr;
    setControl(nullptr);
    control->setFocusParentSink(nullptr);
    if (wxSizer* sizer = GetSizer())
        sizer->Detach(control);
    // Its bindings to this editor go with it.
    delete control;
}

// Undoes setTable() and may run when nothing is bound, since each pointer is tested or may be
// null. The order matters: the managers let go of the viewers and the editor first, then the live
// symbols are released under their old names, then the viewers are deleted, and the control they
// were built on goes last.
void TableEditor::unbindTable()
{
    for (STDataViewerBase* viewer : {static_cast<STDataViewerBase*>(m_tableViewer),
                                     static_cast<STDataViewerBase*>(m_colHeader),
                                     static_cast<STDataViewerBase*>(m_rowHeader)})
    {
        if (viewer == nullptr)
            continue;
        if (m_dataMgr != nullptr)
            m_dataMgr->unregisterViewer(viewer);
        removeViewer(viewer);
    }
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(this);
    // The names go even when the manager no longer held the editor.
    unregisterSymbols();
    delete m_tableViewer;
    delete m_colHeader;
    delete m_rowHeader;
    m_tableViewer = nullptr;
    m_colHeader = nullptr;
    m_rowHeader = nullptr;
    m_viewers.clear();
    deleteControl();
}

// Looks for the bound table and its two axes among the changed cells, by symbol name. A symbol
// listed with no marks counts as unchanged, and edits to other tables do not matter here.
bool TableEditor::hasUnsentEdits() const
{
    if (m_dataMgr == nullptr)
        return false;
    const STDataCellMarks& changed = m_dataMgr->getChangedCells();
    const auto holds = [&changed](const Symbol& symbol) {
        const auto found = changed.find(symbol.m_name);
        return found != changed.end() && !found->second.empty();
    };
    return (m_tableViewer != nullptr && holds(m_tableViewer->m_symbol)) ||
           (m_rowHeader != nullptr && holds(m_rowHeader->m_symbol)) ||
           (m_colHeader != nullptr && holds(m_colHeader->m_symbol));
}

// Used before a change of table. It asks only while online; false means the user chose to stay and
// the caller must leave the table as it is.
bool TableEditor::settleUnsentEdits()
{
    // Offline the values stay in the working image for a later Send or a saved file; only a
    // read of the pages would drop them, and that asks by itself.
    return m_dataMgr == nullptr || !m_dataMgr->isOnline() || askAboutUnsentEdits();
}

// Asks offline as well, because a read replaces the working values. The base class is consulted
// only once the edits are settled.
bool TableEditor::settleBeforeRead()
{
    return askAboutUnsentEdits() && StaticViewersController::settleBeforeRead();
}

// Returns true when the caller may go on: there were no edits, they were handed to send(), or they
// were dropped. Only the choice to stay gives false. m_dataMgr can be used without a test after
// the first check, since hasUnsentEdits() is false without a manager.
bool TableEditor::askAboutUnsentEdits()
{
    if (!hasUnsentEdits())
        return true;
    const bool online = m_dataMgr->isOnline();
    switch (UnsentEditsQuestion::ask(wxGetTopLevelParent(this), "The table \"" + GetLabel() + "\"", online))
    {
    case UnsentEditsQuestion::SEND:
        send();
        return true;
    case UnsentEditsQuestion::DROP:
        // The ECU's mirror over the working values: what was sent and not burned stays.
        if (m_tableViewer != nullptr)
            m_dataMgr->revertSymbol(m_tableViewer->m_symbol);
        if (m_rowHeader != nullptr)
            m_dataMgr->revertSymbol(m_rowHeader->m_symbol);
        if (m_colHeader != nullptr)
            m_dataMgr->revertSymbol(m_colHeader->m_symbol);
        // Reverting changes the working values only; the viewers have to load them again before
        // the control shows them.
        refreshAllViewers();
        return true;
    case UnsentEditsQuestion::STAY:
        break;
    }
    return false;
}

void TableEditor::refresh()
{
    if (askAboutUnsentEdits())
        StaticViewersController::refresh();
}

// Replaces the bound table within the same editor window. Asking for the table already shown does
// nothing, and a user who keeps the edits stops the change before anything is released.
void TableEditor::changeTable(const wxString& tableName)
{
    if (tableName == m_tableName || !settleUnsentEdits())
        return;
    // The live symbols are released under the names of the old table, so this must come before
    // setTable() overwrites those names.
    unbindTable();
    setTable(tableName);
    wxWindow* parent = GetParent();
    // Only a parent whose class info reads exactly "wxFrame" is retitled. A panel, or a frame
    // class with its own class info, keeps its title and name.
    if (parent != nullptr && wxString(parent->GetClassInfo()->GetClassName()) == wxS("wxFrame"))
    {
        if (auto* frame = wxDynamicCast(parent, wxFrame))
        {
            frame->SetTitle(GetLabel());
            frame->SetName(tableName);
        }
    }
    Layout();
    GaugeProperties& record = getGroupProperties();
    // The record is changed in place through the reference, so the gauge carries the new name even
    // without a group manager.
    record.name = tableName;
    // The stored layout then reopens the new table.
    if (m_groupManager != nullptr)
        m_groupManager->setGaugeSymbol(record.id, tableName);
}

// Takes the readings for the bound symbols and posts them to the editor itself; OnUpdateViewer()
// does the drawing. With null values nothing is read and the stored values are posted again, which
// withdrawValues() relies on.
void TableEditor::refresh(DoubleHash* values)
{
    if (values != nullptr)
    {
        LiveReading::read(values, m_xRealTime, m_xValue);
        LiveReading::read(values, m_yRealTime, m_yValue);
        if (m_hasLiveValue)
            LiveReading::read(values, m_zRealTime, m_zValue);
    }
    // The control changes on the GUI thread only.
    UpdateViewerEvent event;
    wxVariantHash& posted = event.getValues();
    // V is the row direction and so carries the y value, H the column direction with the x value.
    // OnUpdateViewer() reads the same keys, so both places must change together.
    posted[wxS("loadVValue")] = m_yValue;
    posted[wxS("loadHValue")] = m_xValue;
    if (m_hasLiveValue)
        posted[wxS("loadValue")] = m_zValue;
    AddPendingEvent(event);
}

void TableEditor::withdrawValues()
{
    // OnUpdateViewer() treats an axis value at or below kNone as no point and clears the mark.
    m_xValue = m_yValue = m_zValue = LiveValue::kNone;
    // Queued behind any point posted before, so none of them shows afterwards.
    refresh(nullptr);
}

// The flag keeps requests and releases in pairs: a second call without a release in between does
// nothing, so each symbol is requested once.
void TableEditor::registerSymbols()
{
    if (m_symbolsRegistered || m_rtDataMgr == nullptr)
        return;
    m_rtDataMgr->requestSymbol(m_xRealTime);
    m_rtDataMgr->requestSymbol(m_yRealTime);
    if (m_hasLiveValue)
        m_rtDataMgr->requestSymbol(m_zRealTime);
    m_symbolsRegistered = true;
}

// Releases exactly the names that registerSymbols() requested, the z symbol only where the table
// has one. It must run while those names still belong to the old table.
void TableEditor::unregisterSymbols()
{
    if (!m_symbolsRegistered || m_rtDataMgr == nullptr)
        return;
    m_rtDataMgr->releaseSymbol(m_xRealTime);
    m_rtDataMgr->releaseSymbol(m_yRealTime);
    if (m_hasLiveValue)
        m_rtDataMgr->releaseSymbol(m_zRealTime);
    m_symbolsRegistered = false;
}

void TableEditor::OnUpdateViewer(UpdateViewerEvent& event)
{
    // An event can still be queued when unbindTable() has removed the control, and a table that
    // could not be bound has none.
    if (m_tableControl == nullptr)
        return;
    const wxVariantHash& values = event.getValues();
    const double v = tableLiveValue(values, wxS("loadVValue"));
    const double h = tableLiveValue(values, wxS("loadHValue"));
    const double z = m_hasLiveValue ? tableLiveValue(values, wxS("loadValue")) : 0.0;
    // An axis value the link no longer gives leaves no point to show.
    if (v <= LiveValue::kNone || h <= LiveValue::kNone)
    {
        m_tableControl->clearMarkPoint();
        return;
    }
    // The row value goes first here: for y = 80 and x = 3000 the call is setMarkPoint(80, 3000),
    // while the next one gets 3000 and then 80.
    m_tableControl->setMarkPoint(v, h);
    // The 3D view takes the column value first.
    m_tableControl->setMarkXY(h, v);
    m_tableControl->setLoadValue(z);
    m_tableControl->followLoad();
    Refresh();
}

void TableEditor::focusControl()
{
    if (m_tableControl != nullptr)
        m_tableControl->SetFocus();
}

void TableEditor::setControlSize(const wxSize& size)
{
    if (m_tableControl != nullptr)
        m_tableControl->SetSize(size);
}

void TableEditor::unregisterViewer()
{
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(this);
}

void TableEditor::OnSize(wxSizeEvent& event)
{
    if (m_tableControl != nullptr)
    {
        m_tableControl->SetSize(GetClientSize());
        Refresh();
    }
    // Skipping lets the other size handlers run after this one.
    event.Skip();
}

void TableEditor::refreshAllViewers()
{
    if (m_dataMgr != nullptr)
        m_dataMgr->refreshViewers();
}

// Turns an action of the control into work on the viewers. Cases that change working values end in
// break and reach refreshAllViewers() at the bottom, so every viewer of the data shows the new
// state. Cases that hand over to another method, or that find no bound table, return instead.
void TableEditor::OnTableEditorEvent(TableEditorEvent& event)
{
    // Rows and columns come in the control's display order; the viewers turn them into table rows.
    const int row = event.getCellX();
    const int column = event.getCellY();
    // The viewers are set and cleared together, so one flag serves all the cases that use them.
    const bool bound = m_tableViewer != nullptr && m_rowHeader != nullptr && m_colHeader != nullptr;
    switch (event.GetId())
    {
    // A single edited cell or axis value is stored and then written by the same viewer; the write
    // follows the store. Moves, inserts and block changes further down only store.
    case kCodeCellChanged:
        if (!bound)
            return;
        m_tableViewer->storeCell(row, column);
        m_tableViewer->writeCell(row, column);
        break;
    case kCodeRowEdited:
        if (!bound)
            return;
        m_rowHeader->storeRow(row);
        m_rowHeader->writeRow(row);
        break;
    // A move stores the one axis value but the whole table, as the cells go along with their row.
    // The column case below mirrors this.
    case kCodeRowMoved:
        if (!bound)
            return;
        m_rowHeader->storeRow(row);
        m_tableViewer->storeValues();
        break;
    // An insert can touch more than one axis value, so the full axis is stored as well as the full
    // table.
    case kCodeRowInserted:
        if (!bound)
            return;
        m_rowHeader->storeValues();
        m_tableViewer->storeValues();
        break;
    case kCodeColumnEdited:
        if (!bound)
            return;
        m_colHeader->storeColumn(column);
        m_colHeader->writeColumn(column);
        break;
    case kCodeColumnMoved:
        if (!bound)
            return;
        m_colHeader->storeColumn(column);
        m_tableViewer->storeValues();
        break;
    case kCodeColumnInserted:
        if (!bound)
            return;
        m_colHeader->storeValues();
        m_tableViewer->storeValues();
        break;
    // changeTable() deletes the viewers and the control, and setTable() fills the new ones itself,
    // so there is nothing left to refresh here.
    case kCodeTableChange:
        changeTable(findTableByTitle(event.getText()));
        return;
    case kCodeCellCopied:
        if (!bound)
            return;
        m_tableViewer->storeValues();
        break;
    // Works from the data side: the symbols are reverted in the manager, and the refresh after the
    // switch brings the old values back into the control. Storing from the control here would put
    // the edits back.
    case kCodeUndoAll:
        if (!bound || m_dataMgr == nullptr)
            return;
        m_dataMgr->revertSymbol(m_tableViewer->m_symbol);
        m_dataMgr->revertSymbol(m_rowHeader->m_symbol);
        m_dataMgr->revertSymbol(m_colHeader->m_symbol);
        break;
    case kCodeInterpolated:
    case kCodeRangeChanged:
        // Also when no cell differs from the ECU any more: an undo of a block puts the
        // working values back to the ECU's.
        if (!bound || m_tableControl == nullptr)
            return;
        m_tableViewer->storeValues();
        break;
    case kCodeWrite:
        send();
        return;
    case kCodeBurn:
        burn();
        return;
    case kCodeRefresh:
        refresh();
        return;
    case kCodeImport:
        openImportDialog();
        return;
    case kCodeRemap:
        openMapper();
        return;
    default:
        // A cursor move needs nothing here; 9, 11 and the rest mean nothing to the editor.
        return;
    }
    refreshAllViewers();
}

void TableEditor::OnKeyDown(wxKeyEvent& event)
{
    Logger::logMessage(0, wxString::Format("%s in line:%d ", signatureName("void TableEditor::OnKeyDown(wxKeyEvent&)"),
                                           __LINE__));
    // Passes the key on to the control. createForDialog() binds this handler to the panel too, so
    // keys typed there take the same way.
    if (m_tableControl != nullptr)
        m_tableControl->GetEventHandler()->ProcessEvent(event);
}

void TableEditor::OnKeyUp(wxKeyEvent& event)
{
    Logger::logMessage(0, wxString::Format("%s in line:%d ", signatureName("void TableEditor::OnKeyUp(wxKeyEvent&)"),
                                           __LINE__));
    if (m_tableControl != nullptr)
        m_tableControl->GetEventHandler()->ProcessEvent(event);
}

// Removes the handlers of the last popup menu. Each was bound under its own id, so each is unbound
// by that id before the map that lists them is cleared.
void TableEditor::clearMenuTables()
{
    for (const auto& entry : m_menuTables)
        Unbind(wxEVT_MENU, &TableEditor::OnChangeTableMenu, this, entry.first);
    m_menuTables.clear();
}

// Fills the gauge's popup menu, with a submenu of the tables this editor can change to. The
// previous menu's ids are dropped first; otherwise their bindings would pile up with each opening.
void TableEditor::extendPopupMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    clearMenuTables();
    std::vector<wxString> titles;
    if (const QuorTableDesc* bound = findTable(m_tableName))
    {
        for (const auto& entry : m_configData->m_tableDescs)
        {
            // Only tables of the bound kind are offered. The " 3D" suffix is what
            // findTableByTitle() later strips to find the entry again, so the two must agree on
            // it.
            if (entry.second != nullptr && entry.second->is3D == bound->is3D)
                titles.push_back(bound->is3D ? entry.second->title + " 3D" : entry.second->title);
        }
        std::sort(titles.begin(), titles.end());
    }
    const GaugeProperties& record = getGroupProperties();
    const wxString hotKey = !m_memberName.empty() ? m_memberName : record.hotkey;
    menu->SetTitle(record.groupName + wxS(" (hotkey: ") + hotKey + wxS(")"));

    auto* tables = new wxMenu;
    for (const wxString& title : titles)
    {
        // A fresh id for each title lets OnChangeTableMenu() get from the event back to the title
        // through m_menuTables.
        const int id = wxNewId();
        tables->Append(id, title, wxString(), wxITEM_NORMAL);
        m_menuTables[id] = title;
        Bind(wxEVT_MENU, &TableEditor::OnChangeTableMenu, this, id);
    }
    menu->Append(wxID_ANY, "Change Table To", tables);
    menu->AppendSeparator();
    menu->Append(wxID_ANY, "add", buildAddGaugeMenu());
    appendRemoveItem(menu);
    appendSaveLayoutItem(menu);
}

void TableEditor::OnChangeTableMenu(wxCommandEvent& event)
{
    const auto found = m_menuTables.find(event.GetId());
    // The name is looked up now and captured by value, so the delayed call does not depend on
    // m_menuTables, which the next menu clears.
    const wxString table = findTableByTitle(found == m_menuTables.end() ? wxString() : found->second);
    // A title that names no table would leave the editor empty.
    if (table.empty())
        return;
    // The control that shows the menu goes with the change: not while its popup runs.
    CallAfter([this, table] { changeTable(table); });
}

wxString TableEditor::getImportWildcard() const
{
    return "QuorCfg files (*.quorcfg)|*.quorcfg|MSQ files (*.msq)|*.msq|Any files (*.*)|*.*";
}

void TableEditor::openImportDialog()
{
    wxFileDialog dialog(this, "Choose a file", DirHelper::getDir(DirHelper::DIR_ECU), wxString(), getImportWildcard(),
                        wxFD_OPEN);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        importFromFile(path);
}

bool TableEditor::openDroppedFile(const wxArrayString& filenames)
{
    // Exactly one existing file is accepted; several files or a folder are refused with false.
    if (filenames.size() != 1 || !wxFileExists(filenames[0]))
        return false;
    wxString extension;
    wxFileName::SplitPath(filenames[0], nullptr, nullptr, nullptr, &extension);
    // SplitPath() gives the extension without its dot. A file with another extension is left
    // alone, yet the drop still counts as handled.
    if (extension == "quorcfg" || extension == "txt" || extension == "msq")
        importFromFile(filenames[0]);
    return true;
}

// Reads a file for the bound table, applies what it holds and tells the user when nothing changed.
// A successful import that alters values shows no message.
void TableEditor::importFromFile(const wxString& path)
{
    if (m_tableControl == nullptr || m_tableViewer == nullptr || m_rowHeader == nullptr || m_colHeader == nullptr)
        return;
    // The 3D view hands out its own axes; the grid new ones.
    const auto taken = [this](QuorMatrix<double>* axis) {
        // Gives the caller an axis it owns in both cases. The 3D view keeps its matrix, so a copy
        // is made, as deleting the original would leave the view with a dangling pointer. The
        // grid's matrix is new, so the pointer itself is taken over and freed at the end.
        if (axis != nullptr && is3D())
            return std::make_unique<QuorMatrix<double>>(*axis);
        return std::unique_ptr<QuorMatrix<double>>(axis);
    };
    const std::unique_ptr<QuorMatrix<double>> rows = taken(m_tableControl->getRowAxisValues());
    const std::unique_ptr<QuorMatrix<double>> columns = taken(m_tableControl->getColAxisValues());
    // Only the row axis is turned round before it goes to the reader; the columns go as they are.
    if (rows)
        TableFileImport::reverseAxis(*rows);
    TableFileImport imported =
        TableFileImport::readFile(path, m_tableViewer->m_symbol.m_aliasName, m_rowHeader->m_symbol.m_aliasName,
                                  m_colHeader->m_symbol.m_aliasName, rows.get(), columns.get());
    // Taken before anything is applied, since applyImported() overwrites the working values and
    // the last test below needs the old ones.
    const std::vector<long double> before = workingValues();
    const bool applied = applyImported(imported);
    refreshAllViewers();
    // The order runs from the earliest obstacle to the latest: the import was refused, the file
    // was not read, it held nothing for this table, or it held the same values. Only the first
    // that fits is reported.
    if (!imported.refusal.empty())
        wxMessageBox(imported.refusal + "\nNothing was changed.", "Import", wxOK | wxICON_WARNING, this);
    else if (!imported.read)
        wxMessageBox("The file " + path + " could not be imported: it cannot be read or it is not a configuration "
                     "of this firmware.", "Import", wxOK | wxICON_WARNING, this);
    else if (!applied)
        wxMessageBox("The file " + path + " holds no values of the table \"" + GetLabel() + "\": nothing was changed.",
                     "Import", wxOK | wxICON_INFORMATION, this);
    else if (workingValues() == before)
        wxMessageBox("The file " + path + " holds the values the table \"" + GetLabel() +
                         "\" already has: nothing was changed.",
                     "Import", wxOK | wxICON_INFORMATION, this);
}

// Flattens the table, the row axis and the column axis into one list, in that fixed order, so that
// two calls can be compared with ==. Without a data manager the list is empty.
std::vector<long double> TableEditor::workingValues() const
{
    std::vector<long double> values;
    if (m_dataMgr == nullptr)
        return values;
    const auto add = [&](const Symbol& symbol) {
        // A table with m_shape of 16 and 12 gives 12 rows of 16, or 192 values; axes of 12 and 16
        // bring the list to 220. The lower bound of 1 makes a dimension of 0 count as one, so an
        // axis without a second dimension is still read.
        for (int row = 0; row < std::max(1, symbol.m_shape[1]); ++row)
            for (int column = 0; column < std::max(1, symbol.m_shape[0]); ++column)
                values.push_back(m_dataMgr->getValue(symbol, row, column));
    };
    if (m_tableViewer != nullptr)
        add(m_tableViewer->m_symbol);
    if (m_rowHeader != nullptr)
        add(m_rowHeader->m_symbol);
    if (m_colHeader != nullptr)
        add(m_colHeader->m_symbol);
    return values;
}

// Each part goes into the control first and is then stored by its viewer, the same path as a
// user's edit. Parts missing from the file keep their present values; true means at least one part
// was there. The caller has already checked the control and the viewers, which are used here
// without a test.
bool TableEditor::applyImported(TableFileImport& imported)
{
    bool applied = false;
    if (imported.cells)
    {
        m_tableControl->setCellValues(*imported.cells);
        m_tableViewer->storeValues();
        applied = true;
    }
    if (imported.rows)
    {
        m_tableControl->setRowAxisValues(*imported.rows);
        m_rowHeader->storeValues();
        applied = true;
    }
    if (imported.columns)
    {
        m_tableControl->setColAxisValues(*imported.columns);
        m_colHeader->storeValues();
        applied = true;
    }
    return applied;
}

// Opens a mapper window for the bound table alone, with the descriptor built from the viewers'
// symbols: the row header supplies y and the column header x. The frame has this editor as its
// parent.
void TableEditor::openMapper()
{
    if (m_tableViewer == nullptr || m_rowHeader == nullptr || m_colHeader == nullptr || m_configData == nullptr)
        return;
    TblMapDesc descriptor;
    descriptor.name = GetLabel() + " mapper";
    descriptor.ySymbol = m_rowHeader->m_symbol.m_name;
    descriptor.yText = "Y";
    descriptor.xSymbol = m_colHeader->m_symbol.m_name;
    descriptor.xText = "X";
    descriptor.tables.push_back(m_tableViewer->m_symbol.m_name);

    auto* frame = new UserDialogFrameBase(this, nullptr, nullptr);
    auto* mapper = new TableMapper(frame, descriptor, m_dataMgr, &m_configData->getSymbolMgr());
    frame->GetSizer()->Add(mapper, 1, wxEXPAND);
    frame->addControlPanel(mapper, kOwnMapperButtons);
    frame->placeAndShow(descriptor.name);
    mapper->updateAll();
}

// Opens the table named by pairName in a window of its own. It works from a 2D table only: a 3D
// table, one without a pair and a pair name the description lacks do nothing.
void TableEditor::openLinkedView()
{
    const QuorTableDesc* bound = findTable(m_tableName);
    if (bound == nullptr || bound->is3D || bound->pairName.empty())
        return;
    const QuorTableDesc* linked = findTable(bound->pairName);
    if (linked == nullptr)
        return;
    auto* frame = new UserDialogFrameBase(this, nullptr, nullptr);
    TableEditor* editor = createForDialog(frame, *linked, m_dataMgr, m_rtDataMgr, m_configData, m_groupManager,
                                          m_gaugeDescManager, getDialogManager());
    // The mapper flag is tested first, so a linked table that asks for the mapper gets 3255 even
    // when it is 3D. Otherwise a 3D table gets 3095 and a 2D one 3223.
    frame->addControlPanel(editor, linked->useTableMapper ? kLinkedMapperButtons
                                   : linked->is3D         ? kLinked3DButtons
                                                          : kLinked2DButtons);
    if (linked->is3D)
        if (auto* panel = dynamic_cast<StaticControlPanel*>(frame->getControlPanel()))
            panel->wrapButtons();
    frame->placeAndShow(linked->title);
    if (linked->is3D)
    {
        // The 3D window is resized after it has been placed, so it is centred again with its final
        // size. The style leaves out the resize border and the maximize box.
        frame->SetInitialSize(wxSize(600, 600));
        frame->SetWindowStyleFlag(wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
        frame->CentreOnScreen(wxBOTH);
    }
}
