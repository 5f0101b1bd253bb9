/*
 * Runs a real canvas inside a shown window, lets a test draw into it through a function and hands
 * the pixels back as an image. SetUp() builds the window and waits until the canvas context can be
 * made current. After that, draw() stores the scene in the canvas and calls renderFrame(), which
 * comes back through render() to that scene, where the drawer grabs the result. The canvas is held
 * at 128 by 128 pixels, so tests can name pixel positions directly.
 */
#pragma once

#include "toolkit/opengl/GLCanvas2D.h"
#include "toolkit/opengl/GLCanvas3D.h"
#include "toolkit/opengl/OpenGLDrawer.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <GL/gl.h>

#include <functional>
#include <memory>

// Canvases whose scene is a test's function, drawn into the back buffer and read back.
template <typename Base>
class SceneCanvas : public Base
{
public:
    explicit SceneCanvas(wxWindow* parent) : Base(parent, wxID_ANY, wxPoint(0, 0), wxSize(128, 128)) {}
    void render() override
    {
        if (scene)
            scene();
    }
    std::function<void()> scene;
};

using SceneCanvas2D = SceneCanvas<GLCanvas2D>;
using SceneCanvas3D = SceneCanvas<GLCanvas3D>;

inline bool lit(const wxImage& image, int x, int y, int threshold = 100)
{
    // Compares the sum of the three channels: pure red gives 255 and counts as lit, while a grey
    // of (30, 30, 30) gives 90 and does not.
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > threshold;
}

template <typename Canvas>
class GLCanvasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "gl test", wxDefaultPosition, wxSize(300, 300));
        m_panel = new wxPanel(m_frame);
        m_canvas = new Canvas(m_panel);
        m_frame->Show();
        // The context may not be ready right after Show(), so events are pumped until it is. A
        // fatal failure here keeps the test body from running.
        ASSERT_TRUE(EventPump::until([this] { return m_canvas->makeCurrent(); }, 15000));
        ASSERT_EQ(m_canvas->GetClientSize(), wxSize(128, 128));
    }
    void TearDown() override
    {
        // Destroy() on a frame only queues the deletion, so events are pumped to let it happen
        // before the next test. The panel and canvas go with their parent.
        m_frame->Destroy();
        EventPump::forMs(10);
    }

    // Draws the scene with a fresh drawer (smoothing off, so edges are exact) and reads the
    // whole canvas back, top row first.
    wxImage draw(const std::function<void(OpenGLDrawer&)>& scene)
    {
        m_canvas->makeCurrent();
        wxImage image;
        m_canvas->scene = [&] {
            OpenGLDrawer drawer(m_canvas);
            glDisable(GL_LINE_SMOOTH);
            glDisable(GL_POINT_SMOOTH);
            glDisable(GL_POLYGON_SMOOTH);
            scene(drawer);
            glFlush();
            image = drawer.grabImage(0, 0, 0, 0);
        };
        m_canvas->renderFrame();
        // The stored lambda refers to locals of this call, so it must not stay behind for a later
        // repaint.
        m_canvas->scene = nullptr;
        return image;
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    Canvas* m_canvas = nullptr;
};
