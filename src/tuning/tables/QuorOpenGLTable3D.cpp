/*
 * Builds the 3D canvas under a fixed name and keeps the small and large steps, the two changes it
 * reports as successful.
 */
#include "tuning/tables/QuorOpenGLTable3D.h"

QuorOpenGLTable3D::QuorOpenGLTable3D(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : OpenGLWidgetBase3D(parent, id, pos, size, style, "GLCanvas3D")
{
}

bool QuorOpenGLTable3D::setSmallStep(double step)
{
    m_smallStep = step;
    return true;
}

bool QuorOpenGLTable3D::setLargeStep(double step)
{
    m_largeStep = step;
    return true;
}
