#include "CanvasProbes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros clash with names in the other headers.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

wxColour CanvasProbes::screenPixelAt(const wxPoint& screen)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return wxColour();
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.x, screen.y, 1, 1, AllPlanes, ZPixmap);
    wxColour colour;
    if (image)
    {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        colour = wxColour(static_cast<unsigned char>((pixel >> 16) & 0xff),
                          static_cast<unsigned char>((pixel >> 8) & 0xff), static_cast<unsigned char>(pixel & 0xff));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

namespace
{
// The process that made the window, as its toolkit noted it; 0 when not noted.
long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr)
    {
        if (type == XA_CARDINAL && format == 32 && items == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// Whether a shown window of another program lies over the area, above this program's windows
// there: the test programs share one display, and its pixels would be read as this one's.
bool coveredByOthers(Display* display, const wxRect& area)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return false;
    const long self = static_cast<long>(::getpid());
    bool ownSeen = false;
    bool covered = false;
    // Bottom to top: a window of another program counts once one of this program's lies under it.
    for (unsigned i = 0; i < count && !covered; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            attributes.c_class == InputOnly)
            continue;
        const wxRect at(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                        attributes.height + 2 * attributes.border_width);
        if (!at.Intersects(area))
            continue;
        if (windowPid(display, children[i]) == self)
            ownSeen = true;
        else if (ownSeen)
            covered = true;
    }
    if (children)
        XFree(children);
    return covered;
}
} // namespace

wxImage CanvasProbes::screenImage(wxWindow* window)
{
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    wxImage image(size);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return image;
    const wxRect area(at, size);
    // A window of another program over this one: wait until it goes (for a while), then let the
    // window paint what it uncovered before it is read. A read it came over meanwhile is taken
    // again.
    for (int reads = 0; reads < 3; ++reads)
    {
        bool waited = false;
        for (int tries = 0; tries < 200 && coveredByOthers(display, area); ++tries)
        {
            waited = true;
            EventPump::forMs(25);
        }
        if (waited)
            EventPump::forMs(100);
        XImage* x = XGetImage(display, DefaultRootWindow(display), at.x, at.y, static_cast<unsigned>(size.x),
                              static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
        if (x == nullptr)
            break;
        for (int py = 0; py < size.y; ++py)
            for (int px = 0; px < size.x; ++px)
            {
                const unsigned long p = XGetPixel(x, px, py);
                image.SetRGB(px, py, static_cast<unsigned char>((p >> 16) & 0xff),
                             static_cast<unsigned char>((p >> 8) & 0xff), static_cast<unsigned char>(p & 0xff));
            }
        XDestroyImage(x);
        if (!coveredByOthers(display, area))
            break;
    }
    XCloseDisplay(display);
    return image;
}

CanvasProbes::PointerLock::PointerLock()
{
    const char* display = std::getenv("DISPLAY");
    std::string name = "/tmp/tunebench-pointer-";
    for (const char* c = display ? display : ""; *c; ++c)
        name += (*c == '/' || *c == ':') ? '_' : *c;
    m_fd = ::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX);
}

CanvasProbes::PointerLock::~PointerLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
