#pragma once

#include "foundation/common/QuorMatrix.h"
#include "toolkit/drawing/ColourArray.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "tuning/tables/CellEditHistory.h"
#include "tuning/tables/CellPosition.h"
#include "tuning/tables/TableEditorControlBase.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>
#include <unordered_map>
#include <vector>

class EditManagerIF;
class FocusParentSinkerBase;
class SelectableWidgetBase;
class wxBitmap;
class wxDC;
class wxMenu;
class QUORCellEditorDialog;

// The 2D editor of one configuration table: a grid of cells under a header row of column-axis
// values and beside a header column of row-axis values, with a cursor cell, a highlighted
// block and locked cells. Row 0 is the top row. It reports edits to its parent as queued
// TableEditorEvents, never by calling it.
class QUORTableEditor : public TableEditorControlBase
{
public:
    // The lock and highlight flags cover the largest table the value matrices hold.
    static constexpr int kFlagStride = int(QuorMatrix<double>::kMaxCount);
    // The named keyboard commands, by index; also the hot-key symbols of this control. Each
    // arrow group runs left, right, up, down, the order moveCursor takes its direction in.
    enum Command : int
    {
        kCmdIncSmall = 0,
        kCmdIncLarge = 1,
        kCmdDecSmall = 2,
        kCmdDecLarge = 3,
        kCmdNavigateLeft = 4,
        kCmdNavigateRight = 5,
        kCmdNavigateUp = 6,
        kCmdNavigateDown = 7,
        kCmdCopyLeft = 8,
        kCmdCopyRight = 9,
        kCmdCopyUp = 10,
        kCmdCopyDown = 11,
        kCmdHighlightLeft = 12,
        kCmdHighlightRight = 13,
        kCmdHighlightUp = 14,
        kCmdHighlightDown = 15,
        kCmdGridTopLeft = 16,
        kCmdGridBottomRight = 17,
        kCmdLockCells = 18,
        kCmdLockAllCells = 19,
        kCmdUnlockAllCells = 20,
        kCmdInterpolate = 21,
        kCmdEditValue = 22,
        kCmdHighlightAll = 23,
        kCmdUndoCell = 24,
        kCmdUndoAllCells = 25,
        kCmdMultiply = 26,
        kCmdDivide = 27,
        kCmdSelectLoad = 28,
        // Handled by the owner's menu, never by this control; it takes no key.
        kCmdChangeTable = 29,
        kCmdWrite = 30,
        kCmdBurn = 31,
        kCmdRefresh = 32,
        kCmdAutoFollowLoad = 33,
        kCmdDisplayHelp = 34,
    };
    static constexpr int kCommandCount = kCmdDisplayHelp + 1;
    // The commands before this one come with a built-in key.
    static constexpr int kBuiltInKeyCount = kCmdChangeTable;

    struct KeyBinding
    {
        // A wx key code, or the character's code (letters upper case).
        int keyCode;
        // wxMOD_ALT, wxMOD_CONTROL and wxMOD_SHIFT; the meta bit never counts.
        int modifiers;
    };

    QUORTableEditor();
    QUORTableEditor(wxWindow* parent, EditManagerIF* editManager, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~QUORTableEditor() override;

    // The table-editor interface.
    bool setDigits(int width, int precision) override;
    bool setSmallStep(double step) override;
    bool setLargeStep(double step) override;
    void setMinValue(double value) override { m_minValue = value; }
    void setMaxValue(double value) override { m_maxValue = value; }
    bool setCellValue(int row, int column, double value) override;
    double getCellValue(int row, int column) override;

    bool isColAxisValueModified(int column) override;
    // A new matrix each call; the caller deletes it.
    QuorMatrix<double>* getColAxisValues() override;
    bool setColumnValue(int column, double value) override;
    void markColumnUnchanged(int column) override;
    int getColumnValue(int column) override;

    bool isRowAxisValueModified(int row) override;
    QuorMatrix<double>* getRowAxisValues() override;
    bool setRowValue(int row, double value) override;
    void markRowUnchanged(int row) override;
    int getRowValue(int row) override;

    void setCellValues(const QuorMatrix<double>& values) override;
    void setRowAxisValues(const QuorMatrix<double>& axis) override;
    void setColAxisValues(const QuorMatrix<double>& axis) override;
    int getRowCount() override { return m_rowCount; }
    int getColumnCount() override { return m_colCount; }

    void moveCursorToPosition(int* position) override;
    void followLoad() override;
    void setMarkPoint(double rowAxisValue, double colAxisValue) override;
    void clearMarkPoint() override;

    bool isCellModified(int row, int column) override;
    bool hasModifiedCells() override;
    void acceptAllCells() override;
    void markCellUnchanged(int row, int column) override;
    void forgetEditOrigin(int row, int column) override;
    void markCellUnsent(int row, int column, bool unsent) override;
    // A cell whose value waits for Send gets a frame of the unsent colour.
    bool isCellUnsent(int row, int column) const;
    bool setTableSize(int rows, int columns) override;
    // Whether the grid keeps the value the cell held before its first edit here: sent edits
    // leave the accepted value behind them, and the cell stays marked and undoable by that.
    bool hasEditOrigin(int row, int column) const;

    // Every edit made through the keys, the mouse or the popup menu (typed, stepped, copied,
    // interpolated, multiplied, put back) can be taken back and done again, one at a time; the
    // owner hears of it as of any change of many cells. False when there was nothing to do.
    bool undoEdit();
    bool redoEdit();
    const CellEditHistory& getEditHistory() const { return m_editHistory; }
    // Watches the events that edit cells, so that each becomes one step of the history.
    bool ProcessEvent(wxEvent& event) override;

    // The 3D view's settings; the grid has none of them.
    void setLoadValueEnabled(bool /*enabled*/) override {}
    void setRowLabelDigits(int /*digits*/) override {}
    void setColLabelDigits(int /*digits*/) override {}
    void setValueLabelDigits(int /*digits*/) override {}
    void setSurfaceSize(int /*rows*/, int /*columns*/) override {}
    void setMarkXY(double /*x*/, double /*y*/) override {}
    void setLoadValue(double /*value*/) override {}


    // Same cell count: copied by flat index. Larger source: sampled, the last target row and
    // column taking the source's last. Smaller source: copied to the same positions.
    static bool copyMatrixResampled(const QuorMatrix<double>& source, QuorMatrix<double>& target);
    // Bilinear over the corners of the highlighted block's bounding box; posts code 12 even
    // when nothing is highlighted. The caller refreshes.
    void interpolateHighlightedCells();

    // Lock and highlight flags. Locks are not tested by setCellValue, only by the commands.
    void lockCell(int row, int column);
    void unlockCell(int row, int column);
    bool isCellLocked(int row, int column) const;
    bool isCellHighlighted(int row, int column) const;
    // Locked cells are not highlighted.
    void highlightCell(int row, int column);
    void unhighlightCell(int row, int column);
    void clearHighlight();
    // False, nothing changed, with a bound outside the table.
    bool highlightRange(int row1, int column1, int row2, int column2);
    void resetAnchor() { m_anchorRow = m_anchorCol = -1; }
    bool hasHighlight() const;
    bool isCursorValid() const;

    // The single steps of the undo commands: the accepted value back into the cell.
    void undoCell(int row, int column);
    void undoUnlockedCells();
    void undoHighlightedCells();
    void clearTable();
    // The mean of the four diagonal neighbours (0 outside the table), held to the limits.
    bool smoothCell(int row, int column);
    // Code 0 with the cursor cell and its value.
    void postCursorCellEvent();

    // The command names, the built-in keys and the text that names a key.
    static wxString getCommandName(int index);
    static bool isSameKey(int first, int second);
    static bool isSameModifiers(int first, int second);
    int findKeyBinding(int keyCode, int modifiers) const;
    wxString getKeyBindingText(unsigned index) const;
    bool setKeyBinding(unsigned index, int keyCode, int modifiers);
    int getKeyBindingKeyCode(unsigned index) const;
    int getKeyBindingModifiers(unsigned index) const;
    // What the popup menu and the key list call the command; "" outside the commands.
    static wxString getCommandTitle(int index);
    // The built-in keys of the commands 0 to 28 as hot-key bindings, with their titles.
    static std::vector<wxHotKeyManager::Binding> builtInHotKeys();
    // The profile a tree without one of its own uses: the built-in keys, keys for the
    // commands that have none, and the usual second keys of the small steps and the undo.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    // Flag primitives: no repaint marks, no events.
    void lockAllCells();
    void unlockAllCells();
    void highlightRow(int row);
    void unhighlightRow(int row);
    bool isRowHighlighted(int row) const;
    void highlightColumn(int column);
    void unhighlightColumn(int column);
    bool isColumnHighlighted(int column) const;
    // Every cell highlighted or locked; true for an empty table.
    bool isAllHighlighted() const;
    void lockHighlightedCells();
    void highlightAllCells();

    // The step commands of the popup menu: the cursor cell, the bell when it is locked.
    void incSmall();
    void decSmall();
    void incLarge();
    void decLarge();
    bool changeCellBy(int row, int column, double delta);
    // Every unlocked cell of the block, then code 13; nothing with a bound outside the table.
    void changeRangeBy(int row1, int column1, int row2, int column2, double delta);
    // The whole table, the highlighted block from the anchor, or the cursor cell (code 0).
    void changeBy(double delta, bool final);
    void toggleLock();

    // The table-wide popup commands.
    void lockAllCellsCommand();
    void unlockAllCellsCommand();
    void acceptAllCommand();
    // Direction 0 left, 1 right, 2 up, 3 down; mode 0 plain, 1 copy, 2 highlight.
    void moveCursor(int direction, int mode);
    void multiplyCell(int row, int column, double factor);
    void divideCell(int row, int column, double divisor);
    void multiplyHighlighted(double factor);
    void divideHighlighted(double divisor);
    void copyToCursor(int row, int column);

    // The cell editor on the cursor cell with that initial text; the bell on a locked cell.
    void editCursorValue(const wxString& initialText);
    // The value dialog on the cursor cell (inside the table); the value goes to the highlighted
    // unlocked cells, or to the cursor cell when nothing is highlighted.
    void showValueDialog(const wxString& initialText);
    // Factor and divisor dialogs on the cursor cell; the highlight is cleared in any case.
    void multiplyCells();
    void divideCells();
    // Edit, Move or Insert (menu ids 2011 to 2013) on the picked column or row.
    void ShowColHeaderDialog(int command);
    void ShowRowHeaderDialog(int command);

    // The mouse side's spare cursor and highlight operations.
    void setHighlightedCellsValue(double value);
    bool canMoveCursor(int direction) const;
    void showCursorNeighbour(int direction);
    void extendHighlightTo(int row, int column);
    void moveCursorToMarker();
    bool markOldCursorCell(int row, int column);

    void getDigits(int* width, int* precision) const;
    wxString getValueFormat() const;
    float getSmallStep() const { return float(m_smallStep); }
    float getLargeStep() const { return float(m_largeStep); }

    // Display settings; none of them repaints.
    bool setCellFont(const wxFont& font);
    bool setHeaderFont(const wxFont& font);
    bool setBoldFont(const wxFont& font);
    wxFont getCellFont() const { return m_cellFont; }
    wxFont getHeaderFont() const { return m_headerFont; }
    wxFont getBoldFont() const { return m_boldFont; }
    // Bold below low points, normal below high, light from high on.
    static void setFontWeightBySize(wxFont& font, int low, int high);
    wxSize getBestSize() const { return m_bestSize; }
    double getColumnRowRatio() const;

    void setTextColour(const wxColour& colour) { m_textColour = colour; }
    wxColour getTextColour() const { return m_textColour; }
    void setHeaderTextColour(const wxColour& colour) { m_headerTextColour = colour; }
    wxColour getHeaderTextColour() const { return m_headerTextColour; }
    void setEditTextColour(const wxColour& colour) { m_editTextColour = colour; }
    wxColour getEditTextColour() const { return m_editTextColour; }
    void setLockedColour(const wxColour& colour) { m_lockedColour = colour; }
    wxColour getLockedColour() const { return m_lockedColour; }
    void setChangedColour(const wxColour& colour) { m_changedColour = colour; }
    wxColour getChangedColour() const { return m_changedColour; }
    wxColour getUnsentColour() const { return m_unsentColour; }
    void setGridColour(const wxColour& colour) { m_gridColour = colour; }
    wxColour getGridColour() const { return m_gridColour; }
    void setMarkColour(const wxColour& colour) { m_markColour = colour; }
    wxColour getMarkColour() const { return m_markColour; }
    // Whether the operating point is shown.
    bool hasMarkPoint() const { return m_markSet; }
    void setControlFillColour(const wxColour& colour) { m_fillColour = colour; }
    wxColour getControlFillColour() const { return m_fillColour; }
    void setCursorColour(const wxColour& colour) { m_cursorColour = colour; }
    wxColour getCursorColour() const { return m_cursorColour; }
    void setColourPair(const wxColour& first, const wxColour& second);
    void getColourPair(wxColour* first, wxColour* second) const;

    void prependRampColour(const wxColour& colour);
    void appendRampColour(const wxColour& colour);
    // An empty ramp answers the colour below the value range (red).
    wxColour getFirstRampColour() const;
    // Replaces the first and the last colour; a ramp of fewer than two ends up holding last.
    void setRampEnds(const wxColour& first, const wxColour& last);
    void getRampEnds(wxColour* first, wxColour* last) const;
    size_t getRampSize() const { return m_colourRamp.GetCount(); }
    wxColour getRampColour(size_t index) const;

    // Geometry in client pixels at the present scroll position.
    wxRect cellRect(int row, int column) const;
    wxRect rowHeaderRect(int row) const;
    wxRect columnHeaderRect(int column) const;
    // Cells scrolled under a header band have no area, so a header point hits no cell.
    bool cellAt(const wxPoint& point, int* row, int* column) const;
    // Not clipped: test isInCorner first.
    bool rowHeaderAt(const wxPoint& point, int* row) const;
    bool columnHeaderAt(const wxPoint& point, int* column) const;
    bool isInCorner(const wxPoint& point) const;
    // The first row and column that show the cell; whether they differ from the present ones.
    bool scrollPositionFor(int row, int column, int* firstRow, int* firstColumn) const;
    bool ensureCellVisible(int row, int column);

    // Cell size, header bands, grid and best size from the client size; a cursor outside the
    // table goes to the first cell. Nothing without a row or a column.
    void updateLayout();
    // Point sizes and weights of the three fonts for a window of that size.
    void updateFonts(const wxSize& size);
    // The cell's place on the colour ramp; red below the minimum.
    wxColour getCellColour(int row, int column);
    void setMarkRadius(double radius);
    // (height - 2 margin - 2) / count / factor, held to 5..9.5.
    static double helpFontSize(int height, int count, int margin, double factor);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnErase(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnUndoCell(wxCommandEvent& event);
    void OnUndoAllCells(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    // Dragging with the left button held highlights from the cell it went down on.
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // The wheel scrolls a key list taller than the window; otherwise it goes on.
    void OnHelpWheel(wxMouseEvent& event);
    void OnHeaderMenu(wxCommandEvent& event);
    void OnMenuMultiply(wxCommandEvent& event);
    void OnMenuDivide(wxCommandEvent& event);

    // The popup menus as a right click builds them; the caller owns the menu.
    wxMenu* buildCellMenu();
    static wxMenu* buildHeaderMenu(bool insertEnabled);
    // Title, suffix, a tab, then the bound key strings.
    void appendHotKeyMenuItem(wxMenu* menu, int id, const wxString& symbol, const wxString& suffix);
    // Shows the menu at the point; its command arrives before this returns.
    virtual void showPopupMenu(wxMenu& menu, const wxPoint& at);
    // Shows a value dialog modally and answers its result.
    virtual int showCellDialog(QUORCellEditorDialog& dialog);
    // The cursor cell in screen coordinates, as the value dialogs sit under it.
    wxRect cursorCellScreenRect() const;
    // Both factor and divisor: the dialog, then the cells.
    void scaleCells(bool divide);
    // Keeps accepted values, locks and highlights with their values when a line is put in.
    void shiftCellStateForColumnInsert(int column);
    void shiftCellStateForRowInsert(int row);
    void OnMenuIncLarge(wxCommandEvent& event);
    void OnMenuDecLarge(wxCommandEvent& event);
    void OnMenuIncSmall(wxCommandEvent& event);
    void OnMenuDecSmall(wxCommandEvent& event);
    void OnMenuToggleLock(wxCommandEvent& event);
    void OnMenuLockAll(wxCommandEvent& event);
    void OnMenuUnlockAll(wxCommandEvent& event);
    void OnMenuInterpolate(wxCommandEvent& event);
    void OnMenuAcceptAll(wxCommandEvent& event);
    void OnMenuImport(wxCommandEvent& event);
    void OnMenuRemap(wxCommandEvent& event);
    // Code 7 with the text kept for the command's id.
    void postTableChange(wxCommandEvent& event);

    // The command index the symbol names; -1 for any other text.
    int commandIndex(const wxString& symbol) const;
    void runCommand(int command, wxKeyEvent& event);
    // The operating point moved by a keypad navigation key; false for any other key.
    bool moveMarkByKeypad(const wxKeyEvent& event);
    // The typed digit or full stop that opens the cell editor; "" for any other key.
    static wxString typedValueText(int keyCode);
    // Between Freeze and Thaw, so the two steps of a step command repaint once.
    void stepCursorCell(double step, bool increase);
    void smoothCursorCell();
    void undoKeyCommand();
    void undoAllKeyCommand();
    // Records what the cell editor is opened with, then opens it.
    void openCellEditor(const wxString& initialText);
    void ringBell();

    void initDefaults();
    // The value as the display format prints it, in the C locale.
    wxString formatValue(double value) const;
    // Outside the table nothing is added.
    bool addDirtyCell(int row, int column);
    bool addPrevDirtyCell(int row, int column);
    bool addMarkCell(int row, int column);
    // Within the first visible index and the count; false otherwise.
    bool addRowHeader(int row);
    bool addColHeader(int column);
    static bool containsCell(const CellPositionArray& cells, int row, int column);

    // Everything the next paint shows, drawn into the buffer bitmap, with the repaint
    // lists consumed; the paint handler then copies the buffer to the window.
    void paintIntoBuffer();
    // One region of the kept image as a paint of everything leaves it: background, fills, grid
    // lines, marker, headers, texts and help, each drawn only where it reaches into the region.
    // The caller clips to the region.
    void paintArea(wxDC& dc, const wxRect& area);
    // The regions a partial paint draws again: the listed cells and headers, and the marker
    // where it was last painted and where it is now.
    std::vector<wxRect> listedDamage();
    // Where the cell's fill goes (over the grid line before it) and the part of it no later
    // fill covers: fills run row by row, each over the last pixel of the ones before it.
    wxRect cellFillRect(int row, int column) const;
    wxRect visibleFillRect(int row, int column) const;
    // The cell's fill, its cursor frame and its text, which may be wider than the cell.
    wxRect cellPaintedRect(int row, int column);
    // The marker's pixels, its outline's smoothing included; empty without a marker.
    wxRect markerRect() const;
    wxRect helpRect(const wxSize& client) const;
    // The colour a cell is filled with: highlight, lock or its value's ramp colour, made opaque.
    wxColour cellFillColour(int row, int column);
    // A cell's text as last formatted and measured, kept until its value, its accepted value or
    // the format changes (m_lookStamp), with the kept images it was last drawn from
    // (m_imageStamp counts the clearings of the kept images).
    struct CellLook
    {
        unsigned stamp = 0;
        double value = 0.0;
        double accepted = 0.0;
        double origin = 0.0;
        wxString text;
        bool modified = false;
        wxSize size;
        unsigned imageStamp = 0;
        wxUint32 foreground = 0;
        wxUint32 background = 0;
        const wxBitmap* image = nullptr;
        // The same with the whole visible fill, the text at textAt in it.
        unsigned filledStamp = 0;
        wxUint32 filledForeground = 0;
        wxUint32 filledBackground = 0;
        wxSize filledSize;
        wxPoint textAt;
        const wxBitmap* filled = nullptr;
        // This paint drew the text with the fill.
        bool textWithFill = false;
    };
    // What a cell's text is drawn as; the cell's record only where the kept text image may serve.
    struct CellText
    {
        const wxString* text = nullptr;
        wxColour foreground;
        wxColour background;
        wxSize size;
        wxPoint at;
        CellLook* look = nullptr;
    };
    CellText cellText(int row, int column);
    // The kept image of the text, drawn now when it is new; none where it may not serve.
    const wxBitmap* cellTextImage(const CellText& cell);
    // From images, the one kept under key: the cell's text drawn at `at` on its fill, size large.
    const wxBitmap& keptTextImage(std::unordered_map<std::wstring, wxBitmap>& images, const std::wstring& key,
                                  const CellText& cell, const wxSize& size, const wxPoint& at);
    // The extents of cell texts and their kept images no longer serve (another font).
    void forgetCellTextImages();
    void paintCellFill(wxDC& dc, int row, int column);
    void paintCellText(wxDC& dc, int row, int column);
    void paintColHeader(wxDC& dc, int column);
    void paintRowHeader(wxDC& dc, int row);
    void fillHeader(wxDC& dc, const wxRect& rect);
    wxSize headerTextExtent(wxDC& dc, const wxString& text);
    // The kept image of a whole header cell (fill, frame and text at its place in the cell);
    // none where the text reaches out of the cell or the fill lets the background through.
    const wxBitmap* headerImage(const wxSize& size, const wxString& text, const wxColour& colour,
                                const wxPoint& at, const wxSize& extent);
    // The pixels that header frames' lines smooth beyond the header cells' images, listed in
    // m_frameLineEnds, each drawn as the end of a short line ending on it.
    void drawFrameLineEnds(wxDC& dc);
    // The cells' fills over the area, those of one colour as one path: the parts of the fills
    // that show do not overlap, so the order they are drawn in does not matter.
    void paintFills(wxDC& dc, const std::vector<int>& rows, const std::vector<int>& columns);
    // Steps of paintIntoBuffer.
    std::vector<wxRect> mergedRegions(const std::vector<wxRect>& damage, const wxRect& window) const;
    void rollRepaintLists(bool paintedAll);
    // The steps of paintArea: the columns or rows whose fills and whose texts reach into the
    // area, the grid lines, the headers with the bands beside them, and the cells' texts.
    void reachingLines(const wxRect& area, bool columns, std::vector<int>& fills, std::vector<int>& texts) const;
    void paintGridLines(wxDC& dc, const wxRect& area);
    void paintHeaders(wxDC& dc, const wxRect& area);
    void paintCellTexts(wxDC& dc, const wxRect& area, const std::vector<int>& rows, const std::vector<int>& columns);
    void paintUnsentFrames(wxDC& dc, const std::vector<int>& rows, const std::vector<int>& columns);
    // The cell's fill with its text in one kept image, where nothing painted between the fill
    // and the text (grid lines, marker, headers, bands) lies under the text; else none.
    const wxBitmap* filledTextImage(int row, int column, const wxRect& fill);
    // The cursor's two-pixel frame, when the cell holds the cursor.
    void paintCursorFrame(wxDC& dc, int row, int column);
    void paintHelp(wxDC& dc);
    void buildHelpBitmap(int height);
    void clearRepaintLists();

    // The operating-point marker.
    void updateAxisBounds();
    void updateMarkCell();
    void addMarkerNeighbours(int row, int column, const wxRect& cell);
    void drawMarker(wxDC& dc);
    void postTableEditorEvent(int code, int row = -1, int column = -1, double value = 0.0, bool flag = false);
    // A popup step of the cursor cell, told to the owner like a step key.
    void stepFromMenu(double step, bool increase);
    static int flagIndex(int row, int column) { return row * kFlagStride + column; }
    static bool insideFlags(int row, int column)
    {
        return row >= 0 && row < kFlagStride && column >= 0 && column < kFlagStride;
    }
    bool insideTable(int row, int column) const
    {
        return row >= 0 && row < m_rowCount && column >= 0 && column < m_colCount;
    }
    static bool setAxisValue(QuorMatrix<int>& axis, int index, double value);
    static QuorMatrix<double>* axisCopy(const QuorMatrix<int>& axis);
    static bool isAxisValueModified(const QuorMatrix<int>& axis, const QuorMatrix<int>& accepted, int index);

    std::unordered_map<std::wstring, int> m_commandIds;
    wxHotKeyManager* m_hotKeyManager = nullptr;
    int m_cellFontSize = 0;
    int m_headerFontSize = 0;
    int m_rowCount = 0;
    int m_colCount = 0;
    int m_cursorRow = 0;
    int m_cursorCol = 0;
    int m_selectedRowLabel = -1;
    int m_selectedColLabel = -1;
    bool m_markSet = false;
    double m_markY = 0.0;
    double m_markX = 0.0;
    int m_firstRow = 0;
    int m_firstCol = 0;
    int m_anchorRow = -1;
    int m_anchorCol = -1;
    double m_smallStep = 0.0;
    double m_largeStep = 0.0;
    QuorMatrix<int> m_rowAxis{0};
    QuorMatrix<int> m_acceptedRowAxis{0};
    QuorMatrix<int> m_colAxis{0};
    QuorMatrix<int> m_acceptedColAxis{0};
    QuorMatrix<double> m_cellValues{0.0};
    QuorMatrix<double> m_acceptedValues{0.0};
    std::vector<bool> m_lockedCells = std::vector<bool>(size_t(kFlagStride * kFlagStride), false);
    std::vector<bool> m_highlightedCells = std::vector<bool>(size_t(kFlagStride * kFlagStride), false);
    int m_digitsWidth = 0;
    int m_digitsPrecision = 0;
    KeyBinding m_keyBindings[kCommandCount] = {};
    wxFont m_cellFont;
    wxFont m_headerFont;
    wxFont m_boldFont;
    wxColour m_textColour;
    wxColour m_highlightColour;
    ColourArray m_colourRamp;
    wxColour m_headerTextColour;
    wxColour m_headerColour;
    wxColour m_editTextColour;
    wxColour m_changedColour;
    // Frames the cells that are not on the ECU: the changed colour alone also marks values
    // sent and not burned.
    wxColour m_unsentColour{200, 0, 200};
    std::vector<bool> m_unsentCells = std::vector<bool>(size_t(kFlagStride * kFlagStride), false);
    wxColour m_lockedColour;
    wxColour m_gridColour;
    wxColour m_highlightTextColour;
    wxColour m_markColour;
    wxColour m_fillColour;
    wxColour m_cursorColour;
    wxColour m_pairFirstColour;
    wxColour m_pairSecondColour;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    wxRect m_gridRect;
    wxRect m_markRect;
    double m_originX = 0.0;
    double m_originY = 0.0;
    wxSize m_bestSize{0, 0};
    CellPositionArray m_dirtyCells;
    CellPositionArray m_prevDirtyCells;
    CellPositionArray m_markCells;
    CellPositionArray m_prevMarkCells;
    // The cells the operating point's marker lies on now; their texts are drawn over it.
    CellPositionArray m_markerCells;
    bool m_repaintAll = false;
    bool m_cellsDirty = false;
    bool m_markDirty = false;
    wxBitmap* m_bufferBitmap = nullptr;
    wxPoint m_markPixel{-1, -1};
    CellPosition m_markCell{-1, -1};
    double m_markRadius = 0.0;
    wxArrayInt m_headerRows;
    wxArrayInt m_prevHeaderRows;
    wxArrayInt m_headerCols;
    wxArrayInt m_prevHeaderCols;
    std::unordered_map<int, wxString> m_menuTexts;
    bool m_autoFollowLoad = false;
    wxBitmap* m_helpBitmap = nullptr;
    bool m_helpShown = false;
    bool m_helpBitmapDirty = false;
    double m_colAxisLowBound = 0.0;
    double m_colAxisHighBound = 0.0;
    double m_rowAxisFirstBound = 0.0;
    double m_rowAxisLastBound = 0.0;
    // Extents of cell texts in m_cellFont: a full repaint measures each distinct text once.
    std::unordered_map<std::wstring, wxSize> m_cellTextExtents;
    // The header texts' extents in m_headerExtentFont: every full repaint measures them all.
    std::unordered_map<std::wstring, wxSize> m_headerTextExtents;
    wxFont m_headerExtentFont;
    // Cell texts already drawn in m_cellFont, by text and colours: laying text out is most of a
    // full repaint, and the same values come back with every one.
    std::unordered_map<std::wstring, wxBitmap> m_cellTextImages;
    // The widest and the tallest of m_cellTextExtents: how far a text can reach out of its cell.
    wxSize m_largestCellText{0, 0};
    // Each cell's text as last formatted and measured, with the kept image it was last drawn
    // from: see CellLook.
    std::vector<CellLook> m_cellLooks = std::vector<CellLook>(size_t(kFlagStride * kFlagStride));
    unsigned m_lookStamp = 1;
    unsigned m_imageStamp = 1;
    // Fills with their texts already drawn, by size, text place, text and colours.
    std::unordered_map<std::wstring, wxBitmap> m_filledTextImages;
    // Whole header cells already drawn, by size, text and colours.
    std::unordered_map<std::wstring, wxBitmap> m_headerImages;
    // Where the marker was last painted, so the next paint can take it away.
    wxRect m_paintedMarkRect;
    // Short lines, each from first to second, whose ends drawFrameLineEnds draws.
    std::vector<std::pair<wxPoint, wxPoint>> m_frameLineEnds;
    // The region paintArea draws now, and whether the DC is clipped to it.
    wxRect m_paintArea;
    bool m_paintClipped = false;
    // Counted for the tests: paints served and cell fills drawn.
    unsigned long m_paintCount = 0;
    unsigned long m_fillCount = 0;
    // Counted for the tests, the bell still rung: a refused edit is otherwise unseen.
    unsigned long m_bellCount = 0;
    // What the cell editor was last opened with, and how often.
    wxString m_cellEditorText;
    unsigned long m_cellEditorCount = 0;
    EditManagerIF* m_editManager = nullptr;
    // The left button went down on a cell and is still held.
    bool m_dragging = false;

private:
    // Popup commands handled here; the other entries of the popup menu come with the menu.
    enum MenuId : int
    {
        kMenuIncLarge = 2000,
        kMenuDecLarge = 2001,
        kMenuIncSmall = 2002,
        kMenuDecSmall = 2003,
        kMenuLockCells = 2004,
        kMenuUnlockCells = 2005,
        kMenuUndoCell = 2006,
        kMenuUndoAllCells = 2007,
        kMenuLockAllCells = 2008,
        kMenuUnlockAllCells = 2009,
        kMenuAcceptAll = 2010,
        kMenuEditHeader = 2011,
        kMenuMoveHeader = 2012,
        kMenuInsertHeader = 2013,
        kMenuMultiply = 2014,
        kMenuDivide = 2015,
        kMenuImport = 2016,
        kMenuRemap = 2017,
        kMenuInterpolate = 2018,
    };

    // Every cell's value, row after row; and the axes, whose change makes the history moot.
    CellEditHistory::Cells cellState() const;
    std::vector<int> axisState() const;
    void restoreCellState(const CellEditHistory::Cells& cells);
    // Page Up (-1) and Page Down (+1): the cursor a screenful of rows up or down, within the table.
    void pageCursor(int direction);
    CellEditHistory m_editHistory;
    // While the history itself changes the cells, that is no new edit.
    bool m_replayingHistory = false;

    // What each cell held before the first edit made here since the ECU kept it for good. The
    // accepted value follows the ECU, which holds a sent edit at once; without the origin a sent
    // edit would show as unchanged and the undo keys would find nothing to take back.
    QuorMatrix<double> m_editOrigins{0.0};
    std::vector<bool> m_hasEditOrigin = std::vector<bool>(size_t(kFlagStride * kFlagStride), false);
    // Set by the undo commands: the cells they put back are no new edits.
    bool m_undoingEdits = false;
    // The value an undo puts back: the origin where there is one, else the accepted value.
    double undoTarget(int row, int column) const;
    // NaN without an origin, for the cell looks' comparison.
    double originOrNone(int row, int column) const;
    // The current value prints otherwise than the accepted one: what the owner must store.
    bool differsFromAccepted(int row, int column) const;
    bool printsDifferently(double first, double second) const;
    void clearEditOrigins();
    // The cells an edit changed keep the accepted values from before it as their origins.
    void recordEditOrigins(const CellEditHistory::Cells& before, const CellEditHistory::Cells& after,
                           const QuorMatrix<double>& acceptedBefore);
    // The Escape key and the keys that scroll a key list taller than the window; true when used.
    bool handleWindowKey(wxKeyEvent& event);
    // Where the key list is drawn: centred, or scrolled from its top when taller than the window.
    wxPoint helpOrigin(const wxSize& client) const;
    // How far the key list can scroll; 0 when it fits.
    int helpScrollRange(const wxSize& client) const;
    void scrollHelp(int pixels);
    // The key list's top row shown, in pixels from the list's top.
    int m_helpScroll = 0;

    // The built-in keys and the command ids by symbol.
    void initKeyBindings();
    // The value dialog under the header (client coordinates), held to whole numbers from lower to
    // upper; false, a wrong value told, when the user cancels or gives no such value.
    bool askHeaderValue(const wxRect& header, double value, double lower, double upper, double* entered);
    // Marks the unlocked cells of the block (corners inside the table) highlighted, or clears
    // the marks of all its cells; nothing is redrawn.
    void markBlock(int firstRow, int lastRow, int firstColumn, int lastColumn, bool highlighted);
    // Whether every unlocked cell of the block is highlighted.
    bool isBlockHighlighted(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    // One header cell: its fill, frame and axis value, in the changed colour when modified. The
    // next header along is painted after it.
    void paintHeader(wxDC& dc, const wxRect& rect, const wxRect& next, bool modified, int value);
    // A block with both corners inside the table, put top-left to bottom-right; false otherwise.
    bool orderBlock(int& row1, int& column1, int& row2, int& column2) const;
    // printf in the C locale on this thread only, so a comma locale never changes a value's text.
    static std::string formatInCLocale(const char* format, double value);
    static int truncated(double value) { return int(value); }
    // The first index to show along one direction so that the cell [start, start + size) lies in
    // the view [viewStart, viewStart + viewSize).
    static int firstShownFor(int index, int count, int first, int start, int size, int viewStart, int viewSize,
                             double step);

    wxDECLARE_DYNAMIC_CLASS(QUORTableEditor);
    wxDECLARE_EVENT_TABLE();
};
