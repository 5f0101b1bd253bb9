// TableEditor3D, split by concern: construction, the table-editor interface, the surface and the marked point.
#include "tuning/tables/TableEditor3D.h"

#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/GridPoint.h"
#include "foundation/common/Math.h"
#include "toolkit/opengl/Surface3D.h"
#include "toolkit/drawing/wxAgg.h"
#include "foundation/geometry/Point4D.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/FocusParentSinkerBase.h"
#include "viewers/widgets/SelectableWidgetBase.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <algorithm>
#include <cmath>

// Keeps the table's values and axes, turns them into surface vertices and tracks the cursor and
// the operating point on them. setSurfaceSize gives the matrices and the surface their common
// size, so it comes before any value: a vertex outside the counts is skipped. Each cell or axis
// write then updates its vertices and marks the cached scene stale. The operating point enters
// through setMarkXY; locateMarkPoint finds the four cells around it, from which the marker's
// height is interpolated or the nearest cell picked for the cursor. Cursor rows count from the
// last table row, so every step between the two numberings is rowCount - 1 - row.
wxIMPLEMENT_DYNAMIC_CLASS(TableEditor3D, wxControl);

wxBEGIN_EVENT_TABLE(TableEditor3D, TableEditorControlBase)
    EVT_MENU_RANGE(TableEditor3D::kMenuFirst, TableEditor3D::kMenuLast, TableEditor3D::OnMenuCommand)
    EVT_SIZE(TableEditor3D::OnSize)
    EVT_PAINT(TableEditor3D::OnPaint)
    EVT_KEY_DOWN(TableEditor3D::OnKeyDown)
    EVT_RIGHT_DOWN(TableEditor3D::OnRightDown)
    EVT_SET_FOCUS(TableEditor3D::OnSetFocus)
    EVT_KILL_FOCUS(TableEditor3D::OnKillFocus)
wxEND_EVENT_TABLE()

namespace
{
// The scaled coordinate of an axis value; 0 when the reference end is 0.
double scaled(double value, double reference)
{
    // Relative to the axis end the result has no unit: 2000 on an axis ending at 8000 gives 0.25.
    // The zero test avoids a division by zero on an axis not yet filled.
    return reference == 0.0 ? 0.0 : value / reference;
}
}

TableEditor3D::TableEditor3D() = default;

// The view starts with no rows or columns, so there is nothing to index until setSurfaceSize;
// methods that read an axis end must test the counts first.
TableEditor3D::TableEditor3D(wxWindow* parent, EditManagerIF* editManager, GaugeDescManager* descStore,
                             int gaugeId, const wxString& name, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : TableEditorControlBase(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS),
      m_cellValues(0.0), m_colAxis(0.0), m_rowAxis(0.0), m_selection(0), m_name(name), m_descStore(descStore),
      m_editManager(editManager), m_gaugeId(gaugeId)
{
    init(this);
    // Every pixel comes from the view's own drawing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window's run-time class name is the hot-key target; its built-in keys serve until a
    // profile of its own is loaded.
    m_hotKeyManager = new wxHotKeyManager(this);
    // Keys changed in the hot-key editor: the help card shows the new ones.
    m_hotKeyManager->setReloadListener([this] {
        m_helpBitmapDirty = true;
        Refresh(false);
    });

    m_rowCount = m_colCount = 0;
    m_rotationX = m_rotationY = 0.0;
    m_cursorCol = m_cursorRow = 0;
    m_anchorRow = m_anchorCol = -1;
    m_selectionActive = false;
    m_helpShown = false;
    m_cursorColour = *wxRED;
    m_selectionColour = wxColour(255, 255, 0);
    m_markColour = *wxGREEN;
    m_axes.setAxisColour(0, wxColour(0, 128, 255));
    m_axes.setAxisColour(1, wxColour(255, 255, 0));
    m_axes.setAxisColour(2, wxColour(255, 128, 128));
    m_markX = m_markY = 0.0;
    m_markPoint = Point3D(0, 0, 0);
    m_loadValue = 0.0;
    m_loadValueEnabled = false;
    m_smallStep = 1.0;
    m_largeStep = 10.0;
    m_offset = Point3D(0, 0, 0);
    m_extent = Point3D(1, 1, 1);
    m_scale = Point3D(1, 1, 1);
    m_zoom = 1.0;
    m_minValue = 0.0;
    m_maxValue = 1.0;
    m_rowAxisMin = m_colAxisMin = 0.0;
    m_rowAxisMax = m_colAxisMax = 1.0;
    m_displayMin = 0.0;
    m_displayMax = 1.0;
    // A coordinate running from 0 to 1 comes out as -0.5 to 0.5, centred on the origin.
    m_baseMatrix.setTranslation(-0.5, -0.5, -0.5);
    m_cameraEye = Point3D(0, 0, 1.5);

    m_camera.window[0] = -0.5;
    m_camera.window[1] = -0.5;
    m_camera.window[2] = 1.0;
    m_camera.window[3] = 1.0;
    m_camera.eye = Point3D(0, 0, -1);
    m_camera.direction = Point3D(0, 0, -1);
    m_camera.up = Point3D(0, 1, 0);
    m_camera.shift = Point3D(0, 0, 1.5);
    m_camera.nearPlane = 0.5;
    m_camera.farPlane = 1.5;
    m_camera.zoom = 1.0;

    m_labelFontSize = 14;
    // Runs after the pose defaults above, which would otherwise overwrite what it loads.
    loadViewState();

    m_surface = new Surface3D();
    m_sceneBitmap = nullptr;
    m_sceneDirty = true;
    // Needs the surface to exist already, since the floor is passed on only to a surface that is
    // there.
    updateValueRange();

    m_labelMargin = 5;
    m_labelPadding = 2;
    m_labelWidth = 0;
    m_rowLabelDigits = m_colLabelDigits = m_valueLabelDigits = 0;
    m_helpBitmapDirty = false;
    m_autoFollowLoad = false;
}

TableEditor3D::~TableEditor3D()
{
    // Only the full constructor makes a surface, so a view created by class name writes no pose.
    // Saving comes before anything is deleted.
    if (m_surface != nullptr)
        saveViewState();
    delete m_sceneBitmap;
    delete m_surface;
    delete m_helpBitmap;
    delete m_hotKeyManager;
    delete m_cursorLabelText;
    delete m_markLabelText;
    delete m_loadValueLabelText;
}

bool TableEditor3D::setDigits(int /*width*/, int /*precision*/)
{
    return true;
}

bool TableEditor3D::setSmallStep(double step)
{
    m_smallStep = step;
    return true;
}

bool TableEditor3D::setLargeStep(double step)
{
    m_largeStep = step;
    return true;
}

void TableEditor3D::setMinValue(double value)
{
    // Both the table's limit and the displayed limit are set, so a display range chosen earlier is
    // replaced.
    m_minValue = value;
    m_displayMin = value;
    updateValueRange();
}

void TableEditor3D::setMaxValue(double value)
{
    m_maxValue = value;
    m_displayMax = value;
    updateValueRange();
}

void TableEditor3D::updateValueRange()
{
    m_offset.y = m_displayMin;
    m_extent.y = m_displayMax;
    // Stretches the displayed range to a height of 1.5: for 0 to 100 the factor is 0.015. Equal
    // ends would divide by zero, so they get a factor of 1.
    m_scale.y = m_displayMax == m_displayMin ? 1.0 : 1.5 / (m_displayMax - m_displayMin);
    if (m_surface != nullptr)
        m_surface->setFloor(m_displayMin);
}

// Places one cell in the scene: x is the column value over the last column's, z the row value over
// the first row's, and y the raw value. The divisors are the largest values of their axes, since
// columns rise and rows fall. Axis ends are read anew at each call.
void TableEditor3D::updateCellVertex(unsigned row, unsigned col)
{
    if (m_surface == nullptr || row >= m_rowCount || col >= m_colCount)
        return;
    Point4D vertex;
    // With a single row or column an axis has no span to scale by, so the vertex keeps its default
    // position.
    if (m_colCount > 1 && m_rowCount > 1)
    {
        const double firstCol = firstColValue();
        const double lastCol = lastColValue();
        const double firstRow = firstRowValue();
        const double lastRow = lastRowValue();
        vertex.x = scaled(m_colAxis.getValue(col), lastCol);
        vertex.y = m_cellValues.getValue(row, col);
        vertex.z = scaled(m_rowAxis.getValue(row), firstRow);
        // Offset and scale together bring the axis to 0 to 1. For columns 500 to 8000, x starts at
        // 0.0625 and ends at 1; less the offset 0.0625 and times 8000 / 7500 that gives 0 and 1.
        m_scale.x = lastCol == firstCol ? 1.0 : lastCol / (lastCol - firstCol);
        m_offset.x = scaled(firstCol, lastCol);
        m_scale.z = firstRow == lastRow ? 1.0 : firstRow / (firstRow - lastRow);
        m_offset.z = scaled(lastRow, firstRow);
    }
    m_surface->setVertex(row, col, vertex);
}

bool TableEditor3D::setCellValue(int row, int column, double value)
{
    m_cellValues.setValue(unsigned(row), unsigned(column), value);
    updateCellVertex(unsigned(row), unsigned(column));
    m_sceneDirty = true;
    return true;
}

double TableEditor3D::getCellValue(int row, int column)
{
    return m_cellValues.getValue(unsigned(row), unsigned(column));
}

bool TableEditor3D::isColAxisValueModified(int /*column*/)
{
    return true;
}

bool TableEditor3D::setColumnValue(int column, double value)
{
    m_colAxis.setValue(unsigned(column), value);
    // The column's value is the x of every vertex in it, so all rows are updated.
    for (unsigned row = 0; row < m_rowCount; ++row)
        updateCellVertex(row, unsigned(column));
    m_sceneDirty = true;
    return true;
}

void TableEditor3D::markColumnUnchanged(int /*column*/) {}

int TableEditor3D::getColumnValue(int column)
{
    return int(std::trunc(m_colAxis.getValue(unsigned(column))));
}

bool TableEditor3D::isRowAxisValueModified(int /*row*/)
{
    return true;
}

bool TableEditor3D::setRowValue(int row, double value)
{
    m_rowAxis.setValue(unsigned(row), value);
    for (unsigned col = 0; col < m_colCount; ++col)
        updateCellVertex(unsigned(row), col);
    m_sceneDirty = true;
    return true;
}

void TableEditor3D::markRowUnchanged(int /*row*/) {}

int TableEditor3D::getRowValue(int row)
{
    return int(std::trunc(m_rowAxis.getValue(unsigned(row))));
}

void TableEditor3D::setCellValues(const QuorMatrix<double>& values)
{
    for (unsigned row = 0; row < values.getRows(); ++row)
        for (unsigned col = 0; col < values.getColumns(); ++col)
            setCellValue(int(row), int(col), values.getValue(row, col));
}

void TableEditor3D::setRowAxisValues(const QuorMatrix<double>& axis)
{
    for (unsigned i = 0; i < axis.getCount(); ++i)
        setRowValue(int(i), axis.getValue(i));
}

void TableEditor3D::setColAxisValues(const QuorMatrix<double>& axis)
{
    for (unsigned i = 0; i < axis.getCount(); ++i)
        setColumnValue(int(i), axis.getValue(i));
}

void TableEditor3D::moveCursorToPosition(int* position)
{
    if (position == nullptr)
        return;
    const int col = position[0];
    const int row = position[1];
    // The signs are tested before the casts, because a negative number turned unsigned would
    // become a huge one.
    if (col < 0 || row < 0 || unsigned(col) >= m_colCount || unsigned(row) >= m_rowCount)
        return;
    // With 16 rows, table row 0 is cursor row 15.
    const unsigned cursorRow = m_rowCount - 1 - unsigned(row);
    // Staying on the same cell keeps the selection and saves a repaint.
    if (unsigned(col) == m_cursorCol && cursorRow == m_cursorRow)
        return;
    m_cursorCol = unsigned(col);
    m_cursorRow = cursorRow;
    clearSelection();
    Refresh(false);
}

void TableEditor3D::followLoad()
{
    // Without auto-follow the cursor stays where the user put it. With it, the cursor moves but no
    // repaint is asked for here.
    if (!m_autoFollowLoad)
        return;
    moveCursorToMarkPoint();
}

void TableEditor3D::setMarkPoint(double /*rowAxisValue*/, double /*colAxisValue*/) {}

void TableEditor3D::clearMarkPoint()
{
    if (!m_markShown)
        return;
    m_markShown = false;
    Refresh(false);
}

bool TableEditor3D::isCellModified(int /*row*/, int /*column*/)
{
    return true;
}

bool TableEditor3D::hasModifiedCells()
{
    return true;
}

void TableEditor3D::acceptAllCells() {}

void TableEditor3D::markCellUnchanged(int /*row*/, int /*column*/) {}

bool TableEditor3D::setTableSize(int /*rows*/, int /*columns*/)
{
    return true;
}

void TableEditor3D::setRowLabelDigits(int digits)
{
    m_rowLabelDigits = digits;
    // The doubled percent sign survives the formatting: 2 digits give "%5.2f", used later as a
    // format itself.
    m_rowLabelFormat = wxString::Format("%%5.%df", digits);
}

void TableEditor3D::setColLabelDigits(int digits)
{
    m_colLabelDigits = digits;
    m_colLabelFormat = wxString::Format("%%5.%df", digits);
}

void TableEditor3D::setValueLabelDigits(int digits)
{
    m_valueLabelDigits = digits;
    m_valueLabelFormat = wxString::Format("%%5.%df", digits);
}

void TableEditor3D::setSurfaceSize(int rows, int columns)
{
    // Clamped while still signed, so zero or a negative size becomes 1 and not a huge unsigned
    // count.
    const int most = int(QuorMatrix<double>::kMaxCount);
    rows = std::min(std::max(rows, 1), most);
    columns = std::min(std::max(columns, 1), most);
    m_rowCount = unsigned(rows);
    m_colCount = unsigned(columns);
    m_colAxis.resize(1, m_colCount);
    m_rowAxis.resize(1, m_rowCount);
    m_cellValues.resize(m_rowCount, m_colCount);
    m_selection.resize(m_rowCount, m_colCount);
    // The surface gets the same size as the matrices; updateCellVertex checks its indices against
    // these counts alone. The cursor is not moved, so after shrinking it can lie outside, which
    // cursorInside tells.
    if (m_surface != nullptr)
        m_surface->setGrid(m_rowCount, m_colCount);
}

void TableEditor3D::setMarkXY(double x, double y)
{
    m_markShown = true;
    // Without a table there is no range to clamp into.
    if (m_colCount == 0 || m_rowCount == 0)
    {
        m_markX = x;
        m_markY = y;
        return;
    }
    const double firstCol = firstColValue();
    const double lastCol = lastColValue();
    if (x < firstCol)
        m_markX = firstCol;
    else if (x > lastCol)
        m_markX = lastCol - 1.0;
    else
        m_markX = x;
    // The row axis falls, so the last row is the lower bound and the first row the upper one: on
    // an axis from 100 down to 20, 120 becomes 100.
    m_markY = std::min(std::max(y, lastRowValue()), firstRowValue());
}

// Needs at least one row and column, as count - 1 would wrap at zero. For columns 500, 1000, 2000
// and rows 100, 60, 20, the point (1200, 50) gives c0 = 1, c1 = 2, r = 1, r1 = 2.
void TableEditor3D::locateMarkPoint(unsigned& c0, unsigned& c1, unsigned& r, unsigned& r1) const
{
    // Stands when no column exceeds the point, as on the last column itself.
    c1 = m_colCount - 1;
    for (unsigned col = 0; col < m_colCount; ++col)
        if (m_colAxis.getValue(col) > m_markX)
        {
            c1 = col;
            break;
        }
    r = 0;
    // Scans from the smallest row value upward, so the first hit is the row just above the point.
    // The loop tests before it decrements, which lets an unsigned index stop at 0.
    for (unsigned i = m_rowCount; i-- > 0;)
        if (m_rowAxis.getValue(i) > m_markY)
        {
            r = i;
            break;
        }
    // At an edge both indices can be the same cell, in a table with one row or column for
    // instance.
    c0 = c1 == 0 ? 0 : c1 - 1;
    r1 = std::min(r + 1, m_rowCount - 1);
}

void TableEditor3D::interpolateMarkPoint()
{
    unsigned c0 = 0, c1 = 0, r = 0, r1 = 0;
    locateMarkPoint(c0, c1, r, r1);
    auto corner = [this](unsigned row, unsigned col) {
        return GridPoint(m_colAxis.getValue(col), m_rowAxis.getValue(row), m_cellValues.getValue(row, col));
    };
    GridPoint target(m_markX, m_markY, 0.0);
    // When the interpolation fails the marker is put at value 0.
    if (!Math::interpolate3D(corner(r, c0), corner(r, c1), corner(r1, c0), corner(r1, c1), target))
        target.z = 0.0;
    // Uses the same divisors as updateCellVertex, or the marker would leave the surface; the value
    // stays unscaled there too.
    m_markPoint = Point3D(scaled(m_markX, lastColValue()), target.z, scaled(m_markY, firstRowValue()));
}

void TableEditor3D::moveCursorToMarkPoint()
{
    if (m_colCount == 0 || m_rowCount == 0)
        return;
    unsigned c0 = 0, c1 = 0, r = 0, r1 = 0;
    locateMarkPoint(c0, c1, r, r1);
    // The nearer neighbour wins, and an exact midpoint goes to the smaller axis value. Between
    // 1000 and 2000 the limit is 1500, so 1200 picks the 1000 column.
    const unsigned col = m_markX > (m_colAxis.getValue(c0) + m_colAxis.getValue(c1)) / 2.0 ? c1 : c0;
    const unsigned tableRow = m_markY > (m_rowAxis.getValue(r1) + m_rowAxis.getValue(r)) / 2.0 ? r : r1;
    clearSelection();
    m_cursorCol = col;
    m_cursorRow = m_rowCount - 1 - tableRow;
}

void TableEditor3D::clearSelection()
{
    // -1 stands for no anchor, since 0 is a valid row and column.
    m_anchorRow = m_anchorCol = -1;
    m_selection.fill(0);
    m_selectionActive = false;
}

// Strictly greater: in 500, 1000, 2000 the value 1000 gives index 2, and 2000 gives -1. On the
// falling axis 100, 60, 20, scanned from the end, 50 gives index 1.
int TableEditor3D::findAxisIndex(const QuorMatrix<double>& axis, double v, bool descending)
{
    const int count = int(axis.getCount());
    if (descending)
    {
        for (int i = count - 1; i >= 0; --i)
            if (axis.getValue(unsigned(i)) > v)
                return i;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (axis.getValue(unsigned(i)) > v)
            return i;
    return -1;
}

int TableEditor3D::clampIndex(int index, int count)
{
    // A -1 from findAxisIndex becomes 0. A count of 0 also gives 0, which is then no valid index.
    return std::max(0, std::min(index, count - 1));
}

bool TableEditor3D::updateMarkPoint()
{
    // The counts come first because the axis ends cannot be read from an empty table. Outside the
    // axes the result is false and the previous marker position stays.
    if (m_colCount == 0 || m_rowCount == 0 || m_markX < firstColValue() || m_markX > lastColValue() ||
        m_markY < lastRowValue() || m_markY > firstRowValue())
        return false;
    interpolateMarkPoint();
    return true;
}
