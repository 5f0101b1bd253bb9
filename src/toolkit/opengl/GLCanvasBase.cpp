/*
 * Manages the GL context and the paint cycle for its subclasses. Size and paint events both go
 * through makeCurrent, which creates the context when first possible and then runs initGL and
 * applySize once. A paint clears the back buffer, calls the subclass's render, swaps the buffers
 * and lets afterPaint draw on top.
 */
#include "toolkit/opengl/GLCanvasBase.h"

#include <wx/dcclient.h>

#include <GL/gl.h>

namespace
{
// A 32-bit depth buffer is seldom offered (Mesa gives 24), so fall back step by step.
wxGLAttributes pickAttributes()
{
    for (int depth : {32, 24, 16})
    {
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().MinRGBA(8, 8, 8, 8).Depth(depth).EndList();
        if (wxGLCanvas::IsDisplaySupported(attributes))
            return attributes;
    }
    // The last resort drops the colour minimum and is returned without a support check.
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}
} // namespace

GLCanvasBase::GLCanvasBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : wxGLCanvas(parent, pickAttributes(), id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, name)
{
    Bind(wxEVT_SIZE, &GLCanvasBase::onSizeEvent, this);
    Bind(wxEVT_ERASE_BACKGROUND, &GLCanvasBase::onEraseEvent, this);
    Bind(wxEVT_PAINT, &GLCanvasBase::onPaintEvent, this);
}

GLCanvasBase::~GLCanvasBase()
{
    delete m_context;
}

bool GLCanvasBase::makeCurrent()
{
    if (!IsShownOnScreen())
        return false;
    // Made once and kept, even if it turns out not to be OK; later calls then return false as
    // well.
    if (!m_context)
        m_context = new wxGLContext(this);
    if (!m_context->IsOK() || !SetCurrent(*m_context))
        return false;
    if (!m_initDone)
    {
        // Set before initGL, so a makeCurrent reached from inside it does not start the setup
        // again.
        m_initDone = true;
        initGL();
        applySize(GetClientSize());
    }
    return true;
}

void GLCanvasBase::OnSize(wxSizeEvent& event)
{
    // Skipped so that the default size handling, such as layout, still runs.
    event.Skip();
    if (makeCurrent())
        applySize(GetClientSize());
}

void GLCanvasBase::applySize(const wxSize& size)
{
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped to put y 0 at the top edge, as in window coordinates.
    glOrtho(0, size.x, size.y, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Left empty and not skipped, so no background is painted before the frame, which would flicker.
void GLCanvasBase::OnErase(wxEraseEvent&)
{
}

void GLCanvasBase::renderFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    // The depth is read before the push, so the loop below also removes this method's own matrix:
    // from depth 1, a render that leaves two matrices pushed ends at 4, and three pops restore 1.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glPushMatrix();
    glLoadIdentity();
    render();
    // A render that leaves matrices pushed would otherwise grow the stack every frame.
    glMatrixMode(GL_MODELVIEW);
    GLint now = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &now);
    for (; now > depth; --now)
        glPopMatrix();
    glFlush();
}

void GLCanvasBase::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this even when nothing is drawn, or the window is not marked
    // as repainted.
    wxPaintDC dc(this);
    if (!makeCurrent())
        return;
    renderFrame();
    SwapBuffers();
    afterPaint(dc);
}

void GLCanvasBase::afterPaint(wxPaintDC&)
{
}
