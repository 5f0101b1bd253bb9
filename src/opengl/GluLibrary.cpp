/*
 * Loads the GLU library at run time and fills a table with the addresses of its functions. get()
 * hands out that table, or null when the library or one of its functions is missing, so callers
 * have to test the result before drawing.
 */
#include "opengl/GluLibrary.h"

#include "common/Logger.h"

#include <dlfcn.h>

namespace
{
// The function type is deduced from the member, and nothing checks it against the library: the
// member's declaration must match the C signature.
template <class Function>
bool take(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool open(GluLibrary& glu)
{
    // RTLD_NOW resolves everything here, so a broken library fails now and not in the middle of
    // drawing.
    void* handle = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
    // The chain stops at the first failure, so a null handle never reaches dlsym().
    return handle && take(handle, "gluPerspective", glu.perspective) && take(handle, "gluLookAt", glu.lookAt) &&
           take(handle, "gluNewQuadric", glu.newQuadric) &&
           take(handle, "gluQuadricDrawStyle", glu.quadricDrawStyle) && take(handle, "gluSphere", glu.sphere) &&
           take(handle, "gluCylinder", glu.cylinder) && take(handle, "gluDeleteQuadric", glu.deleteQuadric) &&
           take(handle, "gluNewTess", glu.newTess) && take(handle, "gluTessCallback", glu.tessCallback) &&
           take(handle, "gluTessBeginPolygon", glu.tessBeginPolygon) &&
           take(handle, "gluTessBeginContour", glu.tessBeginContour) &&
           take(handle, "gluTessVertex", glu.tessVertex) && take(handle, "gluTessEndContour", glu.tessEndContour) &&
           take(handle, "gluTessEndPolygon", glu.tessEndPolygon) && take(handle, "gluDeleteTess", glu.deleteTess);
}
} // namespace

// The static also remembers a failure: there is one attempt and one log line per run.
const GluLibrary* GluLibrary::get()
{
    // Opened once, by the GUI thread that draws first; kept for the whole run.
    static const GluLibrary* const library = [] {
        auto* opened = new GluLibrary;
        if (open(*opened))
            return static_cast<const GluLibrary*>(opened);
        // Read before anything else can call the loader, because dlerror() reports the latest
        // error and then forgets it.
        const char* why = dlerror();
        Logger::logMessage(0, "GluLibrary: 3D views and shapes are not drawn, libGLU.so.1 cannot be opened: %s",
                           why ? why : "a call is missing");
        delete opened;
        return static_cast<const GluLibrary*>(nullptr);
    }();
    return library;
}
