#pragma once

#include <GL/glu.h>

// GLU, opened at the first 3D view, quadric or tessellated polygon: linked into the program,
// it was loaded at every start for the few views that draw in 3D.
struct GluLibrary
{
    // Null when the library or one of its calls is missing; the caller then draws nothing.
    static const GluLibrary* get();

    decltype(&gluPerspective) perspective = nullptr;
    decltype(&gluLookAt) lookAt = nullptr;
    decltype(&gluNewQuadric) newQuadric = nullptr;
    decltype(&gluQuadricDrawStyle) quadricDrawStyle = nullptr;
    decltype(&gluSphere) sphere = nullptr;
    decltype(&gluCylinder) cylinder = nullptr;
    decltype(&gluDeleteQuadric) deleteQuadric = nullptr;
    decltype(&gluNewTess) newTess = nullptr;
    decltype(&gluTessCallback) tessCallback = nullptr;
    decltype(&gluTessBeginPolygon) tessBeginPolygon = nullptr;
    decltype(&gluTessBeginContour) tessBeginContour = nullptr;
    decltype(&gluTessVertex) tessVertex = nullptr;
    decltype(&gluTessEndContour) tessEndContour = nullptr;
    decltype(&gluTessEndPolygon) tessEndPolygon = nullptr;
    decltype(&gluDeleteTess) deleteTess = nullptr;
};
