/*
 * Hands construction to GLCanvas2D and answers the interface's setInitialSize with the window's
 * SetInitialSize, a separate function despite the spelling.
 */
#include "toolkit/opengl/OpenGLWidgetBase2D.h"

OpenGLWidgetBase2D::OpenGLWidgetBase2D(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : GLCanvas2D(parent, id, pos, size, style, name)
{
}

void OpenGLWidgetBase2D::setInitialSize(const wxSize& size)
{
    SetInitialSize(size);
}
