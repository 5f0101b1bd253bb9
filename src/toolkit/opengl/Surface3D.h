#pragma once

#include "toolkit/opengl/Primitive3D.h"

// A table as a wireframe: the grid of its cells over a base box. Vertex (row, col) has index
// col + row * cols; with at least two rows and columns four base corners follow, under grid
// corners (0, 0), (0, cols - 1), (rows - 1, 0) and (rows - 1, cols - 1), at the floor's height.
// The model vertices stay as set: a rendering projects copies, so it can repeat.
class Surface3D : public Primitive3D
{
public:
    Surface3D();
    Surface3D(unsigned rows, unsigned cols);
    ~Surface3D() override;

    // New vertices (0, 0, 0, 1), new edges, floor 0.
    void setGrid(unsigned rows, unsigned cols);
    // Four sides per cell (shared sides twice), then the base rectangle and its uprights.
    void buildEdges();
    void setVertex(unsigned row, unsigned col, const Point4D& point);
    void updateBaseCorner(unsigned row, unsigned col, const Point4D& point);
    void setFloor(double floor);

    // The indices are the caller's to keep inside the grid.
    Point4D* getVertex(unsigned row, unsigned col) const { return m_vertices[col + row * m_cols]; }
    Point4D* getVertex(unsigned index) const { return m_vertices[index]; }
    Point4D* getProjectedVertex(unsigned row, unsigned col) const { return m_projected[col + row * m_cols]; }

    void transform(const Matrix4D& matrix) override;
    void homogenize() override;
    void draw(wxDC& dc, int width, int height, const Matrix4D& matrix) override;

    unsigned getRows() const { return m_rows; }
    unsigned getCols() const { return m_cols; }
    double getFloor() const { return m_floor; }

protected:
    bool hasBase() const { return m_rows >= 2 && m_cols >= 2; }
    // The two base sides and the upright at the base corner nearest the viewer.
    void chooseHiddenEdges();
    bool isHidden(int position) const;

    Point4DPtrArray m_projected;
    wxArrayInt m_edges;
    wxArrayInt m_hiddenEdges;
    unsigned m_rows = 0;
    unsigned m_cols = 0;
    double m_floor = 0.0;
};
