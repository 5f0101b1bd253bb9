// The table editor's construction, its values and axes, the cells' flags and the display settings.
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/FixedPointText.h"
#include "foundation/common/Logger.h"
#include "foundation/events/TableEditorEvent.h"
#include "formats/expressions/CLocaleNumber.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include <wx/settings.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace
{
// Created once and shared by all later calls; it stays allocated until the process ends.
locale_t cNumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

// Prints twice: the first pass only measures, the second fills a string with one extra place for
// the terminator, which is then cut off. The format must take exactly one double. The locale
// switch holds for the calling thread alone and has to be undone before returning. A print that
// fails gives an empty text.
std::string QUORTableEditor::formatInCLocale(const char* format, double value)
{
    const locale_t previous = uselocale(cNumericLocale());
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text;
    if (length > 0)
    {
        text.resize(size_t(length) + 1);
        std::snprintf(&text[0], text.size(), format, value);
        text.resize(size_t(length));
    }
    uselocale(previous);
    return text;
}

// Supplies the run-time class information, and through it creation by name, which is what needs
// the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(QUORTableEditor, wxControl);

// Lock and unlock share one handler. The header commands are bound as a range, so every id from
// kMenuEditHeader to kMenuInsertHeader lands in OnHeaderMenu, and a command of another kind must
// not be numbered between them.
wxBEGIN_EVENT_TABLE(QUORTableEditor, TableEditorControlBase)
    EVT_PAINT(QUORTableEditor::OnPaint)
    EVT_ERASE_BACKGROUND(QUORTableEditor::OnErase)
    EVT_SIZE(QUORTableEditor::OnSize)
    EVT_SET_FOCUS(QUORTableEditor::OnSetFocus)
    EVT_KILL_FOCUS(QUORTableEditor::OnKillFocus)
    EVT_MENU(kMenuUndoCell, QUORTableEditor::OnUndoCell)
    EVT_MENU(kMenuUndoAllCells, QUORTableEditor::OnUndoAllCells)
    EVT_KEY_DOWN(QUORTableEditor::OnKeyDown)
    EVT_MENU(kMenuIncLarge, QUORTableEditor::OnMenuIncLarge)
    EVT_MENU(kMenuDecLarge, QUORTableEditor::OnMenuDecLarge)
    EVT_MENU(kMenuIncSmall, QUORTableEditor::OnMenuIncSmall)
    EVT_MENU(kMenuDecSmall, QUORTableEditor::OnMenuDecSmall)
    EVT_MENU(kMenuLockCells, QUORTableEditor::OnMenuToggleLock)
    EVT_MENU(kMenuUnlockCells, QUORTableEditor::OnMenuToggleLock)
    EVT_MENU(kMenuLockAllCells, QUORTableEditor::OnMenuLockAll)
    EVT_MENU(kMenuUnlockAllCells, QUORTableEditor::OnMenuUnlockAll)
    EVT_MENU(kMenuAcceptAll, QUORTableEditor::OnMenuAcceptAll)
    EVT_MENU(kMenuImport, QUORTableEditor::OnMenuImport)
    EVT_MENU(kMenuRemap, QUORTableEditor::OnMenuRemap)
    EVT_MENU_RANGE(kMenuEditHeader, kMenuInsertHeader, QUORTableEditor::OnHeaderMenu)
    EVT_MENU(kMenuMultiply, QUORTableEditor::OnMenuMultiply)
    EVT_MENU(kMenuDivide, QUORTableEditor::OnMenuDivide)
    EVT_MENU(kMenuInterpolate, QUORTableEditor::OnMenuInterpolate)
    EVT_LEFT_DOWN(QUORTableEditor::OnLeftDown)
    EVT_LEFT_DCLICK(QUORTableEditor::OnLeftDClick)
    EVT_RIGHT_DOWN(QUORTableEditor::OnRightDown)
    EVT_MOTION(QUORTableEditor::OnMotion)
    EVT_LEFT_UP(QUORTableEditor::OnLeftUp)
    EVT_MOUSEWHEEL(QUORTableEditor::OnHelpWheel)
wxEND_EVENT_TABLE()

QUORTableEditor::QUORTableEditor() = default;

// wxWANTS_CHARS makes the toolkit deliver keys such as Tab, Enter and the arrows here instead of
// using them for dialog navigation. The size of the table is not set here; setTableSize does that.
QUORTableEditor::QUORTableEditor(wxWindow* parent, EditManagerIF* editManager, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : TableEditorControlBase(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS),
      m_editManager(editManager)
{
    m_repaintAll = true;
    m_cellsDirty = true;
    m_markDirty = true;
    initDefaults();
    // -1 stands for no selected header label, since 0 is a real row or column.
    m_selectedRowLabel = m_selectedColLabel = -1;
    m_rowAxisMin = m_rowAxisMax = m_colAxisMin = m_colAxisMax = 0.0;
    // The window's run-time class name is the hot-key target.
    m_hotKeyManager = new wxHotKeyManager(this);
    // Keys changed in the hot-key editor: the help card shows the new ones.
    m_hotKeyManager->setReloadListener([this] {
        m_helpBitmapDirty = true;
        Refresh(false);
    });
    // Every pixel comes from the kept image: the toolkit must not clear the window first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_autoFollowLoad = false;
    m_helpShown = false;
    m_helpBitmapDirty = false;
}

QUORTableEditor::~QUORTableEditor()
{
    // The control owns the hot-key manager and both bitmaps. The manager's reload listener holds a
    // pointer to this control, so the manager must not outlive it.
    delete m_hotKeyManager;
    m_hotKeyManager = nullptr;
    delete m_bufferBitmap;
    m_bufferBitmap = nullptr;
    delete m_helpBitmap;
    m_helpBitmap = nullptr;
}

void QUORTableEditor::initDefaults()
{
    m_minValue = 0.0;
    m_maxValue = 200.0;
    // The float 0.1 widened to double is about 0.1000000015, not the double nearest to 0.1.
    // Repeated steps carry that difference until setCellValue rounds the result to the shown
    // digits.
    m_smallStep = double(0.1f);
    m_largeStep = double(0.1f);
    m_digitsWidth = 3;
    m_digitsPrecision = 1;

    // Sizes follow the window at the first resize.
    m_cellFontSize = m_headerFontSize = wxNORMAL_FONT->GetPointSize();
    m_cellFont = wxFont(m_cellFontSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    m_headerFont = wxFont(m_headerFontSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    m_boldFont = wxFont(m_cellFontSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);

    m_fillColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_headerColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_gridColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    m_textColour = *wxBLACK;
    m_headerTextColour = *wxBLACK;
    m_editTextColour = *wxBLACK;
    m_changedColour = *wxRED;
    m_highlightColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_highlightTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_lockedColour = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    m_cursorColour = *wxBLACK;
    m_markColour = wxColour(255, 128, 128);

    // Emptied first, so that a second call leaves five colours and not ten.
    m_colourRamp.Empty();
    m_colourRamp.Add(wxColour(32, 64, 255));
    m_colourRamp.Add(wxColour(32, 128, 32));
    m_colourRamp.Add(wxColour(224, 224, 32));
    m_colourRamp.Add(wxColour(128, 64, 0));
    m_colourRamp.Add(wxColour(224, 128, 64));

    initKeyBindings();
}

// ---- Values and axes ----

wxString QUORTableEditor::getValueFormat() const
{
    // The doubled percent sign prints one: width 3 and precision 1 give "%3.1f".
    return wxString::Format("%%%d.%df", m_digitsWidth, m_digitsPrecision);
}

// FixedPointText gets the first try; what it declines goes through printf in the C locale. Both
// must use the same width and precision, because the text decides what is stored and whether a
// cell counts as modified.
wxString QUORTableEditor::formatValue(double value) const
{
    wxString text;
    if (FixedPointText::print(value, m_digitsWidth, m_digitsPrecision, text))
        return text;
    return wxString::FromAscii(formatInCLocale(getValueFormat().ToAscii(), value).c_str());
}

void QUORTableEditor::getDigits(int* width, int* precision) const
{
    if (precision != nullptr)
        *precision = m_digitsPrecision;
    if (width != nullptr)
        *width = m_digitsWidth;
}

bool QUORTableEditor::setDigits(int width, int precision)
{
    // A refused pair changes neither number, so width and precision always come from the same
    // call.
    if (width < 1 || precision < 0)
        return false;
    m_digitsWidth = width;
    m_digitsPrecision = precision;
    // Every text prints anew in the new format.
    ++m_lookStamp;
    updateLayout();
    return true;
}

bool QUORTableEditor::setSmallStep(double step)
{
    // The negated test also refuses a step that is not a number, which a plain step <= 0 would let
    // through.
    if (!(step > 0))
        return false;
    m_smallStep = step;
    return true;
}

bool QUORTableEditor::setLargeStep(double step)
{
    if (!(step > 0))
        return false;
    m_largeStep = step;
    return true;
}

bool QUORTableEditor::setCellValue(int row, int column, double value)
{
    // Written so that a value that is no number fails too.
    if (!(value >= m_minValue && value <= m_maxValue))
        return false;
    // A cell that is not there is not stored, so it is not reported as stored.
    if (!insideTable(row, column))
        return false;
    // The cell stores what it shows: the value is printed and read back, so with one decimal 14.66
    // becomes 14.7. The accepted value is not touched, which is how the edit becomes visible as a
    // change. Locks are not checked here; that is left to the caller.
    m_cellValues.setValue(unsigned(row), unsigned(column), CLocaleNumber::readLeading(formatValue(value)));
    addDirtyCell(row, column);
    return true;
}

double QUORTableEditor::getCellValue(int row, int column)
{
    // 0.0 is also a possible cell value, so callers that must tell the two apart have to check the
    // position themselves.
    if (!insideTable(row, column))
        return 0.0;
    return m_cellValues.getValue(unsigned(row), unsigned(column));
}

// Two values are the same when their printed texts are: with one decimal 14.71 and 14.74 both give
// 14.7. The bit comparison comes first because printing two texts per cell is costly when a whole
// table is scanned.
bool QUORTableEditor::printsDifferently(double first, double second) const
{
    // The same bits print the same; most cells are as accepted.
    if (std::memcmp(&first, &second, sizeof first) == 0)
        return false;
    return formatValue(first) != formatValue(second);
}

bool QUORTableEditor::differsFromAccepted(int row, int column) const
{
    if (!insideTable(row, column))
        return false;
    return printsDifferently(m_cellValues.getValue(unsigned(row), unsigned(column)),
                             m_acceptedValues.getValue(unsigned(row), unsigned(column)));
}

bool QUORTableEditor::isCellModified(int row, int column)
{
    // Two stages of an edit count. With 10.0 accepted and 12.0 entered, the first test is true.
    // Once markCellUnchanged has accepted 12.0 it turns false, but the kept origin of 10.0 still
    // differs, so the cell stays modified until that origin is dropped.
    if (differsFromAccepted(row, column))
        return true;
    // A sent edit: the ECU holds it, but it is still a change of the value it replaced.
    return hasEditOrigin(row, column) &&
           printsDifferently(m_cellValues.getValue(unsigned(row), unsigned(column)),
                             m_editOrigins.getValue(unsigned(row), unsigned(column)));
}

bool QUORTableEditor::hasEditOrigin(int row, int column) const
{
    // The position test comes first and keeps the flag index within the array.
    return insideTable(row, column) && m_hasEditOrigin[size_t(flagIndex(row, column))];
}

// The origin wins over the accepted value, because after a sent edit the accepted value already
// equals the edited one. The position is not checked here for the second case, so callers pass a
// cell inside the table, as undoCell does.
double QUORTableEditor::undoTarget(int row, int column) const
{
    if (hasEditOrigin(row, column))
        return m_editOrigins.getValue(unsigned(row), unsigned(column));
    return m_acceptedValues.getValue(unsigned(row), unsigned(column));
}

// NaN stands for no origin. It compares unequal even to itself, so test the result with std::isnan
// and not with ==.
double QUORTableEditor::originOrNone(int row, int column) const
{
    return hasEditOrigin(row, column) ? m_editOrigins.getValue(unsigned(row), unsigned(column))
                                      : std::numeric_limits<double>::quiet_NaN();
}

void QUORTableEditor::forgetEditOrigin(int row, int column)
{
    if (!hasEditOrigin(row, column))
        return;
    // Only the flag falls; the old number stays in the origin matrix and means nothing until a new
    // origin overwrites it.
    m_hasEditOrigin[size_t(flagIndex(row, column))] = false;
    addDirtyCell(row, column);
}

// Clears the flags alone and queues no cell for painting, so callers see to the repaint.
void QUORTableEditor::clearEditOrigins()
{
    std::fill(m_hasEditOrigin.begin(), m_hasEditOrigin.end(), false);
}

// before and after list the cells row by row, and acceptedBefore must be a copy taken before the
// edit was accepted. An origin already there is kept: with 10 accepted, edits to 12 and then 13
// leave 10, so one undo goes back past both.
void QUORTableEditor::recordEditOrigins(const CellEditHistory::Cells& before, const CellEditHistory::Cells& after,
                                        const QuorMatrix<double>& acceptedBefore)
{
    // Snapshots of another table size cannot be matched to cells by position, so nothing is
    // recorded from them.
    if (before.size() != after.size() || after.size() != size_t(std::max(0, m_rowCount * m_colCount)))
        return;
    size_t i = 0;
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c, ++i)
        {
            const size_t flag = size_t(flagIndex(r, c));
            if (m_hasEditOrigin[flag] || std::memcmp(&before[i], &after[i], sizeof before[i]) == 0)
                continue;
            // Takes the accepted value and not before[i], which may itself be an edit that was
            // never accepted.
            m_editOrigins.setValue(unsigned(r), unsigned(c), acceptedBefore.getValue(unsigned(r), unsigned(c)));
            m_hasEditOrigin[flag] = true;
        }
}

bool QUORTableEditor::hasModifiedCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellModified(row, column))
                return true;
    return false;
}

void QUORTableEditor::acceptAllCells()
{
    // Both matrices have the same size after setTableSize, so this is a plain element copy. With
    // the origins dropped as well, neither test of isCellModified finds a difference.
    copyMatrixResampled(m_cellValues, m_acceptedValues);
    clearEditOrigins();
    m_repaintAll = true;
}

void QUORTableEditor::markCellUnsent(int row, int column, bool unsent)
{
    // A flag that already has the wanted state returns early and so does not cause a full repaint.
    // A real change only sets the repaint flag; the call asks for no paint event itself.
    if (!insideTable(row, column) || m_unsentCells[size_t(flagIndex(row, column))] == unsent)
        return;
    m_unsentCells[size_t(flagIndex(row, column))] = unsent;
    m_repaintAll = true;
}

bool QUORTableEditor::isCellUnsent(int row, int column) const
{
    return insideTable(row, column) && m_unsentCells[size_t(flagIndex(row, column))];
}

// Accepts one cell but leaves its origin in place, so isCellModified can still be true and
// undoCell can still go back to the earlier value.
void QUORTableEditor::markCellUnchanged(int row, int column)
{
    if (insideTable(row, column))
        m_acceptedValues.setValue(unsigned(row), unsigned(column),
                                  m_cellValues.getValue(unsigned(row), unsigned(column)));
}

// An axis is a matrix of one row, so its length is the column count. Axis values are whole
// numbers: 2.4 is stored as 2 and 2.5 as 3.
bool QUORTableEditor::setAxisValue(QuorMatrix<int>& axis, int index, double value)
{
    if (index < 0 || index >= int(axis.getColumns()))
        return false;
    // Half up from 0; below 0 truncated toward zero (-2.5 gives -2, as -0.7 gives 0).
    const int whole = value >= 0 ? truncated(value + 0.5) : truncated(value);
    axis.setValue(unsigned(index), whole);
    return true;
}

bool QUORTableEditor::isAxisValueModified(const QuorMatrix<int>& axis, const QuorMatrix<int>& accepted, int index)
{
    // An index off the axis reports no change. Only the first axis is measured, so both must have
    // the same length.
    if (index < 0 || index >= int(axis.getColumns()))
        return false;
    return axis.getValue(unsigned(index)) != accepted.getValue(unsigned(index));
}

QuorMatrix<double>* QUORTableEditor::axisCopy(const QuorMatrix<int>& axis)
{
    // The new matrix belongs to the caller, who has to delete it; the same holds for
    // getRowAxisValues and getColAxisValues, which pass it on.
    auto* copy = new QuorMatrix<double>(1, axis.getColumns(), 0.0);
    for (unsigned i = 0; i < axis.getColumns(); ++i)
        copy->setValue(i, double(axis.getValue(i)));
    return copy;
}

bool QUORTableEditor::setRowValue(int row, double value)
{
    // setAxisValue refuses a negative index, so just the upper end is tested here.
    if (row >= m_rowCount || !setAxisValue(m_rowAxis, row, value))
        return false;
    // Rows before the first visible one are stored but not queued for repaint, as their labels are
    // scrolled out of view.
    if (row >= m_firstRow)
        m_headerRows.Add(row);
    return true;
}

bool QUORTableEditor::setColumnValue(int column, double value)
{
    if (column >= m_colCount || !setAxisValue(m_colAxis, column, value))
        return false;
    if (column >= m_firstCol)
        m_headerCols.Add(column);
    return true;
}

int QUORTableEditor::getRowValue(int row)
{
    // The index is not checked here, so callers keep it from 0 to one below the row count;
    // getColumnValue expects the same of a column.
    return m_rowAxis.getValue(unsigned(row));
}

int QUORTableEditor::getColumnValue(int column)
{
    return m_colAxis.getValue(unsigned(column));
}

void QUORTableEditor::markRowUnchanged(int row)
{
    // A row of -1, meaning no label, is ignored; an index past the end is for the caller to avoid.
    if (row >= 0)
        m_acceptedRowAxis.setValue(unsigned(row), m_rowAxis.getValue(unsigned(row)));
}

void QUORTableEditor::markColumnUnchanged(int column)
{
    if (column >= 0)
        m_acceptedColAxis.setValue(unsigned(column), m_colAxis.getValue(unsigned(column)));
}

bool QUORTableEditor::isRowAxisValueModified(int row)
{
    return isAxisValueModified(m_rowAxis, m_acceptedRowAxis, row);
}

bool QUORTableEditor::isColAxisValueModified(int column)
{
    return isAxisValueModified(m_colAxis, m_acceptedColAxis, column);
}

QuorMatrix<double>* QUORTableEditor::getRowAxisValues()
{
    return axisCopy(m_rowAxis);
}

QuorMatrix<double>* QUORTableEditor::getColAxisValues()
{
    return axisCopy(m_colAxis);
}

void QUORTableEditor::setCellValues(const QuorMatrix<double>& values)
{
    // Each value goes through float and then the rounding of setCellValue. One that is out of
    // range or falls outside the table is dropped without a report and leaves its cell as it was.
    for (unsigned row = 0; row < values.getRows(); ++row)
        for (unsigned column = 0; column < values.getColumns(); ++column)
            setCellValue(int(row), int(column), double(float(values.getValue(row, column))));
}

void QUORTableEditor::setRowAxisValues(const QuorMatrix<double>& axis)
{
    // Entries past the table's last row are refused one by one, so a longer axis fills what fits.
    for (unsigned i = 0; i < axis.getColumns(); ++i)
        setRowValue(int(i), axis.getValue(i));
    m_repaintAll = true;
    Refresh(false);
}

void QUORTableEditor::setColAxisValues(const QuorMatrix<double>& axis)
{
    for (unsigned i = 0; i < axis.getColumns(); ++i)
        setColumnValue(int(i), axis.getValue(i));
    m_repaintAll = true;
    Refresh(false);
}

bool QUORTableEditor::setTableSize(int rows, int columns)
{
    // The value matrices hold no more; a larger table would lose its far cells unseen.
    const int limit = int(QuorMatrix<double>::kMaxCount);
    // Tested before anything is changed, so a refused size leaves the old table whole.
    if (rows < 0 || columns < 0 || rows > limit || columns > limit)
        return false;
    m_markY = m_markX = 0.0;
    m_markSet = false;
    m_rowCount = rows;
    m_colCount = columns;
    m_cellValues.setSize(unsigned(rows), unsigned(columns));
    m_cellValues.fill(0.0);
    m_acceptedValues.setSize(unsigned(rows), unsigned(columns));
    m_acceptedValues.fill(0.0);
    // The origins need no filling: with the flags cleared in the next step none of these numbers
    // is read.
    m_editOrigins.setSize(unsigned(rows), unsigned(columns));
    clearEditOrigins();
    // The flag arrays are cleared in full and not just over the new size, so no flag of the old
    // table shows up in a later, larger one.
    std::fill(m_lockedCells.begin(), m_lockedCells.end(), false);
    std::fill(m_highlightedCells.begin(), m_highlightedCells.end(), false);
    std::fill(m_unsentCells.begin(), m_unsentCells.end(), false);
    // The axes are resized but not filled here; the caller sets their values afterwards.
    m_rowAxis.setSize(1, unsigned(rows));
    m_acceptedRowAxis.setSize(1, unsigned(rows));
    m_colAxis.setSize(1, unsigned(columns));
    m_acceptedColAxis.setSize(1, unsigned(columns));
    resetAnchor();
    m_firstRow = m_firstCol = 0;
    m_cursorRow = m_cursorCol = 0;
    // The kept snapshots have the old number of cells and could not be put back into the new
    // table.
    m_editHistory.clear();
    updateLayout();
    if (m_bestSize.x > 0 && m_bestSize.y > 0)
        SetInitialSize(m_bestSize);
    Refresh(false);
    return true;
}

void QUORTableEditor::clearTable()
{
    // The counts alone make the table empty; the matrices keep their allocated size, and
    // setTableSize gives the table cells again.
    m_rowCount = m_colCount = 0;
    m_cellValues.fill(0.0);
    m_acceptedValues.fill(0.0);
    clearEditOrigins();
}

// Compares cell counts, not shapes. Equal counts are copied in linear order, a larger source is
// thinned out, and a smaller one goes into the top left part of the target, whose other cells keep
// their values.
bool QUORTableEditor::copyMatrixResampled(const QuorMatrix<double>& source, QuorMatrix<double>& target)
{
    const unsigned sourceCount = source.getCount();
    const unsigned targetCount = target.getCount();
    if (sourceCount == targetCount)
    {
        for (unsigned i = 0; i < sourceCount; ++i)
            target.setValue(i, source.getValue(i));
    }
    else if (sourceCount > targetCount)
    {
        const unsigned targetRows = target.getRows();
        const unsigned targetColumns = target.getColumns();
        for (unsigned k = 0; k < targetRows; ++k)
        {
            // The last target row always takes the last source row, so the table's edge survives.
            // With 5 rows into 3 the factor is 1.67, and rows 0, 1 and 2 take source rows 0, 1 and
            // 4. An empty target never enters the loop, so nothing divides by zero.
            const unsigned sourceRow = k == targetRows - 1
                                           ? source.getRows() - 1
                                           : unsigned(k * (double(source.getRows()) / targetRows));
            for (unsigned l = 0; l < targetColumns; ++l)
            {
                const unsigned sourceColumn = l == targetColumns - 1
                                                  ? source.getColumns() - 1
                                                  : unsigned(l * (double(source.getColumns()) / targetColumns));
                target.setValue(k, l, source.getValue(sourceRow, sourceColumn));
            }
        }
    }
    else
    {
        for (unsigned i = 0; i < source.getRows(); ++i)
            for (unsigned k = 0; k < source.getColumns(); ++k)
                target.setValue(i, k, source.getValue(i, k));
    }
    return true;
}

// ---- Cursor and operating point ----

void QUORTableEditor::moveCursorToPosition(int* position)
{
    Logger::logMessage(0, "QUORTableEditor::moveCursorToPosition");
    // While this control has the keyboard focus its cursor belongs to the user, and positions from
    // outside are ignored.
    if (position == nullptr || FindFocus() == this)
        return;
    // The array holds the column first and the row second, the reverse of the parameter order used
    // elsewhere in this class.
    const int column = position[0];
    const int row = position[1];
    if (!insideTable(row, column) || (row == m_cursorRow && column == m_cursorCol))
        return;
    Freeze();
    m_cursorRow = row;
    m_cursorCol = column;
    // Drops the whole highlight and queues every cell, which also covers the cell the cursor has
    // just left.
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
        {
            m_highlightedCells[size_t(flagIndex(r, c))] = false;
            addDirtyCell(r, c);
        }
    resetAnchor();
    addDirtyCell(m_cursorRow, m_cursorCol);
    Thaw();
    Refresh(false);
}

void QUORTableEditor::followLoad()
{
    if (!m_autoFollowLoad)
        return;
    int row = -1;
    int column = -1;
    // The cell is looked up from the mark's pixel, so a mark that lies on no cell leaves the
    // cursor where it is. Staying within the same cell does no work, which matters when live data
    // arrives often.
    if (!cellAt(m_markPixel, &row, &column) || (row == m_cursorRow && column == m_cursorCol))
        return;
    if (isCursorValid())
        addDirtyCell(m_cursorRow, m_cursorCol);
    m_cursorRow = row;
    m_cursorCol = column;
    clearHighlight();
    Refresh(false);
}

void QUORTableEditor::setMarkPoint(double rowAxisValue, double colAxisValue)
{
    // Repeated equal samples of the live data cause no repaint; a cleared point is shown again
    // wherever it comes back.
    if (m_markSet && std::fabs(m_markY - rowAxisValue) < 1e-6 && std::fabs(m_markX - colAxisValue) < 1e-6)
        return;
    // The stored point is replaced only when a sample passes the test above, so slow drift adds up
    // against the old point and shows once it reaches 0.000001 on either axis.
    m_markY = rowAxisValue;
    m_markX = colAxisValue;
    m_markSet = true;
    updateMarkCell();
    Refresh(false);
}

void QUORTableEditor::clearMarkPoint()
{
    m_markY = m_markX = 0.0;
    // The flag and not the zeros marks the point as absent: without it a real point at 0, 0 would
    // look like a repeat and never be shown.
    m_markSet = false;
    Refresh(false);
}

// ---- Locks, highlight, undo ----

void QUORTableEditor::lockCell(int row, int column)
{
    // Locking does not remove an existing highlight; lockHighlightedCells does that itself. The
    // cell is not queued for painting either.
    if (insideFlags(row, column))
        m_lockedCells[size_t(flagIndex(row, column))] = true;
}

void QUORTableEditor::unlockCell(int row, int column)
{
    if (insideFlags(row, column))
        m_lockedCells[size_t(flagIndex(row, column))] = false;
}

bool QUORTableEditor::isCellLocked(int row, int column) const
{
    return insideFlags(row, column) && m_lockedCells[size_t(flagIndex(row, column))];
}

bool QUORTableEditor::isCellHighlighted(int row, int column) const
{
    return insideFlags(row, column) && m_highlightedCells[size_t(flagIndex(row, column))];
}

void QUORTableEditor::highlightCell(int row, int column)
{
    // A locked cell never gains the highlight here, so every selection built through this method
    // leaves locked cells out. The cell is queued for repaint either way.
    if (insideTable(row, column) && !isCellLocked(row, column))
        m_highlightedCells[size_t(flagIndex(row, column))] = true;
    addDirtyCell(row, column);
}

void QUORTableEditor::unhighlightCell(int row, int column)
{
    if (insideTable(row, column))
        m_highlightedCells[size_t(flagIndex(row, column))] = false;
    addDirtyCell(row, column);
}

void QUORTableEditor::clearHighlight()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
        {
            m_highlightedCells[size_t(flagIndex(row, column))] = false;
            addDirtyCell(row, column);
        }
}

// Puts the corners in rising order in the caller's variables: (5, 1) and (2, 4) become (2, 1) and
// (5, 4), so loops can run upwards. If either corner is outside the table, nothing is swapped.
bool QUORTableEditor::orderBlock(int& row1, int& column1, int& row2, int& column2) const
{
    if (!insideTable(row1, column1) || !insideTable(row2, column2))
        return false;
    if (row1 > row2)
        std::swap(row1, row2);
    if (column1 > column2)
        std::swap(column1, column2);
    return true;
}

// Adds to the highlight that is there. Callers wanting only this block call clearHighlight first.
bool QUORTableEditor::highlightRange(int row1, int column1, int row2, int column2)
{
    if (!orderBlock(row1, column1, row2, column2))
        return false;
    for (int row = row1; row <= row2; ++row)
        for (int column = column1; column <= column2; ++column)
            highlightCell(row, column);
    return true;
}

bool QUORTableEditor::hasHighlight() const
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column))
                return true;
    return false;
}

bool QUORTableEditor::isCursorValid() const
{
    return insideTable(m_cursorRow, m_cursorCol);
}

void QUORTableEditor::undoCell(int row, int column)
{
    if (!insideTable(row, column))
        return;
    // The target must be read before the flag falls. For a sent edit from 10 to 12 the accepted
    // value is 12 already, and without the flag undoTarget would return that. The value is written
    // directly, with no rounding or range test, and the cell is not queued for repaint.
    m_cellValues.setValue(unsigned(row), unsigned(column), undoTarget(row, column));
    m_hasEditOrigin[size_t(flagIndex(row, column))] = false;
}

void QUORTableEditor::undoUnlockedCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (!isCellLocked(row, column))
                undoCell(row, column);
}

// Locks are not tested here: a cell that was highlighted before it was locked is undone too.
void QUORTableEditor::undoHighlightedCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column))
                undoCell(row, column);
}

void QUORTableEditor::postCursorCellEvent()
{
    postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, getCellValue(m_cursorRow, m_cursorCol));
}

void QUORTableEditor::postTableEditorEvent(int code, int row, int column, double value, bool flag)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    // Queued, so the owner stores and sends after this control's handler has returned.
    TableEditorEvent event(code, row, column, value);
    event.setFlag1(flag);
    // AddPendingEvent queues a copy, so the local event may go out of scope here.
    parent->GetEventHandler()->AddPendingEvent(event);
}

// ---- Display settings ----

bool QUORTableEditor::setCellFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    m_cellFont = font;
    // The kept text images were drawn in the old font and have to be made again.
    forgetCellTextImages();
    updateLayout();
    return true;
}

bool QUORTableEditor::setHeaderFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    m_headerFont = font;
    updateLayout();
    return true;
}

bool QUORTableEditor::setBoldFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    m_boldFont = font;
    updateLayout();
    return true;
}

// With low 8 and high 14, size 7 becomes bold, 8 to 13 normal, and 14 and up light: small text
// gains weight to stay readable.
void QUORTableEditor::setFontWeightBySize(wxFont& font, int low, int high)
{
    const int size = font.GetPointSize();
    if (size < low)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    else if (size < high)
        font.SetWeight(wxFONTWEIGHT_NORMAL);
    else
        font.SetWeight(wxFONTWEIGHT_LIGHT);
}

double QUORTableEditor::getColumnRowRatio() const
{
    // An empty table gives 0.0, which also keeps the row count from being a zero divisor.
    if (m_rowCount == 0 || m_colCount == 0)
        return 0.0;
    return double(m_colCount) / double(m_rowCount);
}

void QUORTableEditor::setColourPair(const wxColour& first, const wxColour& second)
{
    m_pairFirstColour = first;
    m_pairSecondColour = second;
}

void QUORTableEditor::getColourPair(wxColour* first, wxColour* second) const
{
    if (first != nullptr)
        *first = m_pairFirstColour;
    if (second != nullptr)
        *second = m_pairSecondColour;
}

void QUORTableEditor::prependRampColour(const wxColour& colour)
{
    m_colourRamp.Insert(colour, 0);
}

void QUORTableEditor::appendRampColour(const wxColour& colour)
{
    m_colourRamp.Add(colour);
}

wxColour QUORTableEditor::getFirstRampColour() const
{
    // Red stands in when the ramp has no colour, so callers always get a usable one.
    return m_colourRamp.IsEmpty() ? *wxRED : m_colourRamp[0];
}

wxColour QUORTableEditor::getRampColour(size_t index) const
{
    return index < m_colourRamp.GetCount() ? m_colourRamp[index] : *wxRED;
}

// Replaces the outer colours and keeps the inner ones: of the five default colours the middle
// three stay. The ramp must hold at least one colour for the first removal.
void QUORTableEditor::setRampEnds(const wxColour& first, const wxColour& last)
{
    m_colourRamp.RemoveAt(0);
    m_colourRamp.Insert(first, 0);
    if (!m_colourRamp.IsEmpty())
        m_colourRamp.RemoveAt(m_colourRamp.GetCount() - 1);
    m_colourRamp.Add(last);
}

void QUORTableEditor::getRampEnds(wxColour* first, wxColour* last) const
{
    if (first != nullptr)
        *first = getFirstRampColour();
    if (last != nullptr)
        *last = m_colourRamp.IsEmpty() ? *wxRED : m_colourRamp.Last();
}

// ---- Flags ----

void QUORTableEditor::lockAllCells()
{
    // Sets the locks only; highlights stay, and painting is left to the caller.
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            m_lockedCells[size_t(flagIndex(row, column))] = true;
}

void QUORTableEditor::unlockAllCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            m_lockedCells[size_t(flagIndex(row, column))] = false;
}

void QUORTableEditor::highlightRow(int row)
{
    if (row < 0 || row >= m_rowCount || m_colCount <= 0)
        return;
    markBlock(row, row, 0, m_colCount - 1, true);
}

void QUORTableEditor::unhighlightRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    markBlock(row, row, 0, m_colCount - 1, false);
}

// Locked cells do not count against the row: with four cells, one locked and three highlighted,
// the answer is true. A row outside the table also answers true.
bool QUORTableEditor::isRowHighlighted(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return true;
    return isBlockHighlighted(row, row, 0, m_colCount - 1);
}

void QUORTableEditor::highlightColumn(int column)
{
    if (column < 0 || column >= m_colCount || m_rowCount <= 0)
        return;
    markBlock(0, m_rowCount - 1, column, column, true);
}

void QUORTableEditor::unhighlightColumn(int column)
{
    if (column < 0 || column >= m_colCount)
        return;
    markBlock(0, m_rowCount - 1, column, column, false);
}

bool QUORTableEditor::isColumnHighlighted(int column) const
{
    if (column < 0 || column >= m_colCount)
        return true;
    return isBlockHighlighted(0, m_rowCount - 1, column, column);
}

// Locked cells are skipped when marking but not when clearing, so a highlight from before the lock
// can still be removed. The bounds are inclusive and unchecked; a last column of -1, from a table
// with no columns, marks nothing. Unlike highlightCell it queues no repaint.
void QUORTableEditor::markBlock(int firstRow, int lastRow, int firstColumn, int lastColumn, bool highlighted)
{
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!highlighted || !isCellLocked(row, column))
                m_highlightedCells[size_t(flagIndex(row, column))] = highlighted;
}

bool QUORTableEditor::isBlockHighlighted(int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!isCellHighlighted(row, column) && !isCellLocked(row, column))
                return false;
    return true;
}

// An empty table counts as fully highlighted, while hasHighlight answers false for it.
bool QUORTableEditor::isAllHighlighted() const
{
    for (int row = 0; row < m_rowCount; ++row)
        if (!isRowHighlighted(row))
            return false;
    return true;
}

void QUORTableEditor::lockHighlightedCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column))
                lockCell(row, column);
    // Comes after the loop, which reads the highlight to choose the cells. It also queues every
    // cell, so the new locks get painted.
    clearHighlight();
}

// Locked cells are passed over, which is why isBlockHighlighted accepts them as they are: after
// this call isAllHighlighted is true even with locks in the table.
void QUORTableEditor::highlightAllCells()
{
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (!isCellLocked(row, column))
            {
                m_highlightedCells[size_t(flagIndex(row, column))] = true;
                addDirtyCell(row, column);
            }
}
