#include "foundation/platform/FirstShowSize.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace
{
// A window's first show, from its realisation until it has settled on the screen.
struct Settling
{
    // The frame it was sized with, until the manager's is learned.
    wxSize frame;
    // The most it had inside since, as far as the toolkit and the manager left it.
    wxSize had;
    // What its code sized it to before the show, each way an outer or an inside length, and
    // the frame the toolkit reckoned with then; kept until anyone else sizes it.
    bool kept = false;
    wxSize askedOuter;
    wxSize askedInside;
    wxSize guessed;
    bool outerX = false;
    bool outerY = false;
    // Where the toolkit left it when it took a frame told after the show.
    wxSize grownTo;
    // How often it was put back, and whether that is due when the pending events are handled.
    int restored = 0;
    bool restoreDue = false;
    // When it was first on the screen, when the manager was first seen to have told its frame,
    // and when it last changed size (µs).
    gint64 shownAt = 0;
    gint64 toldAt = 0;
    gint64 changedAt = 0;
    guint watch = 0;
};

const char* const kSettlingKey = "tunebench-first-show-settling";

// The manager answers a request to resize with the size asked; answers to earlier requests can
// come after a later one, each a moment lower than the window was made. A framed window that
// has not changed size for a while has settled, and any window on the screen for longer than a
// glance too.
constexpr gint64 kQuietUs = 500 * 1000;
constexpr gint64 kLongestUs = 3000 * 1000;
constexpr guint kWatchMs = 100;
// A loaded machine's manager can tell the frame seconds after the show; the toolkit then grows
// the window by it, however long after. A manager that never does is given up on after this.
constexpr gint64 kLongestUntoldUs = 30 * 1000 * 1000;

// Whether the window manager tells frames at all, and whether it has told this window's: until
// then the frame the window has is the toolkit's guess, whatever its size.
bool managerTellsFrames(GtkWidget* widget)
{
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return false;
    return gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(widget),
                                               gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) != FALSE;
}

bool frameTold(GtkWidget* widget)
{
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr)
        return false;
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool found = gdk_property_get(native, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                        gdk_atom_intern_static_string("CARDINAL"), 0, 4, FALSE, &type, &format,
                                        &length, &data) != FALSE;
    g_free(data);
    return found && length > 0;
}

wxTopLevelWindow* windowOf(GtkWidget* widget)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetHandle() == widget)
            return dynamic_cast<wxTopLevelWindow*>(window);
    return nullptr;
}

Settling* settlingOf(GtkWidget* widget)
{
    return static_cast<Settling*>(g_object_get_data(G_OBJECT(widget), kSettlingKey));
}

void endSettling(GtkWidget* widget)
{
    g_object_set_data(G_OBJECT(widget), kSettlingKey, nullptr);
}

gboolean watchSettling(gpointer data)
{
    auto* widget = static_cast<GtkWidget*>(data);
    Settling* settling = settlingOf(widget);
    if (settling == nullptr)
        return G_SOURCE_REMOVE;
    const gint64 now = g_get_monotonic_time();
    if (settling->shownAt == 0)
    {
        if (!gtk_widget_get_mapped(widget))
            return G_SOURCE_CONTINUE;
        settling->shownAt = now;
    }
    // The frame the manager told is taken by the toolkit as its notice of it is handled: quiet
    // is counted from the moment it was seen told.
    if (settling->toldAt == 0)
    {
        if (!managerTellsFrames(widget) || frameTold(widget))
            settling->toldAt = now;
        else if (now - settling->shownAt < kLongestUntoldUs)
            return G_SOURCE_CONTINUE;
        else
            settling->toldAt = now;
    }
    wxTopLevelWindow* window = windowOf(widget);
    // Framed as its last size event told: a frame the toolkit took since has its size event
    // still to come.
    const wxSize frame = window != nullptr ? window->GetSize() - window->GetClientSize() : wxSize();
    const bool framed = frame.y > 0 && frame == settling->frame;
    const gint64 quietSince = std::max(settling->changedAt, settling->toldAt);
    if (now - std::max(settling->shownAt, settling->toldAt) < kLongestUs &&
        (!framed || now - quietSince < kQuietUs))
        return G_SOURCE_CONTINUE;
    // The source ends with the data: it must not be removed twice.
    settling->watch = 0;
    endSettling(widget);
    return G_SOURCE_REMOVE;
}

// What the window's code sized it to, each way: its inside when the code asked for that (the
// toolkit holds it as the request of the client area until the show) or fitted it to its
// content (just the inside its sizer fits it to), else its outer size, the inside of which the
// toolkit left to the frame it guessed.
void takeAskedSize(wxTopLevelWindow* window, Settling& settling)
{
    const wxSize inside = window->GetClientSize();
    int width = -1;
    int height = -1;
    if (window->m_wxwindow != nullptr)
        gtk_widget_get_size_request(window->m_wxwindow, &width, &height);
    const wxSize fit = window->GetSizer() != nullptr ? window->GetSizer()->ComputeFittingClientSize(window) : wxSize();
    settling.kept = true;
    settling.askedOuter = window->GetSize();
    settling.askedInside = inside;
    settling.outerX = width != inside.x && fit.x != inside.x;
    settling.outerY = height != inside.y && fit.y != inside.y;
    settling.guessed = settling.askedOuter - inside;
}

// The first realisation of a top-level window is its first show, held back or not.
void startSettling(GtkWidget* widget)
{
    if (settlingOf(widget) != nullptr)
        return;
    wxTopLevelWindow* window = windowOf(widget);
    if (window == nullptr)
        return;
    auto* settling = new Settling;
    settling->had = window->GetClientSize();
    settling->frame = window->GetSize() - settling->had;
    takeAskedSize(window, *settling);
    settling->changedAt = g_get_monotonic_time();
    settling->watch = g_timeout_add(kWatchMs, watchSettling, widget);
    g_object_set_data_full(G_OBJECT(widget), kSettlingKey, settling, [](gpointer data) {
        auto* ended = static_cast<Settling*>(data);
        if (ended->watch != 0)
            g_source_remove(ended->watch);
        delete ended;
    });
}

// Runs after the window's own realisation, before anything is shown or laid out.
gboolean onRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL)
        return TRUE;
    startSettling(widget);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GdkWindow* native = gtk_widget_get_window(widget);
    // Only a window held back that way, realised at the stand-in size it was never laid out
    // at; menus, tips and every window realised at a size of its own keep theirs.
    if (native == nullptr || allocation.x != -1 || allocation.y != -1 || allocation.width != 2 ||
        allocation.height != 1)
        return TRUE;
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    if (width <= 2 || height <= 1)
        return TRUE;
    // Where it was placed, too: the manager places a window by the size it finds at its show,
    // and one the program placed would be shown at the screen's corner.
    int x = 0;
    int y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    gdk_window_move_resize(native, x, y, width, height);
    return TRUE;
}

// The least the content asks for inside the window; nothing when it does not say.
wxSize contentNeed(wxTopLevelWindow* window)
{
    if (wxSizer* sizer = window->GetSizer())
        return sizer->GetMinSize();
    // Without a sizer the window gives all its inside to its one part, if it has only one.
    auto* frame = dynamic_cast<wxFrame*>(window);
    wxWindow* only = nullptr;
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (frame != nullptr && (child == frame->GetMenuBar() || child == frame->GetToolBar() ||
                                 child == frame->GetStatusBar()))
            continue;
        if (only != nullptr)
            return wxSize();
        only = child;
    }
    return only != nullptr ? only->GetEffectiveMinSize() : wxSize();
}

// The part of the monitor the window stands on that panels and docks leave free.
wxSize workAreaOf(GtkWidget* widget)
{
    GdkWindow* native = gtk_widget_get_window(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = native != nullptr ? gdk_display_get_monitor_at_window(display, native) : nullptr;
    if (monitor == nullptr)
        monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return wxSize(INT_MAX, INT_MAX);
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return wxSize(area.width, area.height);
}

// The window has just taken the manager's frame, larger by the growth than the one it was
// sized with: its minimum keeps its inside, as it does at the window's next opening, where the
// toolkit reckons with the right frame. None is larger than the work area: a minimum the screen
// cannot hold keeps the window past its edge.
void keepLeastInside(wxTopLevelWindow* window, const wxSize& area, const wxSize& growth)
{
    wxSize least = window->GetMinSize();
    if (least.x > 0 && growth.x > 0)
        least.x += growth.x;
    if (least.y > 0 && growth.y > 0)
        least.y += growth.y;
    least.x = std::min(least.x, area.x);
    least.y = std::min(least.y, area.y);
    if (least != window->GetMinSize())
        window->SetMinSize(least);
}

// The inside gets back what it had, as far as the content needs and the work area holds. True
// when the window was resized for that.
bool keepContentRoom(wxTopLevelWindow* window, const wxSize& area, const wxSize& had)
{
    const wxSize need = contentNeed(window);
    const wxSize inside = window->GetClientSize();
    const wxSize frame = window->GetSize() - inside;
    const wxSize room(std::max(inside.x, std::min({had.x, need.x, area.x - frame.x})),
                      std::max(inside.y, std::min({had.y, need.y, area.y - frame.y})));
    if (room == inside)
        return false;
    // It sends a size event of its own, by which the content is laid out in the room.
    window->SetClientSize(room);
    return true;
}

// The outer size that gives the window what its code asked for within the frame: its inside
// as far as the work area holds it.
wxSize askedWithin(const Settling& settling, const wxSize& frame, const wxSize& area)
{
    return wxSize(settling.outerX ? settling.askedOuter.x
                                  : std::min(settling.askedInside.x + frame.x, std::max(area.x, settling.askedOuter.x)),
                  settling.outerY ? settling.askedOuter.y
                                  : std::min(settling.askedInside.y + frame.y, std::max(area.y, settling.askedOuter.y)));
}

// Whether the window stands where the toolkit leaves it when the manager's frame differs from
// the one it guessed: at the inside it reckoned with the guess, not at what its code asked.
bool atGuessedInside(wxTopLevelWindow* window, const Settling& settling, const wxSize& area)
{
    const wxSize inside = window->GetClientSize();
    const wxSize frame = window->GetSize() - inside;
    return settling.kept && frame != settling.guessed &&
           (inside == settling.askedInside || window->GetSize() == settling.grownTo) &&
           window->GetSize() != askedWithin(settling, frame, area);
}

// At most this many times: a late answer after that is the manager's last word.
constexpr int kMostRestores = 3;

// The frame the toolkit guessed from the last window it framed, maybe one of another kind, can
// differ from the one the manager gives; the toolkit keeps the inside it reckoned with the
// guess, and the window would open at other sizes than the next time. It gets what its code
// asked for with the real frame, as the next opening does. That waits until the events already
// queued are handled: among them the manager's answers to the toolkit's own earlier requests,
// which would undo it. Any other size, the user's or its code's, is theirs from then on. True
// when it is to be resized for that.
bool keepAskedSize(wxTopLevelWindow* window, Settling& settling, const wxSize& area)
{
    if (!settling.kept)
        return false;
    const wxSize frame = window->GetSize() - window->GetClientSize();
    if (window->GetSize() == askedWithin(settling, frame, area))
        return false;
    if (!atGuessedInside(window, settling, area))
    {
        settling.kept = false;
        return false;
    }
    if (settling.restoreDue)
        return true;
    if (settling.restored >= kMostRestores)
        return false;
    settling.restoreDue = true;
    // Queued on the window: it goes with the window if that is destroyed first.
    window->CallAfter([window] {
        auto* widget = static_cast<GtkWidget*>(window->GetHandle());
        Settling* still = widget != nullptr ? settlingOf(widget) : nullptr;
        if (still == nullptr)
        {
            // Settled meanwhile: its content is laid out where it stands.
            window->SendSizeEvent();
            return;
        }
        still->restoreDue = false;
        const wxSize area = workAreaOf(widget);
        if (!atGuessedInside(window, *still, area))
        {
            // Sized otherwise meanwhile: its content is laid out where it stands.
            window->SendSizeEvent();
            return;
        }
        ++still->restored;
        const wxSize frame = window->GetSize() - window->GetClientSize();
        const wxSize target = askedWithin(*still, frame, area);
        // The content's room is the inside it gets.
        still->had = target - frame;
        const wxSize before = window->GetSize();
        window->SetSize(target);
        // Held where it stands (by its minimum): its content is laid out there.
        if (window->GetSize() == before)
            window->SendSizeEvent();
    });
    return true;
}

// Sees every size event of a top-level window before the window does, so that a window whose
// first show takes room from its inside gets it back before its content is laid out there.
class FrameAdoption : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SIZE)
            return Event_Skip;
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        auto* widget = window != nullptr ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
        Settling* settling = widget != nullptr ? settlingOf(widget) : nullptr;
        if (settling == nullptr)
            return Event_Skip;
        const wxSize inside = window->GetClientSize();
        const wxSize frame = window->GetSize() - inside;
        settling->changedAt = g_get_monotonic_time();
        if (!window->IsShown())
        {
            // Sized again by its code before it is shown.
            settling->had = inside;
            settling->frame = frame;
            takeAskedSize(window, *settling);
            return Event_Skip;
        }
        if (window->IsMaximized() || window->IsFullScreen() || window->IsIconized())
        {
            endSettling(widget);
            return Event_Skip;
        }
        const wxSize area = workAreaOf(widget);
        if (!gtk_widget_get_visible(widget))
        {
            // Held back until the manager tells its frame. Sized again by its code meanwhile,
            // or shown at the frame it was sized with: that is what it has.
            if (frame == settling->frame)
            {
                settling->had = inside;
                return Event_Skip;
            }
            // The frame is learned now, and the toolkit keeps the outer size: the event tells
            // the size that took the room, and nobody lays out by it.
            keepLeastInside(window, area, frame - settling->frame);
            settling->frame = frame;
            if (keepAskedSize(window, *settling, area))
                return Event_Processed;
            return keepContentRoom(window, area, settling->had) ? Event_Processed : Event_Skip;
        }
        // A size the user drags the frame to is theirs.
        if (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY))
        {
            endSettling(widget);
            return Event_Skip;
        }
        // The frame told after the toolkit stopped waiting for it and showed the window with the
        // one it guessed: the toolkit grows the window by the difference, and its minimum, which
        // so keeps its inside as above, but past the work area for a window that filled it.
        if (frame != settling->frame)
        {
            keepLeastInside(window, area, wxSize());
            settling->frame = frame;
            settling->grownTo = window->GetSize();
        }
        if (keepAskedSize(window, *settling, area))
            return Event_Processed;
        if (keepContentRoom(window, area, settling->had))
            return Event_Processed;
        settling->had.IncTo(inside);
        return Event_Skip;
    }
};
}

bool FirstShowSize::settling(void* nativeWindow)
{
    auto* widget = static_cast<GtkWidget*>(nativeWindow);
    return widget != nullptr && GTK_IS_WINDOW(widget) && settlingOf(widget) != nullptr;
}

bool FirstShowSize::give(void* nativeWindow)
{
    auto* widget = static_cast<GtkWidget*>(nativeWindow);
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(widget) ||
        gtk_widget_get_realized(widget))
        return false;
    GtkAllocation current;
    gtk_widget_get_allocation(widget, &current);
    // A window laid out before keeps what it has.
    if (current.width > 1 || current.height > 1)
        return false;
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    // Measured first, as the toolkit wants before any layout; never less than the content needs.
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    GtkAllocation allocation{0, 0, std::max(width, least.width), std::max(height, least.height)};
    if (allocation.width <= 1 || allocation.height <= 1)
        return false;
    gtk_widget_size_allocate(widget, &allocation);
    return true;
}

namespace
{
void runOnMap(GtkWidget* widget, gpointer data)
{
    // Taken before the handler goes, and the work with it.
    const std::function<void()> work = *static_cast<std::function<void()>*>(data);
    g_signal_handlers_disconnect_by_data(widget, data);
    work();
}
}

void FirstShowSize::whenOnScreen(void* nativeWindow, std::function<void()> work)
{
    if (!work)
        return;
    auto* widget = static_cast<GtkWidget*>(nativeWindow);
    if (widget == nullptr || !GTK_IS_WIDGET(widget) || gtk_widget_get_mapped(widget))
    {
        work();
        return;
    }
    g_signal_connect_data(widget, "map", G_CALLBACK(runOnMap), new std::function<void()>(std::move(work)),
                          [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
                          G_CONNECT_AFTER);
}

void FirstShowSize::install()
{
    static const bool installed = [] {
        const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
        if (realize == 0 || g_signal_add_emission_hook(realize, 0, onRealize, nullptr, nullptr) == 0)
            return false;
        // For the life of the process: it is never removed.
        wxEvtHandler::AddFilter(new FrameAdoption);
        return true;
    }();
    (void)installed;
}
