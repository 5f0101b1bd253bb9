#include "foundation/geometry/Camera3D.h"
#include "foundation/geometry/Point4D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The camera as the 3D table view sets it, on a 200 x 100 area.
Camera3D viewCamera()
{
    Camera3D camera;
    camera.viewport[2] = 200;
    camera.viewport[3] = 100;
    camera.window[0] = -0.5;
    camera.window[1] = -0.5;
    camera.window[2] = 1.0;
    camera.window[3] = 1.0;
    camera.eye = Point3D(0, 0, -1);
    camera.direction = Point3D(0, 0, -1);
    camera.up = Point3D(0, 1, 0);
    camera.shift = Point3D(0, 0, 1.5);
    camera.nearPlane = 0.5;
    camera.farPlane = 1.5;
    camera.zoom = 1.0;
    return camera;
}

Point4D project(const Matrix4D& m, double x, double y, double z)
{
    Point4D p = Point4D(x, y, z, 1.0) * m;
    p.homogenize();
    return p;
}

// Looking down -z from (0, 0, -1): right = dir x up = (1, 0, 0), up stays (0, 1, 0), and a scene
// point has camera z = -(z + 1). The scene origin: camera (0, 0, -1), shifted (0, 0, -2.5),
// scaled by (-2, -2, 1/1.5) to (0, 0, -5/3); projected X = 100, Y = 50 and depth
// Z = 1.5 - 0.5 / (-5/3) = 1.8. A point 0.25 to the right: scaled x -0.5, X = -0.5 * 100 / (-5/3)
// + 100 = 130; 0.25 up: Y = -0.5 * 50 / (-5/3) + 50 = 65.
TEST(Camera3DTest, ComposedMatrixProjectsTheSceneAroundTheViewportCentre)
{
    Camera3D camera = viewCamera();
    const Matrix4D m = camera.computeMatrix();
    const Point4D origin = project(m, 0, 0, 0);
    EXPECT_NEAR(100.0, origin.x, 1e-9);
    EXPECT_NEAR(50.0, origin.y, 1e-9);
    EXPECT_NEAR(1.8, origin.z, 1e-9);
    EXPECT_NEAR(130.0, project(m, 0.25, 0, 0).x, 1e-9);
    EXPECT_NEAR(65.0, project(m, 0, 0.25, 0).y, 1e-9);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m.m[i], camera.matrix.m[i]);
}

// Zoom 2 halves the scale: 0.25 to the right lands 15 pixels from the centre instead of 30.
// A shift of 0.1 in y centres the point 0.1 up.
TEST(Camera3DTest, ZoomAndShiftMoveThePicture)
{
    Camera3D camera = viewCamera();
    camera.zoom = 2.0;
    EXPECT_NEAR(115.0, project(camera.computeMatrix(), 0.25, 0, 0).x, 1e-9);
    camera = viewCamera();
    camera.shift = Point3D(0, 0.1, 1.5);
    EXPECT_NEAR(50.0, project(camera.computeMatrix(), 0, 0.1, 0).y, 1e-9);
}

// A zero direction cannot be normalized and gives singular axes: the view part stays the
// identity instead of dividing by zero.
TEST(Camera3DTest, ZeroDirectionKeepsTheIdentityView)
{
    Camera3D camera = viewCamera();
    camera.direction = Point3D(0, 0, 0);
    const Matrix4D m = camera.computeMatrix();
    for (double v : m.m)
        EXPECT_TRUE(std::isfinite(v));
    // Without the view part the origin is only shifted and scaled: z = -1.5 / 1.5 = -1.
    const Point4D origin = project(m, 0, 0, 0);
    EXPECT_NEAR(100.0, origin.x, 1e-9);
    EXPECT_NEAR(1.5 - 0.5 / -1.0, origin.z, 1e-9);
}
}
