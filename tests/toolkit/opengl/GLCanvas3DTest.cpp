/*
 * Calls the 3D canvas's mouse handlers directly and reads the effect from its camera: the wheel
 * changes the distance, a left drag the yaw and pitch. The scene's centre and size limit the wheel
 * and determine the fitted view; they are set by hand or gathered by a drawer while it draws. A
 * final rendering checks that the camera really looks at the scene.
 */
#include "toolkit/opengl/GLCanvas3D.h"

#include "GLTestCanvas.h"
#include "toolkit/opengl/OpenGLCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class GLCanvas3DTest : public GLCanvasFixture<SceneCanvas3D>
{
protected:
    OpenGLCamera& camera() { return *m_canvas->getCamera(); }

    void wheel(int rotation)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        m_canvas->OnMouseWheel(event);
    }
    // The button state is separate from the event type, since OnMotion depends on whether the
    // button is still down during the move.
    wxMouseEvent mouse(wxEventType type, int x, int y, bool leftDown)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.SetLeftDown(leftDown);
        return event;
    }
};
} // namespace

TEST_F(GLCanvas3DTest, StartsAtTheCornerCamera)
{
    // A camera 5 units from the centre along each axis has the distance sqrt(3 x 25) and the pitch
    // asin(5 / sqrt(75)), about 35.264 degrees.
    EXPECT_NEAR(camera().getDistance(), std::sqrt(75.0), 1e-3);
    EXPECT_NEAR(camera().getYaw(), 135.0, 1e-3);
    EXPECT_NEAR(camera().getPitch(), 35.264, 1e-2);
    EXPECT_EQ(m_canvas->getSceneSize(), 1.0);
}

TEST_F(GLCanvas3DTest, WheelStepsByTheSignOnly)
{
    struct Step
    {
        int rotation;
        double distance;
    };
    // The steps build on each other: 8.0, 7.9, 7.8, 7.9, 8.0. A rotation of 5000 counts no more
    // than one of 1, and 0 leaves the camera in place.
    camera().setDistance(8.0f);
    const Step steps[] = {{120, 7.9}, {1, 7.8}, {-120, 7.9}, {-5000, 8.0}, {0, 8.0}};
    for (const Step& s : steps)
    {
        wheel(s.rotation);
        EXPECT_NEAR(camera().getDistance(), s.distance, 1e-4) << s.rotation;
    }
}

TEST_F(GLCanvas3DTest, WheelKeepsTheCameraOutsideTheCentreAndInsideTheFarPlane)
{
    struct Case
    {
        double sceneSize;
        float start;
        int rotation;
        double expected;
    };
    // The step grows with the scene, 0.1 at size 1 but at least 0.5 at size 10, where 1.5 reaches
    // the limit in one turn. At size 1 a tenth of the scene would be 0.1, so the fixed minimum of
    // 0.2 applies instead.
    const Case cases[] = {
        {10, 1.5f, 120, 1.0},   // a tenth of the scene
        {1, 0.25f, 120, 0.2},   // never nearer than 0.2
        {10, 49.5f, -120, 50.0}, // the far plane
        {1, 9.0f, -120, 9.1},    // no jump to one scene size
    };
    for (const Case& c : cases)
    {
        m_canvas->setSceneBounds(OpenGLVector(0, 0, 0, 1), c.sceneSize);
        // Set after the bounds, so that the wheel starts from exactly this distance.
        camera().setDistance(c.start);
        wheel(c.rotation);
        EXPECT_NEAR(camera().getDistance(), c.expected, 1e-4) << c.start;
    }
}

TEST_F(GLCanvas3DTest, LeftDragTurnsTheCamera)
{
    // The steps form one continuous drag, and the angles are changes within a step. Moving from x
    // = 64 to 96 gives 32 x 90 / 64 = 45 degrees, and 16 pixels down give 16 x 45 / 64 = 11.25.
    // The move without a button leaves the stored position at (96, 80), so the later move to (64,
    // 80) turns the yaw back by 45.
    struct Step
    {
        wxEventType type;
        int x, y;
        bool left;
        double dYaw, dPitch;
    };
    // 128 x 128: 64 pixels across turn the yaw by 90 degrees, the pitch by 45.
    const Step steps[] = {
        {wxEVT_MOTION, 90, 64, true, 0, 0},    // no press inside yet
        {wxEVT_LEFT_DOWN, 64, 64, true, 0, 0},
        {wxEVT_MOTION, 96, 64, true, -45, 0},  // right turns the yaw down
        {wxEVT_MOTION, 96, 80, true, 0, 11.25}, // down raises the pitch
        {wxEVT_MOTION, 64, 80, false, 0, 0},   // button no longer down
        {wxEVT_LEFT_DOWN, 10, 10, true, 0, 0}, // second press keeps the old position
        {wxEVT_MOTION, 64, 80, true, 45, 0},
        {wxEVT_LEFT_UP, 64, 80, false, 0, 0},
        {wxEVT_MOTION, 0, 0, true, 0, 0},
    };
    camera().setPosition(0, 100, 8);
    for (const Step& s : steps)
    {
        // Read before the handler runs, so each step is judged by its own change and not by the
        // sum.
        const double yaw = camera().getYaw(), pitch = camera().getPitch();
        wxMouseEvent event = mouse(s.type, s.x, s.y, s.left);
        if (s.type == wxEVT_LEFT_DOWN)
            m_canvas->OnLeftDown(event);
        else if (s.type == wxEVT_LEFT_UP)
            m_canvas->OnLeftUp(event);
        else
            m_canvas->OnMotion(event);
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        EXPECT_NEAR(camera().getYaw() - yaw, s.dYaw, 1e-2);
        EXPECT_NEAR(camera().getPitch() - pitch, s.dPitch, 1e-2);
    }
}

TEST_F(GLCanvas3DTest, FitViewUsesTheBoundsTheDrawerHandsOver)
{
    struct Case
    {
        std::function<void(OpenGLDrawer&)> scene;
        OpenGLVector centre;
        double size;
        double distance;
    };
    // An empty scene falls back to size 1 at the origin with distance 4; the others end up at
    // twice their size. The size is the diagonal of the bounds: for the 2 x 4 x 6 box sqrt(4 + 16
    // + 36) = sqrt(56).
    const Case cases[] = {
        {[](OpenGLDrawer&) {}, {0, 0, 0, 1}, 1, 4},
        {[](OpenGLDrawer& d) { d.extendBounds(10.0, 0.0, 0.0); }, {5, 0, 0, 1}, 10, 20},
        {[](OpenGLDrawer& d) { d.drawBoxBetween({0, 0, 0, 1}, {2, 4, 6, 1}, ColourArray()); },
         {1, 2, 3, 1},
         std::sqrt(56.0),
         2 * std::sqrt(56.0)},
    };
    for (const Case& c : cases)
    {
        // OpenGL calls act on the current context, so it is selected before the drawer is created.
        m_canvas->makeCurrent();
        {
            // The block ends the drawer's life before fitView reads the bounds.
            OpenGLDrawer drawer(m_canvas);
            c.scene(drawer);
        }
        m_canvas->fitView();
        EXPECT_NEAR(m_canvas->getSceneSize(), c.size, 1e-4);
        EXPECT_NEAR(camera().getCentre().x, c.centre.x, 1e-4);
        EXPECT_NEAR(camera().getCentre().y, c.centre.y, 1e-4);
        EXPECT_NEAR(camera().getCentre().z, c.centre.z, 1e-4);
        EXPECT_NEAR(camera().getDistance(), c.distance, 1e-3);
    }
}

TEST_F(GLCanvas3DTest, SetupViewLooksAtTheSceneCentre)
{
    const wxImage image = draw([this](OpenGLDrawer& d) {
        // The view has to be set up before anything is drawn, since OpenGL applies its matrices at
        // the time of each draw call.
        m_canvas->setupView();
        // With lighting off the box keeps its plain white, whatever the direction of its faces.
        glDisable(GL_LIGHTING);
        d.setColour(*wxWHITE);
        ColourArray none;
        d.drawBox({0, 0, 0, 1}, 2, 2, 2, none);
        m_canvas->drawAxes();
    });
    // The box surrounds the point looked at and must cover the middle of the image, while the
    // corner stays dark.
    EXPECT_TRUE(lit(image, 64, 64));
    EXPECT_FALSE(lit(image, 2, 2));
}
