// TableEditor3D, split by concern: the hot keys and menu commands, the cursor, the selection and the value steps.
#include "tuning/tables/TableEditor3D.h"

#include "foundation/common/EditManagerIF.h"
#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "foundation/events/TableEditorEvent.h"
#include "foundation/platform/wxKeyBind.h"

#include <wx/menu.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cmath>

namespace
{
// The program's own value, not the library's, so the angles come out as the users know them.
const double PI = 3.14159265;
// One degree in radians, the turn made by a single key press or menu command.
const double ROTATION_STEP = PI / 180.0;
}

// Lists key, symbol and description for each binding. The symbols are matched as plain text in
// cellKeyAction() and viewKeyAction(), so a renamed symbol must change there too, and the help
// symbol also in drawHelpHint(). Two keys may share one symbol, as Z and the numpad plus do for
// zooming in.
std::vector<wxHotKeyManager::Binding> TableEditor3D::defaultHotKeys()
{
    const int ctrl = wxKeyBind::MOD_CONTROL;
    const int shift = wxKeyBind::MOD_SHIFT;
    const int alt = wxKeyBind::MOD_ALT;
    const wxString p = "TABLE_EDITOR_3D_";
    // The value steps are the grid's keys, so a table edits alike in both views; turning takes
    // Shift with the arrows, the camera Alt. G, PageUp and PageDown stay the dialog frame's.
    return {
        {wxHotKeyManager::KeyString('E', 0), p + "KEY_INC_SMALL", "Increase value"},
        {wxHotKeyManager::KeyString('R', 0), p + "KEY_INC_LARGE", "Increase value (large step)"},
        {wxHotKeyManager::KeyString('W', 0), p + "KEY_DEC_SMALL", "Decrease value"},
        {wxHotKeyManager::KeyString('Q', 0), p + "KEY_DEC_LARGE", "Decrease value (large step)"},
        {wxHotKeyManager::KeyString(WXK_LEFT, 0), p + "KEY_NAVIGATE_LEFT", "Cursor left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, 0), p + "KEY_NAVIGATE_RIGHT", "Cursor right"},
        {wxHotKeyManager::KeyString(WXK_UP, 0), p + "KEY_NAVIGATE_UP", "Cursor up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, 0), p + "KEY_NAVIGATE_DOWN", "Cursor down"},
        {wxHotKeyManager::KeyString(WXK_LEFT, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_LEFT", "Select left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT", "Select right"},
        {wxHotKeyManager::KeyString(WXK_UP, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_UP", "Select up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_DOWN", "Select down"},
        {wxHotKeyManager::KeyString('A', ctrl), p + "KEY_HIGHLIGHT_ALL", "Select all cells"},
        {wxHotKeyManager::KeyString('I', 0), p + "KEY_INTERPOLATE_HIGHLITED", "Interpolate selection"},
        {wxHotKeyManager::KeyString(WXK_LEFT, shift), p + "KEY_ROTATE_LEFT", "Turn left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, shift), p + "KEY_ROTATE_RIGHT", "Turn right"},
        {wxHotKeyManager::KeyString(WXK_UP, shift), p + "KEY_ROTATE_UP", "Tilt up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, shift), p + "KEY_ROTATE_DOWN", "Tilt down"},
        {wxHotKeyManager::KeyString('Z', 0), p + "KEY_ZOOM_IN", "Zoom in"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_ADD, 0), p + "KEY_ZOOM_IN", "Zoom in"},
        {wxHotKeyManager::KeyString('Z', shift), p + "KEY_ZOOM_OUT", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_SUBTRACT, 0), p + "KEY_ZOOM_OUT", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_LEFT, alt), p + "MOVE_CAMERA_LEFT", "Move camera left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, alt), p + "MOVE_CAMERA_RIGHT", "Move camera right"},
        {wxHotKeyManager::KeyString(WXK_UP, alt), p + "MOVE_CAMERA_UP", "Move camera up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, alt), p + "MOVE_CAMERA_DOWN", "Move camera down"},
        {wxHotKeyManager::KeyString(WXK_HOME, 0), p + "RESET_VIEW", "Reset view"},
        {wxHotKeyManager::KeyString('N', 0), p + "KEY_SET_Y_RANGE_MIN", "Set lowest value shown"},
        {wxHotKeyManager::KeyString('M', 0), p + "KEY_SET_Y_RANGE_MAX", "Set highest value shown"},
        {wxHotKeyManager::KeyString('X', 0), p + "KEY_SHOW_HIDE_AXES", "Show or hide axes"},
        {wxHotKeyManager::KeyString('S', ctrl), p + "KEY_SAVE_PARAMS", "Save view"},
        {wxHotKeyManager::KeyString('H', 0), p + "KEY_DISPLAY_HELP", "Help"},
        {wxHotKeyManager::KeyString(WXK_SPACE, 0), p + "KEY_SELECT_LOAD", "Cursor to operating point"},
        {wxHotKeyManager::KeyString('F', 0), p + "AUTO_FOLLOW_LOAD", "Follow operating point"},
        {wxHotKeyManager::KeyString('U', ctrl), p + "KEY_UNDO_ALL_CELLS_MODIFICATION", "Undo all changes"},
        {wxHotKeyManager::KeyString('W', alt), p + "WRITE_FW_CONFIG", "Send to ECU"},
        {wxHotKeyManager::KeyString('B', alt), p + "BURN_FW_CONFIG", "Burn to ECU"},
        {wxHotKeyManager::KeyString('R', alt), p + "REFRESH_FW_CONFIG", "Refresh from ECU"},
    };
}

// Reports to the parent window, which is the route by which edits, cursor moves and ECU commands
// leave the view. Without a parent the event is dropped.
void TableEditor3D::postTableEvent(int code, int row, int col, double value)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    TableEditorEvent event(code, row, col, value);
    // AddPendingEvent() queues a copy, so the local event may go out of scope, and the parent
    // handles it later from the event loop, not inside this call.
    parent->GetEventHandler()->AddPendingEvent(event);
}

// Keeps the angle between 0 and a full turn, which moveCursorRelative() relies on when it sorts
// angles into quarters. One correction is enough for steps smaller than a full turn: one degree
// down from 0 becomes 359 degrees.
void TableEditor3D::rotateY(double step)
{
    m_rotationY += step;
    if (m_rotationY > 2.0 * PI)
        m_rotationY -= 2.0 * PI;
    else if (m_rotationY < 0.0)
        m_rotationY += 2.0 * PI;
    m_sceneDirty = true;
}

// Serves the menu entries for turning the view, which act here, and for import and remap, which
// are passed on to the parent as events without a cell.
void TableEditor3D::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case kMenuRotateLeft:
        rotateY(ROTATION_STEP);
        break;
    case kMenuRotateRight:
        rotateY(-ROTATION_STEP);
        break;
    case kMenuRotateUp:
        m_rotationX += ROTATION_STEP;
        m_sceneDirty = true;
        break;
    case kMenuRotateDown:
        m_rotationX -= ROTATION_STEP;
        m_sceneDirty = true;
        break;
    case kMenuImport:
        postTableEvent(kCodeImport, 0, 0, 0.0);
        break;
    case kMenuRemap:
        postTableEvent(kCodeRemap, 0, 0, 0.0);
        break;
    default:
        break;
    }
    Refresh();
}

// Turns a key press into a symbol, cuts the common prefix off and offers the rest first to the
// cell actions and then to the view actions.
void TableEditor3D::OnKeyDown(wxKeyEvent& event)
{
    if (m_editManager != nullptr && m_editManager->isEditMode())
    {
        // In edit mode the key is not handled here; Skip() lets it travel on to other handlers.
        event.Skip();
        return;
    }
    const wxString symbol = m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyEventString(event, wxString())
                                                       : wxString();
    const wxString prefix = "TABLE_EDITOR_3D_";
    // "TABLE_EDITOR_3D_KEY_ZOOM_IN" becomes "KEY_ZOOM_IN". A symbol without the prefix, or no
    // symbol at all, becomes an empty action that matches none of the names below.
    const wxString action = symbol.StartsWith(prefix) ? symbol.Mid(prefix.length()) : wxString();
    if (!cellKeyAction(action))
        viewKeyAction(action);
    // Unbound keys are consumed too: the view owns the keyboard while it has the focus.
    Refresh();
}

// Handles actions on cells, cursor, selection and the ECU commands. The result tells OnKeyDown()
// whether the name was known, not whether anything changed: a cursor step at the table's edge
// still returns true. The directions passed on are 0 left, 1 right, 2 up and 3 down.
bool TableEditor3D::cellKeyAction(const wxString& action)
{
    if (action == "KEY_INC_SMALL")
        changeBy(m_smallStep);
    else if (action == "KEY_INC_LARGE")
        changeBy(m_largeStep);
    else if (action == "KEY_DEC_SMALL")
        changeBy(-m_smallStep);
    else if (action == "KEY_DEC_LARGE")
        changeBy(-m_largeStep);
    else if (action == "KEY_NAVIGATE_LEFT")
        navigate(0);
    else if (action == "KEY_NAVIGATE_RIGHT")
        navigate(1);
    else if (action == "KEY_NAVIGATE_UP")
        navigate(2);
    else if (action == "KEY_NAVIGATE_DOWN")
        navigate(3);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_LEFT")
        navigateAndHighlight(0);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT")
        navigateAndHighlight(1);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_UP")
        navigateAndHighlight(2);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_DOWN")
        navigateAndHighlight(3);
    else if (action == "KEY_HIGHLIGHT_ALL")
        selectAll();
    else if (action == "KEY_INTERPOLATE_HIGHLITED")
        interpolateSelection();
    else if (action == "KEY_SELECT_LOAD")
        moveCursorToMarkPoint();
    else if (action == "KEY_UNDO_ALL_CELLS_MODIFICATION")
    {
        Logger::logMessage(0, wxString("TableEditor3D::OnKeyDown() - TABLE_EDITOR_3D_KEY_UNDO_ALL_CELLS_MODIFICATION"));
        // The view does not restore cells itself; it asks the parent to undo.
        postTableEvent(kCodeUndoAll, 0, 0, 0.0);
    }
    else if (action == "WRITE_FW_CONFIG")
        postTableEvent(kCodeWrite, 0, 0, 0.0);
    else if (action == "BURN_FW_CONFIG")
        postTableEvent(kCodeBurn, 0, 0, 0.0);
    else if (action == "REFRESH_FW_CONFIG")
        postTableEvent(kCodeRefresh, 0, 0, 0.0);
    else
        return false;
    return true;
}

// Handles actions that change how the table is shown. Those that alter the cached surface picture
// set m_sceneDirty, here or in the method they call; the axes are drawn anew on each paint, so
// toggling them needs no new scene.
bool TableEditor3D::viewKeyAction(const wxString& action)
{
    if (action == "KEY_ROTATE_LEFT")
        rotateY(ROTATION_STEP);
    else if (action == "KEY_ROTATE_RIGHT")
        rotateY(-ROTATION_STEP);
    else if (action == "KEY_ROTATE_UP" || action == "KEY_ROTATE_DOWN")
    {
        // The tilt is not wrapped as rotateY() wraps its angle; the cursor steps depend on
        // m_rotationY alone.
        m_rotationX += action == "KEY_ROTATE_UP" ? ROTATION_STEP : -ROTATION_STEP;
        m_sceneDirty = true;
    }
    else if (action == "KEY_SET_Y_RANGE_MIN")
        askDisplayMin();
    else if (action == "KEY_SET_Y_RANGE_MAX")
        askDisplayMax();
    else if (action == "KEY_SAVE_PARAMS")
        saveViewState();
    else if (action == "KEY_DISPLAY_HELP")
    {
        m_helpShown = !m_helpShown;
        // renderScene() draws the surface grey under the help card, so the cached picture has to
        // be made again on both showing and hiding.
        m_sceneDirty = true;
    }
    else if (action == "KEY_SHOW_HIDE_AXES")
        m_axes.setVisible(!m_axes.isVisible());
    else if (action == "KEY_ZOOM_IN")
    {
        // Zooming in lowers m_zoom and zooming out raises it, within 0.5 to 1.5. From 1.0, five
        // presses in reach the lower limit, and further ones leave it there.
        m_zoom -= 0.1;
        if (m_zoom <= 0.5)
            m_zoom = 0.5;
        m_sceneDirty = true;
    }
    else if (action == "KEY_ZOOM_OUT")
    {
        m_zoom += 0.1;
        if (m_zoom >= 1.5)
            m_zoom = 1.5;
        m_sceneDirty = true;
    }
    else if (action == "MOVE_CAMERA_LEFT")
        moveEyeLeft();
    else if (action == "MOVE_CAMERA_RIGHT")
        moveEyeRight();
    else if (action == "MOVE_CAMERA_UP")
        moveEyeUp();
    else if (action == "MOVE_CAMERA_DOWN")
        moveEyeDown();
    else if (action == "RESET_VIEW")
        resetCamera();
    else if (action == "AUTO_FOLLOW_LOAD")
        m_autoFollowLoad = !m_autoFollowLoad;
    else
        return false;
    return true;
}

// Opens a context menu in edit mode alone, filled by the edit manager. PopupMenu() returns after
// the menu has closed, so a menu on the stack lives long enough.
void TableEditor3D::OnRightDown(wxMouseEvent& event)
{
    if (m_editManager == nullptr || !m_editManager->isEditMode())
        return;
    wxMenu menu;
    m_editManager->extendPopupMenu(&menu);
    PopupMenu(&menu, event.GetX(), event.GetY());
}

// Moves the cursor one cell in table directions, whatever the view's rotation. Up raises
// m_cursorRow, because cursor rows count from the table's last row. Returns false if the edge
// stopped the step.
bool TableEditor3D::moveCursor(int direction)
{
    const unsigned col = m_cursorCol;
    const unsigned row = m_cursorRow;
    switch (direction)
    {
    case 0:
        if (m_cursorCol > 0)
            --m_cursorCol;
        break;
    case 1:
        // Written as an addition because the counts are unsigned: m_colCount - 1 would wrap to a
        // huge number for a table without columns.
        if (m_cursorCol + 1 < m_colCount)
            ++m_cursorCol;
        break;
    case 2:
        if (m_cursorRow + 1 < m_rowCount)
            ++m_cursorRow;
        break;
    case 3:
        if (m_cursorRow > 0)
            --m_cursorRow;
        break;
    default:
        break;
    }
    return col != m_cursorCol || row != m_cursorRow;
}

// Moves the cursor as the user sees the turned surface. The key's direction becomes an angle, the
// rotation is added, and the quarter in which the sum falls picks the axis and sign of the step.
// At an edge nothing moves and the result is false.
bool TableEditor3D::moveCursorRelative(int direction)
{
    // Indexed by direction: left, right, up, down.
    static const double offsets[] = {PI, 0.0, PI / 2.0, 3.0 * PI / 2.0};
    if (direction < 0 || direction > 3)
        return false;
    // With the view turned by 90 degrees, right gives 0 + 90 and so steps to the next row. Turned
    // by 300 degrees, up gives 390, wrapped to 30, which steps to the next column.
    double g = m_rotationY + offsets[direction];
    if (g > 2.0 * PI)
        g -= 2.0 * PI;
    // The quarter around zero spans both ends of the circle, hence its two conditions. The
    // quarters do not overlap, so a step refused at an edge cannot slip into another branch.
    if (((g >= 0.0 && g < PI / 4.0) || g > 7.0 * PI / 4.0) && m_cursorCol + 1 < m_colCount)
        ++m_cursorCol;
    else if (g >= PI / 4.0 && g < 3.0 * PI / 4.0 && m_cursorRow + 1 < m_rowCount)
        ++m_cursorRow;
    else if (g >= 3.0 * PI / 4.0 && g < 5.0 * PI / 4.0 && m_cursorCol > 0)
        --m_cursorCol;
    else if (g >= 5.0 * PI / 4.0 && g <= 7.0 * PI / 4.0 && m_cursorRow > 0)
        --m_cursorRow;
    else
        return false;
    return true;
}

// Passes the step to the method for the current mode and hands back whether the cursor moved; a
// mode that is neither of the two moves nothing.
bool TableEditor3D::moveCursorByMode(int direction)
{
    if (m_cursorMovingMode == RELATIVE)
        return moveCursorRelative(direction);
    if (m_cursorMovingMode == ABSOLUTE)
        return moveCursor(direction);
    return false;
}

// A plain cursor step ends the selection even at the edge, where the cursor stays put. The parent
// hears of real moves alone, and gets the table row: in 16 rows, cursor row 0 is sent as 15.
void TableEditor3D::navigate(int direction)
{
    clearSelection();
    if (moveCursorByMode(direction))
        postTableEvent(kCodeCursorMoved, int(m_rowCount) - 1 - int(m_cursorRow), int(m_cursorCol), 0.0);
}

// Stretches the selection from a fixed anchor cell to the cursor. The old position is saved before
// the move, since it becomes the anchor when none is valid, for instance after the table shrank.
void TableEditor3D::navigateAndHighlight(int direction)
{
    const int row = int(m_cursorRow);
    const int col = int(m_cursorCol);
    moveCursorByMode(direction);
    if (m_anchorRow < 0 || m_anchorRow >= getRowCount() || m_anchorCol < 0 || m_anchorCol >= getColumnCount())
    {
        m_anchorRow = row;
        m_anchorCol = col;
    }
    // Cleared and refilled on each step, so that moving back towards the anchor shrinks the
    // selection instead of leaving old cells marked.
    m_selection.fill(0);
    selectRange(m_anchorRow, m_anchorCol, int(m_cursorRow), int(m_cursorCol));
}

// Takes two opposite corners in any order, in cursor rows, and cuts the range to the table; an
// empty table marks nothing. It adds to the marks already set, so a caller wanting just this range
// clears m_selection first.
void TableEditor3D::selectRange(int row1, int col1, int row2, int col2)
{
    const int rows = int(m_rowCount);
    const int cols = int(m_colCount);
    for (int r = std::max(std::min(row1, row2), 0); r <= std::min(std::max(row1, row2), rows - 1); ++r)
        for (int c = std::max(std::min(col1, col2), 0); c <= std::min(std::max(col1, col2), cols - 1); ++c)
            m_selection.setValue(unsigned(rows - 1 - r), unsigned(c), 1);
    m_selectionActive = true;
}

// Besides marking the cells, it puts anchor and cursor on opposite corners. changeBy() and
// interpolateSelection() work on the rectangle between those two and do not read m_selection, so
// marking alone would not be enough.
void TableEditor3D::selectAll()
{
    m_selection.fill(1);
    m_anchorRow = m_anchorCol = 0;
    if (m_rowCount > 0 && m_colCount > 0)
    {
        m_cursorRow = m_rowCount - 1;
        m_cursorCol = m_colCount - 1;
    }
    m_selectionActive = true;
}

// Adds the step and holds the result within the displayed value range, so narrowing that range
// also narrows what an edit can store. With a range of 0 to 100, a cell at 95 raised by 10 becomes
// 100. The row here is a table row.
void TableEditor3D::addClamped(unsigned tableRow, unsigned col, double delta)
{
    double value = m_cellValues.getValue(tableRow, col) + delta;
    if (value > m_displayMax)
        value = m_displayMax;
    if (value < m_displayMin)
        value = m_displayMin;
    m_cellValues.setValue(tableRow, col, value);
}

// Takes a cursor row and turns it into a table row. Negative values are refused before the casts,
// which would otherwise turn them into large unsigned numbers.
void TableEditor3D::addToCell(int row, int col, double delta)
{
    if (row < 0 || col < 0 || unsigned(row) >= m_rowCount || unsigned(col) >= m_colCount)
        return;
    addClamped(m_rowCount - 1 - unsigned(row), unsigned(col), delta);
}

// Applies one value step either to the whole rectangle between anchor and cursor or, without an
// active selection and a valid anchor, to the cursor cell.
void TableEditor3D::changeBy(double delta)
{
    if (!cursorInside())
        return;
    const bool anchored = m_anchorRow >= 0 && m_anchorCol >= 0 && unsigned(m_anchorRow) < m_rowCount &&
                          unsigned(m_anchorCol) < m_colCount;
    if (m_selectionActive && anchored)
    {
        const int rowLow = std::min(m_anchorRow, int(m_cursorRow));
        const int rowHigh = std::max(m_anchorRow, int(m_cursorRow));
        const int colLow = std::min(m_anchorCol, int(m_cursorCol));
        const int colHigh = std::max(m_anchorCol, int(m_cursorCol));
        for (int r = rowLow; r <= rowHigh; ++r)
            for (int c = colLow; c <= colHigh; ++c)
                addToCell(r, c, delta);
        // A range is reported once after all its cells are done, without a position, so the
        // receiver cannot tell from the event which cells changed.
        postTableEvent(kCodeRangeChanged, 0, 0, 0.0);
        m_sceneDirty = true;
        return;
    }
    const int tableRow = int(m_rowCount - 1 - m_cursorRow);
    addToCell(int(m_cursorRow), int(m_cursorCol), delta);
    // The value is read back after the step, so the parent gets what was stored, including any
    // clamping, and not the sum that was asked for.
    postTableEvent(kCodeCellChanged, tableRow, int(m_cursorCol), getCellValue(tableRow, int(m_cursorCol)));
}

// Has interpolateRegion() work on the table in place, within the rectangle between anchor and
// cursor, and then reports a range change. Without an active selection and an anchor nothing
// happens.
void TableEditor3D::interpolateSelection()
{
    if (!m_selectionActive || m_anchorRow < 0 || m_anchorCol < 0)
        return;
    const int rowLow = std::min(m_anchorRow, int(m_cursorRow));
    const int rowHigh = std::max(m_anchorRow, int(m_cursorRow));
    const int rows = int(m_rowCount);
    // Turning the rows round swaps their order, so the higher cursor row gives the first table
    // row: in 16 rows, cursor rows 2 to 5 become table rows 10 to 13.
    interpolateRegion(m_cellValues, m_rowAxis, m_colAxis, rows - 1 - rowHigh, std::min(m_anchorCol, int(m_cursorCol)),
                      rows - 1 - rowLow, std::max(m_anchorCol, int(m_cursorCol)));
    postTableEvent(kCodeRangeChanged, 0, 0, 0.0);
}

// Asks for the upper end of the displayed range, showing the current range in the caption. The new
// limit also applies to later value steps, through addClamped().
void TableEditor3D::askDisplayMax()
{
    const wxString caption = wxString::Format("Set y-axis max value( %f, %f )", m_displayMin, m_displayMax);
    const wxString answer = wxGetTextFromUser(wxString(), caption, wxString(), this);
    double v = 0.0;
    // Cancelling returns an empty string, which fails to convert and leaves the range alone.
    // Infinity and NaN are refused, and so is a value equal to the minimum, which would leave a
    // range of no height.
    if (!answer.ToDouble(&v) || !std::isfinite(v) || !(v > m_displayMin))
        return;
    // Held at m_maxValue: if that is 255, an answer of 300 shows values up to 255.
    m_displayMax = v < m_maxValue ? v : m_maxValue;
    updateValueRange();
}

// The counterpart of askDisplayMax() for the lower end: the answer must lie below the current
// maximum and is raised to m_minValue if it falls under it.
void TableEditor3D::askDisplayMin()
{
    const wxString caption = wxString::Format("Set y-axis min value( %f, %f )", m_displayMin, m_displayMax);
    const wxString answer = wxGetTextFromUser(wxString(), caption, wxString(), this);
    double v = 0.0;
    if (!answer.ToDouble(&v) || !std::isfinite(v) || !(v < m_displayMax))
        return;
    m_displayMin = v > m_minValue ? v : m_minValue;
    updateValueRange();
}

void TableEditor3D::moveEyeLeft()
{
    m_cameraEye.x = std::max(m_cameraEye.x - 0.1, -0.5);
    m_sceneDirty = true;
}

void TableEditor3D::moveEyeRight()
{
    m_cameraEye.x = std::min(m_cameraEye.x + 0.1, 0.5);
    m_sceneDirty = true;
}

// Clamping with min() lands on the limit itself: from 0.95 the step goes to 1.0, not 1.05.
void TableEditor3D::moveEyeUp()
{
    m_cameraEye.y = std::min(m_cameraEye.y + 0.1, 1.0);
    m_sceneDirty = true;
}

void TableEditor3D::moveEyeDown()
{
    m_cameraEye.y = std::max(m_cameraEye.y - 0.1, -1.0);
    m_sceneDirty = true;
}

// Puts the camera position and the zoom back; the two rotation angles stay as the user turned
// them.
void TableEditor3D::resetCamera()
{
    m_cameraEye = Point3D(0, 0, 1.5);
    m_zoom = 1.0;
    m_sceneDirty = true;
}
