#pragma once

#include "toolkit/opengl/GLCanvas3D.h"
#include "toolkit/opengl/OpenGLWidgetBase.h"

// An OpenGL widget on the lit 3D canvas with its camera (the canvas deletes the camera).
class OpenGLWidgetBase3D : public OpenGLWidgetBase, public GLCanvas3D
{
public:
    OpenGLWidgetBase3D(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas3D");
    ~OpenGLWidgetBase3D() override = default;

    void setInitialSize(const wxSize& size) override;
};
