/*
 * Checks the drawer's 3D work on a real canvas: coloured boxes, tessellated polygons, solids and
 * the bounds that grow as things are drawn. Pixel tests go through drawFlat(), where coordinates
 * from -1 to 1 span the 128 pixel canvas and 0 falls in its middle. The last test repeats some of
 * the calls on a 2D canvas, where lines and boxes in space must leave no pixels.
 */
#include "toolkit/opengl/OpenGLDrawer.h"

#include "GLTestCanvas.h"

#include <gtest/gtest.h>

namespace
{
class OpenGLDrawer3DTest : public GLCanvasFixture<SceneCanvas3D>
{
protected:
    // Unlit, with identity matrices: the box's -z face fills the middle of the canvas.
    wxImage drawFlat(const std::function<void(OpenGLDrawer&)>& scene)
    {
        // The state is set inside the callback, so it replaces whatever the canvas prepared before
        // calling the scene.
        return draw([&](OpenGLDrawer& d) {
            glDisable(GL_LIGHTING);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            scene(d);
        });
    }
};

class OpenGLDrawerOn2DTest : public GLCanvasFixture<SceneCanvas2D>
{
};

ColourArray colours(std::initializer_list<wxColour> list)
{
    ColourArray a;
    for (const wxColour& c : list)
        a.Add(c);
    return a;
}
} // namespace

TEST_F(OpenGLDrawer3DTest, BoxColoursPerFaceAndPerCorner)
{
    const wxColour y(*wxYELLOW), x(*wxBLUE);
    struct Case
    {
        ColourArray colours;
        wxColour expected;
    };
    // Six colours are taken per face, and the third belongs to the -z face seen here. Eight are
    // taken per corner, the last four being those of that face. Seven fit neither scheme, so the
    // current colour, green, is used.
    const Case cases[] = {
        {colours({*wxRED, *wxRED, x, *wxRED, *wxRED, *wxRED}), x},
        {colours({y, y, y, y, x, x, x, x}), x},
        {colours({y, y, y, y, y, y, y}), *wxGREEN},
    };
    for (const Case& c : cases)
    {
        const wxImage image = drawFlat([&](OpenGLDrawer& d) {
            d.setColour(*wxGREEN);
            // A box of side 1 around the origin covers about pixels 32 to 96, so (64, 64) is
            // inside it and (5, 5) is outside.
            d.drawBox({0, 0, 0, 1}, 1, 1, 1, c.colours);
        });
        SCOPED_TRACE(c.colours.GetCount());
        EXPECT_EQ(image.GetRed(64, 64), c.expected.Red());
        EXPECT_EQ(image.GetGreen(64, 64), c.expected.Green());
        EXPECT_EQ(image.GetBlue(64, 64), c.expected.Blue());
        EXPECT_FALSE(lit(image, 5, 5));
    }
}

TEST_F(OpenGLDrawer3DTest, TessellatedColoursReachTheirOwnVertices)
{
    OpenGLVectorArray points;
    points.Add(OpenGLVector(-1, -1, 0, 1));
    points.Add(OpenGLVector(1, -1, 0, 1));
    points.Add(OpenGLVector(1, 1, 0, 1));
    points.Add(OpenGLVector(-1, 1, 0, 1));
    const wxImage image = drawFlat([&](OpenGLDrawer& d) {
        // Smooth shading blends the vertex colours. Flat shading would give each primitive a
        // single colour and hide which vertex got which.
        glShadeModel(GL_SMOOTH);
        d.drawTessellatedPolygon(points, colours({*wxRED, *wxRED, *wxBLUE, *wxBLUE}));
    });
    // Bottom of the window red, top blue.
    EXPECT_GT(image.GetRed(64, 125), 200);
    // The image is stored top row first, so row 2 lies close to y = 1, where the two blue vertices
    // are.
    EXPECT_GT(image.GetBlue(64, 2), 200);
}

TEST_F(OpenGLDrawer3DTest, SolidsLeaveTheMatrixAndDraw)
{
    GLint before = 0, after = 0;
    const wxImage image = drawFlat([&](OpenGLDrawer& d) {
        // A push without its pop inside one of the solids would show as a different depth after
        // the calls.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
        d.setColour(*wxWHITE);
        d.drawSphere(0.3, -0.5, 0, 0, true);
        d.drawCylinder(0.2, 0.5, 0.5, 0, -0.25, false, 0, 0);
        d.drawTeapot(0.2, 0, 0.6, 0, true);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    });
    EXPECT_EQ(before, after);
    // The sphere's centre at x = -0.5 falls on column 64 - 32 = 32.
    EXPECT_TRUE(lit(image, 32, 64));
    // The teapot stands at y = 0.6, near row 64 - 38 = 26. Any one of three nearby pixels is
    // enough, as its outline is irregular.
    EXPECT_TRUE(lit(image, 64, 25) || lit(image, 64, 20) || lit(image, 60, 22));
}

TEST_F(OpenGLDrawer3DTest, BoundsGrowWithWhatIsDrawn)
{
    m_canvas->makeCurrent();
    OpenGLDrawer d(m_canvas);
    EXPECT_TRUE(d.is3D());
    // With nothing drawn yet, the size on a 3D canvas is 1.
    EXPECT_EQ(d.getBoundsSize(), 1.0f);
    OpenGLVectorArray two;
    two.Add(OpenGLVector(0, 0, -4, 1));
    two.Add(OpenGLVector(0, 3, 0, 1));
    d.drawPolygon3D(two, ColourArray(), 1 | 2);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // The size is the diagonal of the box around the points: it spans 3 in y and 4 in z, so sqrt(9
    // + 16) = 5.
    EXPECT_NEAR(d.getBoundsSize(), 5.0f, 1e-5);
    d.drawLine3D({-2, 0, 0, 1}, {0, 0, 0, 1});
    const OpenGLVector centre = d.getBoundsCentre();
    // The line extends the existing box instead of replacing it: x now runs from -2 to 0, y from 0
    // to 3 and z from -4 to 0, which gives the centre (-1, 1.5, -2).
    EXPECT_FLOAT_EQ(centre.x, -1);
    EXPECT_FLOAT_EQ(centre.y, 1.5);
    EXPECT_FLOAT_EQ(centre.z, -2);
    d.resetState();
    EXPECT_EQ(d.getBoundsSize(), 1.0f);
}

TEST_F(OpenGLDrawerOn2DTest, ThreeDimensionalOnlyCallsDrawNothing)
{
    float size = 0;
    const wxImage image = draw([&](OpenGLDrawer& d) {
        d.setColour(*wxWHITE);
        // In pixel coordinates this line would cross (10, 64) and the box below would cover (64,
        // 64), the two pixels probed afterwards.
        d.drawLine3D({0, 64, 0, 1}, {128, 64, 0, 1});
        d.drawBox({64, 64, 0, 1}, 50, 50, 0.5, ColourArray());
        size = d.getBoundsSize();
        EXPECT_FALSE(d.is3D());
        EXPECT_FLOAT_EQ(d.getBoundsCentre().w, 1.0f);
    });
    // On a 2D canvas no bounds are kept, and the size is reported as -1.
    EXPECT_EQ(size, -1.0f);
    EXPECT_FALSE(lit(image, 64, 64));
    EXPECT_FALSE(lit(image, 10, 64));

    const wxImage sphere = draw([](OpenGLDrawer& d) {
        d.setColour(*wxWHITE);
        d.drawSphere(30, 64, 64, 0, true);
    });
    // Only the slab of the pixel projection's depth range shows: a ring around the centre.
    int litPixels = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            litPixels += lit(sphere, x, y) ? 1 : 0;
    EXPECT_GT(litPixels, 5);
}
