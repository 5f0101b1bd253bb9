#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

// What the dashboard adapter asks of a widget that draws with OpenGL; the adapter forwards its
// own widget operations of the same names here.
class OpenGLWidgetBase
{
public:
    virtual ~OpenGLWidgetBase() = default;

    virtual wxRegion GetShape() = 0;
    virtual wxRegion GetBorderRegion() = 0;
    virtual void updateWidget() = 0;
    virtual void refreshView() = 0;
    virtual void SetValue(double value) = 0;
    virtual void RedrawWidget() = 0;
    virtual void setInitialSize(const wxSize& size) = 0;
};
