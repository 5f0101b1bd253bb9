#pragma once

#include "editors/TableEditorIF.h"
#include "opengl/OpenGLWidgetBase3D.h"

// The dashboard's OpenGL 3D table view: the 3D canvas and the table-editor interface, holding
// no table and drawing nothing. Queries answer an empty table (no rows, no columns, zeros,
// no axes); a change it cannot keep reports false, never success.
class QuorOpenGLTable3D : public OpenGLWidgetBase3D, public TableEditorIF
{
public:
    QuorOpenGLTable3D(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);
    ~QuorOpenGLTable3D() override = default;

    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void updateWidget() override {}
    void refreshView() override {}
    void SetValue(double /*value*/) override {}
    void RedrawWidget() override {}
    void render() override {}

    // The table-editor interface.
    int getRowCount() override { return 0; }
    int getColumnCount() override { return 0; }
    bool setCellValue(int /*row*/, int /*column*/, double /*value*/) override { return false; }
    double getCellValue(int /*row*/, int /*column*/) override { return 0.0; }
    void markCellUnchanged(int /*row*/, int /*column*/) override {}
    bool setRowValue(int /*row*/, double /*value*/) override { return false; }
    int getRowValue(int /*row*/) override { return 0; }
    void markRowUnchanged(int /*row*/) override {}
    bool setColumnValue(int /*column*/, double /*value*/) override { return false; }
    int getColumnValue(int /*column*/) override { return 0; }
    void markColumnUnchanged(int /*column*/) override {}
    void moveCursorToPosition(int* /*position*/) override {}

    // The rest of what a table-editor control offers the dashboard, with the same answers.
    bool setValueFormat(int /*width*/, int /*decimals*/) { return false; }
    bool setSmallStep(double step);
    bool setLargeStep(double step);
    void setMinValue(double /*value*/) {}
    double getMinValue() { return 0.0; }
    void setMaxValue(double /*value*/) {}
    double getMaxValue() { return 0.0; }
    bool setValue(int /*row*/, int /*col*/, double /*value*/) { return false; }
    double getValue(int /*row*/, int /*col*/) { return 0.0; }

    void setXAxisMin(double /*value*/) {}
    double getXAxisMin() { return 0.0; }
    void setXAxisMax(double /*value*/) {}
    double getXAxisMax() { return 0.0; }
    bool isXAxisValueChanged(int /*index*/) { return false; }
    QuorMatrix<double>* getXAxisValues() { return nullptr; }
    bool setXAxisValue(int /*index*/, double /*value*/) { return false; }
    void acceptXAxisValue(int /*index*/) {}
    int getXAxisValue(int /*index*/) { return 0; }

    void setYAxisMin(double /*value*/) {}
    double getYAxisMin() { return 0.0; }
    void setYAxisMax(double /*value*/) {}
    double getYAxisMax() { return 0.0; }
    bool isYAxisValueChanged(int /*index*/) { return false; }
    QuorMatrix<double>* getYAxisValues() { return nullptr; }
    bool setYAxisValue(int /*index*/, double /*value*/) { return false; }
    void acceptYAxisValue(int /*index*/) {}
    int getYAxisValue(int /*index*/) { return 0; }

    void setValues(QuorMatrix<double>& /*values*/) {}
    void setYAxisValues(QuorMatrix<double>& /*values*/) {}
    void setXAxisValues(QuorMatrix<double>& /*values*/) {}
    int getColCount() { return 0; }

    void moveCursorToPosition(const wxPoint& /*position*/) {}
    void updateLivePosition() {}
    void setLivePosition(double /*x*/, double /*y*/) {}
    void clearLivePosition() {}

    // Nothing is held, so nothing differs from a reference.
    bool isCellChanged(int /*row*/, int /*col*/) { return false; }
    bool isAnyCellChanged() { return false; }
    void acceptAllCells() {}
    void acceptCell(int /*row*/, int /*col*/) {}
    bool resizeTable(int /*rows*/, int /*cols*/) { return false; }

    void setLiveMarkerSource(void* /*source*/) {}
    void setXAxisDigits(int /*digits*/) {}
    void setYAxisDigits(int /*digits*/) {}
    void setValueDigits(int /*digits*/) {}
    void setTableSize(int /*rows*/, int /*cols*/) {}
    void setLivePoint(double /*x*/, double /*y*/) {}
    void setLiveValue(double /*value*/) {}

    double getSmallStep() const { return m_smallStep; }
    double getLargeStep() const { return m_largeStep; }

private:
    double m_smallStep = 1.0;
    double m_largeStep = 1.0;
};
