#pragma once

#include "foundation/common/QuorObjArray.h"
#include "toolkit/opengl/OpenGLVector.h"

// Owning array of point copies, for the 3D point lists of the drawer.
QUOR_DECLARE_OBJARRAY(OpenGLVector, OpenGLVectorArray);
