// TableEditor3D, split by concern: the scene, its markers, axes, text lines, help card and overlay labels.
#include "tuning/tables/TableEditor3D.h"

#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/Logger.h"
#include "toolkit/opengl/Marker3D.h"
#include "toolkit/opengl/Surface3D.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"
#include "foundation/geometry/Point4D.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>

namespace
{
// The corner flags in the order the free one is looked for.
const int s_corners[] = {0, wxALIGN_RIGHT, wxALIGN_BOTTOM, wxALIGN_RIGHT | wxALIGN_BOTTOM};

// Masks away everything except the right and bottom bits, so alignments that differ in other flags
// still compare equal per corner. Left and top have no bits in wxWidgets, hence 0 stands for the
// top left corner.
int cornerOf(int flags)
{
    return flags & (wxALIGN_RIGHT | wxALIGN_BOTTOM);
}

// Prefers the top right corner and takes another one just when either argument already sits there.
// With first at the top right and second at the top left, the loop skips 0 and wxALIGN_RIGHT and
// returns wxALIGN_BOTTOM, the bottom left.
int freeCorner(int first, int second)
{
    const int a = cornerOf(first);
    const int b = cornerOf(second);
    if (a != wxALIGN_RIGHT && b != wxALIGN_RIGHT)
        return wxALIGN_RIGHT;
    for (int corner : s_corners)
        if (corner != a && corner != b)
            return corner;
    // Two taken corners cannot block all four entries of s_corners, so the loop has returned by
    // now; this line gives the function a value on its formal last path.
    return wxALIGN_RIGHT;
}
}

int TableEditor3D::freeLabelCorner() const
{
    return freeCorner(m_selectedLabelAlign, m_markedLabelAlign);
}

// Runs the same search as freeLabelCorner(), so the hint lands in a corner that neither the
// selected nor the marked label is aligned to.
int TableEditor3D::helpHintAlignment() const
{
    return freeCorner(m_selectedLabelAlign, m_markedLabelAlign);
}

// Both cached bitmaps depend on the client size, so they are flagged here and rebuilt during the
// next paint instead of at once; a burst of size events then costs little. Refresh(false) skips
// erasing the background.
void TableEditor3D::OnSize(wxSizeEvent& /*event*/)
{
    m_sceneDirty = true;
    m_helpBitmapDirty = true;
    reshapeSelection();
    Refresh(false);
}

void TableEditor3D::OnPaint(wxPaintEvent& /*event*/)
{
    wxBufferedPaintDC dc(this);
    paintView(dc);
}

// Rebuilds m_transform, which the surface, the point markers and the axes all project through.
// Whatever changes the angles, zoom, camera or offset has to set m_sceneDirty, because
// renderScene() is what calls this before a paint.
void TableEditor3D::computeTransform(const wxSize& size)
{
    m_camera.viewport[0] = 0.0;
    m_camera.viewport[1] = 0.0;
    m_camera.viewport[2] = size.x;
    m_camera.viewport[3] = size.y;
    // A zoom of zero or below is replaced by 1.0 for the camera alone; m_zoom itself keeps its
    // value. The viewport, zoom and shift must all be set before computeMatrix() reads them.
    m_camera.zoom = m_zoom <= 0.0 ? 1.0 : m_zoom;
    m_camera.shift = m_cameraEye;
    const Matrix4D projection = m_camera.computeMatrix();

    Matrix4D translation;
    translation.setTranslation(-m_offset.x, -m_offset.y, -m_offset.z);
    Matrix4D scale;
    scale.setScale(m_scale);
    Matrix4D rotationY;
    rotationY.setRotationY(m_rotationY);
    Matrix4D rotationX;
    rotationX.setRotationX(m_rotationX);
    // The order matters, since matrix products do not commute: the offset is taken off first, so
    // that scaling and both rotations work around the middle point m_offset, and the projection
    // comes last.
    m_transform = translation * scale * m_baseMatrix * rotationY * rotationX * projection;
}

// Draws the surface into an owned bitmap, so that a repaint for a moved cursor or mark can copy it
// instead of drawing the mesh again. With an empty client area or no surface the bitmap stays
// null, which paintView() checks for.
void TableEditor3D::renderScene()
{
    delete m_sceneBitmap;
    m_sceneBitmap = nullptr;
    const wxSize size = GetClientSize();
    // Computed even when no bitmap follows, because the markers and axes use m_transform on their
    // own.
    computeTransform(size);
    if (size.x > 0 && size.y > 0 && m_surface != nullptr)
    {
        m_sceneBitmap = new wxBitmap(size.x, size.y);
        wxMemoryDC dc(*m_sceneBitmap);
        // Thousands of one-pixel lines: unsmoothed they cost a fraction of the time.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetBackground(wxBrush(*wxBLACK, wxBRUSHSTYLE_SOLID));
        dc.Clear();
        // The mesh turns grey while the help card lies over it. The colour is baked into the
        // bitmap, which is why toggling the help has to set m_sceneDirty.
        m_surface->setColour(m_helpShown ? wxColour(128, 128, 128) : wxColour(255, 255, 255));
        m_surface->render(dc, size.x, size.y, m_transform);
        // Releases the bitmap from the memory DC before anything else uses it; a bitmap still
        // selected into one DC must not be drawn through another.
        dc.SelectObject(wxNullBitmap);
    }
    m_sceneDirty = false;
}

// Layers the view from back to front: cached surface, cell markers, operating point, axes, text,
// then the help card. The scene comes first for a second reason too: renderScene() refreshes
// m_transform, and the steps after it project with that matrix.
void TableEditor3D::paintView(wxDC& dc)
{
    if (m_sceneDirty)
        renderScene();
    const wxSize size = GetClientSize();
    if (m_sceneBitmap != nullptr)
        dc.DrawBitmap(*m_sceneBitmap, 0, 0, false);
    updateHighlightedPoints(dc, size);
    // Has to run before drawTextLines(), which prints the height m_markPoint.y that may be
    // interpolated in here.
    drawMarkPoint(dc, size);
    drawAxes(dc, size);
    drawTextLines(dc);
    drawHelpHint(dc);
    if (m_helpShown)
        drawHelpOverlay(dc);
    m_helpBitmapDirty = false;
    drawSelectionShape(dc, false);
    paint(dc);
}

// Draws a small cross on each selected cell and a larger one on the cursor cell. They go onto the
// paint DC, not into the cached bitmap, so a changed selection needs a repaint but no new scene.
void TableEditor3D::updateHighlightedPoints(wxDC& dc, const wxSize& size)
{
    if (m_surface == nullptr)
        return;
    const unsigned cells = m_rowCount * m_colCount;
    for (unsigned i = 0; i < cells; ++i)
    {
        // One running index serves both the selection and the vertices, so m_selection has to keep
        // the same row order and size as the surface.
        if (m_selection.getValue(i) == 0)
            continue;
        Marker3D marker(*m_surface->getVertex(i), m_offset, 3, Marker3D::STYLE_CROSS, m_selectionColour, false);
        marker.render(dc, size.x, size.y, m_transform);
    }
    if (cursorInside())
    {
        // Cursor rows count from the opposite end to table rows. With 16 rows, cursor row 0 is
        // table row 15 and cursor row 15 is table row 0.
        const Point4D& vertex = *m_surface->getVertex(m_rowCount - 1 - m_cursorRow, m_cursorCol);
        Marker3D marker(vertex, m_offset, 5, Marker3D::STYLE_CROSS, m_cursorColour, true);
        marker.render(dc, size.x, size.y, m_transform);
    }
    else
    {
        Logger::logMessage(0, wxString("-----TableEditor3D::updateHighlightedPoints() - boundary check failed"));
    }
}

// Places the operating point on the surface and draws it as a circle. If the load value is
// enabled, a white circle at the same x and z shows that value as a height, so the vertical gap
// between the two is their difference.
void TableEditor3D::drawMarkPoint(wxDC& dc, const wxSize& size)
{
    if (!m_markShown)
        return;
    setMarkXY(m_markX, m_markY);
    // Interpolation needs neighbouring cells, so it is limited to positions inside the table. The
    // row test takes the last row value as the lower bound and the first as the upper one, meaning
    // that the row axis falls from first to last.
    if (m_colCount > 0 && m_rowCount > 0 && m_markX >= firstColValue() && m_markX <= lastColValue() &&
        m_markY >= lastRowValue() && m_markY <= firstRowValue())
        interpolateMarkPoint();
    if (m_loadValueEnabled)
    {
        m_loadValuePoint = Point3D(m_markPoint.x, m_loadValue, m_markPoint.z);
        Marker3D load(m_loadValuePoint, m_offset, 5, Marker3D::STYLE_CIRCLE, *wxWHITE, true);
        load.render(dc, size.x, size.y, m_transform);
    }
    Marker3D mark(m_markPoint, m_offset, 5, Marker3D::STYLE_CIRCLE, m_markColour, true);
    mark.render(dc, size.x, size.y, m_transform);
}

// The transform subtracts m_offset first, so an origin placed at m_offset ends up at zero, the
// point the scene turns around. Axis 0 belongs to the columns, 1 to the cell values and 2 to the
// rows.
void TableEditor3D::drawAxes(wxDC& dc, const wxSize& size)
{
    m_axes.setOrigin(Point4D(m_offset.x, m_offset.y, m_offset.z, 1.0));
    m_axes.setAxisEnd(0, m_extent.x);
    m_axes.setAxisEnd(1, m_extent.y);
    m_axes.setAxisEnd(2, m_extent.z);
    m_axes.render(dc, size.x, size.y, m_transform);
}

// Writes two lines at the top left, built from pieces so that each number carries the colour of
// its axis.
void TableEditor3D::drawTextLines(wxDC& dc)
{
    const int height = dc.GetTextExtent("(TEST)").y;
    int x = 10;
    int y = 5;
    // Captures x by reference and moves it on by the width of the text just drawn, so the calls
    // must come in reading order. The foreground colour is left changed on the DC.
    auto piece = [&dc, &x, &y](const wxString& text, const wxColour& colour) {
        dc.SetTextForeground(colour);
        dc.DrawText(text, x, y);
        x += dc.GetTextExtent(text).x;
    };
    const wxColour& colColour = m_axes.getAxisColour(0);
    const wxColour& valueColour = m_axes.getAxisColour(1);
    const wxColour& rowColour = m_axes.getAxisColour(2);

    // The values of the first line come from the cursor cell, which a shrunk table may lack.
    const bool cellValid = cursorInside();
    // The 0 for an invalid cursor is a filler; the reads below are guarded by cellValid, and the
    // line then shows its brackets with nothing between them.
    const unsigned tableRow = cellValid ? m_rowCount - 1 - m_cursorRow : 0;
    piece("selected (", m_cursorColour);
    if (cellValid)
    {
        piece(wxString::Format(" %.2f, ", m_colAxis.getValue(m_cursorCol)), colColour);
        piece(wxString::Format(" %.2f", m_rowAxis.getValue(tableRow)), rowColour);
    }
    piece(" ) = ", m_cursorColour);
    if (cellValid)
        piece(wxString::Format(" %.2f", m_cellValues.getValue(tableRow, m_cursorCol)), valueColour);

    // Back to the left margin, one text height lower: with a height of 14 the second line starts
    // at y = 19.
    x = 10;
    y = 5 + height;
    for (const TextPiece& one : markedLine())
        piece(one.first, one.second);
}

// Gives the second line as text and colour pairs, which drawTextLines() paints and
// markedLineText() joins. Keeping one source for both means the plain text cannot drift from what
// is on screen.
std::vector<TableEditor3D::TextPiece> TableEditor3D::markedLine() const
{
    // Without a live operating point the last one would read as where the engine runs now.
    if (!m_markShown)
        return {{"marked ( N/A ) = N/A", m_markColour}};
    std::vector<TextPiece> line = {{"marked (", m_markColour},
                                   {wxString::Format(" %.2f, ", m_markX), m_axes.getAxisColour(0)},
                                   {wxString::Format(" %.2f", m_markY), m_axes.getAxisColour(2)},
                                   {" ) = ", m_markColour},
                                   {wxString::Format(" %.2f", m_markPoint.y), m_axes.getAxisColour(1)}};
    if (m_loadValueEnabled)
        line.emplace_back(wxString::Format(" ( %.2f )", m_loadValue), *wxWHITE);
    return line;
}

// Drops the colours and keeps the pieces in order, including the spaces that their formats begin
// with.
wxString TableEditor3D::markedLineText() const
{
    wxString text;
    for (const TextPiece& one : markedLine())
        text += one.first;
    return text;
}

// Shows the title and keys currently bound to the help command, looked up by symbol, so a rebound
// key appears correctly. Without a hot key manager the text is empty.
void TableEditor3D::drawHelpHint(wxDC& dc)
{
    dc.SetTextForeground(*wxWHITE);
    const wxString symbol = "TABLE_EDITOR_3D_KEY_DISPLAY_HELP";
    wxString text;
    if (m_hotKeyManager != nullptr)
        text = m_hotKeyManager->GetHotKeyTitleBySymbol(symbol) + ": " + m_hotKeyManager->GetKeyStringsBySymbol(symbol);
    wxRect area(GetClientAreaOrigin(), GetClientSize());
    // Keeps the text 5 pixels away from the window edges, whichever corner is chosen.
    area.Deflate(5);
    dc.DrawLabel(text, wxNullBitmap, area, helpHintAlignment(), -1);
}

// Centres the card over the finished scene. The card is kept between paints, as building it may
// render the panel several times.
void TableEditor3D::drawHelpOverlay(wxDC& dc)
{
    const wxSize size = GetClientSize();
    if (m_helpBitmap == nullptr || m_helpBitmapDirty)
        buildHelpBitmap(size.y);
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return;
    dc.DrawBitmap(*m_helpBitmap, (size.x - m_helpBitmap->GetWidth()) / 2, (size.y - m_helpBitmap->GetHeight()) / 2,
                  false);
}

// The same help card as the graphs draw. A card larger than the view was cut at its edges:
// it takes a smaller face first, and only below a face that still reads is it shrunk whole.
void TableEditor3D::buildHelpBitmap(int height)
{
    delete m_helpBitmap;
    m_helpBitmap = nullptr;
    if (m_hotKeyManager == nullptr)
        return;
    // At least one pixel each way, so that the scale worked out below stays above zero.
    const wxSize room(std::max(1, GetClientSize().x), std::max(1, height));
    constexpr long kLargestFace = 12;
    constexpr long kSmallestFace = 9;
    for (long face = kLargestFace; face >= kSmallestFace; --face)
    {
        wxVariantHash style;
        style["textHeight"] = face;
        // Frees the card of the previous round, which was too large; the view owns whatever
        // renderHotKeyHelpPanel() returns.
        delete m_helpBitmap;
        m_helpBitmap = renderHotKeyHelpPanel(*m_hotKeyManager, style);
        if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk() ||
            (m_helpBitmap->GetWidth() <= room.x && m_helpBitmap->GetHeight() <= room.y))
            return;
    }
    // Reached with a valid card that is still too large at the smallest face. The tighter side
    // decides and the proportions stay: a card of 800 by 600 in a room of 400 by 450 gives
    // min(0.5, 0.75) = 0.5, hence 400 by 300.
    const double scale = std::min(static_cast<double>(room.x) / m_helpBitmap->GetWidth(),
                                  static_cast<double>(room.y) / m_helpBitmap->GetHeight());
    const wxImage card = m_helpBitmap->ConvertToImage().Scale(
        std::max(1, static_cast<int>(m_helpBitmap->GetWidth() * scale)),
        std::max(1, static_cast<int>(m_helpBitmap->GetHeight() * scale)), wxIMAGE_QUALITY_HIGH);
    *m_helpBitmap = wxBitmap(card);
}

namespace
{
// Inflate() changes its object, so it works on a copy and the caller's rectangle stays as it was.
wxRect grown(const wxRect& rect, int padding)
{
    return wxRect(rect).Inflate(padding);
}
}

// Makes three empty overlay labels: red for the cursor, green for the operating point and white
// for the load value. The text item must exist first, because the label is constructed from it.
// The flag set last lets the measuring and layout methods past their early return.
void TableEditor3D::createLabels()
{
    const wxString font = "VeraMono.ttf";
    auto make = [this, &font](TextItem*& item, bcLabel*& label, const wxColour& colour) {
        delete item;
        item = new TextItem(wxString(), 0, 0, m_labelFontSize, wxRealPoint(0, 0), colour, 0.0, 0.0, font, 0);
        label = new bcLabel(this, -1, *item);
    };
    make(m_cursorLabelText, m_cursorLabel, wxColour(255, 0, 0));
    make(m_markLabelText, m_markLabel, wxColour(0, 255, 0));
    make(m_loadValueLabelText, m_loadValueLabel, wxColour(255, 255, 255));
    m_labelsCreated = true;
}

namespace
{
// Sets the text on the item first and then hands the item to the label, which is made visible as
// well. A label or item that does not exist is skipped.
void showLabel(bcLabel* label, TextItem* item, const wxString& text)
{
    if (label == nullptr || item == nullptr)
        return;
    item->m_text = text;
    label->updateTextItem(*item);
    label->setPropertyBool(BitmapCanvasWidgetBase::PROP_SHOWN, true);
}

// The label digit formats are made by the view itself ("%5.<n>f"), never taken from outside.
wxString labelText(const wxString& colFormat, const wxString& rowFormat, const wxString& valueFormat, double col,
                   double row, double value)
{
    return "[" + wxString::Format(colFormat, col) + ":" + wxString::Format(rowFormat, row) +
           "] = " + wxString::Format(valueFormat, value);
}
}

// Leaves the label as it was if the cursor lies outside the table or a format is still empty,
// since an empty format would drop its number from the text.
void TableEditor3D::updateCursorLabel()
{
    if (!cursorInside() || m_colLabelFormat.empty() || m_rowLabelFormat.empty() || m_valueLabelFormat.empty())
        return;
    const unsigned tableRow = m_rowCount - 1 - m_cursorRow;
    showLabel(m_cursorLabel, m_cursorLabelText,
              labelText(m_colLabelFormat, m_rowLabelFormat, m_valueLabelFormat, m_colAxis.getValue(m_cursorCol),
                        m_rowAxis.getValue(tableRow), m_cellValues.getValue(tableRow, m_cursorCol)));
}

// Uses the exact operating point, not a cell: m_markX and m_markY are the axis positions, and
// m_markPoint.y is the height last worked out for them.
void TableEditor3D::updateMarkLabel()
{
    if (m_colLabelFormat.empty() || m_rowLabelFormat.empty() || m_valueLabelFormat.empty())
        return;
    showLabel(m_markLabel, m_markLabelText,
              labelText(m_colLabelFormat, m_rowLabelFormat, m_valueLabelFormat, m_markX, m_markY, m_markPoint.y));
}

void TableEditor3D::updateLoadValueLabel()
{
    if (m_valueLabelFormat.empty())
        return;
    showLabel(m_loadValueLabel, m_loadValueLabelText, wxString::Format(m_valueLabelFormat, m_loadValue));
}

namespace
{
// Returns the text rectangle widened by the padding on all four sides, or an empty one if label or
// item is missing. The layout code works with these padded sizes.
wxRect labelRect(bcLabel* label, TextItem* item, int padding)
{
    if (label == nullptr || item == nullptr)
        return wxRect();
    return grown(label->getTextItemRect(*item), padding);
}
}

// Finds the width to reserve in m_labelWidth by measuring the labels with zeros in them. The
// formats pad to five characters, so ordinary values take about the same room. The items keep the
// zero text until an update method writes real values.
void TableEditor3D::measureLabels()
{
    if (!m_labelsCreated)
        return;
    const wxString cols = m_colLabelFormat.empty() ? wxString("%5.0f") : m_colLabelFormat;
    const wxString rows = m_rowLabelFormat.empty() ? wxString("%5.0f") : m_rowLabelFormat;
    const wxString values = m_valueLabelFormat.empty() ? wxString("%5.0f") : m_valueLabelFormat;
    m_cursorLabelText->m_text = labelText(cols, rows, values, 0.0, 0.0, 0.0);
    m_markLabelText->m_text = m_cursorLabelText->m_text;
    m_loadValueLabelText->m_text = wxString::Format(values, 0.0);
    const wxRect cursor = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    m_labelWidth = std::max(cursor.width, mark.width);
    // The load value stands beside the mark label, so its width and a gap are added: 120 and 110
    // wide labels, a margin of 5 and a load label of 40 reserve 120 + 5 + 40 = 165.
    if (m_loadValueEnabled)
        m_labelWidth += m_labelMargin + labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding).width;
}

// Puts the cursor label alone into its corner, one margin from both edges. In a client area 800
// wide, with a margin of 5 and a label 120 wide, right alignment gives x = 675.
void TableEditor3D::layoutCursorLabel()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect rect = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const int x = (m_selectedLabelAlign & wxALIGN_RIGHT) ? client.x - m_labelMargin - rect.width : m_labelMargin;
    const int y = (m_selectedLabelAlign & wxALIGN_BOTTOM) ? client.y - m_labelMargin - rect.height : m_labelMargin;
    m_cursorLabel->setPosition(wxPoint(x, y));
}

// Sets the mark and load labels side by side in the marked corner. On the right this relies on
// m_labelWidth, so measureLabels() has to run first.
void TableEditor3D::layoutMarkLabels()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    const wxRect load = labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding);
    const bool right = (m_markedLabelAlign & wxALIGN_RIGHT) != 0;
    const int y = (m_markedLabelAlign & wxALIGN_BOTTOM) ? client.y - m_labelMargin - mark.height : m_labelMargin;
    m_markLabel->setPosition(wxPoint(right ? client.x - m_labelMargin - m_labelWidth : m_labelMargin, y));
    // On the right the load label is flush with the margin; on the left it follows the mark label,
    // with one margin before the pair and one between them.
    m_loadValueLabel->setPosition(
        wxPoint(right ? client.x - m_labelMargin - load.width : 2 * m_labelMargin + mark.width, y));
}

// Stacks all labels in the corner of the selected label, with the cursor label above and the mark
// and load labels in one row below it; m_markedLabelAlign plays no part here.
void TableEditor3D::layoutLabels()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect cursor = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    const wxRect load = labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding);
    const bool right = (m_selectedLabelAlign & wxALIGN_RIGHT) != 0;
    const int x = right ? client.x - m_labelMargin - m_labelWidth : m_labelMargin;
    const int loadX = right ? client.x - m_labelMargin - load.width : 2 * m_labelMargin + mark.width;
    int cursorY = m_labelMargin;
    int markY = cursor.height + 2 * m_labelMargin;
    if (m_selectedLabelAlign & wxALIGN_BOTTOM)
    {
        // At the bottom the stack is built upwards, so markY is needed before cursorY. With a
        // client height of 600, a margin of 5 and labels 20 high, the mark goes to 575 and the
        // cursor to 550.
        markY = client.y - m_labelMargin - mark.height;
        cursorY = markY - m_labelMargin - cursor.height;
    }
    m_cursorLabel->setPosition(wxPoint(x, cursorY));
    m_markLabel->setPosition(wxPoint(x, markY));
    m_loadValueLabel->setPosition(wxPoint(loadX, markY));
}
