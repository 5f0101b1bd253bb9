#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/QuorMatrix.h"
#include "toolkit/opengl/Axis3D.h"
#include "foundation/geometry/Camera3D.h"
#include "foundation/geometry/Matrix4D.h"
#include "foundation/geometry/Point3D.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "tuning/tables/TableEditorControlBase.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class EditManagerIF;
class FocusParentSinkerBase;
class GaugeDescManager;
class SelectableWidgetBase;
class Surface3D;
class bcLabel;
class wxBitmap;
class TextItem;

// How the arrow keys move the 3D view's cursor.
enum CursorMovingMode
{
    RELATIVE = 0, // by the picture's turn
    ABSOLUTE = 1  // along the table's rows and columns
};

// The corner of a 3D view label.
enum LabelAlign
{
    TOP_LEFT = 0,
    TOP_RIGHT = 1,
    BOTTOM_LEFT = 2,
    BOTTOM_RIGHT = 3
};

// The persistent state of a 3D view: its pose (per table or per gauge) and the global
// presentation options.
struct View3DSettings
{
    int cursorMovingMode = RELATIVE;
    double rotationX = -0.645772;
    double rotationY = 5.67232;
    double cameraEyeX = 0.0;
    double cameraEyeY = 0.1;
    double zoom = 1.0;
    bool showAxes = false;
    int selectedLabelAlign = TOP_LEFT;
    int markedLabelAlign = TOP_LEFT;
    int labelFontSize = 14;
};

// The pose under "/table_editor_3d/<name>" of the program settings file; a missing group or
// key, or a text that is no number, leaves the field as it is.
void loadViewSettings(const wxString& name, View3DSettings& settings);
// Writes the pose and saves the file.
void saveViewSettings(const wxString& name, const View3DSettings& settings);
// The pose in the gauge's "table3D" record of the store; left as it is without a record.
void loadTable3DSettings(int gaugeId, GaugeDescManager* store, View3DSettings& settings);
void saveTable3DSettings(int gaugeId, GaugeDescManager* store, const View3DSettings& settings);

int parseCursorMovingMode(const wxString& text);
wxString cursorMovingModeKey(int mode);
wxString cursorMovingModeTitle(int mode);
// A stored text in any case, or a display name in its exact case; TOP_LEFT otherwise.
int parseLabelAlign(const wxString& text);
wxString labelAlignKey(int align);
wxString labelAlignTitle(int align);
wxArrayString labelAlignTitles();
// The wx alignment flags of the corner.
int labelAlignFlags(int align);
std::vector<int> labelFontSizes();
wxArrayString labelFontSizeTitles();
wxString defaultLabelFontSizeTitle();

// A configuration table drawn by the program itself as a wireframe surface in perspective,
// with markers for the cursor, the selected cells, the operating point and the load value,
// optional axes and two text lines. Values and axes are kept in table order: the column axis
// rises with the column, the row axis falls with the row. The cursor row counts from the
// last table row. In the scene x runs along the column axis, y carries the value, z the row axis.
class TableEditor3D : public TableEditorControlBase, public BitmapCanvasParentBase
{
public:
    // The menu commands the view answers; a menu built for it uses these ids. The whole
    // range from kMenuFirst to kMenuLast is routed to the view.
    enum MenuId : int
    {
        kMenuFirst = 2000,
        kMenuRotateLeft = 2004,
        kMenuRotateRight = 2005,
        kMenuRotateUp = 2006,
        kMenuRotateDown = 2007,
        kMenuImport = 2011,
        kMenuRemap = 2012,
        kMenuLast = 2012,
    };

    // Empty, for creation by class name: no surface, hot keys or settings.
    TableEditor3D();
    TableEditor3D(wxWindow* parent, EditManagerIF* editManager, GaugeDescManager* descStore, int gaugeId,
                  const wxString& name, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~TableEditor3D() override;

    // The card of keys over the view while it shows; null otherwise.
    const wxBitmap* getShownHelpCard() const { return m_helpShown ? m_helpBitmap : nullptr; }

    // The table-editor interface. The view keeps no accepted copies: every value counts as
    // modified, and the operations of the 2D grid alone do nothing here.
    bool setDigits(int width, int precision) override;
    bool setSmallStep(double step) override;
    bool setLargeStep(double step) override;
    void setMinValue(double value) override;
    void setMaxValue(double value) override;
    // Stored unchecked.
    bool setCellValue(int row, int column, double value) override;
    double getCellValue(int row, int column) override;

    bool isColAxisValueModified(int column) override;
    // The view's own axis: the caller copies it and must not delete it.
    QuorMatrix<double>* getColAxisValues() override { return &m_colAxis; }
    bool setColumnValue(int column, double value) override;
    void markColumnUnchanged(int column) override;
    // Truncated toward zero.
    int getColumnValue(int column) override;

    bool isRowAxisValueModified(int row) override;
    QuorMatrix<double>* getRowAxisValues() override { return &m_rowAxis; }
    bool setRowValue(int row, double value) override;
    void markRowUnchanged(int row) override;
    int getRowValue(int row) override;

    void setCellValues(const QuorMatrix<double>& values) override;
    void setRowAxisValues(const QuorMatrix<double>& axis) override;
    void setColAxisValues(const QuorMatrix<double>& axis) override;
    int getRowCount() override { return int(m_rowCount); }
    int getColumnCount() override { return int(m_colCount); }

    // position: column, then table row. Refreshes the window when the cursor moves.
    void moveCursorToPosition(int* position) override;
    void followLoad() override;
    // The view takes the operating point through setMarkXY.
    void setMarkPoint(double rowAxisValue, double colAxisValue) override;
    void clearMarkPoint() override;
    bool isMarkShown() const { return m_markShown; }
    // The second text line as drawn, "marked ( x, y ) = z"; no numbers without a live point.
    wxString markedLineText() const;

    bool isCellModified(int row, int column) override;
    bool hasModifiedCells() override;
    void acceptAllCells() override;
    void markCellUnchanged(int row, int column) override;
    // The view's size comes from setSurfaceSize.
    bool setTableSize(int rows, int columns) override;

    void setLoadValueEnabled(bool enabled) override { m_loadValueEnabled = enabled; }
    void setRowLabelDigits(int digits) override;
    void setColLabelDigits(int digits) override;
    void setValueLabelDigits(int digits) override;
    // 1 to 32 rows and columns, the most the value matrices hold.
    void setSurfaceSize(int rows, int columns) override;
    // Clamped into the axes.
    void setMarkXY(double x, double y) override;
    void setLoadValue(double value) override { m_loadValue = value; }


    // The built-in key of every command, with its title.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    // The global options of the views, group "/table_editor_3d" of the program settings file;
    // loadParams logs each missing option and puts its default in.
    static void loadParams(View3DSettings& settings);
    static void saveParams(const View3DSettings& settings);

    // Overlay labels; nothing of the view shows them by itself.
    void createLabels();
    void updateCursorLabel();
    void updateMarkLabel();
    void updateLoadValueLabel();
    void measureLabels();
    void layoutCursorLabel();
    void layoutMarkLabels();
    void layoutLabels();

    void setSceneDirty() { m_sceneDirty = true; }
    void clearSceneDirty() { m_sceneDirty = false; }
    SelectableWidgetBase* parentSelectable() const { return getSelectableParent(); }
    int cellIndex(int row, int col) const { return row * int(m_colCount) + col; }
    // The first index whose value exceeds v (scanning from the end when descending); -1 for none.
    static int findAxisIndex(const QuorMatrix<double>& axis, double v, bool descending);
    static int clampIndex(int index, int count);
    bool updateMarkPoint();
    // The corner neither label takes: top right when free, else the first free one.
    int freeLabelCorner() const;
    void moveEyeLeft();
    void moveEyeRight();
    void moveEyeUp();
    void moveEyeDown();
    void resetCamera();
    // Direction 0 left, 1 right, 2 up, 3 down; true when the cursor moved.
    bool moveCursor(int direction);
    bool moveCursorRelative(int direction);
    bool moveCursorByMode(int direction);
    void clearAnchor() { m_anchorRow = m_anchorCol = -1; }
    // Corners in cursor-row numbering.
    void selectRange(int row1, int col1, int row2, int col2);
    void selectAll();
    void addToCell(int row, int col, double delta);

protected:
    void OnMenuCommand(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // A key's action on the cells (values, cursor, selection, ECU), then on the view (turn,
    // zoom, camera, overlays); false when the action is not one of theirs.
    bool cellKeyAction(const wxString& action);
    bool viewKeyAction(const wxString& action);
    void OnRightDown(wxMouseEvent& event);

    // Everything a paint shows, onto the dc; renders the cached scene first when it is stale.
    void paintView(wxDC& dc);
    void renderScene();
    void computeTransform(const wxSize& size);
    void updateHighlightedPoints(wxDC& dc, const wxSize& size);
    void drawMarkPoint(wxDC& dc, const wxSize& size);
    void drawAxes(wxDC& dc, const wxSize& size);
    void drawTextLines(wxDC& dc);
    // A run of a text line in its colour.
    using TextPiece = std::pair<wxString, wxColour>;
    std::vector<TextPiece> markedLine() const;
    void drawHelpHint(wxDC& dc);
    void drawHelpOverlay(wxDC& dc);
    void buildHelpBitmap(int height);
    // The corner flags of the help hint.
    int helpHintAlignment() const;

    // The pose from, and to, the gauge's record or the table's settings group.
    void loadViewState();
    void saveViewState();
    void postTableEvent(int code, int row, int col, double value);
    void navigate(int direction);
    void navigateAndHighlight(int direction);
    void changeBy(double delta);
    void askDisplayMin();
    void askDisplayMax();
    void rotateY(double step);
    void interpolateSelection();
    // Clamped into the display range.
    void addClamped(unsigned tableRow, unsigned col, double delta);

    void updateCellVertex(unsigned row, unsigned col);
    void updateValueRange();
    // The table rows and columns around the marked point.
    void locateMarkPoint(unsigned& c0, unsigned& c1, unsigned& r, unsigned& r1) const;
    void interpolateMarkPoint();
    void moveCursorToMarkPoint();
    void clearSelection();
    bool cursorInside() const { return m_cursorCol < m_colCount && m_cursorRow < m_rowCount; }
    double firstColValue() const { return m_colAxis.getValue(0); }
    double lastColValue() const { return m_colAxis.getValue(m_colCount - 1); }
    double firstRowValue() const { return m_rowAxis.getValue(0); }
    double lastRowValue() const { return m_rowAxis.getValue(m_rowCount - 1); }

    QuorMatrix<double> m_cellValues;
    QuorMatrix<double> m_colAxis;
    QuorMatrix<double> m_rowAxis;
    QuorMatrix<unsigned char> m_selection;
    Surface3D* m_surface = nullptr;
    wxBitmap* m_sceneBitmap = nullptr;
    bool m_sceneDirty = false;
    Camera3D m_camera;
    double m_rotationX = 0.0;
    double m_rotationY = 0.0;
    unsigned m_rowCount = 0;
    unsigned m_colCount = 0;
    bool m_selectionActive = false;
    bool m_helpShown = false;
    Axis3D m_axes;
    wxColour m_cursorColour;
    wxColour m_selectionColour;
    unsigned m_cursorCol = 0;
    unsigned m_cursorRow = 0;
    int m_anchorRow = 0;
    int m_anchorCol = 0;
    wxColour m_markColour;
    Point3D m_markPoint;
    double m_markX = 0.0;
    double m_markY = 0.0;
    // Cleared while there is no live operating point to show.
    // None until the first live operating point.
    bool m_markShown = false;
    double m_loadValue = 0.0;
    double m_smallStep = 0.0;
    double m_largeStep = 0.0;
    Point3D m_offset;
    Point3D m_extent;
    Point3D m_scale;
    double m_zoom = 0.0;
    Matrix4D m_baseMatrix;
    Matrix4D m_transform;
    Point3D m_loadValuePoint;
    bool m_loadValueEnabled = false;
    double m_displayMin = 0.0;
    double m_displayMax = 0.0;
    int m_rowLabelDigits = 0;
    int m_colLabelDigits = 0;
    int m_valueLabelDigits = 0;
    wxString m_rowLabelFormat;
    wxString m_colLabelFormat;
    wxString m_valueLabelFormat;
    wxString m_name;
    wxHotKeyManager* m_hotKeyManager = nullptr;
    wxBitmap* m_helpBitmap = nullptr;
    bool m_helpBitmapDirty = false;
    Point3D m_cameraEye;
    int m_cursorMovingMode = 0;
    bcLabel* m_cursorLabel = nullptr;
    bcLabel* m_markLabel = nullptr;
    bcLabel* m_loadValueLabel = nullptr;
    TextItem* m_cursorLabelText = nullptr;
    TextItem* m_markLabelText = nullptr;
    TextItem* m_loadValueLabelText = nullptr;
    int m_selectedLabelAlign = 0;
    int m_markedLabelAlign = 0;
    int m_labelFontSize = 0;
    int m_labelMargin = 0;
    int m_labelPadding = 0;
    int m_labelWidth = 0;
    bool m_labelsCreated = false;
    bool m_autoFollowLoad = false;
    GaugeDescManager* m_descStore = nullptr;
    EditManagerIF* m_editManager = nullptr;
    int m_gaugeId = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(TableEditor3D);
    wxDECLARE_EVENT_TABLE();
};
