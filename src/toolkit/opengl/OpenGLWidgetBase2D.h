/*
 * Joins the adapter's interface to the canvas by multiple inheritance. The class stays abstract:
 * setInitialSize is answered here, while the interface's other operations are left to the derived
 * widget.
 */
#pragma once

#include "toolkit/opengl/GLCanvas2D.h"
#include "toolkit/opengl/OpenGLWidgetBase.h"

// An OpenGL widget on the flat pixel canvas.
class OpenGLWidgetBase2D : public OpenGLWidgetBase, public GLCanvas2D
{
public:
    OpenGLWidgetBase2D(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas2D");
    ~OpenGLWidgetBase2D() override = default;

    void setInitialSize(const wxSize& size) override;
};
