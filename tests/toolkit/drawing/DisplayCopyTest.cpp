#include "toolkit/drawing/DisplayCopy.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
const wxSize kPicture(41, 29);
const wxSize kArea(90, 70);

// Colours and alpha that change from pixel to pixel, so that a lost channel, a shifted copy
// or alpha blended twice all show.
wxImage picture(bool alpha)
{
    wxImage image(kPicture);
    if (alpha)
        image.InitAlpha();
    for (int y = 0; y < kPicture.y; ++y)
        for (int x = 0; x < kPicture.x; ++x)
        {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 6), static_cast<unsigned char>(255 - y * 8),
                         static_cast<unsigned char>((x * y) % 256));
            if (alpha)
                image.SetAlpha(x, y, static_cast<unsigned char>((x * 13 + y * 7) % 256));
        }
    return image;
}

wxBitmap alphaBitmap()
{
    return wxBitmap(picture(true), 32);
}

// Opaque, its mask cutting a diagonal band and a hole out of it.
wxBitmap maskedBitmap()
{
    wxImage image = picture(false);
    for (int y = 0; y < kPicture.y; ++y)
        for (int x = 0; x < kPicture.x; ++x)
            if ((x + y) % 9 < 3 || (x > 15 && x < 22 && y > 10 && y < 17))
                image.SetRGB(x, y, 255, 0, 255);
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image, 24);
}

// The same pixels as an image surface of cairo's own.
cairo_surface_t* alphaSurface()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPicture.x, kPicture.y);
    cairo_t* cr = cairo_create(surface);
    for (int y = 0; y < kPicture.y; ++y)
        for (int x = 0; x < kPicture.x; ++x)
        {
            cairo_set_source_rgba(cr, x * 6 / 255.0, (255 - y * 8) / 255.0, ((x * y) % 256) / 255.0,
                                  ((x * 13 + y * 7) % 256) / 255.0);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
    return surface;
}

// Stripes under the picture, for what its alpha and mask let through.
void drawGround(wxDC& dc)
{
    dc.SetBackground(wxBrush(wxColour(20, 90, 160)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int x = 0; x < kArea.x; x += 6)
    {
        dc.SetBrush(wxBrush(wxColour(static_cast<unsigned char>(200 - x), 180, static_cast<unsigned char>(x * 2))));
        dc.DrawRectangle(x, 0, 3, kArea.y);
    }
}

struct Case
{
    const char* what;
    wxBitmap bitmap;
    bool useMask;
    bool surface;
    wxPoint at;
};

// One picture drawn at every paint, through a copy or as it is.
void drawPicture(wxDC& dc, const Case& c, DisplayCopy* copy, cairo_surface_t* surface)
{
    drawGround(dc);
    if (c.surface)
    {
        auto* cr = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
        if (copy != nullptr)
            copy->fill(cr, surface, c.at.x, c.at.y);
        else
        {
            cairo_save(cr);
            cairo_set_source_surface(cr, surface, c.at.x, c.at.y);
            cairo_rectangle(cr, c.at.x, c.at.y, kPicture.x, kPicture.y);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    else if (copy != nullptr)
        copy->draw(dc, c.bitmap, c.at.x, c.at.y, c.useMask);
    else
        dc.DrawBitmap(c.bitmap, c.at.x, c.at.y, c.useMask);
}

class PicturePanel : public wxWindow
{
public:
    PicturePanel(wxWindow* parent, const wxPoint& at, const std::function<void(wxDC&)>& paint)
        : wxWindow(parent, wxID_ANY, at, kArea), m_paint(paint)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            m_paint(dc);
            ++paints;
        });
    }
    int paints = 0;

private:
    std::function<void(wxDC&)> m_paint;
};

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

std::vector<Case> cases()
{
    return {{"alpha bitmap", alphaBitmap(), true, false, wxPoint(7, 5)},
            {"masked bitmap", maskedBitmap(), true, false, wxPoint(3, 9)},
            {"masked bitmap drawn without its mask", maskedBitmap(), false, false, wxPoint(30, 20)},
            {"image surface", wxBitmap(), false, true, wxPoint(11, 4)}};
}
} // namespace

// On a window the copy is made once and drawn at every later paint, with the pixels that
// drawing the picture itself leaves: colours, alpha and mask as they are, in its place.
TEST(DisplayCopyTest, OnScreenACopyMadeOnceDrawsThePicturesOwnPixels)
{
    cairo_surface_t* surface = alphaSurface();
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.what);
        DisplayCopy copy;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "display copy", wxPoint(0, 0), wxSize(220, 100));
        auto* direct = new PicturePanel(frame, wxPoint(0, 0), [&](wxDC& dc) { drawPicture(dc, c, nullptr, surface); });
        auto* copied = new PicturePanel(frame, wxPoint(110, 0), [&](wxDC& dc) { drawPicture(dc, c, &copy, surface); });
        frame->Show();
        ASSERT_TRUE(EventPump::until([&] { return direct->paints > 0 && copied->paints > 0; }, 3000));
        for (int again = 0; again < 3; ++again)
        {
            const int paints = copied->paints;
            copied->Refresh();
            ASSERT_TRUE(EventPump::until([&] { return copied->paints > paints; }, 3000));
        }
        EventPump::forMs(100);
        EXPECT_EQ(copy.copies(), 1u);
        EXPECT_GE(copy.copyDraws(), 4u);
        EXPECT_TRUE(samePixels(CanvasProbes::screenImage(copied), CanvasProbes::screenImage(direct)));
        frame->Destroy();
        EventPump::forMs(10);
    }
    cairo_surface_destroy(surface);
}

// Into a bitmap the picture is drawn as it is: no copy, the same pixels.
TEST(DisplayCopyTest, InMemoryThePictureIsDrawnItself)
{
    cairo_surface_t* surface = alphaSurface();
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.what);
        DisplayCopy copy;
        wxBitmap byCopy(kArea, 24);
        wxBitmap itself(kArea, 24);
        {
            wxMemoryDC dc(byCopy);
            drawPicture(dc, c, &copy, surface);
        }
        {
            wxMemoryDC dc(itself);
            drawPicture(dc, c, nullptr, surface);
        }
        EXPECT_EQ(copy.copies(), 0u);
        EXPECT_EQ(copy.copyDraws(), 0u);
        EXPECT_TRUE(samePixels(byCopy.ConvertToImage(), itself.ConvertToImage()));
    }
    cairo_surface_destroy(surface);
}

// A new picture, a bitmap of other data, is copied anew; a bitmap sharing the data of the
// one copied is not, and what shows is the new picture.
TEST(DisplayCopyTest, OnScreenANewPictureIsCopiedAnew)
{
    DisplayCopy copy;
    const wxBitmap first = alphaBitmap();
    const wxBitmap second = maskedBitmap();
    wxBitmap shown = first;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "display copy", wxPoint(0, 0), wxSize(220, 100));
    auto* panel = new PicturePanel(frame, wxPoint(0, 0), [&](wxDC& dc) {
        drawGround(dc);
        copy.draw(dc, shown, 4, 4, true);
    });
    auto* direct = new PicturePanel(frame, wxPoint(110, 0), [&](wxDC& dc) {
        drawGround(dc);
        dc.DrawBitmap(second, 4, 4, true);
    });
    frame->Show();
    ASSERT_TRUE(EventPump::until([&] { return panel->paints > 0 && direct->paints > 0; }, 3000));
    const auto repaint = [&] {
        const int paints = panel->paints;
        panel->Refresh();
        return EventPump::until([&] { return panel->paints > paints; }, 3000);
    };
    const struct
    {
        const char* what;
        wxBitmap bitmap;
        unsigned copies;
    } steps[] = {{"a bitmap sharing the data", wxBitmap(first), 1},
                 {"another bitmap", second, 2},
                 {"the same again", second, 2}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        shown = step.bitmap;
        ASSERT_TRUE(repaint());
        EXPECT_EQ(copy.copies(), step.copies);
    }
    EventPump::forMs(100);
    EXPECT_TRUE(samePixels(CanvasProbes::screenImage(panel), CanvasProbes::screenImage(direct)));
    frame->Destroy();
    EventPump::forMs(10);
}
