/*
 * Hands construction to GLCanvas3D and passes the interface's setInitialSize on to the window's
 * own SetInitialSize.
 */
#include "toolkit/opengl/OpenGLWidgetBase3D.h"

OpenGLWidgetBase3D::OpenGLWidgetBase3D(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : GLCanvas3D(parent, id, pos, size, style, name)
{
}

void OpenGLWidgetBase3D::setInitialSize(const wxSize& size)
{
    SetInitialSize(size);
}
