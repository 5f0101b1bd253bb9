#pragma once

#include <wx/glcanvas.h>

class wxPaintDC;

// Common base of the OpenGL views: pixel format, the repaint cycle and the pixel projection
// on resize. wx 3.2 wants an explicit context that can be made current only once the
// window is realised, so the subclass's initGL runs at the first paint or size event.
class GLCanvasBase : public wxGLCanvas
{
public:
    GLCanvasBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas");
    ~GLCanvasBase() override;

    virtual void OnSize(wxSizeEvent& event);
    virtual void OnErase(wxEraseEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void initGL() = 0;
    virtual void render() = 0;
    virtual void afterPaint(wxPaintDC& dc);

    wxGLContext* getContext() const { return m_context; }
    // Makes the context current, creating it and running initGL the first time; false while
    // the window cannot take a context yet.
    bool makeCurrent();
    // Runs one repaint cycle into the back buffer without swapping (what OnPaint draws).
    void renderFrame();

protected:
    // The GL side of a resize, with the context current: viewport and pixel projection.
    virtual void applySize(const wxSize& size);

private:
    void onSizeEvent(wxSizeEvent& event) { OnSize(event); }
    void onEraseEvent(wxEraseEvent& event) { OnErase(event); }
    void onPaintEvent(wxPaintEvent& event) { OnPaint(event); }

    wxGLContext* m_context = nullptr;
    bool m_initDone = false;
};
