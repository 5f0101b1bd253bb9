#pragma once

#include "foundation/common/QuorMatrix.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>

class wxAgg2;

// Projects a surface from a camera that looks at the origin onto a view of the canvas and
// paints its cells in a red-to-yellow ramp by height. Made on the stack for one drawing.
class SurfaceProjector
{
public:
    struct Range
    {
        double xFrom;
        double yFrom;
        double xTo;
        double yTo;
    };

    static constexpr int kRampSize = 64;

    SurfaceProjector(double cameraX, double cameraY, double cameraZ, int originX, int originY, int width,
                     int height);

    // A camera at the origin (or not a finite point) gives way to the default camera.
    void setCamera(double cameraX, double cameraY, double cameraZ, int originX, int originY, int width, int height);
    wxRealPoint project(double x, double y, double z) const;
    void setFunction(double (*function)(double, double)) { m_function = function; }
    void setRange(double xFrom, double yFrom, double xTo, double yTo);
    void setRange(Range range);
    void setStep(double step) { m_step = step; }
    // Both return the number of cells painted.
    unsigned drawFunction(wxAgg2* canvas);
    unsigned drawTable(wxAgg2* canvas, const QuorMatrix<double>& table, const wxArrayInt& rowAxis,
                       const wxArrayInt& columnAxis, double zMin, double zMax);

    // Entry index of the ramp, held to 0..63.
    static wxColour rampColour(int index);
    static bool isUsableCamera(double x, double y, double z);

    double m_xFrom = 0;
    double m_yFrom = 0;
    double m_xTo = 0;
    double m_yTo = 0;
    wxColour m_lineColour{0, 0, 0, 255};
    double m_step = 0.5;
    double m_screenDistance = 0.5;
    double m_sinAzimuth = 0;
    double m_cosAzimuth = 1;
    double m_cosElevation = 1;
    double m_sinElevation = 0;
    double m_distance = 1;
    double m_scaleX = 1;
    double m_centreX = 0;
    double m_scaleY = -1;
    double m_centreY = 0;
    double (*m_function)(double, double) = nullptr;

private:
    static int rampIndex(double z, double zMin, double step);
};
