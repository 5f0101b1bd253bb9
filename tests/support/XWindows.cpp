/*
 * Looks at the display from outside the toolkit, over Xlib connections of its own that last for
 * one call or one polling try. Searches walk the window tree down from the root and match on
 * title, process id and visibility; the waits repeat such a search until it finds something or
 * time runs out. The other calls read geometry, shape and window manager properties, or send a
 * close request or move the pointer. Without a display they return zero, false or an empty result.
 */
#include "support/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstring>
#include <set>
#include <thread>

namespace
{
// Windows come and go while we walk the tree; a vanished one is not an error here.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process; with this one the failed call just reports
    // failure to its caller.
    return 0;
}

// One connection for one scope. d is null when no display could be opened, so users check it
// before the first request.
struct Display_
{
    Display* d = open();
    static Display* open()
    {
        // The handler is process-wide, not tied to a connection, so it can be set before there is
        // one.
        XSetErrorHandler(ignoreErrors);
        return XOpenDisplay(nullptr);
    }
    ~Display_()
    {
        if (d)
            XCloseDisplay(d);
    }
};

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is absent, empty or of
// another type; empty when the window has neither.
std::string windowTitle(Display* d, Window w)
{
    std::string title;
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes of title.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data)
    {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name)
    {
        title = name;
        XFree(name);
    }
    return title;
}

// The process id the window itself declares, or 0 when it declares none.
int windowPid(Display* d, Window w)
{
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    int pid = 0;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success && data)
    {
        // Xlib hands out format 32 items as longs, even where a long has 64 bits, hence the cast
        // to unsigned long.
        if (count == 1 && format == 32)
            pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// IsViewable also requires every ancestor to be mapped; a window that vanished counts as not
// shown.
bool shown(Display* d, Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

// Depth first, a window before its children, ending at the first match. A window that vanishes
// during the walk fails XQueryTree and is passed over with its subtree.
template <class Match>
Window findIn(Display* d, Window w, const Match& match)
{
    if (match(w))
        return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n))
    {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = findIn(d, children[i], match);
        if (children)
            XFree(children);
    }
    return found;
}

// A pid of 0 accepts the title from any process. The title is compared whole, and hidden windows
// match too.
Window find(Display* d, Window w, const std::string& title, int pid)
{
    return findIn(d, w, [&](Window c) { return windowTitle(d, c) == title && (pid == 0 || windowPid(d, c) == pid); });
}

// Tries at least once, even with a zero timeout. With 120 ms the tries come at about 0, 50 and 100
// ms, and it gives up at about 150, after the last sleep.
template <class Search>
unsigned long waitFor(Search search, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do
    {
        {
            // The inner scope closes the connection before the sleep, so each try starts with a
            // fresh one.
            Display_ display;
            if (display.d)
            {
                Window w = search(display.d);
                if (w)
                    return w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}
}

unsigned long XWindows::waitForWindow(const std::string& title, int pid, std::chrono::milliseconds timeout)
{
    return waitFor([&](Display* d) { return find(d, DefaultRootWindow(d), title, pid); }, timeout);
}

unsigned long XWindows::waitForWindowPastPortSetup(const std::string& title, int pid, std::chrono::milliseconds timeout)
{
    // Outlives the single tries, so each setup window is asked to close only once while it takes
    // its time to go.
    std::set<Window> closed;
    return waitFor(
        [&](Display* d) {
            // A setup window still hidden is not recorded, so a later try can close it once it
            // shows.
            const Window setup = find(d, DefaultRootWindow(d), "Serial Port Setup", pid);
            if (setup && shown(d, setup) && closed.insert(setup).second)
                requestClose(setup);
            return findIn(d, DefaultRootWindow(d), [&](Window w) {
                return windowTitle(d, w) == title && (pid == 0 || windowPid(d, w) == pid) && shown(d, w);
            });
        },
        timeout);
}

// Here 0 does not mean any process: the pid has to equal what windowPid() returns.
unsigned long XWindows::waitForShownWindow(int pid, std::chrono::milliseconds timeout)
{
    return waitFor(
        [&](Display* d) {
            return findIn(d, DefaultRootWindow(d), [&](Window w) { return windowPid(d, w) == pid && shown(d, w); });
        },
        timeout);
}

unsigned long XWindows::findWindow(const std::string& title, int pid)
{
    Display_ display;
    return display.d ? find(display.d, DefaultRootWindow(display.d), title, pid) : 0;
}

// Asks as a window manager's close button does, so the program may still refuse or put up a
// question. True means the message was sent, not that the window closed.
bool XWindows::requestClose(unsigned long window)
{
    Display_ display;
    if (!display.d)
        return false;
    XEvent ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(display.d, "WM_PROTOCOLS", True);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display.d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const Status ok = XSendEvent(display.d, window, False, NoEventMask, &ev);
    // Once this returns the server has passed the message on to the program.
    XSync(display.d, False);
    return ok != 0;
}

// The rectangles are relative to the window's own origin. Empty when the server lacks the shape
// extension.
std::vector<XWindows::ShapeRect> XWindows::boundingShape(unsigned long window)
{
    std::vector<ShapeRect> shape;
    Display_ display;
    int eventBase = 0;
    int errorBase = 0;
    if (!display.d || !XShapeQueryExtension(display.d, &eventBase, &errorBase))
        return shape;
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display.d, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i)
        shape.push_back({rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height});
    if (rectangles)
        XFree(rectangles);
    return shape;
}

// The window with its window manager frame, in root coordinates; rect is left untouched on
// failure.
bool XWindows::outerRect(unsigned long window, ShapeRect& rect)
{
    Display_ display;
    XWindowAttributes attributes;
    if (!display.d || !XGetWindowAttributes(display.d, window, &attributes))
        return false;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display.d, window, DefaultRootWindow(display.d), 0, 0, &x, &y, &child))
        return false;
    // These stay zero when no frame extents are set, and the result is then the bare window.
    long left = 0, right = 0, top = 0, bottom = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.d, window, XInternAtom(display.d, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data)
    {
        if (count == 4 && format == 32)
        {
            const auto* extents = reinterpret_cast<const unsigned long*>(data);
            left = static_cast<long>(extents[0]);
            right = static_cast<long>(extents[1]);
            top = static_cast<long>(extents[2]);
            bottom = static_cast<long>(extents[3]);
        }
        XFree(data);
    }
    // A 400 by 300 window at 100, 80 with extents 5, 5, 30, 5 gives 95, 50, 410, 335.
    rect = {static_cast<int>(x - left), static_cast<int>(y - top), static_cast<int>(attributes.width + left + right),
            static_cast<int>(attributes.height + top + bottom)};
    return true;
}

std::string XWindows::title(unsigned long window)
{
    Display_ display;
    return display.d ? windowTitle(display.d, window) : std::string();
}

XWindows::ShapeRect XWindows::workArea()
{
    Display_ display;
    if (!display.d)
        return {0, 0, 0, 0};
    const int screen = DefaultScreen(display.d);
    // The whole screen is the answer when the window manager publishes no work area.
    ShapeRect area{0, 0, DisplayWidth(display.d, screen), DisplayHeight(display.d, screen)};
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.d, DefaultRootWindow(display.d), XInternAtom(display.d, "_NET_WORKAREA", False), 0,
                           4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data)
    {
        // The property holds x, y, width and height for each desktop in turn; only the first
        // desktop's four are requested.
        if (count >= 4 && format == 32)
        {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                    static_cast<int>(values[3])};
        }
        XFree(data);
    }
    return area;
}

// Right and bottom edges are outside: x 10 with width 5 covers 10 to 14. The point must be in the
// same coordinates as the shape.
bool XWindows::shapeContains(const std::vector<ShapeRect>& shape, int x, int y)
{
    for (const ShapeRect& r : shape)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
            return true;
    return false;
}

bool XWindows::centrePointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    // With the root window as destination the position is absolute: 960, 540 on a 1920 by 1080
    // screen.
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) / 2,
                 DisplayHeight(display, screen) / 2);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// Managed windows from bottom to top, as the window manager lists them, so the last is the
// topmost; empty when it keeps no such list.
std::vector<unsigned long> XWindows::stackingOrder()
{
    std::vector<unsigned long> order;
    Display_ display;
    if (!display.d)
        return order;
    Atom stacking = XInternAtom(display.d, "_NET_CLIENT_LIST_STACKING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.d, DefaultRootWindow(display.d), stacking, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data)
    {
        if (format == 32)
        {
            const auto* windows = reinterpret_cast<const unsigned long*>(data);
            order.assign(windows, windows + count);
        }
        XFree(data);
    }
    return order;
}
