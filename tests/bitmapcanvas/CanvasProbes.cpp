/*
 * Reads pixels back from the X server's root window, and serializes processes that share a
 * display's pointer. Both readers open a display connection of their own, fetch a ZPixmap image
 * from the root window and unpack each pixel as 0xRRGGBB, so a window's picture includes whatever
 * covers it. The lock stands apart from them: an exclusive flock held for as long as its object
 * lives.
 */
#include "CanvasProbes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros clash with names in the other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

wxColour CanvasProbes::screenPixelAt(const wxPoint& screen)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return wxColour();
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.x, screen.y, 1, 1, AllPlanes, ZPixmap);
    // Stays an invalid colour when the read yields no image, as when no display opens.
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

wxImage CanvasProbes::screenImage(wxWindow* window)
{
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    // wxImage clears its pixels, so a failed read returns a black image of the client size, not an
    // invalid one.
    wxImage image(size);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return image;
    XImage* x = XGetImage(display, DefaultRootWindow(display), at.x, at.y, static_cast<unsigned>(size.x),
                          static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (x != nullptr)
    {
        for (int py = 0; py < size.y; ++py)
            for (int px = 0; px < size.x; ++px)
            {
                const unsigned long p = XGetPixel(x, px, py);
                image.SetRGB(px, py, static_cast<unsigned char>((p >> 16) & 0xff),
                             static_cast<unsigned char>((p >> 8) & 0xff), static_cast<unsigned char>(p & 0xff));
            }
        XDestroyImage(x);
    }
    XCloseDisplay(display);
    return image;
}

CanvasProbes::PointerLock::PointerLock()
{
    const char* display = std::getenv("DISPLAY");
    std::string name = "/tmp/tunebench-pointer-";
    // One lock file per display: ":0" gives /tmp/tunebench-pointer-_0.lock.
    for (const char* c = display ? display : ""; *c; ++c)
        name += (*c == '/' || *c == ':') ? '_' : *c;
    // O_CLOEXEC keeps an executed child from inheriting the descriptor and holding the lock on. If
    // the open fails, the object goes on without a lock.
    m_fd = ::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX);
}

CanvasProbes::PointerLock::~PointerLock()
{
    // Closing the descriptor releases the flock; the file stays for the next holder.
    if (m_fd >= 0)
        ::close(m_fd);
}
