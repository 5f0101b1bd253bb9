/*
 * Compares text put out through a KeptTextLayout with the same text from the wxDC itself, in
 * extent and pixel by pixel. The DC's own output from the same run is the reference, so no
 * expected picture is stored and the installed fonts do not matter. Off screen, both passes go
 * through drawn() with equal settings; on screen, two panels paint the same table side by side.
 * The layouts() counter shows when a layout was built anew, which the pixels cannot tell.
 */
#include "viewers/gauges/KeptTextLayout.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstring>
#include <functional>

namespace
{
struct Look
{
    wxColour text;
    wxColour face;
};

struct FontCase
{
    wxFontFamily family;
    wxFontStyle style;
    wxFontWeight weight;
    bool underlined;
};

// What one drawing leaves on a picture of the face colour, the DC moved and scaled as a
// gauge's can be.
wxImage drawn(const Look& look, const wxFont& font, double scale, const std::function<void(wxDC&)>& draw)
{
    // At 24 bits there is no alpha channel, so comparing the colour bytes compares the whole
    // picture.
    wxBitmap bitmap(180, 90, 24);
    {
        // The inner block ends the DC's life, and with it its hold on the bitmap, before the
        // bitmap is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(look.face));
        dc.Clear();
        // With a scale of 1.5, text at 7, 5 falls on 3 + 10.5 and 2 + 7.5 device pixels, so half
        // pixels have to be rounded as the DC does.
        dc.SetDeviceOrigin(3, 2);
        dc.SetUserScale(scale, scale);
        dc.SetFont(font);
        dc.SetTextForeground(look.text);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first because memcmp reads as many bytes from b as a has, three to a
    // pixel.
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// The last look has text at alpha 128, so blending with the ground must match as well.
const Look kLooks[] = {{wxColour(255, 255, 255), wxColour(0, 0, 0)},
                       {wxColour(20, 20, 60), wxColour(230, 230, 210)},
                       {wxColour(255, 200, 0), wxColour(40, 0, 0)},
                       {wxColour(0, 255, 0, 128), wxColour(30, 30, 30)}};
const FontCase kFonts[] = {{wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false},
                           {wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false},
                           {wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, false},
                           {wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true}};
const int kPoints[] = {6, 11, 23, 40};
const double kScales[] = {1.0, 1.5};
// The degree sign lies outside ASCII, which is why the loops decode these texts with FromUTF8.
const char* const kTexts[] = {"0", "6234", "-12.75", "N/A", "1.2e+07 \u00b0C", "km/h"};
} // namespace

// One layout kept across every text, font, size, colour and scale gives the DC's own extents
// and pixels: changing the font, the text or only the colour never leaves a stale layout.
TEST(KeptTextLayoutTest, MeasuresAndDrawsAsTheDcDoesAcrossTextsFontsSizesAndLooks)
{
    // Stands outside the loops on purpose: each combination meets the layout left by the one
    // before.
    KeptTextLayout kept;
    int checked = 0;
    for (const FontCase& face : kFonts)
        for (const int points : kPoints)
        {
            wxFont font(points, face.family, face.style, face.weight, face.underlined);
            for (const double scale : kScales)
                for (const Look& look : kLooks)
                    for (const char* raw : kTexts)
                    {
                        const wxString text = wxString::FromUTF8(raw);
                        wxSize expected;
                        const wxImage old = drawn(look, font, scale, [&](wxDC& dc) {
                            // Measured on the DC that draws, since the extent depends on its font
                            // and scale.
                            expected = dc.GetTextExtent(text);
                            dc.DrawText(text, 7, 5);
                        });
                        wxSize got;
                        const wxImage now = drawn(look, font, scale, [&](wxDC& dc) {
                            got = kept.measure(dc, text);
                            kept.draw(dc, text, wxPoint(7, 5));
                        });
                        const wxString what = wxString::Format("'%s' %d pt family %d style %d weight %d scale %.1f "
                                                               "text #%02x%02x%02x",
                                                               text, points, face.family, face.style, face.weight,
                                                               scale, look.text.Red(), look.text.Green(),
                                                               look.text.Blue());
                        EXPECT_EQ(got, expected) << what;
                        EXPECT_TRUE(samePixels(now, old)) << what;
                        ++checked;
                    }
        }
    // Proves that the loops really ran, 768 times. A row added to or taken from one of the tables
    // changes this product.
    EXPECT_EQ(checked, 4 * 4 * 2 * 4 * 6);
}

// The layout is made again only for a new text, font or scale, not for each paint; texts the DC must draw itself (more
// than one line, on a filled text background) come out as it draws them.
TEST(KeptTextLayoutTest, LaysOutOnlyForANewTextOrFontAndLeavesOtherTextsToTheDc)
{
    KeptTextLayout kept;
    const Look look = kLooks[0];
    const wxFont font(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // One measurement and two drawings at different places share a layout, so the position plays
    // no part in whether it is kept.
    drawn(look, font, 1.0, [&](wxDC& dc) {
        kept.measure(dc, "4711");
        kept.draw(dc, "4711", wxPoint(1, 1));
        kept.draw(dc, "4711", wxPoint(9, 9));
    });
    EXPECT_EQ(kept.layouts(), 1u);
    // Every drawn() call has its own bitmap and DC, so the layout has to outlast the DC it was
    // made on.
    drawn(look, font, 1.0, [&](wxDC& dc) { kept.draw(dc, "4711", wxPoint(1, 1)); });
    EXPECT_EQ(kept.layouts(), 1u) << "a new paint of the same text";
    drawn(look, font, 1.0, [&](wxDC& dc) { kept.draw(dc, "4712", wxPoint(1, 1)); });
    EXPECT_EQ(kept.layouts(), 2u);
    drawn(look, wxFont(font).Bold(), 1.0, [&](wxDC& dc) { kept.draw(dc, "4712", wxPoint(1, 1)); });
    EXPECT_EQ(kept.layouts(), 3u);
    drawn(look, wxFont(font).Bold(), 2.0, [&](wxDC& dc) { kept.draw(dc, "4712", wxPoint(1, 1)); });
    EXPECT_EQ(kept.layouts(), 4u) << "another scale";
    // Bold() returns a new font object each time, so the kept layout must recognise an equal font
    // and not just the same object.
    drawn(look, wxFont(font).Bold(), 2.0, [&](wxDC& dc) { kept.draw(dc, "4712", wxPoint(1, 1)); });
    EXPECT_EQ(kept.layouts(), 4u);

    const struct
    {
        const char* text;
        bool solidBackground;
    } byTheDc[] = {{"12\n34", false}, {"1234", true}, {"", false}};
    for (const auto& each : byTheDc)
    {
        // Applied in both passes, so that the reference and the kept drawing start from the same
        // background mode.
        const auto setUp = [&](wxDC& dc) {
            if (each.solidBackground)
            {
                dc.SetBackgroundMode(wxSOLID);
                dc.SetTextBackground(wxColour(0, 0, 200));
            }
        };
        wxSize expected;
        const wxImage old = drawn(look, font, 1.0, [&](wxDC& dc) {
            setUp(dc);
            expected = dc.GetTextExtent(each.text);
            dc.DrawText(each.text, 4, 4);
        });
        wxSize got;
        const wxImage now = drawn(look, font, 1.0, [&](wxDC& dc) {
            setUp(dc);
            got = kept.measure(dc, each.text);
            kept.draw(dc, each.text, wxPoint(4, 4));
        });
        EXPECT_EQ(got, expected) << each.text;
        EXPECT_TRUE(samePixels(now, old)) << each.text;
    }
    // The count stays at 4 although font and scale went back to the first ones, so texts left to
    // the DC build no layout.
    EXPECT_EQ(kept.layouts(), 4u);
}

namespace
{
// A window that paints the table of texts, through the DC itself or through kept layouts.
class TextPanel : public wxWindow
{
public:
    TextPanel(wxWindow* parent, const wxPoint& at, bool kept)
        : wxWindow(parent, wxID_ANY, at, wxSize(420, 300)), m_kept(kept)
    {
        // Tells wx not to erase the background itself, so the paint handler has to fill the whole
        // window, as its Clear does.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler must create a wxPaintDC, or the window is not marked as painted.
            wxPaintDC dc(this);
            dc.SetBackground(wxBrush(wxColour(30, 30, 30)));
            dc.Clear();
            int y = 2;
            int row = 0;
            for (const FontCase& face : kFonts)
                for (const int points : {9, 17})
                {
                    dc.SetFont(wxFont(points, face.family, face.style, face.weight, face.underlined));
                    // Eight rows, four fonts in two sizes, go through the four text colours twice.
                    // The face colours of the looks are not used here; the ground is the same for
                    // all.
                    dc.SetTextForeground(kLooks[row % 4].text);
                    int x = 2;
                    for (const char* raw : kTexts)
                    {
                        const wxString text = wxString::FromUTF8(raw);
                        const wxSize extent = m_kept ? m_layout.measure(dc, text) : dc.GetTextExtent(text);
                        if (m_kept)
                            m_layout.draw(dc, text, wxPoint(x, y));
                        else
                            dc.DrawText(text, x, y);
                        // The next text starts where the measured extent ends, so one wrong
                        // measurement would shift the rest of the row and show in the pixels.
                        x += extent.GetWidth() + 3;
                    }
                    y += points * 2;
                    ++row;
                }
            // Raised at the end of the handler, so the test can wait for a finished paint.
            ++paints;
        });
    }
    int paints = 0;

private:
    bool m_kept;
    // One layout serves all 48 texts of a paint in turn and lives on into the next paint.
    KeptTextLayout m_layout;
};
} // namespace

// On screen the kept layouts draw the very pixels of the DC's own text drawing: a window's
// paint has its own font options and transformation, which the layouts follow.
TEST(KeptTextLayoutTest, OnScreenDrawsAsTheDcDoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "kept text", wxPoint(0, 0), wxSize(900, 340));
    // The panels are 420 wide and begin at 0 and 440, so neither covers the other when they are
    // read from the screen. The frame owns both.
    auto* byDc = new TextPanel(frame, wxPoint(0, 0), false);
    auto* kept = new TextPanel(frame, wxPoint(440, 0), true);
    frame->Show();
    EXPECT_TRUE(EventPump::until([&] { return byDc->paints > 0 && kept->paints > 0; }, 3000));
    // A second paint of the kept layouts, on a new paint context.
    kept->Refresh();
    EXPECT_TRUE(EventPump::until([&] { return kept->paints > 1; }, 3000));
    // The counter goes up inside the paint handler, possibly before the picture has reached the
    // screen, hence this extra time before reading it.
    EventPump::forMs(100);
    const wxImage old = CanvasProbes::screenImage(byDc);
    const wxImage now = CanvasProbes::screenImage(kept);
    EXPECT_TRUE(samePixels(now, old));
    frame->Destroy();
    EventPump::forMs(10);
}
