/*
 * Shows a lit scene through a camera that the mouse steers. The mouse handlers only change the
 * camera and ask for a repaint; setupView then turns the camera's state into the projection and
 * modelview matrices. The scene centre and size given to setSceneBounds decide where fitView
 * places the camera and how far one wheel step goes. The GL methods need the canvas's context to
 * be current.
 */
#include "toolkit/opengl/GLCanvas3D.h"

#include "toolkit/opengl/GluLibrary.h"
#include "toolkit/opengl/OpenGLCamera.h"

#include <GL/gl.h>

#include <algorithm>

GLCanvas3D::GLCanvas3D(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : GLCanvasBase(parent, id, pos, size, style, name),
      m_camera(new OpenGLCamera(OpenGLVector(-5, 5, 5, 1), OpenGLVector(0, 0, 0, 1)))
{
    // The base binds size to its own handler; OnSize is virtual, so that one call suffices.
    Bind(wxEVT_MOUSEWHEEL, &GLCanvas3D::onWheel, this);
    Bind(wxEVT_LEFT_DOWN, &GLCanvas3D::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GLCanvas3D::onLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &GLCanvas3D::onRightDown, this);
    Bind(wxEVT_RIGHT_UP, &GLCanvas3D::onRightUp, this);
    Bind(wxEVT_MOTION, &GLCanvas3D::onMotion, this);
}

GLCanvas3D::~GLCanvas3D()
{
    // The canvas owns the camera that getCamera hands out.
    delete m_camera;
}

void GLCanvas3D::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // When the context cannot be made current yet, nothing is lost: the first successful
    // makeCurrent applies the client size itself.
    if (makeCurrent())
        applySize(GetClientSize());
}

void GLCanvas3D::applySize(const wxSize& size)
{
    // The projection is left alone, unlike in the base, because setupView builds it from the
    // client size.
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLCanvas3D::initGL()
{
    glEnable(GL_LIGHTING);
    setupLights(1);
    glShadeModel(GL_SMOOTH);
    const GLfloat specular[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 50);
    // Set before GL_COLOR_MATERIAL is enabled further down, since enabling it makes the material
    // follow the current colour at once. From then on glColor sets the ambient and diffuse
    // material.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    // With LEQUAL, a fragment at the same depth as an earlier one still replaces it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Filled polygons are pushed slightly away from the viewer, so lines drawn on their edges are
    // not hidden by them.
    glPolygonOffset(0.0f, 0.5f);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
}

void GLCanvas3D::setupView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const wxSize size = GetClientSize();
    // A height of zero would divide by zero in the aspect ratio.
    const int h = std::max(1, size.y);
    const GluLibrary* glu = GluLibrary::get();
    // Without GLU the projection stays the identity and the matrix mode stays GL_PROJECTION.
    if (!glu)
        return;
    glu->perspective(120.0, double(size.x) / h, 0.1, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const OpenGLVector& eye = m_camera->getEye();
    const OpenGLVector& centre = m_camera->getCentre();
    const OpenGLVector up = m_camera->getUpVector();
    glu->lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    // The camera orbits a z-up world; scenes are given y-up.
    glRotatef(-90, 0, 0, 1);
    // GL applies the last call to a vertex first: scene (0, 1, 0) becomes (0, 0, 1) here, and the
    // turn about z leaves it there, so the scene's y axis points along the camera world's z.
    glRotatef(90, 1, 0, 0);
}

void GLCanvas3D::fitView()
{
    m_camera->translate(m_camera->getCentre(), m_sceneCentre);
    // Twice the scene size, but at least 4: size 1 gives 4, size 10 gives 20.
    m_camera->setDistance(float(std::max(2.0 * m_sceneSize, 4.0)));
    requestRepaint();
}

// Only stores the extent; the camera moves when fitView is called.
void GLCanvas3D::setSceneBounds(const OpenGLVector& centre, double size)
{
    m_sceneCentre = OpenGLVector(centre.x, centre.y, centre.z, 1);
    m_sceneSize = size;
}

void GLCanvas3D::drawAxes()
{
    glBegin(GL_LINES);
    glColor4f(1, 0, 0, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(30, 0, 0);
    glColor4f(0, 1, 0, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 30, 0);
    glColor4f(0, 0, 1, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 30);
    glEnd();
}

void GLCanvas3D::OnMouseWheel(wxMouseEvent& event)
{
    const int rotation = event.GetWheelRotation();
    // Only the direction counts, so one event is one step however large its rotation. With size 10
    // and distance 20, a forward step gives 19.
    const double s = rotation > 0 ? 1.0 : (rotation < 0 ? -1.0 : 0.0);
    double d = m_camera->getDistance() - s * m_sceneSize / 10.0;
    // Never through the centre of the scene, never beyond the far plane.
    const double nearest = std::max(m_sceneSize / 10.0, 0.2);
    // std::clamp needs its lower bound not above the upper one; the inner max keeps that true when
    // a tenth of the scene size exceeds FAR_PLANE.
    d = std::clamp(d, nearest, std::max(nearest, FAR_PLANE));
    m_camera->setDistance(float(d));
    requestRepaint();
}

void GLCanvas3D::OnLeftDown(wxMouseEvent& event)
{
    if (m_leftDragging)
    {
        event.Skip();
        return;
    }
    m_leftDragging = true;
    // The start point from which OnMotion measures its first step.
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
}

void GLCanvas3D::OnLeftUp(wxMouseEvent& event)
{
    if (!m_leftDragging)
    {
        event.Skip();
        return;
    }
    m_leftDragging = false;
    requestRepaint();
}

void GLCanvas3D::OnRightDown(wxMouseEvent& event)
{
    if (m_rightDragging)
    {
        event.Skip();
        return;
    }
    m_rightDragging = true;
    // The right button shares the last mouse position with the left drag, but OnMotion turns the
    // camera for the left button only.
    m_lastMouseX = event.GetX();
    m_lastMouseY = event.GetY();
}

void GLCanvas3D::OnRightUp(wxMouseEvent& event)
{
    if (!m_rightDragging)
    {
        event.Skip();
        return;
    }
    m_rightDragging = false;
    requestRepaint();
}

void GLCanvas3D::OnMotion(wxMouseEvent& event)
{
    // Both are needed: the press must have been taken by this canvas, and the button must still be
    // down.
    if (!(event.LeftIsDown() && m_leftDragging))
    {
        event.Skip();
        return;
    }
    const wxSize size = GetClientSize();
    const int x = event.GetX();
    const int y = event.GetY();
    // Half the client width turns the camera by 90 degrees and half the height by 45. In an 800 by
    // 600 window, 40 pixels to the left add 9 degrees of yaw, and 30 pixels down add 4.5 of pitch.
    // The max keeps a tiny window from dividing by zero.
    const double yaw = m_camera->getYaw() + (m_lastMouseX - x) / std::max(1.0, 0.5 * size.x) * 90.0;
    const double pitch = m_camera->getPitch() - (m_lastMouseY - y) / std::max(1.0, 0.5 * size.y) * 45.0;
    m_camera->setPosition(float(pitch), float(yaw), m_camera->getDistance());
    // Each step is measured from the previous event, not from the start of the drag.
    m_lastMouseX = x;
    m_lastMouseY = y;
    requestRepaint();
}

void GLCanvas3D::setupLights(int count)
{
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    count = std::min(count, int(maxLights));
    const GLfloat black[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    // A w of 0 makes this a direction rather than a place: the light comes from (1, 1, 1),
    // infinitely far away.
    const GLfloat position[] = {1, 1, 1, 0};
    for (int i = 0; i < count; ++i)
    {
        const GLenum light = GLenum(GL_LIGHT0 + i);
        glLightfv(light, GL_AMBIENT, black);
        glLightfv(light, GL_DIFFUSE, white);
        glLightfv(light, GL_SPECULAR, black);
        glLightfv(light, GL_POSITION, position);
        glEnable(light);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
}

void GLCanvas3D::setLightPosition(int light, float x, float y, float z, float w)
{
    const GLfloat position[] = {x, y, z, w};
    // GL transforms the position by the modelview matrix current at this call, so calling it
    // before or after setupView gives different results.
    glLightfv(GLenum(GL_LIGHT0 + light), GL_POSITION, position);
}

void GLCanvas3D::setLightColour(int light, float r, float g, float b, float a, int kind)
{
    const GLfloat colour[] = {r, g, b, a};
    // 1 is diffuse, 2 specular, and any other kind ambient.
    const GLenum which = kind == 1 ? GL_DIFFUSE : (kind == 2 ? GL_SPECULAR : GL_AMBIENT);
    glLightfv(GLenum(GL_LIGHT0 + light), which, colour);
}
