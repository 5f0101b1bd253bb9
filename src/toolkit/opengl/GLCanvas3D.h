/*
 * Adds a camera, mouse steering and lighting to the base's context and repaint handling. Camera
 * and scene extent are the shared state: the mouse handlers and fitView change the camera, and
 * setupView reads it when a frame is drawn. A subclass still has to supply render.
 */
#pragma once

#include "toolkit/opengl/GLCanvasBase.h"
#include "toolkit/opengl/OpenGLVector.h"

class OpenGLCamera;

// A lit, depth-tested scene seen through an orbiting camera: left drag turns it, the wheel
// moves it in and out. The drawer hands the scene's extent over for fitView.
class GLCanvas3D : public GLCanvasBase
{
public:
    GLCanvas3D(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas3D");
    ~GLCanvas3D() override;

    void OnSize(wxSizeEvent& event) override;
    void initGL() override;
    // Replaces both matrices, so it belongs before any drawing that relies on the view.
    virtual void setupView();
    virtual void fitView();
    // Red, green and blue lines of length 30 along x, y and z, in the coordinates of the current
    // modelview matrix.
    virtual void drawAxes();
    virtual void OnMouseWheel(wxMouseEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnRightDown(wxMouseEvent& event);
    virtual void OnRightUp(wxMouseEvent& event);
    virtual void OnMotion(wxMouseEvent& event);

    // Switches on the first count lights, capped at what the GL implementation offers.
    void setupLights(int count);
    void setLightPosition(int light, float x, float y, float z, float w);
    void setLightColour(int light, float r, float g, float b, float a, int kind);

    // The canvas keeps ownership; the pointer is valid only as long as the canvas is.
    OpenGLCamera* getCamera() const { return m_camera; }
    double getSceneSize() const { return m_sceneSize; }
    const OpenGLVector& getSceneCentre() const { return m_sceneCentre; }
    // Written by the drawer when it is destroyed.
    void setSceneBounds(const OpenGLVector& centre, double size);

    // Serves both as the far clipping distance and as the wheel's upper limit for the camera
    // distance.
    static constexpr double FAR_PLANE = 50.0;

protected:
    void applySize(const wxSize& size) override;

private:
    void onSizeEvent3D(wxSizeEvent& event) { OnSize(event); }
    // The bound handlers forward to the virtual methods, so a subclass overrides those without
    // binding anything again.
    void onWheel(wxMouseEvent& event) { OnMouseWheel(event); }
    void onLeftDown(wxMouseEvent& event) { OnLeftDown(event); }
    void onLeftUp(wxMouseEvent& event) { OnLeftUp(event); }
    void onRightDown(wxMouseEvent& event) { OnRightDown(event); }
    void onRightUp(wxMouseEvent& event) { OnRightUp(event); }
    void onMotion(wxMouseEvent& event) { OnMotion(event); }
    // False leaves the background unerased; the frame is cleared by GL anyway.
    void requestRepaint() { Refresh(false); }

    OpenGLCamera* m_camera;
    double m_sceneSize = 1.0;
    OpenGLVector m_sceneCentre{0, 0, 0, 1};
    // True between a button press taken here and its release.
    bool m_leftDragging = false;
    bool m_rightDragging = false;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
};
