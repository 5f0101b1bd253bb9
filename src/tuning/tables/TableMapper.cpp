/*
 * Builds the window that changes two axes and carries the tables on them over to the new bins. The
 * constructor looks up the axis symbols, and buildGUI makes a visible panel for each axis found
 * and a viewer without a window for each table found, all registered with the controller base so
 * that they load and store together. remap reads old and new bins from the panels, re-samples the
 * table viewers and only then stores everything. Once the window is laid out, fitAxesToScreen
 * shortens the axis lists if the frame is too tall for the screen.
 */
#include "tuning/tables/TableMapper.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMatrix.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/TblMapDesc.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/STArrayViewerPanel.h"
#include "tuning/tables/STMapperViewer.h"

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>

TableMapper::TableMapper(wxWindow* parent, const TblMapDesc& descriptor, STDataMgrBase* dataMgr, SymbolMgr* symbols)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr),
      StaticViewersController(nullptr, wxString()), m_symbols(symbols)
{
    // The data manager and the symbols have to be in place before buildGUI, which looks up the
    // tables and loads the viewers. Without a symbol manager both axes stay null and every table
    // is left out, but the panel is still built.
    setDataMgr(dataMgr);
    if (m_symbols != nullptr)
    {
        m_yAxisSymbol = m_symbols->find(descriptor.ySymbol);
        m_xAxisSymbol = m_symbols->find(descriptor.xSymbol);
    }
    buildGUI(descriptor);
}

TableMapper::~TableMapper()
{
    // Off the manager before the viewers go; the panels go with the window.
    detachViewers();
    // Emptied before the deletes, so that the controller base, destroyed after this body, holds no
    // pointer to a deleted viewer.
    m_viewers.clear();
    for (STMapperViewer* viewer : m_tableViewers)
        delete viewer;
}

STArrayViewerPanel* TableMapper::addAxisPanel(wxSizer* sizer, const Symbol* axis, const wxString& name,
                                              const wxString& title)
{
    // A missing axis leaves a text in the panel's place and returns null. The window still opens,
    // and remap later refuses to work because of that null.
    if (axis == nullptr)
    {
        UserLog::log(UserLog::KIND_WARNING, "Table mapper: the axis " + StringHelper::escapeHtml(name) +
                            " is not in the firmware description.");
        Logger::logMessage(0, "%s in line:%d axis not in the description: %s", __PRETTY_FUNCTION__, __LINE__, name);
        sizer->Add(new wxStaticText(m_axesArea, wxID_ANY, name + " is not in the description"), 1, wxEXPAND | wxALL,
                   5);
        return nullptr;
    }
    auto* panel = new STArrayViewerPanel(m_axesArea, *axis, title);
    sizer->Add(panel, 1, wxEXPAND | wxALL, 5);
    addViewer(panel);
    return panel;
}

void TableMapper::buildGUI(const TblMapDesc& descriptor)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_axesArea = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL);
    auto* axes = new wxBoxSizer(wxHORIZONTAL);
    m_yPanel = addAxisPanel(axes, m_yAxisSymbol, descriptor.ySymbol, descriptor.yText);
    m_xPanel = addAxisPanel(axes, m_xAxisSymbol, descriptor.xSymbol, descriptor.xText);
    m_axesArea->SetSizer(axes);
    // All the rows while there is room, with the width of a scroll bar kept for when there is not.
    const wxSize rows = axes->GetMinSize();
    m_axesArea->SetMinSize(wxSize(rows.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_axesArea), rows.y));
    // Scrolls by one row at a time, and not at all sideways. The panels must exist by now, since
    // rowStep measures their fields.
    m_axesArea->SetScrollRate(0, rowStep());
    top->Add(m_axesArea, 1, wxEXPAND, 0);

    wxArrayString shown;
    for (const wxString& name : descriptor.tables)
    {
        const Symbol* table = m_symbols != nullptr ? m_symbols->find(name) : nullptr;
        if (table == nullptr)
        {
            // No symbol, nothing to carry over: the other tables still are.
            UserLog::log(UserLog::KIND_WARNING, "Table mapper: the table " + StringHelper::escapeHtml(name) +
                                " is not in the firmware description and is left out.");
            Logger::logMessage(0, "%s in line:%d table not in the description: %s", __PRETTY_FUNCTION__, __LINE__,
                               name);
            continue;
        }
        Logger::logMessage(0, "TableMapper::buildGUI() - %s\n row = %d; col = %d", name, table->m_shape[1],
                           table->m_shape[0]);
        auto* viewer = new STMapperViewer(*table);
        m_tableViewers.push_back(viewer);
        addViewer(viewer);
        shown.push_back(name);
    }
    // The NUL escape character turns escaping off, so the names are joined by line breaks exactly
    // as they are.
    m_tableNamesText = wxJoin(shown, '\n', '\0');

    auto* box = new wxStaticBox(this, wxID_ANY, "Tables");
    wxFont bold = box->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    box->SetFont(bold);
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    auto* names = new wxStaticText(this, wxID_ANY, m_tableNamesText);
    names->SetFont(bold);
    // GTK draws the box's frame inside its bottom edge: the last name keeps clear of it.
    boxSizer->Add(names, 0, wxLEFT | wxBOTTOM, 10);
    top->Add(boxSizer, 0, wxEXPAND | wxALL, 5);

    // The working image at once; offline the ECU copy would overwrite the unsent edits of
    // these pages, so only a connected ECU is read again.
    updateAll();
    if (m_dataMgr != nullptr && m_dataMgr->isOnline())
        refresh();
    // Deferred to the event loop, because the frame around this panel has no final sizer or size
    // while the constructor is still running.
    CallAfter(&TableMapper::fitAxesToScreen);
}

// Takes the first new-value field of whichever panel has one, plus 2 pixels between rows. The
// fallback of 10 also keeps the division in fitAxesToScreen away from zero when neither panel has
// fields.
int TableMapper::rowStep() const
{
    for (const STArrayViewerPanel* panel : {m_yPanel, m_xPanel})
        if (panel != nullptr && !panel->getNewFields().empty())
            return panel->getNewFields().front()->GetEffectiveMinSize().y + 2;
    return 10;
}

void TableMapper::fitAxesToScreen()
{
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (frame == nullptr || frame->GetSizer() == nullptr)
        return;
    const wxRect area = ScreenFit::workArea(frame);
    // The sizer's minimum covers the client area only; the conversion adds the frame's borders and
    // title, so that it compares with the work area.
    const int need = frame->ClientToWindowSize(frame->GetSizer()->GetMinSize()).y;
    if (need <= area.height)
        return;
    // Whole rows only: a row cut at the bottom would hide the value being typed.
    const int step = rowStep();
    const wxSize lists = m_axesArea->GetMinSize();
    // Takes the excess height off the lists and rounds down to whole rows. With need 900, a work
    // area of 700, lists of 400 and a step of 25, (400 - 200) / 25 leaves 8 rows, so 200 pixels.
    // At least 3 rows are kept, but the next line never makes the lists taller than they were: two
    // rows of 25 stay at 50.
    const int rowsLeft = std::max(3, (lists.y - (need - area.height)) / step);
    const int height = std::min(lists.y, rowsLeft * step);
    m_axesArea->SetMinSize(wxSize(lists.x, height));
    m_axesArea->InvalidateBestSize();
    // Measured again after the lists were shortened. The old minimum has to be replaced before
    // SetSize, or it would hold the frame at its former height.
    const wxSize fitted = frame->ClientToWindowSize(frame->GetSizer()->GetMinSize());
    frame->SetMinSize(fitted);
    frame->SetSize(std::max(frame->GetSize().x, fitted.x), std::min(area.height, fitted.y));
    frame->Layout();
    // The visible part has shrunk while the rows have not, so the scrolled window must work out
    // its scroll range again.
    m_axesArea->FitInside();
    ScreenFit::keepOnScreen(frame);
}

void TableMapper::remap()
{
    // Without two one-row axes there are no bins to carry the tables between.
    const bool axesUsable = m_yPanel != nullptr && m_xPanel != nullptr && m_yAxisSymbol->m_order == 1 &&
                            m_xAxisSymbol->m_order == 1;
    if (!axesUsable)
    {
        UserLog::log(UserLog::KIND_WARNING,
                     "Table mapper: the axes are not both one-dimensional arrays; nothing is remapped.");
        Logger::logMessage(0, "%s in line:%d axes unusable: nothing remapped", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    // Checked before anything is re-sampled or stored, so refused input leaves the tables and the
    // image as they were. If the first axis fails, the second is not checked.
    if (!m_yPanel->validateNewValues() || !m_xPanel->validateNewValues())
        return;
    // The 1 x 1 matrices are only placeholders for the panels to fill. Old and new bins are all
    // read before the first store.
    QuorMatrix<double> oldY(1, 1, 0.0);
    QuorMatrix<double> newY(1, 1, 0.0);
    QuorMatrix<double> oldX(1, 1, 0.0);
    QuorMatrix<double> newX(1, 1, 0.0);
    if (!m_yPanel->getCurrentValues(oldY) || !m_yPanel->getNewValues(newY) || !m_xPanel->getCurrentValues(oldX) ||
        !m_xPanel->getNewValues(newX))
        return;
    for (STMapperViewer* viewer : m_tableViewers)
    {
        const QuorMatrix<double>& values = viewer->getValues();
        // A table of another shape than the axes would be re-sampled into cells it does not have.
        if (!viewer->isRefused() && (values.getRows() != oldY.getCount() || values.getColumns() != oldX.getCount()))
        {
            if (values.getCount() > 1)
                Logger::logMessage(0, "%s in line:%d %s is not laid out on these axes: not remapped",
                                   __PRETTY_FUNCTION__, __LINE__, viewer->getName());
            continue;
        }
        viewer->remap(oldX, oldY, newX, newY);
    }
    // Stores from a copy, so that a change to m_viewers during a store cannot upset the loop. The
    // list holds the axis panels as well as the tables, the skipped ones included.
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
        viewer->storeValues();
    // Comes after the last store, so that viewers do not reload while new axes stand beside old
    // tables.
    if (m_dataMgr != nullptr)
        m_dataMgr->refreshViewers();
}
