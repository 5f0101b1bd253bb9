#pragma once

#include "foundation/common/Property.h"
#include "toolkit/opengl/OpenGLVector.h"

#include <wx/string.h>

// An eye circling a centre point: yaw turns about the vertical z axis, pitch lifts above the
// x-y plane, both in degrees. Distance, yaw and pitch are read from eye and centre each
// time, and setting one moves the eye with the other two kept. Only the translations move
// the centre.
class OpenGLCamera
{
public:
    // x, y and z of each point; w is 1.
    OpenGLCamera(OpenGLVector eye, OpenGLVector centre);
    virtual ~OpenGLCamera() = default;
    OpenGLCamera(const OpenGLCamera&) = delete;
    OpenGLCamera& operator=(const OpenGLCamera&) = delete;

    Property<OpenGLCamera, float> distance;
    Property<OpenGLCamera, float> yaw;
    Property<OpenGLCamera, float> pitch;

    float getDistance() const;
    float getYaw() const;
    float getPitch() const;
    // A negative distance is refused.
    void setDistance(float d);
    void setYaw(float degrees);
    void setPitch(float degrees);
    // Pitch held to [-89, 89] so that the up vector never lines up with the view. A negative
    // distance is refused: the eye would flip to the far side of the centre.
    void setPosition(float pitchDegrees, float yawDegrees, float d);

    // At right angles to the view, in its vertical plane, on the upper side.
    OpenGLVector getUpVector() const;
    const OpenGLVector& getEye() const { return m_eye; }
    const OpenGLVector& getCentre() const { return m_centre; }

    void translate(float dx, float dy, float dz);
    // Moves eye and centre by to - from.
    void translate(OpenGLVector from, OpenGLVector to);

    // "(ex, ey, ez)=>(cx, cy, cz) (yaw = ..., pitch = ...)".
    wxString toString() const;

private:
    OpenGLVector m_eye;
    OpenGLVector m_centre;
};
