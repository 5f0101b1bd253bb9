/*
 * Shows a table of text cells from a grid descriptor and keeps its values, texts, links and
 * colours current. Setup finds the descriptor by the widget's symbol name, builds the cells and
 * measures them; sizes and font are then scaled to the client area. Conditions are evaluated by
 * update(), and placeholder values are filled in by refresh(). A full redraw lays out again and
 * paints everything into a cached bitmap, while other frames copy that bitmap and paint just the
 * placeholder cells over it, so a change to a plain cell shows once a full redraw is requested.
 */
#include "viewers/grids/QuorExpressionGridWidget.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/HexColourText.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/SignatureName.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "viewers/grids/DialogLinkTarget.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <cmath>

wxBEGIN_EVENT_TABLE(QuorExpressionGridWidget, QuorWidgetBase)
    EVT_PAINT(QuorExpressionGridWidget::OnPaint)
    EVT_SIZE(QuorExpressionGridWidget::OnSize)
    EVT_LEFT_DOWN(QuorExpressionGridWidget::OnLeftDown)
    EVT_MOTION(QuorExpressionGridWidget::OnMotion)
wxEND_EVENT_TABLE()

namespace
{
// Runs the step on every cell; true when it changed any of them.
template <typename Grid, typename Step>
bool anyCellChanged(Grid& grid, unsigned rows, unsigned columns, Step step)
{
    // The loop does not stop at the first change: the steps passed in modify the cells, so each
    // cell has to be visited.
    bool changed = false;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
            if (step(grid[r][c]))
                changed = true;
    return changed;
}
} // namespace

namespace
{
// Cell texts may hold "%": the message always travels as an argument.
void logGridLine(const char* prettyFunction, int line, const wxString& message)
{
    Logger::logMessage(0, wxS("%s in line:%d %s"), signatureName(prettyFunction), line, message);
}

const wxColour& themeColour(const WidgetThemeTable* theme, wxColour WidgetThemeTable::*member)
{
    // Static because the function returns a reference; a local colour would be gone by the time
    // the caller reads it.
    static const wxColour none(0, 0, 0);
    return theme != nullptr ? theme->*member : none;
}

// Ordered from small to extra large. loadInfoIcons() fills m_infoIcons by the same index, and
// drawCells() relies on the order to try the largest icon first.
const char* const kInfoIconFiles[] = {"ul-info-s.png", "ul-info-m.png", "ul-info-l.png", "ul-info-xl.png"};
} // namespace

QuorExpressionGridWidget::QuorExpressionGridWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                                   GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
    Logger::logMessage(0, "QuorExpressionGridWidget::Constructor() - BEGIN");
    // The widget's name is a grid name, not a live symbol to choose.
    m_showDataMenu = false;
    // With this style wxWidgets does not erase the window before a paint event, so OnPaint() has
    // to cover the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | wxBORDER_NONE);
    m_symbolsRegistered = false;
    // These measures have to be set before setupGrid(), which computes the overheads from them.
    m_spacing = 1;
    m_margin = 2;
    m_cellInset = 1;
    m_titleHeight = 20;
    m_cellFont = wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    m_titleFont = wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);

    setupGrid();
    m_aspectRatio = m_totalHeight != 0 ? static_cast<double>(m_totalWidth) / m_totalHeight : -1.0;
    // A width and height of -1 mean that no size is stored, so the widget takes the grid's natural
    // size. Otherwise the grid is scaled into the size the widget already has.
    calculateSize(properties.width == -1 && properties.height == -1);
    m_needsFullRedraw = true;
    Logger::logMessage(0, "QuorExpressionGridWidget::Constructor() - END");

    m_noteTip = new WindowTipper(this, -1, wxDefaultPosition);
    loadInfoIcons();
}

QuorExpressionGridWidget::~QuorExpressionGridWidget()
{
    detachFromDataMgr();
    // Disconnect() finds an entry by id, event type and handler, so these have to match the
    // Connect() call in createWidgetMenu().
    for (int id : m_connectedMenuIds)
        Disconnect(id, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(QuorExpressionGridWidget::OnChangeTo));
}

// Runs from the constructor and again from OnChangeTo(), there after resetGrid(). The symbol name
// has to be set beforehand, since it selects the descriptor.
void QuorExpressionGridWidget::setupGrid()
{
    MTConfigData* description = MTConfigData::getGlobal();
    m_descriptor = description != nullptr ? description->findExpressionGrid(getSymbolName()) : nullptr;
    if (m_descriptor != nullptr)
        buildCells();
    else
        buildFallbackGrid();

    // Layout and measuring index these vectors by column and row without checks, so their lengths
    // have to follow m_cols and m_rows. The zeros also matter: measuring only raises a width above
    // its start value.
    m_naturalColWidths.assign(m_cols, 0);
    m_widestRowOfCol.assign(m_cols, 0);
    m_colWidths.assign(m_cols, 0);
    m_naturalRowHeights.assign(m_rows, 0);
    m_rowHeights.assign(m_rows, 0);
    const int cols = static_cast<int>(m_cols);
    const int rows = static_cast<int>(m_rows);
    // Pixels that do not scale with the widget: margins, insets and gaps. Three columns with
    // margin 2, inset 1 and spacing 1 give 4 + 6 + 2 = 12. The height adds the title bar, so four
    // rows give 4 + 8 + 3 + 20 = 35.
    m_horizontalOverhead = 2 * m_margin + cols * 2 * m_cellInset + (cols != 0 ? (cols - 1) * m_spacing : 0);
    m_verticalOverhead = 2 * m_margin + rows * 2 * m_cellInset + (rows != 0 ? (rows - 1) * m_spacing : 0) + m_titleHeight;
    measureNaturalSizes();
    computeTotals();
}

// Turns the descriptor into m_grid in two passes: the first finds the columns that hold text in at
// least one row, the second copies their cells to the new column positions. Rows are all kept, so
// descriptor row numbers stay valid in the widget.
void QuorExpressionGridWidget::buildCells()
{
    const ExpressionGridDescriptor& grid = *m_descriptor;
    const size_t descriptorColumns = grid.getColumnCount();
    // Descriptor column -> widget column; -1 for a column empty in every row.
    std::vector<int> keptIndex(descriptorColumns, -1);
    unsigned kept = 0;
    for (size_t c = 0; c < descriptorColumns; ++c)
    {
        bool empty = true;
        for (const std::vector<GridCell>& row : grid.cells)
        {
            // Rows may be shorter than the column count; a missing cell counts as empty.
            if (c < row.size() && !row[c].text.empty())
            {
                empty = false;
                break;
            }
        }
        if (!empty)
            keptIndex[c] = static_cast<int>(kept++);
    }
    m_rows = static_cast<unsigned>(grid.getRowCount());
    m_cols = kept;
    m_colSeparators.assign(m_cols, 0);
    m_rowSeparators.assign(m_rows, 0);
    m_rowEnabled.assign(m_rows, 1);
    // The descriptor counts dropped columns too; a dropped disable column disables nothing.
    m_disableCol = -1;
    // With texts in descriptor columns 0 and 2 only, keptIndex is {0, -1, 1}, so a disableCol of 2
    // becomes widget column 1 and a disableCol of 1 becomes -1.
    if (grid.disableCol >= 0 && static_cast<size_t>(grid.disableCol) < descriptorColumns)
        m_disableCol = keptIndex[static_cast<size_t>(grid.disableCol)];
    m_grid.resize(boost::extents[m_rows][m_cols]);

    for (unsigned r = 0; r < m_rows; ++r)
    {
        const std::vector<GridCell>& row = grid.cells[r];
        for (size_t c = 0; c < descriptorColumns; ++c)
        {
            if (keptIndex[c] < 0)
                continue;
            const unsigned k = static_cast<unsigned>(keptIndex[c]);
            static const GridCell emptyCell;
            const GridCell& source = c < row.size() ? row[c] : emptyCell;
            ExpressionGridCell& cell = m_grid[r][k];
            // Resizing a boost::multi_array keeps the elements that fit the new extents, so the
            // cell is set back to its defaults before it is filled.
            cell = ExpressionGridCell();
            // Adds the cell's names to m_variables, the set for the whole grid from which symbols
            // are requested and released.
            const int placeholders = SymbolPlaceholderText::collectSymbolPlaceholders(source.text, m_variables);
            if (placeholders > 0)
            {
                // A separate set, because m_variables already holds the names of earlier cells,
                // while refresh() substitutes with the names of this cell alone.
                PlaceholderNameSet names;
                SymbolPlaceholderText::collectSymbolPlaceholders(source.text, names);
                // m_placeholderCells and m_cellVariables grow together: entry i of one belongs to
                // entry i of the other, and refresh() depends on that.
                m_placeholderCells.emplace_back(static_cast<int>(r), static_cast<int>(k));
                m_cellVariables.push_back(names);
                // Shown until the first refresh() fills in values.
                cell.text = wxS("N/A");
                SymbolPlaceholderText::collectSymbolPlaceholders(source.text, cell.variables);
                cell.sourceText = source.text;
                cell.templateText = source.text;
            }
            else
            {
                cell.text = source.text;
                cell.sourceText = source.text;
            }
            cell.digits = source.auxValue == -1 ? 5 : source.auxValue;
            // Only -1 asks for the default; fewer than no decimals means none.
            cell.decimals = source.decimals == -1 ? 1 : std::max(0, static_cast<int>(source.decimals));
            cell.alignment = source.alignment == -1 ? GridCell::kRight : source.alignment;
            cell.links = source.links;
            cell.textVariants = source.texts;
            cell.colourRules = source.colours;
            cell.disabled = false;
            cell.note = source.help;
            cell.linkActive = true;
        }
    }
}

// Stands in when no descriptor matches the symbol name: one cell with "N/A". update() and
// refresh() return early without a descriptor, so that text stays, and drawTitle() reports the
// missing name in red.
void QuorExpressionGridWidget::buildFallbackGrid()
{
    m_rows = 1;
    m_cols = 1;
    m_disableCol = -1;
    m_colSeparators.assign(1, 0);
    m_rowSeparators.assign(1, 0);
    m_rowEnabled.assign(1, 1);
    m_grid.resize(boost::extents[1][1]);
    m_grid[0][0] = ExpressionGridCell();
    m_grid[0][0].text = wxS("N/A");
}

// Drops what belongs to the current grid so that setupGrid() can build another. m_variables is
// emptied as well, so unregisterSymbols() has to run first or it would have no names left to
// release.
void QuorExpressionGridWidget::resetGrid()
{
    m_disableCol = -1;
    m_grid.resize(boost::extents[0][0]);
    m_rows = 0;
    m_cols = 0;
    m_naturalColWidths.clear();
    m_widestRowOfCol.clear();
    m_colWidths.clear();
    m_naturalRowHeights.clear();
    m_rowHeights.clear();
    m_colSeparators.clear();
    m_rowSeparators.clear();
    m_rowEnabled.clear();
    m_variables.clear();
    m_placeholderCells.clear();
    m_placeholderExtents.clear();
    m_cellVariables.clear();
    m_descriptor = nullptr;
    // calculateSize() changes the point size to suit the old grid; the new one starts from 8
    // again.
    m_cellFont = wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

void QuorExpressionGridWidget::registerSymbols()
{
    // Keeps repeated calls from requesting the same symbols twice. OnChangeTo() clears the flag so
    // that the names of a new grid can be requested.
    if (m_symbolsRegistered)
        return;
    if (m_manager != nullptr)
    {
        for (PlaceholderNameSet::const_iterator it = m_variables.begin(); it != m_variables.end(); ++it)
            m_manager->requestSymbol(*it);
    }
    m_symbolsRegistered = true;
}

void QuorExpressionGridWidget::unregisterSymbols()
{
    if (!m_symbolsRegistered || m_manager == nullptr)
        return;
    // Releases the names held in m_variables now, so the set must be the same one that
    // registerSymbols() went through. The flag is left as it is; OnChangeTo() resets it.
    for (PlaceholderNameSet::const_iterator it = m_variables.begin(); it != m_variables.end(); ++it)
        m_manager->releaseSymbol(*it);
}

// Maps an index into m_placeholderCells to its cell, or to null when the stored position lies
// outside the current grid. The pointer leads into m_grid and must not be kept across a resize.
ExpressionGridCell* QuorExpressionGridWidget::placeholderCell(size_t index)
{
    const unsigned r = static_cast<unsigned>(m_placeholderCells[index].first);
    const unsigned c = static_cast<unsigned>(m_placeholderCells[index].second);
    if (r >= m_rows || c >= m_cols)
        return nullptr;
    return &m_grid[r][c];
}

// Fills the placeholder cells with new values and asks for a repaint, but not for a full redraw:
// unless one is already due, the next frame reuses the cached bitmap and draws these cells over
// it.
void QuorExpressionGridWidget::refresh(DoubleHash* values)
{
    if (m_descriptor == nullptr || values == nullptr)
        return;
    for (size_t i = 0; i < m_placeholderCells.size(); ++i)
    {
        ExpressionGridCell* placed = placeholderCell(i);
        if (placed == nullptr)
            continue;
        ExpressionGridCell& cell = *placed;
        // Works on a copy, since substitution replaces the placeholders and templateText needs
        // them again for the next set of values.
        wxString text = cell.templateText;
        SymbolPlaceholderText::substituteSymbolValues(*values, m_cellVariables[i], text, cell.decimals);
        cell.text = text;
    }
    // Compares the finished texts, so it has to follow the loop above.
    markRepeatedValues();
    ++m_frameRefreshes;
    Refresh(true);
}

bool QuorExpressionGridWidget::holds(const wxString& condition)
{
    // Without a data manager no condition holds: rows with a condition are disabled, conditional
    // links are inactive, and conditional texts and colours are not applied.
    if (m_dataMgr == nullptr)
        return false;
    // NaN is not 0 and so holds as well.
    return m_dataMgr->evaluate(condition) != 0.0;
}

// Evaluates the conditions for rows, links and texts, and requests a full redraw if one of them
// changed what the cached bitmap shows.
void QuorExpressionGridWidget::update()
{
    ++m_updates;
    if (m_descriptor == nullptr)
        return;
    bool changed = false;
    for (const auto& entry : m_descriptor->lineEnable)
    {
        // Widened to a signed type so that a negative index and one past the last row are both
        // caught by the check before it is used to index the vector.
        const long long u = static_cast<long long>(entry.first);
        if (u < 0 || u >= static_cast<long long>(m_rowEnabled.size()))
        {
            logGridLine(__PRETTY_FUNCTION__, __LINE__, wxString::Format(wxS("INVALID LINE IDX: %d"), static_cast<int>(u)));
            continue;
        }
        const int enabled = holds(entry.second) ? 1 : 0;
        if (m_rowEnabled[static_cast<size_t>(u)] == enabled)
            continue;
        // The stored state is what the next call compares with, so the cells below are touched
        // only when the row switches. Re-enabling a row also clears a mark set by
        // markRepeatedValues(), which the next refresh() sets again if the value still repeats.
        m_rowEnabled[static_cast<size_t>(u)] = enabled;
        for (unsigned c = 0; c < m_cols; ++c)
            m_grid[static_cast<size_t>(u)][c].disabled = enabled == 0;
        changed = true;
    }
    // Only linkActive is compared because it alone affects the drawing. A switch from one active
    // link to another changes the click target but not the look, and needs no redraw.
    if (anyCellChanged(m_grid, m_rows, m_cols, [this](ExpressionGridCell& cell) {
            const bool before = cell.linkActive;
            chooseLink(cell);
            return cell.linkActive != before;
        }))
        changed = true;
    updateActiveTexts(changed);
    if (changed)
        requestFullRedraw();
}

// Selects the text variant that applies now. A cell without variants is left alone.
void QuorExpressionGridWidget::setActiveText(ExpressionGridCell& cell)
{
    if (cell.textVariants.empty())
        return;
    // For a placeholder cell the variant becomes the template, which the next refresh() fills in;
    // writing it to text would show the raw placeholders until then.
    wxString& target = cell.isPlaceholderCell() ? cell.templateText : cell.text;
    // Back to the source text first, so that a variant whose condition no longer holds does not
    // stay.
    target = cell.sourceText;
    logGridLine(__PRETTY_FUNCTION__, __LINE__, cell.text + wxS(", ") + cell.sourceText);
    // No break: the last variant that holds wins.
    for (const GridCellText& variant : cell.textVariants)
    {
        if (holds(variant.condition))
            target = variant.text;
    }
}

// Sets the flag to true when a text changed and otherwise leaves it, so what update() has already
// found is kept. Placeholder cells do not count here, as just their template is replaced; they are
// redrawn each frame anyway.
void QuorExpressionGridWidget::updateActiveTexts(bool& changed)
{
    if (anyCellChanged(m_grid, m_rows, m_cols, [this](ExpressionGridCell& cell) {
            const wxString before = cell.text;
            setActiveText(cell);
            return cell.text != before;
        }))
        changed = true;
}

// The first link that has no condition or whose condition holds wins, unlike the text variants,
// where the last one does. An unconditional link therefore hides those after it. If none fits, the
// last pass leaves the cell inactive with no target. A cell without links keeps linkActive true,
// so callers check links first.
void QuorExpressionGridWidget::chooseLink(ExpressionGridCell& cell)
{
    for (const GridLink& link : cell.links)
    {
        if (link.condition.empty() || holds(link.condition))
        {
            cell.linkTarget = link.target;
            cell.linkActive = true;
            cell.linkSymbols = link.symbols;
            return;
        }
        cell.linkTarget.clear();
        cell.linkActive = false;
        cell.linkSymbols.clear();
    }
}

// Greys out a value in the disable column that equals the one directly above. Texts "3", "3", "4"
// in rows 0 to 2 disable row 1 only; row 0 has nothing above it.
void QuorExpressionGridWidget::markRepeatedValues()
{
    if (m_disableCol < 0 || static_cast<unsigned>(m_disableCol) >= m_cols)
        return;
    const unsigned column = static_cast<unsigned>(m_disableCol);
    for (unsigned i = 1; i < m_rows; ++i)
    {
        // In a row switched off by update() the cell must stay disabled, even when its value
        // differs from the one above.
        if (m_rowEnabled[i] != 1)
            continue;
        ExpressionGridCell& cell = m_grid[i][column];
        if (cell.isPlaceholderCell())
            cell.disabled = cell.text == m_grid[i - 1][column].text;
    }
}

// Gives the text a column is measured with. Each placeholder is replaced by a run of zeros, so the
// width depends on the configured digits rather than on the current value. With 5 digits and 1
// decimal that is 5 + 1 + 1 = 7 zeros.
wxString QuorExpressionGridWidget::getSizingText(const ExpressionGridCell& cell)
{
    if (!cell.isPlaceholderCell())
        return cell.text;
    wxString text = cell.sourceText;
    const int length = std::max(0, cell.digits) + std::max(0, cell.decimals) + 1;
    const wxString zeros(wxS('0'), static_cast<size_t>(length));
    for (PlaceholderNameSet::const_iterator it = cell.variables.begin(); it != cell.variables.end(); ++it)
        text.Replace(wxS("${") + *it + wxS("}"), zeros);
    return text;
}

void QuorExpressionGridWidget::measureNaturalSizes()
{
    for (unsigned r = 0; r < m_rows; ++r)
    {
        for (unsigned c = 0; c < m_cols; ++c)
        {
            int w = 0;
            int h = 0;
            GetTextExtent(getSizingText(m_grid[r][c]), &w, &h);
            // Strictly greater, so the first of several equally wide rows is remembered. In a
            // column without any width the row stays 0, which is still a valid index.
            if (w > m_naturalColWidths[c])
            {
                m_naturalColWidths[c] = w;
                m_widestRowOfCol[c] = static_cast<int>(r);
            }
        }
    }
    int w = 0;
    int h = 0;
    // Rows take the height of a single digit, so they are all equally high before scaling.
    GetTextExtent(wxS("0"), &w, &h);
    for (unsigned r = 0; r < m_rows; ++r)
        m_naturalRowHeights[r] = h;
}

void QuorExpressionGridWidget::computeTotals()
{
    m_naturalWidth = 0;
    for (int w : m_naturalColWidths)
        m_naturalWidth += w;
    m_naturalHeight = 0;
    for (int h : m_naturalRowHeights)
        m_naturalHeight += h;
    m_totalWidth = m_naturalWidth + m_horizontalOverhead;
    m_totalHeight = m_naturalHeight + m_verticalOverhead;
}

// Rounds the running sum instead of each size, so rounding errors do not add up across the grid.
// Sizes 10, 10, 10 with factor 1.25 end at positions 13, 25 and 38, giving 13, 12 and 13; rounded
// one by one they would be 13 each and take 39.
void QuorExpressionGridWidget::scaleSizes(const std::vector<int>& natural, double factor, std::vector<int>& scaled)
{
    long long sum = 0;
    int previous = 0;
    for (size_t j = 0; j < natural.size() && j < scaled.size(); ++j)
    {
        sum += natural[j];
        const int position = static_cast<int>(std::trunc(static_cast<double>(sum) * factor + 0.5));
        scaled[j] = position - previous;
        previous = position;
    }
}

// Fits the grid to the client area: columns and rows first, then the font, then the cell
// rectangles. With setSize the widget first takes its natural size; the totals must be up to date
// for that.
void QuorExpressionGridWidget::calculateSize(bool setSize)
{
    if (setSize)
    {
        SetSize(m_totalWidth, m_totalHeight);
        // A widget that belongs to no group, with id -1, has its parent's client area sized to
        // match.
        if (getGroupProperties().id == -1 && GetParent() != nullptr)
        {
            Logger::logMessage(0, "QuorExpressionGridWidget::calculateSize() - set parent size: w: %d, h: %d",
                               m_totalWidth, m_totalHeight);
            GetParent()->SetClientSize(m_totalWidth, m_totalHeight);
        }
    }
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    // A grid without cells or texts has natural sums of 0: nothing is scaled from them.
    const bool scalesX = m_naturalWidth > 0;
    const bool scalesY = m_naturalHeight > 0;
    // The fixed overhead is taken off before dividing, so only the text areas are scaled. A
    // natural width of 200 with an overhead of 12 in a client width of 312 gives (312 - 12) / 200
    // = 1.5.
    const double sx = scalesX ? static_cast<double>(w - m_horizontalOverhead) / m_naturalWidth : 0.0;
    const double sy = scalesY ? static_cast<double>(h - m_verticalOverhead) / m_naturalHeight : 0.0;
    scaleSizes(m_naturalColWidths, sx, m_colWidths);
    scaleSizes(m_naturalRowHeights, sy, m_rowHeights);

    if (scalesX && scalesY && m_rows > 0)
    {
        // The horizontal scale gives the first guess: 1.5 starts at 12 points. While the widest
        // cell of a column is too wide or too high, the size goes down by one and all columns are
        // tested again. The search ends at 8 points even if the text still does not fit there.
        int size = static_cast<int>(std::trunc(8.0 * sx));
        // Fonts have at least one point; a widget that small measures with that.
        wxFont measuring = m_cellFont;
        measuring.SetPointSize(std::max(1, size));
        bool searching = true;
        while (searching)
        {
            searching = false;
            for (unsigned c = 0; c < m_cols; ++c)
            {
                const unsigned row = static_cast<unsigned>(m_widestRowOfCol[c]);
                int tw = 0;
                int th = 0;
                GetTextExtent(m_grid[row][c].text, &tw, &th, nullptr, nullptr, &measuring);
                if (tw > m_colWidths[c] || th > m_rowHeights[row])
                {
                    --size;
                    if (size >= 8)
                    {
                        measuring.SetPointSize(size);
                        searching = true;
                    }
                    else
                        size = 8;
                    // Leaves the column loop alone; the search flag decides whether another size
                    // is tried.
                    break;
                }
            }
        }
        m_cellFont.SetPointSize(std::max(1, size));
    }
    layoutCells();
}

// Derives separators and cell rectangles from the scaled sizes. A separator lies in the gap
// between two cells: with margin 2, inset 1, spacing 1 and a first column of 30, that cell covers
// x 2 to 33, the line is at 34 and the next cell starts at 35. The last separator entry stays 0,
// as no cell follows it.
void QuorExpressionGridWidget::layoutCells()
{
    if (m_cols > 1)
    {
        m_colSeparators[0] = m_margin + 2 * m_cellInset + m_colWidths[0];
        for (unsigned c = 1; c + 1 < m_cols; ++c)
            m_colSeparators[c] = m_colSeparators[c - 1] + m_colWidths[c] + 2 * m_cellInset + m_spacing;
    }
    if (m_rows > 1)
    {
        m_rowSeparators[0] = m_margin + m_titleHeight + 2 * m_cellInset + m_rowHeights[0];
        for (unsigned r = 1; r + 1 < m_rows; ++r)
            m_rowSeparators[r] = m_rowSeparators[r - 1] + m_rowHeights[r] + 2 * m_cellInset + m_spacing;
    }
    int y = m_margin + m_titleHeight;
    for (unsigned r = 0; r < m_rows; ++r)
    {
        int x = m_margin;
        const int height = m_rowHeights[r] + 2 * m_cellInset;
        for (unsigned c = 0; c < m_cols; ++c)
        {
            const int width = m_colWidths[c] + 2 * m_cellInset;
            m_grid[r][c].rect = wxRect(x, y, width, height);
            x += width + m_spacing;
        }
        y += height + m_spacing;
    }
}

// Leaves the colour untouched when the text cannot be parsed, so a rule may set the fill or the
// text colour and keep the other.
void QuorExpressionGridWidget::parseColour(const wxString& text, wxColour& colour)
{
    uint32_t rgb = 0;
    if (HexColourText::parse(text, rgb))
        colour.Set(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>((rgb >> 8) & 0xFF),
                   static_cast<unsigned char>(rgb & 0xFF), wxALPHA_OPAQUE);
}

// Starts from the theme's colours on each call, so the effect of a rule that no longer holds
// disappears. The disabled look takes precedence over the placeholder and link looks.
void QuorExpressionGridWidget::applyColours(ExpressionGridCell& cell)
{
    const WidgetThemeTable* theme = m_theme;
    if (cell.disabled)
    {
        cell.background = themeColour(theme, &WidgetThemeTable::m_gridInactiveBackground);
        cell.foreground = themeColour(theme, &WidgetThemeTable::m_gridInactive);
    }
    else
    {
        const bool placeholder = cell.isPlaceholderCell();
        cell.background = themeColour(theme, placeholder ? &WidgetThemeTable::m_gridVariableBackground
                                                         : &WidgetThemeTable::m_faceBackground);
        cell.foreground = themeColour(theme, !placeholder && !cell.links.empty() ? &WidgetThemeTable::m_gridLink
                                                                                 : &WidgetThemeTable::m_faceBorder);
        if (!cell.links.empty() && !cell.linkActive)
            cell.foreground = themeColour(theme, &WidgetThemeTable::m_gridInactive);
    }
    // The rules come last and also override the disabled look. They are applied in order, so where
    // several hold, the later one wins.
    for (const GridCellColour& rule : cell.colourRules)
    {
        if (!holds(rule.condition))
            continue;
        parseColour(rule.fillColour, cell.background);
        parseColour(rule.textColour, cell.foreground);
    }
}

void QuorExpressionGridWidget::applyTheme(const WidgetThemeTable* theme)
{
    // The colours in the cached bitmap come from the previous theme, so the base class call is
    // followed by a full redraw.
    QuorWidgetBase::applyTheme(theme);
    requestFullRedraw();
}

// Refresh() alone would repaint from the cached bitmap; the flag makes render() build a new one.
void QuorExpressionGridWidget::requestFullRedraw()
{
    m_needsFullRedraw = true;
    ++m_fullRefreshes;
    Refresh(true);
}

wxRegion QuorExpressionGridWidget::GetShape()
{
    const wxSize size = GetSize();
    return wxRegion(0, 0, size.GetWidth(), size.GetHeight());
}

void QuorExpressionGridWidget::loadInfoIcons()
{
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    for (size_t i = 0; i < m_infoIcons.size(); ++i)
    {
        const wxString path = dir + kInfoIconFiles[i];
        // A missing icon is skipped when a note cell chooses one.
        if (wxFileName::FileExists(path))
            m_infoIcons[i].LoadFile(path, wxBITMAP_TYPE_PNG);
    }
}

void QuorExpressionGridWidget::OnPaint(wxPaintEvent& /*event*/)
{
    wxBufferedPaintDC dc(this);
    render(dc);
}

// Decides between a full redraw and a quick frame. The cached bitmap is reused only while no
// redraw is requested and its size equals the client area.
void QuorExpressionGridWidget::render(wxDC& dc)
{
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    const wxSize client = GetClientSize();
    if (m_needsFullRedraw || !m_background || m_background->GetSize() != client)
    {
        // Sizes, font and rectangles are computed before anything is drawn, since the drawing
        // methods below only read them.
        calculateSize(false);
        // The font may have changed with the size.
        m_placeholderExtents.clear();
        // A bitmap needs at least one pixel each way, while the client area can shrink to 0.
        m_background = std::make_unique<wxBitmap>(std::max(1, client.GetWidth()), std::max(1, client.GetHeight()));
        {
            // The inner block ends the memory DC before the bitmap is drawn below; a bitmap should
            // not be drawn while it is still selected into another DC.
            wxMemoryDC memory(*m_background);
            memory.SetBackground(*wxBLACK_BRUSH);
            memory.Clear();
            drawBorder(memory);
            drawTitle(memory);
            drawGridLines(memory);
            drawCells(memory);
        }
        dc.DrawBitmap(*m_background, 0, 0);
    }
    else
    {
        dc.DrawBitmap(*m_background, 0, 0);
        // The bitmap still holds these cells as they were at the last full redraw; each one is
        // covered by its filled rectangle before the new text goes on top.
        drawPlaceholderCells(dc);
    }
    m_needsFullRedraw = false;
    drawBackground(dc);
}

void QuorExpressionGridWidget::drawBorder(wxDC& dc)
{
    if (m_margin == 0)
        return;
    const wxPen previous = dc.GetPen();
    wxPen pen(themeColour(m_theme, &WidgetThemeTable::m_faceBorder), m_margin);
    pen.SetCap(wxCAP_BUTT);
    pen.SetJoin(wxJOIN_MITER);
    dc.SetPen(pen);
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    // Lines are centred on their coordinates, so they are moved inwards by half the pen width.
    // With margin 2 and height 100 they run at y = 1 and y = 99.
    const int half = m_margin / 2;
    dc.DrawLine(0, half, w, half);
    dc.DrawLine(0, h + half - m_margin, w, h + half - m_margin);
    dc.DrawLine(half, 0, half, h);
    dc.DrawLine(w + half - m_margin, 0, w + half - m_margin, h);
    dc.SetPen(previous);
}

void QuorExpressionGridWidget::drawTitle(wxDC& dc)
{
    const wxPen previousPen = dc.GetPen();
    const wxFont previousFont = dc.GetFont();
    const wxColour border = themeColour(m_theme, &WidgetThemeTable::m_faceBorder);
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    dc.SetPen(wxPen(border, 2));
    dc.DrawLine(0, m_titleHeight, w, m_titleHeight);
    dc.SetFont(m_titleFont);
    if (m_descriptor != nullptr)
    {
        dc.SetTextForeground(border);
        dc.DrawText(m_descriptor->caption.empty() ? getSymbolName() : m_descriptor->caption, m_margin + 1, m_margin);
    }
    else
    {
        dc.SetTextForeground(*wxRED);
        dc.DrawText(wxS("Descriptor not found! ( ") + getSymbolName() + wxS(" )"), m_margin + 1, m_margin);
    }
    dc.SetFont(previousFont);
    dc.SetPen(previousPen);
}

void QuorExpressionGridWidget::drawGridLines(wxDC& dc)
{
    if (m_colSeparators.empty() || m_rowSeparators.empty())
        return;
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(themeColour(m_theme, &WidgetThemeTable::m_faceBorder), 1));
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    // The last entry is left out because it is no separator; layoutCells() leaves it at 0.
    for (size_t c = 0; c + 1 < m_colSeparators.size(); ++c)
        dc.DrawLine(m_colSeparators[c], m_titleHeight, m_colSeparators[c], h);
    for (size_t r = 0; r + 1 < m_rowSeparators.size(); ++r)
        dc.DrawLine(0, m_rowSeparators[r], w, m_rowSeparators[r]);
    dc.SetPen(previous);
}

// Places one line of text, centred vertically, with right alignment tested before centre and left
// as the default. An extent with a negative width is a request to measure; the result is stored in
// it for the next frame. Without an extent the text is measured each time.
void QuorExpressionGridWidget::drawCellText(wxDC& dc, const wxString& text, const wxRect& rect, int alignment,
                                            wxSize* extent)
{
    // A cell holds one line: one measurement places it (a label measures several times), and
    // a placeholder cell whose text is unchanged since its last frame is not measured again.
    wxCoord w = 0;
    wxCoord h = 0;
    if (extent != nullptr && extent->x >= 0)
    {
        w = extent->x;
        h = extent->y;
    }
    else
    {
        dc.GetTextExtent(text, &w, &h);
        if (extent != nullptr)
            *extent = wxSize(w, h);
    }
    int x = rect.x;
    if (alignment & wxALIGN_RIGHT)
        x = rect.x + rect.width - w;
    else if (alignment & wxALIGN_CENTER_HORIZONTAL)
        x = rect.x + (rect.width - w) / 2;
    dc.DrawText(text, x, rect.y + (rect.height - h) / 2);
}

// Paints every cell, placeholder cells included, into the cached bitmap. The colour rules of plain
// cells are evaluated here and not in the quick frames.
void QuorExpressionGridWidget::drawCells(wxDC& dc)
{
    const wxFont previousFont = dc.GetFont();
    const wxPen previousPen = dc.GetPen();
    const wxBrush previousBrush = dc.GetBrush();
    for (unsigned r = 0; r < m_rows; ++r)
    {
        for (unsigned c = 0; c < m_cols; ++c)
        {
            ExpressionGridCell& cell = m_grid[r][c];
            applyColours(cell);
            dc.SetBrush(wxBrush(cell.background));
            dc.SetPen(wxPen(cell.background, 1));
            dc.SetTextForeground(cell.foreground);
            dc.DrawRectangle(cell.rect);
            wxFont font = m_cellFont;
            font.SetUnderlined(!cell.links.empty());
            dc.SetFont(font);
            if (cell.text == wxS("note"))
            {
                const wxBitmap* icon = nullptr;
                // Goes from the largest icon to the smallest and takes the first that was loaded
                // and fits the cell. If none does, the letter "i" is drawn instead.
                for (size_t i = m_infoIcons.size(); i-- > 0;)
                {
                    const wxBitmap& candidate = m_infoIcons[i];
                    if (candidate.IsOk() && candidate.GetWidth() <= cell.rect.width &&
                        candidate.GetHeight() <= cell.rect.height)
                    {
                        icon = &candidate;
                        break;
                    }
                }
                if (icon != nullptr)
                {
                    dc.DrawBitmap(*icon, cell.rect.x + (cell.rect.width - icon->GetWidth()) / 2,
                                  cell.rect.y + (cell.rect.height - icon->GetHeight()) / 2, true);
                    continue;
                }
                drawCellText(dc, wxS("i"), cell.rect, cell.alignment);
                continue;
            }
            drawCellText(dc, cell.text, cell.rect, cell.alignment);
        }
    }
    dc.SetFont(previousFont);
    dc.SetPen(previousPen);
    dc.SetBrush(previousBrush);
}

void QuorExpressionGridWidget::drawPlaceholderCells(wxDC& dc)
{
    const wxFont previousFont = dc.GetFont();
    // Every frame comes here: fonts, pens and brushes are made only when they change.
    wxFont underlined = m_cellFont;
    underlined.SetUnderlined(true);
    bool fontUnderlined = false;
    dc.SetFont(m_cellFont);
    wxColour background;
    // Entries match m_placeholderCells by index. Existing measurements survive the resize;
    // render() clears them on a full redraw because the font may differ then.
    m_placeholderExtents.resize(m_placeholderCells.size());
    for (size_t i = 0; i < m_placeholderCells.size(); ++i)
    {
        ExpressionGridCell* placed = placeholderCell(i);
        if (placed == nullptr)
            continue;
        ExpressionGridCell& cell = *placed;
        PlaceholderExtent& measured = m_placeholderExtents[i];
        if (measured.text != cell.text)
        {
            // A new text makes the stored size worthless; -1 makes drawCellText() measure again.
            measured.text = cell.text;
            measured.size = wxSize(-1, -1);
        }
        applyColours(cell);
        // The colour starts out invalid, so the first cell sets brush and pen in any case.
        if (!background.IsOk() || cell.background != background)
        {
            background = cell.background;
            dc.SetBrush(wxBrush(background));
            dc.SetPen(wxPen(background, 1));
        }
        dc.SetTextForeground(cell.foreground);
        if (fontUnderlined != !cell.links.empty())
        {
            fontUnderlined = !cell.links.empty();
            dc.SetFont(fontUnderlined ? underlined : m_cellFont);
        }
        dc.DrawRectangle(cell.rect);
        drawCellText(dc, cell.text, cell.rect, cell.alignment, &measured.size);
    }
    dc.SetFont(previousFont);
}

// Nothing is laid out here; the redraw this requests recomputes the layout in render(). The event
// is skipped so that other handlers see it too.
void QuorExpressionGridWidget::OnSize(wxSizeEvent& event)
{
    Logger::logMessage(0, "QuorExpressionGridWidget::OnSize");
    Logger::logMessage(0, "m_sideRatioRestriction: %.2f", m_aspectRatio);
    requestFullRedraw();
    event.Skip();
}

void QuorExpressionGridWidget::createWidgetMenu(wxMenu* menu)
{
    Logger::logMessage(0, "QuorExpressionGridWidget::createWidgetMenu()");
    if (menu == nullptr)
        return;
    auto* grids = new wxMenu;
    // Names and handlers of the previous menu are dropped together, so m_menuGrids and
    // m_connectedMenuIds describe the same entries.
    m_menuGrids.clear();
    // Ids of an earlier menu would only ever do nothing.
    for (int id : m_connectedMenuIds)
        Disconnect(id, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(QuorExpressionGridWidget::OnChangeTo));
    m_connectedMenuIds.clear();
    MTConfigData* description = MTConfigData::getGlobal();
    if (description != nullptr)
    {
        const wxString own = getSymbolName();
        for (const ExpressionGridDescriptor* grid : description->m_expressionGrids)
        {
            // The grid on display is left out, as changing to it would have no effect.
            if (grid == nullptr || grid->name == own)
                continue;
            const int id = static_cast<int>(wxNewId());
            grids->Append(id, grid->name, wxEmptyString);
            m_menuGrids[id] = grid->name;
            Connect(id, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(QuorExpressionGridWidget::OnChangeTo));
            m_connectedMenuIds.push_back(id);
        }
    }
    // The menu takes ownership of the submenu. Without a description the entry is still added,
    // with an empty submenu.
    menu->Append(-1, wxS("Change To"), grids, wxEmptyString);
}

// Switches to the grid chosen in the menu. The new name is set first because setupGrid() looks the
// descriptor up by it, and the old symbols are released before resetGrid() forgets their names.
void QuorExpressionGridWidget::OnChangeTo(wxCommandEvent& event)
{
    const std::map<int, wxString>::const_iterator found = m_menuGrids.find(event.GetId());
    if (found == m_menuGrids.end())
        return;
    const wxString name = found->second;
    setSymbolName(name);
    if (m_groupManager != nullptr)
        m_groupManager->setGaugeSymbol(getGroupProperties().id, name);
    unregisterSymbols();
    resetGrid();
    setupGrid();
    m_aspectRatio = m_totalHeight != 0 ? static_cast<double>(m_totalWidth) / m_totalHeight : -1.0;
    calculateSize(true);
    // Lets registerSymbols() request the names of the new grid; with the flag still set it would
    // return at once.
    m_symbolsRegistered = false;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    m_needsFullRedraw = true;
    // Rows, links and texts of the new cells get their current state before the first paint.
    update();
    requestFullRedraw();
}

// Returns the row in x and the column in y, not the other way round. The border, the title and the
// gaps between cells give (-1, -1).
wxPoint QuorExpressionGridWidget::findCell(const wxPoint& point) const
{
    for (unsigned r = 0; r < m_rows; ++r)
    {
        for (unsigned c = 0; c < m_cols; ++c)
        {
            if (m_grid[r][c].rect.Contains(point))
                return wxPoint(static_cast<int>(r), static_cast<int>(c));
        }
    }
    return wxPoint(-1, -1);
}

// Opens the dialog of the cell's active link. The position comes from findCell(), with the row in
// x; the range check also handles its (-1, -1).
void QuorExpressionGridWidget::showLink(const wxPoint& position)
{
    if (position.x < 0 || position.x >= static_cast<int>(m_rows) || position.y < 0 ||
        position.y >= static_cast<int>(m_cols))
        return;
    const ExpressionGridCell& cell = m_grid[static_cast<unsigned>(position.x)][static_cast<unsigned>(position.y)];
    if (cell.links.empty())
        return;
    if (!cell.linkActive)
    {
        logGridLine(__PRETTY_FUNCTION__, __LINE__, wxS("Link is disabled!"));
        return;
    }
    wxString names;
    // Joins the symbols with commas and no spaces: A and B become "A,B".
    for (const wxString& symbol : cell.linkSymbols)
    {
        if (!names.empty())
            names += wxS(",");
        names += symbol;
    }
    wxObject* registered = QuorContextHelper::getObject(wxS("UserDialogBase"));
    if (registered == nullptr)
    {
        Logger::logMessage(0, "QuorExpressionGridWidget::OnLeftDown() - UserDialogManager Object not found in QuorContext!");
        return;
    }
    // The registry hands out a plain wxObject, so the cast checks that it also implements
    // DialogLinkTarget. If not, the click does nothing.
    if (auto* dialogs = dynamic_cast<DialogLinkTarget*>(registered))
        dialogs->showDialogByName(cell.linkTarget, names);
}

void QuorExpressionGridWidget::OnLeftDown(wxMouseEvent& event)
{
    // In edit mode links and notes do not react; the event is skipped so that other handlers can
    // use the click.
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
    {
        logGridLine(__PRETTY_FUNCTION__, __LINE__, wxS("It does not work in EDIT MODE!"));
        event.Skip();
        return;
    }
    const wxPoint point = event.GetPosition();
    if (GetShape().Contains(point) != wxInRegion)
        return;
    SetFocus();
    const wxPoint found = findCell(point);
    showLink(found);
    if (found.x < 0)
        return;
    const ExpressionGridCell& cell = m_grid[static_cast<unsigned>(found.x)][static_cast<unsigned>(found.y)];
    // A click on a note shows its tip, a second click hides it again, and so does a click on
    // another cell. The cell is recognised by its text "note", the same test that draws the icon.
    if (cell.text == wxS("note") && !m_noteTip->IsShown())
    {
        // The click position is relative to the widget, while the tip is placed in screen
        // coordinates.
        m_noteTip->SetPosition(GetScreenPosition() + point);
        m_noteTip->showTip(cell.note, 1000, false);
    }
    else
        m_noteTip->hideTip();
}

void QuorExpressionGridWidget::OnMotion(wxMouseEvent& event)
{
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
    {
        SetCursor(wxNullCursor);
        event.Skip();
        return;
    }
    const wxPoint found = findCell(event.GetPosition());
    // Looks at whether the cell has links at all, so an inactive link shows the hand as well.
    const bool overLink =
        found.x >= 0 && !m_grid[static_cast<unsigned>(found.x)][static_cast<unsigned>(found.y)].links.empty();
    // Outside every cell too the cursor goes back, so no hand stays over the title or a gap.
    SetCursor(overLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}
