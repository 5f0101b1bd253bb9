/*
 * Loads GLU at run time and hands out its functions as a table of pointers. The first call of get
 * opens the library and looks up every function; later calls return the same result, whether that
 * is the table or null.
 */
#include "toolkit/opengl/GluLibrary.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/LibrarySymbol.h"

#include <dlfcn.h>

namespace
{
// Succeeds only if every function is found. The chain stops at the first one missing and may leave
// the table half filled, which is why get throws it away on failure.
bool open(GluLibrary& glu)
{
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's names from resolving symbols elsewhere.
    void* handle = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
    return handle &&
           LibrarySymbol::take(handle, "gluPerspective", glu.perspective) &&
           LibrarySymbol::take(handle, "gluLookAt", glu.lookAt) &&
           LibrarySymbol::take(handle, "gluNewQuadric", glu.newQuadric) &&
           LibrarySymbol::take(handle, "gluQuadricDrawStyle", glu.quadricDrawStyle) &&
           LibrarySymbol::take(handle, "gluSphere", glu.sphere) &&
           LibrarySymbol::take(handle, "gluCylinder", glu.cylinder) &&
           LibrarySymbol::take(handle, "gluDeleteQuadric", glu.deleteQuadric) &&
           LibrarySymbol::take(handle, "gluNewTess", glu.newTess) &&
           LibrarySymbol::take(handle, "gluTessCallback", glu.tessCallback) &&
           LibrarySymbol::take(handle, "gluTessBeginPolygon", glu.tessBeginPolygon) &&
           LibrarySymbol::take(handle, "gluTessBeginContour", glu.tessBeginContour) &&
           LibrarySymbol::take(handle, "gluTessVertex", glu.tessVertex) &&
           LibrarySymbol::take(handle, "gluTessEndContour", glu.tessEndContour) &&
           LibrarySymbol::take(handle, "gluTessEndPolygon", glu.tessEndPolygon) &&
           LibrarySymbol::take(handle, "gluDeleteTess", glu.deleteTess);
}
} // namespace

const GluLibrary* GluLibrary::get()
{
    // Opened once, by the GUI thread that draws first; kept for the whole run.
    static const GluLibrary* const library = [] {
        // The initialiser of a static local runs once, so a failure is also remembered and logged
        // a single time.
        auto* opened = new GluLibrary;
        if (open(*opened))
            return static_cast<const GluLibrary*>(opened);
        // Read before logging, as another dl call could replace the message; it is null when no
        // error is pending.
        const char* why = dlerror();
        Logger::logMessage(0, "GluLibrary: 3D views and shapes are not drawn, libGLU.so.1 cannot be opened: %s",
                           why ? why : "a call is missing");
        delete opened;
        return static_cast<const GluLibrary*>(nullptr);
    }();
    return library;
}
