/*
 * Sets two equal scroll bars side by side in one shown frame, one with wxWidgets' SetScrollbar and
 * the other with ScrollBarInPlace::set. After each step both must report the same values and paint
 * the same pixels, yet setting the second must not make the top-level window lay itself out. A GTK
 * signal handler counts the layouts into a fixture member, which is meaningful only once the event
 * loop has run for a while. The second test checks that moves made on the widget itself still
 * arrive as wx events.
 */
#include "foundation/platform/ScrollBarInPlace.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>

#include <cstdint>
#include <cstring>

namespace
{
// The parameters must follow GTK's size-allocate signal exactly, since G_CALLBACK casts the type
// away. The last one is the address of the fixture's counter.
void countAllocation(GtkWidget*, GdkRectangle*, gpointer counter)
{
    ++*static_cast<int*>(counter);
}

// Two bars alike in a shown frame, one set the toolkit's way and one in place, and the
// top-level window's layouts counted.
class ScrollBarInPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(40, 40), wxSize(420, 160));
        auto* panel = new wxPanel(m_frame);
        m_plain = new wxScrollBar(panel, wxID_ANY, wxPoint(20, 20), wxSize(360, 16), wxSB_HORIZONTAL);
        m_inPlace = new wxScrollBar(panel, wxID_ANY, wxPoint(20, 60), wxSize(360, 16), wxSB_HORIZONTAL);
        for (wxScrollBar* bar : {m_plain, m_inPlace})
            bar->SetScrollbar(0, 10, 100, 10);
        m_frame->Show();
        // The window settles before the handler is connected, so the layouts of its first showing
        // are not counted.
        EventPump::forMs(400);
        g_signal_connect(m_frame->GetHandle(), "size-allocate", G_CALLBACK(countAllocation), &m_layouts);
    }

    void TearDown() override
    {
        // Taken off before the window goes, so that no late signal writes to the fixture's
        // counter. Destroy only marks a top-level window for deletion; the event loop then carries
        // it out.
        g_signal_handlers_disconnect_by_data(m_frame->GetHandle(), &m_layouts);
        m_frame->Destroy();
        EventPump::forMs(20);
    }

    // The toolkit lays out and paints on its frame clock.
    void settle()
    {
        // The first wait lets a queued layout happen, the second lets the refresh be painted.
        EventPump::forMs(100);
        m_frame->Refresh();
        EventPump::forMs(100);
    }

    // The bar as the toolkit paints it now, off the screen: the display is shared with other
    // tests' windows.
    static wxImage shown(wxScrollBar* bar)
    {
        GtkWidget* widget = bar->GetHandle();
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        if (width <= 0 || height <= 0)
            return wxImage();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        // White goes underneath because the widget need not paint every pixel, and unpainted ones
        // have to be alike in both pictures.
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        gtk_widget_draw(widget, cr);
        cairo_destroy(cr);
        // Cairo asks for a flush before the pixels are read directly.
        cairo_surface_flush(surface);
        wxImage image(width, height);
        // A row may be longer than width * 4 bytes, so rows are stepped by the stride.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint32_t pixel = 0;
                // Each pixel is a 32-bit number in the machine's byte order, so it is copied whole
                // and split by shifts, not read byte by byte.
                std::memcpy(&pixel, pixels + y * stride + x * 4, sizeof pixel);
                image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
            }
        // The surface owns the pixel memory and may go only after the last read.
        cairo_surface_destroy(surface);
        return image;
    }

    // Sizes are compared first, so memcmp never reads past the smaller picture. Three bytes a
    // pixel; an invalid image equals nothing.
    static bool same(const wxImage& a, const wxImage& b)
    {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
    }

    wxFrame* m_frame = nullptr;
    wxScrollBar* m_plain = nullptr;
    wxScrollBar* m_inPlace = nullptr;
    int m_layouts = 0;
};
} // namespace

// Each step starts where the one before left both bars.
TEST_F(ScrollBarInPlaceTest, ShowsAndReportsWhatTheToolkitsWayDoesWithoutLayingTheWindowOut)
{
    // The cases meet the limits: position 500 with a thumb of 30 in a range of 200 lies beyond the
    // last place, 200 - 30 = 170, and the row of zeros has no range at all.
    struct Case
    {
        const char* what;
        int position;
        int thumb;
        int range;
        int page;
    } cases[] = {
        {"the thumb moves on", 40, 10, 100, 10},
        {"the range grows under a thumb at its end", 190, 10, 200, 10},
        {"the thumb widens", 0, 120, 200, 120},
        {"a position past the end", 500, 30, 200, 30},
        {"a long log's end, followed", 4400, 600, 5000, 600},
        {"the same log grown by a second's records", 4419, 600, 5019, 600},
        {"nothing in it", 0, 0, 0, 0},
        {"the start of a log again", 1, 50, 300, 50},
    };
    int plainLayouts = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxImage before = shown(m_inPlace);
        // Cleared right before each bar is set, so a counted layout belongs to that bar.
        m_layouts = 0;
        ScrollBarInPlace::set(m_inPlace, c.position, c.thumb, c.range, c.page);
        settle();
        EXPECT_EQ(m_layouts, 0);
        const wxImage inPlace = shown(m_inPlace);

        m_layouts = 0;
        m_plain->SetScrollbar(c.position, c.thumb, c.range, c.page);
        settle();
        plainLayouts += m_layouts;
        const wxImage plain = shown(m_plain);

        EXPECT_EQ(m_inPlace->GetThumbPosition(), m_plain->GetThumbPosition());
        EXPECT_EQ(m_inPlace->GetThumbSize(), m_plain->GetThumbSize());
        EXPECT_EQ(m_inPlace->GetRange(), m_plain->GetRange());
        EXPECT_EQ(m_inPlace->GetPageSize(), m_plain->GetPageSize());
        EXPECT_TRUE(same(inPlace, plain));
        // This step is too small to see: over the bar's 360 pixels, 4400 of 5000 lies at 316.8 and
        // 4419 of 5019 at about 317.0.
        if (c.position != 4419)
        {
            EXPECT_FALSE(same(before, inPlace)) << "the step shows";
        }
    }
    // The counting sees the layouts the toolkit's own way brings.
    EXPECT_GT(plainLayouts, 0);
}

// Dragged by the user, the bar still tells its handlers where it went.
TEST_F(ScrollBarInPlaceTest, TheUsersMovesStillReachTheHandlers)
{
    ScrollBarInPlace::set(m_inPlace, 10, 20, 200, 20);
    int told = -1;
    // The toolkit may report one change as different kinds of event, so several are bound to the
    // same variable. It starts at -1, which is no position.
    m_inPlace->Bind(wxEVT_SCROLL_CHANGED, [&](wxScrollEvent& event) { told = event.GetPosition(); });
    m_inPlace->Bind(wxEVT_SCROLL_THUMBTRACK, [&](wxScrollEvent& event) { told = event.GetPosition(); });
    m_inPlace->Bind(wxEVT_SCROLL_LINEDOWN, [&](wxScrollEvent& event) { told = event.GetPosition(); });
    m_inPlace->Bind(wxEVT_SCROLL_PAGEDOWN, [&](wxScrollEvent& event) { told = event.GetPosition(); });
    // Changing the value on the GTK widget raises value-changed, the signal a drag leads to as
    // well.
    gtk_range_set_value(GTK_RANGE(m_inPlace->GetHandle()), 70);
    EventPump::forMs(50);
    EXPECT_EQ(told, 70);
    EXPECT_EQ(m_inPlace->GetThumbPosition(), 70);
}
