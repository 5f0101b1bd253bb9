#pragma once

#include "toolkit/opengl/GLCanvasBase.h"

// Flat drawing in window pixels: blending on, depth test and lighting off.
class GLCanvas2D : public GLCanvasBase
{
public:
    GLCanvas2D(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas2D");

    void initGL() override;
};
