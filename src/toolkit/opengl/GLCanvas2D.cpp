/*
 * Sets the GL state for flat, alpha-blended drawing; the base runs initGL once, with the context
 * current.
 */
#include "toolkit/opengl/GLCanvas2D.h"

#include <GL/gl.h>

GLCanvas2D::GLCanvas2D(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : GLCanvasBase(parent, id, pos, size, style, name)
{
}

void GLCanvas2D::initGL()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    // Without the depth test, what is drawn later covers what was drawn earlier.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 0);
}
