/*
 * Opens the inner state of a 3D table view to tests, which set it directly, draw the scene or
 * paint the view into an image, and then read the fields back. The setters write fields without
 * going through any input handling, and of them only showHelp() also marks the scene dirty.
 * Refresh requests are counted on their way to the base class.
 */
#pragma once

#include "tuning/tables/TableEditor3D.h"

#include "toolkit/opengl/Surface3D.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

// The 3D view with its state in view and its paint drawn into a picture.
class TableEditor3DProbe : public TableEditor3D
{
public:
    TableEditor3DProbe(wxWindow* parent, const wxSize& size)
        : TableEditor3D(parent, nullptr, nullptr, -1, "probe", wxID_ANY, wxDefaultPosition, size)
    {
    }

    // Requests made while the base constructor runs aren't counted, as this override takes effect
    // only once the base is complete.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        TableEditor3D::Refresh(eraseBackground, rect);
    }

    wxImage paintPicture()
    {
        const wxSize size = GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The device context has to let go of the bitmap before it is converted, hence the
            // inner scope.
            wxMemoryDC dc(bitmap);
            paintView(dc);
        }
        return bitmap.ConvertToImage();
    }
    void render() { renderScene(); }

    Surface3D* surface() const { return m_surface; }
    const Point3D& scale() const { return m_scale; }
    const Point3D& offset() const { return m_offset; }
    double markX() const { return m_markX; }
    double markY() const { return m_markY; }
    const Point3D& markPoint() const { return m_markPoint; }
    unsigned cursorRow() const { return m_cursorRow; }
    unsigned cursorCol() const { return m_cursorCol; }
    void placeCursor(unsigned row, unsigned col)
    {
        m_cursorRow = row;
        m_cursorCol = col;
    }
    // Cells selected earlier stay set, so repeated calls build up a selection. The anchor goes to
    // 0, 0 whichever cell is given.
    void select(unsigned row, unsigned col)
    {
        m_selection.setValue(row, col, 1);
        m_selectionActive = true;
        m_anchorRow = 0;
        m_anchorCol = 0;
    }
    bool selectionActive() const { return m_selectionActive; }
    int anchorRow() const { return m_anchorRow; }
    unsigned char selected(unsigned row, unsigned col) const { return m_selection.getValue(row, col); }
    void setFollow(bool on) { m_autoFollowLoad = on; }
    void showHelp(bool shown)
    {
        m_helpShown = shown;
        m_sceneDirty = true;
    }
    bool sceneDirty() const { return m_sceneDirty; }
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    const Point3D& cameraEye() const { return m_cameraEye; }
    double zoom() const { return m_zoom; }
    bool axesShown() const { return m_axes.isVisible(); }
    double smallStep() const { return m_smallStep; }
    double largeStep() const { return m_largeStep; }
    const wxString& colLabelFormat() const { return m_colLabelFormat; }

    int refreshes = 0;
};
