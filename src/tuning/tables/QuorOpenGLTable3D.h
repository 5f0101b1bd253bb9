#pragma once

#include "toolkit/opengl/OpenGLWidgetBase3D.h"
#include "tuning/tables/TableEditorIF.h"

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

    // The table-editor interface. It holds no table, so nothing differs from a reference.
    bool setDigits(int /*width*/, int /*precision*/) override { return false; }
    bool setSmallStep(double step) override;
    bool setLargeStep(double step) override;
    void setMinValue(double /*value*/) override {}
    double getMinValue() override { return 0.0; }
    void setMaxValue(double /*value*/) override {}
    double getMaxValue() override { return 0.0; }
    bool setCellValue(int /*row*/, int /*column*/, double /*value*/) override { return false; }
    double getCellValue(int /*row*/, int /*column*/) override { return 0.0; }

    void setColAxisMin(double /*value*/) override {}
    double getColAxisMin() override { return 0.0; }
    void setColAxisMax(double /*value*/) override {}
    double getColAxisMax() override { return 0.0; }
    bool isColAxisValueModified(int /*column*/) override { return false; }
    QuorMatrix<double>* getColAxisValues() override { return nullptr; }
    bool setColumnValue(int /*column*/, double /*value*/) override { return false; }
    void markColumnUnchanged(int /*column*/) override {}
    int getColumnValue(int /*column*/) override { return 0; }

    void setRowAxisMin(double /*value*/) override {}
    double getRowAxisMin() override { return 0.0; }
    void setRowAxisMax(double /*value*/) override {}
    double getRowAxisMax() override { return 0.0; }
    bool isRowAxisValueModified(int /*row*/) override { return false; }
    QuorMatrix<double>* getRowAxisValues() override { return nullptr; }
    bool setRowValue(int /*row*/, double /*value*/) override { return false; }
    void markRowUnchanged(int /*row*/) override {}
    int getRowValue(int /*row*/) override { return 0; }

    void setCellValues(const QuorMatrix<double>& /*values*/) override {}
    void setRowAxisValues(const QuorMatrix<double>& /*axis*/) override {}
    void setColAxisValues(const QuorMatrix<double>& /*axis*/) override {}
    int getRowCount() override { return 0; }
    int getColumnCount() override { return 0; }

    void moveCursorToPosition(int* /*position*/) override {}
    void followLoad() override {}
    void setMarkPoint(double /*rowAxisValue*/, double /*colAxisValue*/) override {}
    void clearMarkPoint() override {}

    bool isCellModified(int /*row*/, int /*column*/) override { return false; }
    bool hasModifiedCells() override { return false; }
    void acceptAllCells() override {}
    void markCellUnchanged(int /*row*/, int /*column*/) override {}
    bool setTableSize(int /*rows*/, int /*columns*/) override { return false; }

    void setLoadValueEnabled(bool /*enabled*/) override {}
    void setRowLabelDigits(int /*digits*/) override {}
    void setColLabelDigits(int /*digits*/) override {}
    void setValueLabelDigits(int /*digits*/) override {}
    void setSurfaceSize(int /*rows*/, int /*columns*/) override {}
    void setMarkXY(double /*x*/, double /*y*/) override {}
    void setLoadValue(double /*value*/) override {}

    double getSmallStep() const { return m_smallStep; }
    double getLargeStep() const { return m_largeStep; }

private:
    double m_smallStep = 1.0;
    double m_largeStep = 1.0;
};
