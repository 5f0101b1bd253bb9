/*
 * Maps points in space to pixels through a perspective camera and paints surfaces as a grid of
 * coloured four-cornered cells. Setting the camera reduces its position to the sines and cosines
 * that every later projection reads. Both drawing methods project their grid corners first and
 * then paint cell by cell in a fixed order, so later cells cover earlier ones. Function drawing
 * needs the function and range set beforehand, while table drawing takes its data as arguments.
 */
#include "viewers/rtdatastat/SurfaceProjector.h"

#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/RealPointArray.h"

#include <wx/gdicmn.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// 72 pixels span this much of the projection plane.
const double kPlanePerPixel = 0.0257 / 72.0;
const double kDefaultCameraX = 1500;
const double kDefaultCameraY = 160;
const double kDefaultCameraZ = 40;

// The cell's outline is left open on the side it started from.
void paintCell(wxAgg2* canvas, const RealPointArray& corners)
{
    // The fill runs with a transparent pen so that it adds no closed outline; the saved style must
    // be back before the path is stroked.
    wxAggPen* pen = canvas->getPen();
    const int style = pen->getStyle();
    pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
    canvas->drawPoints(corners, false);
    pen->setStyle(style);
    canvas->strokePath(corners, false);
}
}

SurfaceProjector::SurfaceProjector(double cameraX, double cameraY, double cameraZ, int originX, int originY, int width,
                                   int height)
{
    setCamera(cameraX, cameraY, cameraZ, originX, originY, width, height);
}

bool SurfaceProjector::isUsableCamera(double x, double y, double z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    // Narrowed to float just as in setCamera, so a camera accepted here gives a distance above
    // zero there. A camera at x = 1e-30 squares to 1e-60, which is zero as a float, and is
    // refused.
    const float squared = static_cast<float>(x * x + y * y + z * z);
    return squared > 0.0f && std::isfinite(squared);
}

void SurfaceProjector::setCamera(double a, double b, double c, int ox, int oy, int w, int h)
{
    if (!isUsableCamera(a, b, c))
    {
        a = kDefaultCameraX;
        b = kDefaultCameraY;
        c = kDefaultCameraZ;
    }
    const double sw = w * kPlanePerPixel;
    const double sh = h * kPlanePerPixel;
    const double rho = std::sqrt(static_cast<float>(a * a + b * b));
    const double D = std::sqrt(static_cast<float>(a * a + b * b + c * c));
    // A camera straight above or below the origin has no azimuth; taking angle zero avoids
    // dividing by zero.
    if (rho == 0)
    {
        m_sinAzimuth = 0;
        m_cosAzimuth = 1;
    }
    else
    {
        m_sinAzimuth = b / rho;
        m_cosAzimuth = a / rho;
    }
    m_cosElevation = rho / D;
    m_sinElevation = c / D;
    m_distance = D;
    m_screenDistance = 0.5;
    m_scaleX = 1.0 / kPlanePerPixel;
    // The plane scale cancels out, leaving the middle of the view: ox = 10 and w = 400 give 210.
    // View size therefore moves the centre but does not magnify the picture.
    m_centreX = ox + m_scaleX * sw * 0.5;
    // Negative because pixel rows grow downwards while heights grow upwards.
    m_scaleY = -1.0 / kPlanePerPixel;
    m_centreY = oy - m_scaleY * sh * 0.5;
}

wxRealPoint SurfaceProjector::project(double x, double y, double z) const
{
    // Distance from the camera along its line of sight. The origin has depth m_distance and lands
    // on the view's centre; a point level with the camera would divide by zero without the small
    // substitute.
    double depth = m_distance - (x * m_cosAzimuth * m_cosElevation + y * m_sinAzimuth * m_cosElevation +
                                 z * m_sinElevation);
    if (depth == 0)
        depth = 0.01;
    const double u = y * m_cosAzimuth - x * m_sinAzimuth;
    const double v = z * m_cosElevation - x * m_cosAzimuth * m_sinElevation - y * m_sinAzimuth * m_sinElevation;
    return wxRealPoint(static_cast<float>(u * m_scaleX * m_screenDistance / depth + m_centreX),
                       static_cast<float>(v * m_scaleY * m_screenDistance / depth + m_centreY));
}

// Takes one corner and then the opposite one, x before y, unlike the from-to pairs of
// StatChart::drawFunctionSurface.
void SurfaceProjector::setRange(double xFrom, double yFrom, double xTo, double yTo)
{
    m_xFrom = xFrom;
    m_yFrom = yFrom;
    m_xTo = xTo;
    m_yTo = yTo;
}

void SurfaceProjector::setRange(Range range)
{
    setRange(range.xFrom, range.yFrom, range.xTo, range.yTo);
}

wxColour SurfaceProjector::rampColour(int index)
{
    if (index < 0)
        index = 0;
    if (index >= kRampSize)
        index = kRampSize - 1;
    wxColour colour;
    // Green climbs from 0 at entry 0 through 40 at entry 10 and 45 at entry 11 to 253 at entry 63,
    // so it fits a byte.
    colour.Set(255, static_cast<unsigned char>(4 * index + (index > 10 ? 1 : 0)), 0, 255);
    return colour;
}

int SurfaceProjector::rampIndex(double z, double zMin, double step)
{
    // Callers pass 1/63 of the height range as step: for heights 0 to 126 it is 2, so 50 takes
    // entry 25 and 126 takes entry 63. A NaN fails the first test and takes entry 0, and the upper
    // test keeps huge quotients away from the int cast.
    const double k = (z - zMin) / step;
    // Heights outside the caller's range take the nearest end of the ramp.
    if (!(k > 0))
        return 0;
    if (k >= kRampSize - 1)
        return kRampSize - 1;
    return static_cast<int>(k);
}

unsigned SurfaceProjector::drawFunction(wxAgg2* canvas)
{
    if (m_function == nullptr || canvas == nullptr)
        return 0;
    // Counts samples, not cells: 0 to 10 in steps of 0.5 gives 21 samples and 20 cells. The counts
    // stay double until checked, since casting an oversized value to int is undefined.
    const double nxReal = (m_xTo - m_xFrom) / m_step + 1;
    const double nyReal = (m_yTo - m_yFrom) / m_step + 1;
    // A step that does not move, or a grid past what an int can count, has no cells.
    if (!(m_step > 0) || !(nxReal >= 1) || !(nyReal >= 1) || nxReal * nyReal > std::numeric_limits<int>::max())
        return 0;
    const int nx = static_cast<int>(nxReal);
    const int ny = static_cast<int>(nyReal);
    std::vector<double> zs(static_cast<size_t>(nx) * ny);
    std::vector<wxRealPoint> points(zs.size());
    // A NaN height fails both comparisons below and leaves the extremes alone.
    double zMin = std::numeric_limits<double>::max();
    double zMax = -std::numeric_limits<double>::max();
    double x = m_xFrom;
    for (int i = 0; i < nx; ++i, x += m_step)
    {
        double y = m_yFrom;
        for (int j = 0; j < ny; ++j, y += m_step)
        {
            const double z = m_function(x, y);
            const size_t at = static_cast<size_t>(i) + static_cast<size_t>(nx) * j;
            zs[at] = z;
            points[at] = project(x, y, z);
            if (z < zMin)
                zMin = z;
            if (z > zMax)
                zMax = z;
        }
    }
    // A flat surface gives step 0, and one without a single comparable height gives an infinite
    // step; 1 replaces both, so rampIndex can divide.
    double s = (zMax - zMin) / 63;
    if (s == 0 || !std::isfinite(s))
        s = 1;
    canvas->getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    unsigned cells = 0;
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j + 1 < ny; ++j)
        {
            auto at = [nx](int a, int b) { return static_cast<size_t>(a) + static_cast<size_t>(nx) * b; };
            // The unstroked side runs from the last corner back to the first, at the lower y. The
            // neighbouring cell at j - 1 strokes that same edge.
            RealPointArray corners;
            corners.Add(points[at(i, j)]);
            corners.Add(points[at(i, j + 1)]);
            corners.Add(points[at(i + 1, j + 1)]);
            corners.Add(points[at(i + 1, j)]);
            // The colour follows the two corners at the cell's lower x only.
            const double mean = (zs[at(i, j)] + zs[at(i, j + 1)]) / 2;
            canvas->setBrushColour(rampColour(rampIndex(mean, zMin, s)));
            canvas->setPenColour(m_lineColour);
            paintCell(canvas, corners);
            ++cells;
        }
    return cells;
}

unsigned SurfaceProjector::drawTable(wxAgg2* canvas, const QuorMatrix<double>& table, const wxArrayInt& rowAxis,
                                     const wxArrayInt& columnAxis, double zMin, double zMax)
{
    if (canvas == nullptr)
        return 0;
    // The ramp spans the caller's bounds rather than the table's own extremes, so equal heights
    // keep equal colours across tables drawn with the same bounds.
    double s = (zMax - zMin) / 63;
    if (s == 0 || !std::isfinite(s))
        s = 1;
    const size_t rows = rowAxis.GetCount();
    const size_t cols = columnAxis.GetCount();
    if (rows < 2 || cols < 2)
        return 0;
    std::vector<wxRealPoint> points(rows * cols);
    // Columns run along x and rows along y. The axes' lengths, not the table's, decide which
    // entries are read.
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c)
            points[r * cols + c] = project(columnAxis[c], rowAxis[r],
                                           table.getValue(static_cast<unsigned>(r), static_cast<unsigned>(c)));
    canvas->getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    canvas->setBrushColour(wxColour(0, 0, 0, 255));
    unsigned cells = 0;
    // Rows go from last to first and stop at 1 because each cell also reads row r - 1; the check
    // for two rows above keeps rows - 1 from wrapping.
    for (size_t c = 0; c + 1 < cols; ++c)
        for (size_t r = rows - 1; r >= 1; --r)
        {
            RealPointArray corners;
            corners.Add(points[r * cols + c]);
            corners.Add(points[r * cols + c + 1]);
            corners.Add(points[(r - 1) * cols + c + 1]);
            corners.Add(points[(r - 1) * cols + c]);
            const double mean = (table.getValue(static_cast<unsigned>(r), static_cast<unsigned>(c)) +
                                 table.getValue(static_cast<unsigned>(r - 1), static_cast<unsigned>(c))) /
                                2;
            canvas->setBrushColour(rampColour(rampIndex(mean, zMin, s)));
            canvas->setPenColour(*wxBLUE);
            paintCell(canvas, corners);
            ++cells;
        }
    return cells;
}
