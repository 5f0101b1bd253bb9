/*
 * Sorts live samples of two engine values into the cells of the VE table, averages them per cell
 * and turns the averages into proposals, which AutoTune writes into the configuration. A sample
 * enters through analyze(), which drops it by range, centre and filter expression, then hands the
 * evaluated expression to addSample(); each full round of samples there yields a proposal and may
 * extend it to neighbours through tuneAhead(). startAnalysis() must run first, as it copies the
 * settings and registers the channels. The matrices hold the rows upside down against the stored
 * table, and readCell() and writeCell() do the mirroring. Changed cells gather in dirty sets that
 * OnTimer() passes to the panels.
 */
#include "viewers/rtdatastat/RTLiveAnalyzer.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Math.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/QuorTableDesc.h"
#include "foundation/events/TableEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"
#include "viewers/rtdatastat/TablePanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/tglbtn.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

const char* const RTLiveAnalyzer::kWindowName = "VE Live Analyze";

// The ids are drawn at program start and copied into the event table further down while that is
// built. Statics of one source are initialised from top to bottom, so these must stay above the
// table.
const int RTLiveAnalyzer::RTLA_ID_LIVE_ANALYZER = static_cast<int>(wxNewId());
const int RTLiveAnalyzer::RTLA_ID_AUTOTUNE = static_cast<int>(wxNewId());
const int RTLiveAnalyzer::RTLA_ID_REFRESH_FROM_MODEL = static_cast<int>(wxNewId());
const int RTLiveAnalyzer::RTLA_ID_TIMER = static_cast<int>(wxNewId());
const int RTLiveAnalyzer::RTLA_ID_RESET_TABLES = static_cast<int>(wxNewId());
const int RTLiveAnalyzer::RTLA_ID_SKIP_CELL = static_cast<int>(wxNewId());

namespace
{
const wxColour kLiveBlack(0, 0, 0);
// The fills tell the state of a VE cell: collecting until its first round is full, then too high,
// corrected or tuned. The tuned-ahead fill marks a neighbour whose value was extrapolated and not
// measured.
const wxColour kLiveCollectingFill(224, 0, 0);
const wxColour kLiveWhite(255, 255, 255);
const wxColour kLiveBlueText(0, 0, 180);
const wxColour kLiveTooHighFill(90, 0, 0);
const wxColour kLiveTooHighText(250, 0, 0);
const wxColour kLiveCorrectedFill(180, 180, 0);
const wxColour kLiveTunedFill(0, 180, 0);
const wxColour kLiveTunedText(0, 160, 0);
const wxColour kLiveTunedAheadFill(135, 197, 226);
const wxColour kLiveNotInCentreText(80, 80, 80);
const wxColour kLiveVeText(160, 160, 160);

// Toward zero, as a C cast does, but defined for every double: beyond int it clamps, and what
// is not a number gives 0 (callers test finiteness first where it matters).
int liveTruncToInt(long double value)
{
    // Not a number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    // Only values whose whole part fits an int get here: 62.9 gives 62 and -2.9 gives -2.
    return static_cast<int>(value);
}

// Number of elements of an axis symbol, whichever way it lies: shapes 1 x 16 and 16 x 1 both give
// 16. A missing symbol or a dimension of 0 or less gives 0, which the constructor then refuses as
// too small.
unsigned liveElementCount(const Symbol* symbol)
{
    if (symbol == nullptr)
        return 0;
    // Multiplied in 64 bits, since two large int dimensions could overflow an int.
    const long long count = static_cast<long long>(std::max(symbol->m_shape[0], 0)) * std::max(symbol->m_shape[1], 0);
    return static_cast<unsigned>(std::min<long long>(count, 1000));
}

// The key of a cell in the dirty and pending sets: row 2, column 3 of a table with 16 columns is
// 35. Both sides must use the same column count.
int liveCellIndex(unsigned row, unsigned column, unsigned columns)
{
    return static_cast<int>(row * columns + column);
}

// The first three values, made up past the end of a shorter axis.
wxArrayInt liveFirstThree(const wxArrayInt& axis)
{
    wxArrayInt three;
    // An axis of 500 and 800 gives 500, 800, 801; an empty one gives 0, 1, 2.
    for (size_t i = 0; i < 3; ++i)
        three.Add(i < axis.GetCount() ? axis[i] : (three.empty() ? 0 : three.Last() + 1));
    return three;
}
} // namespace

wxBEGIN_EVENT_TABLE(RTLiveAnalyzer, wxFrame)
    EVT_TOGGLEBUTTON(RTLiveAnalyzer::RTLA_ID_LIVE_ANALYZER, RTLiveAnalyzer::OnCommand)
    EVT_TOGGLEBUTTON(RTLiveAnalyzer::RTLA_ID_AUTOTUNE, RTLiveAnalyzer::OnCommand)
    EVT_BUTTON(RTLiveAnalyzer::RTLA_ID_REFRESH_FROM_MODEL, RTLiveAnalyzer::OnCommand)
    EVT_BUTTON(RTLiveAnalyzer::RTLA_ID_RESET_TABLES, RTLiveAnalyzer::OnCommand)
    EVT_TIMER(RTLiveAnalyzer::RTLA_ID_TIMER, RTLiveAnalyzer::OnTimer)
    EVT_MENU(RTLiveAnalyzer::RTLA_ID_SKIP_CELL, RTLiveAnalyzer::OnSkipCell)
wxEND_EVENT_TABLE()

RTLiveAnalyzer::RTLiveAnalyzer(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                               SymbolMgr* symbols, const QuorTableDesc* veTable)
    : wxFrame(parent, wxID_ANY, kWindowName, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, kWindowName),
      m_tableDesc(veTable),
      m_symbolMgr(symbols),
      m_rtDataMgr(rtDataMgr),
      m_stDataMgr(stDataMgr)
{
    m_stopWatch.Start();
    ProgramIcon::apply(this);
    Bind(wxEVT_TABLE, &RTLiveAnalyzer::OnTableEvent, this);

    m_manager = rtDataMgr;
    if (rtDataMgr != nullptr)
        rtDataMgr->setViewersChanged();
    setDataMgr(stDataMgr);

    // A missing manager, an empty name and an unknown symbol may all end as null here; m_usable
    // below is where that is judged.
    const auto find = [this](const wxString& name) -> Symbol* {
        return (m_symbolMgr != nullptr && !name.empty()) ? m_symbolMgr->find(name) : nullptr;
    };
    if (m_tableDesc != nullptr)
    {
        m_xBinsSymbol = find(m_tableDesc->xSTSymbol);
        m_yBinsSymbol = find(m_tableDesc->ySTSymbol);
        m_xValueSymbol = find(m_tableDesc->xRTSymbol);
        m_yValueSymbol = find(m_tableDesc->yRTSymbol);
    }
    m_veTableSymbol = find("veTable");
    const unsigned cols = liveElementCount(m_xBinsSymbol);
    const unsigned rows = liveElementCount(m_yBinsSymbol);
    // Decides whether the image may be read at all, so it must be set before the matrices are
    // sized and filled. Each axis needs at least 3 bins because the zoom shows 3 x 3 cells. The
    // realtime manager is not required: without it the window works but gets no samples
    // registered.
    m_usable = m_xBinsSymbol && m_yBinsSymbol && m_xValueSymbol && m_yValueSymbol && m_veTableSymbol &&
               m_stDataMgr != nullptr && cols >= 3 && rows >= 3 && cols <= QuorMatrix<int>::kMaxCount &&
               rows <= QuorMatrix<int>::kMaxCount;
    // A table the analysis cannot run on still gets its window, with a 3 x 3 grid of no data.
    m_tableCols = m_usable ? cols : 3;
    m_tableRows = m_usable ? rows : 3;

    m_hitCounts = new QuorMatrix<int>(m_tableRows, m_tableCols, 0);
    m_cellStats = new RTCellStatGrid(m_tableRows, m_tableCols);
    m_proposedVe = new QuorMatrix<int>(m_tableRows, m_tableCols, 0);
    // -100 stands for "no proposal yet". With a precision of 5 it gives addSample() a tolerance of
    // -5, and a negative tolerance skips the comparison with the previous proposal.
    m_previousProposal = new QuorMatrix<int>(m_tableRows, m_tableCols, -100);
    m_differences = new QuorMatrix<double>(m_tableRows, m_tableCols, 0.0);
    m_modelVe = new QuorMatrix<int>(m_tableRows, m_tableCols, 0);
    m_imageVe = new QuorMatrix<int>(m_tableRows, m_tableCols, 0);
    // True until a cell gets its first sample; tuneAhead() extrapolates only into cells where it
    // is still true.
    m_cellNoData = new QuorMatrix<bool>(m_tableRows, m_tableCols, true);
    m_cellCorrected = new QuorMatrix<bool>(m_tableRows, m_tableCols, false);
    m_cellSkipped = new QuorMatrix<bool>(m_tableRows, m_tableCols, false);

    // The order matters: the matrices must exist before they are filled, and createLayout() hands
    // them to the panels. It also makes the settings page that the file is loaded into afterwards.
    reloadFromModel();
    createLayout();

    if (m_settings != nullptr && wxFileName::FileExists(m_settings->getSettingsFile()))
    {
        wxFileInputStream stream(m_settings->getSettingsFile());
        if (!m_settings->load(stream) && !m_settings->loadNotice().empty())
        {
            // Told once the window is up, over it.
            const wxString notice = m_settings->loadNotice();
            CallAfter([this, notice] { wxMessageBox(notice, "Warning", wxOK | wxICON_WARNING, this); });
        }
    }
    // The count colours follow "Min. data" as the file left it, not the page's first value.
    setCountScale();
    if (!m_usable)
        setMessage("The firmware description lacks the VE table or its axes", kLiveTooHighText);

    // Registered after the matrices and panels exist, because analyze() uses both without testing
    // each of them.
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->registerViewer(this);
    if (m_stDataMgr != nullptr)
        m_stDataMgr->registerViewer(this);
    m_timer.SetOwner(this, RTLA_ID_TIMER);
    m_timer.Start(kTickMs);
    // Started again so that the time spent building the window does not count towards
    // kOperatingPointMs.
    m_stopWatch.Start();
}

RTLiveAnalyzer::~RTLiveAnalyzer()
{
    // The timer and both managers are cut off before the first delete, since OnTimer() and
    // analyze() read the matrices.
    m_timer.Stop();
    detachFromManagers();
    delete m_cellMenu;
    delete m_hitCounts;
    delete m_cellStats;
    delete m_proposedVe;
    delete m_previousProposal;
    delete m_differences;
    delete m_modelVe;
    delete m_imageVe;
    delete m_cellNoData;
    delete m_cellCorrected;
    delete m_cellSkipped;
    // The panels point at the matrices; they go with the window tree after this body, and
    // only their destructors run then, which do not read them.
}

// Reached from both Destroy() and the destructor, so the flag makes the second call do nothing.
// analyze() and withdrawValues() test the same flag and ignore values that still arrive after it
// is set.
void RTLiveAnalyzer::detachFromManagers()
{
    if (m_detached)
        return;
    m_detached = true;
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(this);
    m_manager = nullptr;
    detachFromDataMgr();
}

// wxWidgets deletes a top-level window some time after Destroy(), not inside it. Timer and
// managers are therefore stopped here already, so that the dying window gets no more samples.
bool RTLiveAnalyzer::Destroy()
{
    m_timer.Stop();
    detachFromManagers();
    return wxFrame::Destroy();
}

// Builds the window from top to bottom. Several steps depend on earlier ones: the notebook creates
// the settings, and the axis bins must be known before the first table panel is made.
void RTLiveAnalyzer::createLayout()
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* topRow = new wxBoxSizer(wxHORIZONTAL);

    topRow->Add(createNotebookPanel(), 0, wxALL | wxEXPAND, 3);

    // Fills m_colBins and m_rowBins, which all the table panels below take as their axes, and the
    // bounds and edges that analyze() sorts samples by.
    buildAxisBounds(m_colBins, m_rowBins);

    // Starts at the first three bins of each axis; updateZoom() moves it to the operating point
    // later. Its figures come as cell texts from fillZoomCells(), not from a matrix.
    m_zoomPanel = new TablePanel<int>(this, 240, 190, liveFirstThree(m_colBins), liveFirstThree(m_rowBins), true, true);
    m_zoomPanel->m_fixedFontSize = 14;
    m_zoomPanel->m_fullRedraw = true;
    m_zoomPanel->Refresh(false);
    m_zoomPanel->setValues(nullptr, false);
    m_zoomPanel->setWeights(nullptr, false);
    m_zoomSized = false;
    m_zoomPanel->m_minWeight = 1;
    topRow->Add(m_zoomPanel, 1, wxALL | wxEXPAND, 2);
    mainSizer->Add(topRow, 0, wxALL | wxEXPAND, 3);

    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    m_vePanel = new TablePanel<int>(this, 500, 260, m_colBins, m_rowBins, true, true);
    m_vePanel->setValues(m_proposedVe, false);
    m_vePanel->setWeights(nullptr, false);
    for (unsigned r = 0; r < m_tableRows; ++r)
        for (unsigned c = 0; c < m_tableCols; ++c)
            m_vePanel->setCellColour(r, c, kLiveVeText);
    {
        DoubleObjArray values;
        DoubleObjArray colours;
        // Both ends of the scale are white, so the size of a VE value gives no colour and the fill
        // is left to show the tuning state.
        values.Add(0.0);
        values.Add(255.0);
        colours.Add(static_cast<double>(0xFFFFFF));
        colours.Add(static_cast<double>(0xFFFFFF));
        m_vePanel->setColourScale(values, colours);
    }
    // Without a table to analyse no VE value is shown: every cell reads as having no data.
    m_vePanel->getWeights()->fill(m_usable ? 1 : 0);
    m_vePanel->m_minWeight = m_usable ? 0 : 1;
    bottomRow->Add(m_vePanel, 1, wxALL | wxEXPAND, 2);
    bottomRow->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                   wxALL | wxEXPAND, 3);

    // Must come after m_vePanel is made, because this call also binds a handler to that panel's
    // paint event.
    bottomRow->Add(createCountColumn(), 1, wxALL, 2);
    mainSizer->Add(bottomRow, 1, wxALL | wxEXPAND, 3);

    SetSizer(mainSizer);
    mainSizer->Fit(this);
}

wxWindow* RTLiveAnalyzer::createNotebookPanel()
{
    auto* notebookPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook = new wxAuiNotebook(notebookPanel, wxID_ANY, wxDefaultPosition, wxSize(640, 190), wxAUI_NB_TOP);
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    // A missing or unreadable icon gives an empty bitmap, so the page is still added, just without
    // a picture.
    const auto icon = [&](const wxString& name, bool scaled) {
        wxImage image;
        const wxString path = icons + name;
        if (!wxFileName::FileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
            return wxBitmap();
        if (scaled)
            image.Rescale(16, 16, wxIMAGE_QUALITY_NORMAL);
        return wxBitmap(image);
    };
    m_controlPanel = new RTLiveAnalyzerControlPanel(m_notebook, this);
    m_notebook->AddPage(m_controlPanel, "Control", true, icon("icon_on_small.png", false));
    const bool tps = m_tableDesc != nullptr && m_tableDesc->name == "veTableTblTPS";
    m_settings = new RTLiveAnalyzerSettings(m_notebook, tps);
    m_notebook->AddPage(m_settings, "Settings", false, icon("icon_settings_small.png", false));
    m_statPanel = new RTLiveAnalyzerStatPanel(m_notebook);
    m_notebook->AddPage(m_statPanel, "Statistics", false, icon("icon_stat_small.png", false));
    m_helpPanel = new RTLiveAnalyzerHelpPanel(m_notebook);
    m_notebook->AddPage(m_helpPanel, "Help", false, icon("icon_help32.png", true));
    // The pages' content decides the book's size; the size asked for is its least.
    auto* notebookSizer = new wxBoxSizer(wxVERTICAL);
    notebookSizer->Add(m_notebook, 1, wxEXPAND);
    notebookPanel->SetSizer(notebookSizer);
    return notebookPanel;
}

// The data count and difference tables, one over the other.
wxSizer* RTLiveAnalyzer::createCountColumn()
{
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* countTitle = new wxStaticText(this, wxID_ANY, "Data count");
    countTitle->SetFont(countTitle->GetFont().Bold());
    rightColumn->Add(countTitle, 0, wxALL | wxEXPAND, 2);
    m_countPanel = new TablePanel<int>(this, 320, 190, m_colBins, m_rowBins, false, false);
    m_countPanel->m_noDataText = wxString();
    // The panel gets the matrix by pointer; addSample() later changes the counts there and only
    // marks the cell for painting.
    m_countPanel->setValues(m_hitCounts, false);
    m_countPanel->setWeights(nullptr, false);
    m_countPanel->m_minWeight = 1;
    rightColumn->Add(m_countPanel, 0, wxALL | wxEXPAND, 2);
    rightColumn->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                     wxALL | wxEXPAND, 3);
    auto* diffTitle = new wxStaticText(this, wxID_ANY, "Difference");
    diffTitle->SetFont(diffTitle->GetFont().Bold());
    rightColumn->Add(diffTitle, 0, wxALL | wxEXPAND, 2);
    m_diffPanel = new TablePanel<double>(this, 320, 190, m_colBins, m_rowBins, false, false);
    m_diffPanel->m_noDataText = wxString();
    m_diffPanel->setValues(m_differences, false);
    m_diffPanel->setWeights(nullptr, false);
    m_diffPanel->m_minWeight = 1;
    setDifferenceScale();
    // Whatever a paint draws, every cell asked for so far is drawn by it.
    m_vePanel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_vePending.clear();
        // Skip() passes the event on to the panel's own paint handling; without it the handler
        // bound here would swallow the paint. The same holds for the two below.
        event.Skip();
    });
    m_countPanel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_countPending.clear();
        event.Skip();
    });
    m_diffPanel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_diffPending.clear();
        event.Skip();
    });
    rightColumn->Add(m_diffPanel, 1, wxALL | wxEXPAND, 2);
    return rightColumn;
}

// Reads the bins and derives the bounds between cells and the outer edges. Columns 500, 800, 1200
// give bounds 650 and 1000, and edges 200 and 1600, each a whole bin distance outside. Rows are
// walked from the last stored bin to the first: 20, 40, 60, 80 become 80, 60, 40, 20 with bounds
// 70, 50, 30 and edges 0 and 100. findCentredCell() relies on columns rising and rows falling.
void RTLiveAnalyzer::buildAxisBounds(wxArrayInt& colBins, wxArrayInt& rowBins)
{
    colBins.Clear();
    rowBins.Clear();
    m_rowBounds.Empty();
    m_colBounds.Empty();
    const auto bin = [this](Symbol* symbol, unsigned index, int fallback) {
        if (!m_usable || symbol == nullptr || m_stDataMgr == nullptr)
            return fallback;
        // Axis values are cut to whole numbers. Without a usable table the index itself serves as
        // the bin, so the placeholder grid reads 0, 1, 2.
        return liveTruncToInt(m_stDataMgr->getValue(*symbol, 0, static_cast<int>(index)));
    };
    const unsigned rows = m_tableRows;
    const unsigned cols = m_tableCols;
    int previous = 0;
    for (unsigned i = rows; i-- > 0;)
    {
        const int y = bin(m_yBinsSymbol, i, static_cast<int>(i));
        // The sum is formed in 64 bits so that two large bins cannot overflow. It is halved as an
        // integer before it becomes a double: 500 and 805 give 652, not 652.5.
        if (i < rows - 1)
            m_rowBounds.Add(static_cast<double>((static_cast<long long>(y) + previous) / 2));
        if (rows >= 2 && i == rows - 2)
            m_rowHighEdge = 2 * previous - y;
        if (rows >= 2 && i == 0)
            m_rowLowEdge = 2 * y - previous;
        rowBins.Add(y);
        previous = y;
    }
    // previous still holds the last row bin at this point; each use below needs j of at least 1,
    // by which time it holds a column bin.
    for (unsigned j = 0; j < cols; ++j)
    {
        const int x = bin(m_xBinsSymbol, j, static_cast<int>(j));
        if (j > 0)
            m_colBounds.Add(static_cast<double>((static_cast<long long>(x) + previous) / 2));
        if (cols >= 2 && j == cols - 1)
            m_colHighEdge = 2 * x - previous;
        if (j == 1)
            m_colLowEdge = 2 * previous - x;
        colBins.Add(x);
        previous = x;
    }
}

// Takes the table as the image holds it for all three matrices: the proposal, the base that
// changes are measured from, and the value last seen in the image. With the three equal there is
// no difference to show, and followImage() sees no foreign change. Samples and hit counts stay; a
// reset clears those separately.
void RTLiveAnalyzer::reloadFromModel()
{
    for (unsigned r = 0; r < m_tableRows; ++r)
        for (unsigned c = 0; c < m_tableCols; ++c)
        {
            const int v = readCell(r, c);
            m_proposedVe->setValue(r, c, v);
            m_modelVe->setValue(r, c, v);
            m_imageVe->setValue(r, c, v);
        }
    m_previousProposal->fill(-100);
    m_cellCorrected->fill(false);
}

void RTLiveAnalyzer::setMessage(const wxString& text, const wxColour& colour)
{
    if (m_controlPanel != nullptr)
        m_controlPanel->setMessage(text, colour);
}

// Reads the button itself, so switching AutoTune while the analysis runs takes effect with the
// next proposal.
bool RTLiveAnalyzer::autoTuneOn() const
{
    return m_controlPanel != nullptr && m_controlPanel->m_autoTuneToggle->GetValue();
}

int RTLiveAnalyzer::minData() const
{
    // 0 and an empty field (-1) would make every count, or none, a proposal point: one sample
    // per proposal is what both come closest to.
    return m_settings != nullptr ? std::max(1, m_settings->m_minData.get()) : 1;
}

// Tells whether a value may go into the VE table. It must be finite, lie within the symbol's
// limits and, once converted, fit the bytes of one element; writeCell() refuses anything else
// before touching the image.
bool RTLiveAnalyzer::isWritable(double value) const
{
    if (!std::isfinite(value) || m_veTableSymbol == nullptr)
        return false;
    const Symbol& s = *m_veTableSymbol;
    // Limits where the upper one is not above the lower one count as no limits.
    if (s.m_hi > s.m_lo && (value < s.m_lo || value > s.m_hi))
        return false;
    // A scale of 0 allows no conversion to a raw number, so the byte range is not checked then.
    if (s.m_scale != 0.0)
    {
        // The raw number the ECU stores must fit its bytes.
        const double raw = s.valueToRaw(value);
        // The size is held to 1 to 4 bytes. One unsigned byte gives 0 to 255, one signed byte -128
        // to 127, and two unsigned bytes 0 to 65535.
        const int bits = 8 * std::min(std::max(s.m_sizeOf, 1), 4);
        const double low = s.m_signed ? -std::ldexp(1.0, bits - 1) : 0.0;
        const double high = s.m_signed ? std::ldexp(1.0, bits - 1) - 1 : std::ldexp(1.0, bits) - 1;
        // Half a step of slack lets through what lies nearest to an allowed number: for one
        // unsigned byte, 255.4 passes and 255.6 does not. The test is written as a negation so
        // that a raw value that is not a number is refused too.
        if (!(raw >= low - 0.5 && raw <= high + 0.5))
            return false;
    }
    return true;
}

// Row 0 here is the last row of the stored table: with 16 rows, row 0 reads table row 15. The
// value is cut to a whole number, so 62.7 reads as 62. Outside the table, or without a usable one,
// the result is 0.
int RTLiveAnalyzer::readCell(unsigned row, unsigned column) const
{
    if (!m_usable || row >= m_tableRows || column >= m_tableCols)
        return 0;
    return liveTruncToInt(
        m_stDataMgr->getValue(*m_veTableSymbol, static_cast<int>(m_tableRows - 1 - row), static_cast<int>(column)));
}

// Detects that someone else changed a cell in the image, and starts that cell afresh; true means
// it did. addSample() and tuneAhead() call it before they rely on a cell. Indices past the end of
// the table are accepted and give false.
bool RTLiveAnalyzer::followImage(unsigned row, unsigned column)
{
    if (!m_usable || row >= m_tableRows || column >= m_tableCols)
        return false;
    const int current = readCell(row, column);
    // Compared with the value last seen in the image and not with the base: after a write by
    // AutoTune the image differs from the base, and that is no foreign change.
    if (current == m_imageVe->getValue(row, column))
        return false;
    // The statistics tool, a table editor or an import wrote the cell: its value is the new
    // base, and what was collected against the old one must not be written over it.
    m_imageVe->setValue(row, column, current);
    m_modelVe->setValue(row, column, current);
    m_proposedVe->setValue(row, column, current);
    // Back to "no proposal yet", so that the next proposal is not compared with one made against
    // the old base.
    m_previousProposal->setValue(row, column, -100);
    m_cellCorrected->setValue(row, column, false);
    m_cellStats->resetCell(row, column);
    m_hitCounts->setValue(row, column, 0);
    m_countPanel->getWeights()->setValue(row, column, 0);
    m_differences->setValue(row, column, 0.0);
    m_diffPanel->getWeights()->setValue(row, column, 0.0);
    // A skipped cell keeps its "SKIP" text and white fill; only its numbers are renewed.
    if (!m_cellSkipped->getValue(row, column))
    {
        m_vePanel->setCellText(row, column, wxString());
        m_vePanel->setCellFill(row, column, wxNullColour);
        m_vePanel->setCellColour(row, column, kLiveVeText);
    }
    const int index = liveCellIndex(row, column, m_tableCols);
    m_dirtyVeCells.insert(index);
    m_dirtyCountCells.insert(index);
    m_dirtyDiffCells.insert(index);
    return true;
}

// Writes one cell into the image and commits it; false means that nothing was written. Refreshing
// the other viewers is left to the caller, so that tuneAhead() can write several cells and refresh
// once.
bool RTLiveAnalyzer::writeCell(unsigned row, unsigned column, double value)
{
    if (m_stDataMgr == nullptr || m_veTableSymbol == nullptr || !isWritable(value))
        return false;
    // The same mirroring as in readCell(): the first row of the matrices is the last one of the
    // table.
    const int tableRow = static_cast<int>(m_tableRows - 1 - row);
    m_stDataMgr->setValue(*m_veTableSymbol, tableRow, static_cast<int>(column), value);
    m_stDataMgr->commitCell(*m_veTableSymbol, tableRow, static_cast<int>(column));
    // As the image holds it, after its own rounding: the next read must not take it for a change.
    m_imageVe->setValue(row, column, readCell(row, column));
    return true;
}

void RTLiveAnalyzer::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (m_controlPanel == nullptr)
    {
        event.Skip();
        return;
    }
    RTLiveAnalyzerControlPanel& panel = *m_controlPanel;
    if (id == RTLA_ID_LIVE_ANALYZER)
    {
        if (panel.m_liveAnalyzerToggle->GetValue())
            startAnalysis();
        else
            stopAnalysis();
    }
    else if (id == RTLA_ID_AUTOTUNE)
    {
        // The question comes back at each switching on until it is answered with yes; from then on
        // this window no longer asks.
        if (panel.m_autoTuneToggle->GetValue() && !m_autoTuneConfirmed)
        {
            wxMessageDialog ask(this,
                                "AutoTune writes every accepted proposal into the configuration and sends it to the "
                                "running ECU at once.\nSwitch AutoTune on?",
                                "AutoTune", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
            if (ask.ShowModal() == wxID_YES)
                m_autoTuneConfirmed = true;
            else
                panel.m_autoTuneToggle->SetValue(false);
        }
        // The label follows the button's state after the question, since a refusal has just
        // switched it off again.
        panel.m_autoTuneToggle->SetLabel(panel.m_autoTuneToggle->GetValue() ? "AutoTune - ON" : "AutoTune - OFF");
    }
    else if (id == RTLA_ID_REFRESH_FROM_MODEL)
        reloadFromModel();
    else if (id == RTLA_ID_RESET_TABLES)
    {
        // The base is read anew here as well, so after a reset changes are measured from the
        // present table and no longer from the one the analysis began with.
        m_totalCount = 0;
        m_outlierCount = 0;
        m_filteredCount = 0;
        m_cellStats->resetAll();
        reloadFromModel();
        m_vePanel->getWeights()->fill(m_usable ? 1 : 0);
        m_vePanel->m_minWeight = m_usable ? 0 : 1;
        m_diffPanel->getValues()->fill(0.0);
        m_diffPanel->getWeights()->fill(0.0);
        m_countPanel->getValues()->fill(0);
        m_countPanel->getWeights()->fill(0);
        m_statPanel->refreshValues();
        for (wxWindow* p : {static_cast<wxWindow*>(m_vePanel), static_cast<wxWindow*>(m_diffPanel),
                            static_cast<wxWindow*>(m_countPanel)})
            p->Refresh(false);
        // Refresh() only queues a paint, so flags set after it are still in place when the paint
        // runs.
        m_vePanel->m_fullRedraw = true;
        m_diffPanel->m_fullRedraw = true;
        m_countPanel->m_fullRedraw = true;
        // Makes the cells possible targets for tuneAhead() again.
        m_cellNoData->fill(true);
        m_cellCorrected->fill(false);
    }
    else
        event.Skip();
}

// Takes a copy of the settings and expressions and locks their controls, so that one run works
// with one set of rules. Samples are let in by the state of the toggle button, which analyze()
// reads.
void RTLiveAnalyzer::startAnalysis()
{
    RTLiveAnalyzerControlPanel& panel = *m_controlPanel;
    if (!m_usable)
    {
        // The user's click has already pressed the button; it is put back because no analysis
        // starts.
        panel.m_liveAnalyzerToggle->SetValue(false);
        setMessage("The firmware description lacks the VE table or its axes", kLiveTooHighText);
        return;
    }
    panel.m_liveAnalyzerToggle->SetLabel("Live Analyzer - ON");
    m_settings->Disable();
    panel.m_resetButton->Disable();

    // An empty field gives -1, which analyze() takes as "no limit" for these four.
    m_limitMinRpm = m_settings->m_minRpm.get();
    m_limitMaxRpm = m_settings->m_maxRpm.get();
    m_limitMinLoad = m_settings->m_minLoad.get();
    m_limitMaxLoad = m_settings->m_maxLoad.get();
    // An empty field (-1) becomes 0 here, which accepts the exact bin value only; 100 accepts the
    // cell up to its bounds.
    m_rpmTolerancePct = std::clamp(m_settings->m_rpmTolerance.get(), 0, 100);
    m_loadTolerancePct = std::clamp(m_settings->m_loadTolerance.get(), 0, 100);
    m_precisionPct = m_settings->m_tuningPrecision.get();
    m_maxIncrease = m_settings->m_maxChangePos.get();
    m_maxDecrease = m_settings->m_maxChangeNeg.get();
    m_minDataCount = m_settings->m_minData.get();
    m_tuneAheadMask = m_settings->m_tuneAhead.get();
    setCountScale();

    m_vePanel->m_minWeight = 0;
    m_filterExpression = panel.m_filterCombo->GetValue();
    panel.m_filterCombo->Disable();
    m_valueExpression = panel.m_expressionCombo->GetValue();
    panel.m_expressionCombo->Disable();
    panel.m_refreshButton->Disable();
    // The compiled forms of an earlier run belong to its expressions, so each start begins with
    // empty ones.
    m_filterCompiled = RPNParser::Compiled();
    m_valueCompiled = RPNParser::Compiled();

    wxArrayString names;
    RPNParser scanner;
    for (const wxString& expression : {m_valueExpression, m_filterExpression})
        if (!expression.empty())
            for (const wxString& name : scanner.getVariableList(expression))
                names.Add(name);
    // The two axis values are needed to find the cell even when neither expression mentions them.
    names.Add(m_xValueSymbol->m_name);
    names.Add(m_yValueSymbol->m_name);
    // The names of the last run are still registered, because stopAnalysis() leaves them. They
    // must be withdrawn before setSymbols() replaces the list that says which they are.
    unregisterSymbols();
    setSymbols(names);
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->setViewersChanged();
    registerSymbols();
}

// Ends the run but keeps samples, counts and proposals, so the next start carries on from them.
// The counters are shown first, so the page ends up with the final numbers.
void RTLiveAnalyzer::stopAnalysis()
{
    showCounters();
    RTLiveAnalyzerControlPanel& panel = *m_controlPanel;
    panel.m_liveAnalyzerToggle->SetLabel("Live Analyzer - OFF");
    m_settings->Enable();
    panel.m_expressionCombo->Enable();
    panel.m_filterCombo->Enable();
    panel.m_resetButton->Enable();
    panel.m_refreshButton->Enable();
}

// The cell of the operating point, false when it lies off its bin's centre by more than
// the tolerances allow.
bool RTLiveAnalyzer::findCentredCell(int Q, int P, int& O, int& L) const
{
    const int cols = static_cast<int>(m_tableCols);
    const int rows = static_cast<int>(m_tableRows);
    // The first bound above Q decides, and past the last bound it is the last column. A value on a
    // bound goes to the cell above it: with bounds 650 and 1000, 650 gives column 1.
    O = cols - 1;
    for (int i = 0; i < static_cast<int>(m_colBounds.GetCount()); ++i)
        if (Q < m_colBounds[static_cast<size_t>(i)])
        {
            O = i;
            break;
        }
    // The tolerance is a share of the way from the centre to each side, cut to whole numbers. For
    // centre 800 between 650 and 1000, 50 percent accepts 725 to 900, both included.
    const auto centred = [](int value, int centre, int lo, int hi, int pct) {
        const double t = pct / 100.0;
        const long long a = static_cast<long long>(t * (static_cast<double>(centre) - lo));
        const long long b = static_cast<long long>(t * (static_cast<double>(hi) - centre));
        return !(value < centre - a || value > centre + b);
    };
    {
        const int N = m_colBins[static_cast<size_t>(O)];
        // The outer columns use the edges, which lie a whole bin distance away and not half of
        // one. Bin 500 with edge 200 and bound 650 therefore accepts 350 to 575 at 50 percent.
        const int lo = O == 0 ? m_colLowEdge : liveTruncToInt(m_colBounds[static_cast<size_t>(O - 1)]);
        const int hi = O == cols - 1 ? m_colHighEdge : liveTruncToInt(m_colBounds[static_cast<size_t>(O)]);
        if (!centred(Q, N, lo, hi, m_rpmTolerancePct))
            return false;
    }
    // Row bounds fall, so the first bound below P decides. With 70, 50, 30 a P of 60 gives row 1,
    // and a P of exactly 70 also gives row 1.
    L = rows - 1;
    for (int i = 0; i < static_cast<int>(m_rowBounds.GetCount()); ++i)
        if (P > m_rowBounds[static_cast<size_t>(i)])
        {
            L = i;
            break;
        }
    {
        const int N = m_rowBins[static_cast<size_t>(L)];
        // The reverse of the columns: as rows fall, the bound with the row's own index is its
        // lower one and the bound before it the upper one. Row 1 of the bins 80, 60, 40, 20 lies
        // between 50 and 70.
        const int lo = L == rows - 1 ? m_rowLowEdge : liveTruncToInt(m_rowBounds[static_cast<size_t>(L)]);
        const int hi = L == 0 ? m_rowHighEdge : liveTruncToInt(m_rowBounds[static_cast<size_t>(L - 1)]);
        if (!centred(P, N, lo, hi, m_loadTolerancePct))
            return false;
    }
    return true;
}

// Takes one set of live values through the tests in a fixed order: range and limits, centre of the
// cell, filter, value expression. Each sample adds to the total, and a failed test ends it there,
// as an outlier, as filtered or with a message. Only a sample that passes them all reaches
// addSample().
void RTLiveAnalyzer::analyze(DoubleHash* values)
{
    // Only the GUI thread may touch the window; a sound-card input feeds viewers on its own.
    if (!wxThread::IsMain() || m_detached || !m_usable || values == nullptr || m_controlPanel == nullptr ||
        !m_controlPanel->m_liveAnalyzerToggle->GetValue())
        return;
    // Without the ECU there is no operating point to show, and no sample to count.
    double x = 0.0;
    double y = 0.0;
    const bool withdrawn = (LiveReading::read(values, m_xValueSymbol->m_name, x) && !LiveValue::isLive(x)) ||
                           (LiveReading::read(values, m_yValueSymbol->m_name, y) && !LiveValue::isLive(y));
    if (withdrawn)
    {
        m_vePanel->clearOperatingPoint();
        m_zoomPanel->clearOperatingPoint();
        return;
    }
    ++m_totalCount;
    // Marks the statistics page as out of date; showCounters() writes nothing until this is false.
    m_countersShown = false;

    // Tested on the doubles, because the conversion below turns a value that is not a number into
    // 0, which could be a real place in the table.
    const bool finite = std::isfinite(x) && std::isfinite(y);
    const int Q = liveTruncToInt(x);
    const int P = liveTruncToInt(y);

    // Limits the costly repainting to once per kOperatingPointMs. It stands before the range
    // tests, so the operating point keeps moving while samples are rejected. The zoom is given the
    // cell of the last accepted position, as this sample's own cell is not known yet.
    if (m_stopWatch.Time() > kOperatingPointMs)
    {
        showCounters();
        m_vePanel->setOperatingPoint(Q, P);
        requestRepaint(*m_vePanel, m_vePending, m_vePanel->m_dirtyCells);
        updateZoom(static_cast<unsigned>(m_lastRow), static_cast<unsigned>(m_lastCol), Q, P);
        m_stopWatch.Start();
    }

    // The operating point above may have shown the counters already: this sample's count
    // must show too.
    const auto outlier = [this]() {
        ++m_outlierCount;
        m_countersShown = false;
    };
    // The edges allow one bin distance beyond the outermost bins. The user's limits are inclusive:
    // with a minimum of 1000, a sample at 1000 counts and one at 999 is an outlier.
    if (!finite || Q > m_colHighEdge || Q < m_colLowEdge || P > m_rowHighEdge || P < m_rowLowEdge ||
        (m_limitMinRpm != -1 && Q < m_limitMinRpm) || (m_limitMaxRpm != -1 && Q > m_limitMaxRpm) ||
        (m_limitMinLoad != -1 && P < m_limitMinLoad) || (m_limitMaxLoad != -1 && P > m_limitMaxLoad))
    {
        outlier();
        return;
    }

    int O = 0;
    int L = 0;
    if (!findCentredCell(Q, P, O, L))
    {
        outlier();
        setMessage("NOT IN CENTER!", kLiveNotInCentreText);
        return;
    }
    // Kept for the zoom, which the next operating point update centres by this cell.
    m_lastCol = O;
    m_lastRow = L;

    m_variables.setValues(values);
    m_parser.setVariableData(&m_variables);
    if (!m_filterExpression.empty())
    {
        double result = 0.0;
        // A filter that cannot be evaluated, or gives no number, admits nothing.
        const bool evaluated = m_parser.calculate(m_filterExpression, m_filterCompiled, result);
        if (!evaluated || result == 0.0 || std::isnan(result))
        {
            ++m_filteredCount;
            m_countersShown = false;
            setMessage("Filter failed!", kLiveBlack);
            return;
        }
    }
    double value = 0.0;
    // A value that cannot be had is no sample: a 0 in its place would pull the mean down.
    if (!m_parser.calculate(m_valueExpression, m_valueCompiled, value) || !std::isfinite(value))
    {
        setMessage("Expression failed!", kLiveBlack);
        return;
    }
    addSample(O, L, value);
}

// Takes the operating point off both tables when the live values go away. Collected samples and
// proposals stay. It does not ask for the toggle, so the mark also goes when the analysis is off.
void RTLiveAnalyzer::withdrawValues()
{
    if (!wxThread::IsMain() || m_detached || !m_usable)
        return;
    m_vePanel->clearOperatingPoint();
    m_zoomPanel->clearOperatingPoint();
}

// Adds one value to a cell and makes a proposal at the end of each round of minData() samples. The
// proposal is checked against the change limits, compared with the previous one, written if
// AutoTune is on, and then used for tuneAhead(). An index of -1 stands for the last column or row.
void RTLiveAnalyzer::addSample(int column, int row, double value)
{
    if (column == -1)
        column = static_cast<int>(m_tableCols) - 1;
    if (row == -1)
        row = static_cast<int>(m_tableRows) - 1;
    if (column < 0 || row < 0 || column >= static_cast<int>(m_tableCols) || row >= static_cast<int>(m_tableRows))
        return;
    const unsigned r = static_cast<unsigned>(row);
    const unsigned c = static_cast<unsigned>(column);
    // Tested before anything is counted, so a skipped cell collects nothing.
    if (m_cellSkipped->getValue(r, c))
    {
        setMessage("Cell skipped", kLiveBlack);
        return;
    }
    // Must come before the value is added: if the cell was changed elsewhere, the old samples go
    // and this one becomes the first against the new base.
    followImage(r, c);
    RTCellAccumulator* cell = m_cellStats->getCell(row, column);
    if (cell == nullptr)
        return;
    (*cell)(value, boost::accumulators::weight = 1.0);

    const int count = m_hitCounts->getValue(r, c) + 1;
    m_hitCounts->setValue(r, c, count);
    m_countPanel->getWeights()->setValue(r, c, 1);
    // From now on the cell has data of its own and tuneAhead() no longer extrapolates into it.
    m_cellNoData->setValue(r, c, false);
    m_dirtyCountCells.insert(liveCellIndex(r, c, m_tableCols));

    const int J = minData();
    if (count < J)
    {
        m_vePanel->setCellFill(r, c, kLiveCollectingFill);
        m_vePanel->setCellColour(r, c, kLiveWhite);
        setMessage("Collecting data", kLiveBlueText);
        m_dirtyVeCells.insert(liveCellIndex(r, c, m_tableCols));
        return;
    }
    // With a minimum of 10, samples 1 to 9 only collect, 10 gives a proposal, 11 to 19 add to the
    // mean silently, and 20 gives the next one. The mean runs over all samples of the cell, not
    // just the last round.
    if (count % J != 0)
        return;

    const double mean = boost::accumulators::weighted_mean(*cell);
    if (!std::isfinite(mean))
        return;
    const int p = liveTruncToInt(mean);
    // Measured from the base, which AutoTune's own write of this cell does not move, so the limits
    // hold for the total change and not for each round. With base 60 and an increase limit of 10,
    // a proposal of 70 is taken and 71 is refused.
    const long long d = static_cast<long long>(p) - m_modelVe->getValue(r, c);
    if (d > m_maxIncrease || d < -static_cast<long long>(m_maxDecrease))
    {
        m_vePanel->setCellFill(r, c, kLiveTooHighFill);
        setMessage("Too high difference!", kLiveTooHighText);
    }
    else
    {
        m_cellCorrected->setValue(r, c, true);
        m_vePanel->setCellFill(r, c, kLiveCorrectedFill);
        m_proposedVe->setValue(r, c, p);
        const int prev = m_previousProposal->getValue(r, c);
        // The tolerance is a percentage of the previous proposal: 60 with a precision of 5 gives
        // 3, so a new proposal from 57 to 63 counts as tuned. For the first proposal the stored
        // -100 gives -5, and no verdict is shown.
        const int w = liveTruncToInt(m_precisionPct * static_cast<double>(prev) / 100.0);
        if (w >= 0)
        {
            if (static_cast<long long>(prev) - w <= p && p <= static_cast<long long>(prev) + w)
            {
                m_vePanel->setCellFill(r, c, kLiveTunedFill);
                setMessage("TUNED", kLiveTunedText);
            }
            else
                setMessage("Tuning in progress", kLiveBlueText);
        }
        // Replaced only after the comparison above, which needs the older value.
        m_previousProposal->setValue(r, c, p);
        if (autoTuneOn() && m_veTableSymbol != nullptr)
        {
            if (writeCell(r, c, p))
                m_stDataMgr->refreshViewers();
            else
                setMessage("Not written: outside the table's range", kLiveTooHighText);
        }
        // Comes after the proposal and the corrected mark are set, because the extrapolation
        // starts from this cell's proposal.
        tuneAhead(r, c);
    }
    m_dirtyVeCells.insert(liveCellIndex(r, c, m_tableCols));
    // Also reached for a refused proposal, so the difference table shows how far off it was.
    updateDifference(r, c, p);
}

// Applies an extrapolated value to a neighbour that has no samples. It passes the same change
// limits as a measured proposal. Without AutoTune only the display and the base change; the image
// stays as it is.
void RTLiveAnalyzer::applyTuneAhead(unsigned row, unsigned column, double value, bool autoTune)
{
    // Equal neighbouring bins give no line, hence no finite value: the target stays as it is.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return;
    // The difference is cut to a whole number before it is checked: 70.9 against a base of 60
    // counts as 10 and passes a limit of 10.
    const long long d = static_cast<long long>(value - m_modelVe->getValue(row, column));
    if (d < -static_cast<long long>(m_maxDecrease) || d > m_maxIncrease)
        return;
    // A refused write ends here, so a cell is not shown as tuned ahead with a value the image does
    // not hold.
    if (autoTune && m_veTableSymbol != nullptr && !writeCell(row, column, value))
        return;
    const int v = liveTruncToInt(value);
    // The extrapolated value becomes the cell's base: samples that arrive there later are measured
    // against it.
    m_modelVe->setValue(row, column, v);
    m_vePanel->setCellText(row, column, wxString::Format("%d", v));
    m_vePanel->setCellFill(row, column, kLiveTunedAheadFill);
    m_dirtyVeCells.insert(liveCellIndex(row, column, m_tableCols));
}

// Draws a line through two neighbouring corrected cells and continues it into the next cell if
// that has no data. The caller has just corrected the given cell; the other source is the cell
// before or after it in the chosen direction. "Up" means towards row 0, where the higher load bins
// of a rising axis are.
void RTLiveAnalyzer::tuneAhead(unsigned row, unsigned column)
{
    if (m_tuneAheadMask == 0 || row >= m_tableRows || column >= m_tableCols)
        return;
    const bool A = autoTuneOn();
    // Sources and targets as the image holds them now.
    for (const auto& [dr, dc] : {std::pair{-2, 0}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1},
                                 std::pair{0, 1}, std::pair{0, 2}})
    {
        // Signed and wide, so that row 0 minus 2 is a negative number and not a huge unsigned one.
        // Indices past the far end are left to followImage(). The check comes before the flags are
        // read, because it may clear a corrected mark.
        const long long r = static_cast<long long>(row) + dr;
        const long long c = static_cast<long long>(column) + dc;
        if (r >= 0 && c >= 0)
            followImage(static_cast<unsigned>(r), static_cast<unsigned>(c));
    }
    const auto corrected = [this](unsigned r, unsigned c) { return m_cellCorrected->getValue(r, c); };
    const auto empty = [this](unsigned r, unsigned c) { return m_cellNoData->getValue(r, c); };
    const auto v = [this](unsigned r, unsigned c) { return static_cast<double>(m_proposedVe->getValue(r, c)); };
    const auto y = [this](unsigned r) { return static_cast<double>(m_rowBins[r]); };
    const auto x = [this](unsigned c) { return static_cast<double>(m_colBins[c]); };

    if ((m_tuneAheadMask & RTLiveAnalyzerSettings::TUNE_AHEAD_UP) != 0 && row > 0)
    {
        // If the cell above is corrected too, the target is two rows up. Otherwise the cell below
        // serves as the second source and the target is the row directly above. For example, bins
        // 40 and 60 with proposals 50 and 56 give 62 at bin 80.
        if (row >= 2 && corrected(row - 1, column))
        {
            if (empty(row - 2, column))
                applyTuneAhead(row - 2, column,
                               Math::extrapolate(y(row), v(row, column), y(row - 1), v(row - 1, column), y(row - 2)),
                               A);
        }
        else if (row + 1 <= m_tableRows - 1 && corrected(row + 1, column) && empty(row - 1, column))
            applyTuneAhead(row - 1, column,
                           Math::extrapolate(y(row + 1), v(row + 1, column), y(row), v(row, column), y(row - 1)), A);
    }
    if ((m_tuneAheadMask & RTLiveAnalyzerSettings::TUNE_AHEAD_RIGHT) != 0 && column < m_tableCols - 1)
    {
        // The same two cases to the right. Distances between bins count: 50 at 500 and 56 at 800
        // give 64 at 1200.
        if (column + 2 <= m_tableCols - 1 && corrected(row, column + 1))
        {
            if (empty(row, column + 2))
                applyTuneAhead(row, column + 2,
                               Math::extrapolate(x(column), v(row, column), x(column + 1), v(row, column + 1),
                                                 x(column + 2)),
                               A);
        }
        else if (column >= 1 && corrected(row, column - 1) && empty(row, column + 1))
            applyTuneAhead(row, column + 1,
                           Math::extrapolate(x(column - 1), v(row, column - 1), x(column), v(row, column),
                                             x(column + 1)),
                           A);
    }
    // One refresh covers both directions, after their writes.
    if (A && m_veTableSymbol != nullptr && m_stDataMgr != nullptr)
        m_stDataMgr->refreshViewers();
}

// Shows the proposal minus the base, so a negative number means the table value would fall: 55
// against 60 gives -5.0. The weight of 1 is what makes the cell appear, since the panel asks for
// at least 1.
void RTLiveAnalyzer::updateDifference(unsigned row, unsigned column, double proposal)
{
    const double diff = proposal - m_modelVe->getValue(row, column);
    m_differences->setValue(row, column, diff);
    // From -5 downwards the background approaches the blue end of the scale, where black text
    // would be hard to read.
    m_diffPanel->setCellColour(row, column, diff <= -5.0 ? kLiveWhite : kLiveBlack);
    m_diffPanel->getWeights()->setValue(row, column, 1.0);
    m_diffPanel->m_valueFormat = "%.1f";
    m_dirtyDiffCells.insert(liveCellIndex(row, column, m_tableCols));
}

void RTLiveAnalyzer::OnTableEvent(TableEvent& event)
{
    if (event.getKind() != 3 || event.getSender() != static_cast<void*>(m_vePanel))
        return;
    if (m_cellMenu == nullptr)
    {
        m_cellMenu = new wxMenu;
        m_cellMenu->Append(RTLA_ID_SKIP_CELL, "Skip this cell", wxString());
    }
    // In this event the X of the cell is its row and the Y its column; m_menuCell keeps the same
    // order, which OnSkipCell() relies on.
    const int row = event.getCellX();
    const int column = event.getCellY();
    if (row < 0 || column < 0 || row >= static_cast<int>(m_tableRows) || column >= static_cast<int>(m_tableCols))
    {
        event.Skip();
        return;
    }
    // The menu command itself does not say which cell was clicked, so it is kept here for
    // OnSkipCell().
    m_menuCell = event.getCell();
    m_cellMenu->SetLabel(RTLA_ID_SKIP_CELL,
                         m_cellSkipped->getValue(static_cast<unsigned>(row), static_cast<unsigned>(column))
                             ? "Enable this cell"
                             : "Skip this cell");
    PopupMenu(m_cellMenu, wxDefaultPosition);
}

// Turns skipping on or off for the cell the menu was opened on. Samples collected before are kept,
// so an enabled cell goes on with its old count.
void RTLiveAnalyzer::OnSkipCell(wxCommandEvent& event)
{
    if (m_menuCell == NO_TABLE_CELL)
    {
        event.Skip();
        return;
    }
    const unsigned r = static_cast<unsigned>(m_menuCell.x);
    const unsigned c = static_cast<unsigned>(m_menuCell.y);
    const bool wasSkipped = m_cellSkipped->getValue(r, c);
    m_cellSkipped->setValue(r, c, !wasSkipped);
    if (wasSkipped)
    {
        m_vePanel->setCellText(r, c, wxString());
        m_vePanel->setCellFill(r, c, wxNullColour);
        // An enabled cell may be filled by tuneAhead() again; the false in the other branch keeps
        // the extrapolation out of a skipped one.
        m_cellNoData->setValue(r, c, true);
    }
    else
    {
        m_vePanel->setCellText(r, c, "SKIP");
        m_vePanel->setCellFill(r, c, *wxWHITE);
        m_cellNoData->setValue(r, c, false);
    }
    m_vePanel->refreshCell(r, c);
}

// The pending set grows until the panel really paints; the handlers bound in createCountColumn()
// empty it then.
template <typename T>
void RTLiveAnalyzer::requestRepaint(TablePanel<T>& panel, CellIndexSet& pending, const CellIndexSet& cells)
{
    // A panel keeps only the cells of its last request: those of an earlier one not painted
    // yet go along, or they would keep their old look.
    pending.insert(cells.begin(), cells.end());
    panel.refreshCells(pending);
}

// Does nothing while the page already shows the current counters, so it can be called from the
// timer, from analyze() and at the stop without needless updates.
void RTLiveAnalyzer::showCounters()
{
    if (m_countersShown || m_statPanel == nullptr)
        return;
    m_countersShown = true;
    m_statPanel->setValue("total", wxString::Format("%u", static_cast<unsigned>(m_totalCount)));
    m_statPanel->setValue("outliers", wxString::Format("%u", static_cast<unsigned>(m_outlierCount)));
    m_statPanel->setValue("filtered", wxString::Format("%d", m_filteredCount));
}

// Collects the painting of many samples into one request per table and tick, then works out the
// change figures from the matrices. Each dirty set is cleared once it is handed over, as the
// pending set carries the cells from there.
void RTLiveAnalyzer::OnTimer(wxTimerEvent&)
{
    showCounters();
    if (!m_dirtyVeCells.empty())
    {
        requestRepaint(*m_vePanel, m_vePending, m_dirtyVeCells);
        m_dirtyVeCells.clear();
    }
    if (!m_dirtyDiffCells.empty())
    {
        requestRepaint(*m_diffPanel, m_diffPending, m_dirtyDiffCells);
        m_dirtyDiffCells.clear();
    }
    if (!m_dirtyCountCells.empty())
    {
        requestRepaint(*m_countPanel, m_countPending, m_dirtyCountCells);
        m_dirtyCountCells.clear();
    }
    // A cell enters the change figures once it has had a whole round of samples.
    const int J = minData();
    int count = 0;
    long long sum = 0;
    long long largest = 0;
    for (unsigned r = 0; r < m_tableRows; ++r)
        for (unsigned c = 0; c < m_tableCols; ++c)
        {
            if (m_hitCounts->getValue(r, c) < J)
                continue;
            const long long d = static_cast<long long>(m_proposedVe->getValue(r, c)) - m_modelVe->getValue(r, c);
            if (d == 0)
                continue;
            // The sum keeps the sign while the largest change does not: changes of +4 and -2 give
            // 2 altered cells, an average of 1.0 and a largest change of 4.0.
            sum += d;
            ++count;
            largest = std::max(largest, d < 0 ? -d : d);
        }
    // The figures describe changes made to the table, so without AutoTune, or without a changed
    // cell, dashes stand in their place. This also avoids a division by zero.
    if (count > 0 && autoTuneOn())
    {
        m_statPanel->setValue("altered", wxString::Format("%d", count));
        m_statPanel->setValue("avg_cellchange", wxString::Format("%.1f", static_cast<double>(sum) / count));
        m_statPanel->setValue("max_cellchange", wxString::Format("%.1f", static_cast<double>(largest)));
    }
    else
    {
        m_statPanel->setValue("altered", "--");
        m_statPanel->setValue("avg_cellchange", "--");
        m_statPanel->setValue("max_cellchange", "--");
    }
}

// First of the three rows or columns the zoom shows, with the given one in the middle where
// possible. Of 16, index 5 starts at 4, index 0 at 0, and index 15 at 13, so the three stay inside
// the table.
int RTLiveAnalyzer::zoomOrigin(int index, int count)
{
    if (index <= 0)
        return 0;
    if (index >= count - 1)
        return std::max(count - 3, 0);
    return index - 1;
}

// Copies a 3 x 3 section of the proposals into the zoom, starting at the given row and column. The
// caller must pass origins from zoomOrigin(), since r0 + 2 and c0 + 2 are not checked here.
void RTLiveAnalyzer::fillZoomCells(int r0, int c0)
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
        {
            const unsigned r = static_cast<unsigned>(r0 + i);
            const unsigned c = static_cast<unsigned>(c0 + k);
            m_zoomPanel->setCellText(static_cast<unsigned>(i), static_cast<unsigned>(k),
                                     wxString::Format("%d", m_proposedVe->getValue(r, c)));
            m_zoomPanel->setCellFill(static_cast<unsigned>(i), static_cast<unsigned>(k),
                                     m_vePanel->getCellColour(r, c));
        }
}

void RTLiveAnalyzer::updateZoom(unsigned row, unsigned column, int x, int y)
{
    if (row >= m_tableRows || column >= m_tableCols || m_tableRows < 3 || m_tableCols < 3)
        return;
    const int rows = static_cast<int>(m_tableRows);
    const int cols = static_cast<int>(m_tableCols);
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    // As long as the cell is at most one step from the one the zoom was set to, it is visible
    // already and the section stays put, which keeps the picture from jumping. With the zoom at
    // row 5, rows 4 to 6 only renew the contents, as proposals may have changed.
    if (std::abs(r - m_zoomRow) <= 1 && std::abs(c - m_zoomCol) <= 1)
    {
        fillZoomCells(zoomOrigin(m_zoomRow, rows), zoomOrigin(m_zoomCol, cols));
        m_zoomPanel->m_fullRedraw = true;
        m_zoomPanel->Refresh(false);
        m_zoomPanel->setOperatingPoint(x, y);
        return;
    }
    if (!m_zoomSized)
    {
        m_zoomPanel->getWeights()->fill(1);
        m_zoomSized = true;
    }
    const int r0 = zoomOrigin(r, rows);
    const int c0 = zoomOrigin(c, cols);
    wxArrayInt xAxis;
    wxArrayInt yAxis;
    for (int i = 0; i < 3; ++i)
    {
        xAxis.Add(m_colBins[static_cast<size_t>(c0 + i)]);
        yAxis.Add(m_rowBins[static_cast<size_t>(r0 + i)]);
    }
    fillZoomCells(r0, c0);
    m_zoomPanel->setCursorPosition(x, y);
    m_zoomPanel->setAxes(xAxis, yAxis);
    // Set only when the section moves, so small steps add up: from row 5, row 6 keeps the section
    // and row 7 moves it.
    m_zoomRow = r;
    m_zoomCol = c;
}

void RTLiveAnalyzer::setDifferenceScale()
{
    DoubleObjArray values;
    DoubleObjArray colours;
    values.Add(-10.0);
    values.Add(0.0);
    values.Add(10.0);
    // Colours are red, green and blue bytes from high to low: blue for -10, white for no change,
    // red for +10.
    colours.Add(static_cast<double>(0x0000FF));
    colours.Add(static_cast<double>(0xFFFFFF));
    colours.Add(static_cast<double>(0xFF0000));
    m_diffPanel->setColourScale(values, colours);
}

// Ties the colours of the count table to the minimum number of samples: with 10 they are white at
// 0, yellow at 5 and green at 10, where the first proposal is due. Called after the settings are
// loaded and at each start, since the field may have changed.
void RTLiveAnalyzer::setCountScale()
{
    if (m_settings == nullptr || m_countPanel == nullptr)
        return;
    const int J = m_settings->m_minData.get();
    // An empty field or 0 gives no rising scale, so the colours set before stay in use.
    if (J < 1)
        return;
    DoubleObjArray values;
    DoubleObjArray colours;
    values.Add(0.0);
    values.Add(0.5 * J);
    values.Add(static_cast<double>(J));
    colours.Add(static_cast<double>(0xFFFFFF));
    colours.Add(static_cast<double>(255 * 65536 + 242 * 256 + 0));
    colours.Add(static_cast<double>(0 * 65536 + 160 * 256 + 0));
    m_countPanel->setColourScale(values, colours);
}
