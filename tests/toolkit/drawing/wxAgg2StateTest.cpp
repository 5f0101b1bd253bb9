/*
 * Checks the drawing state that wxAgg2 holds between calls: pen, brush, shadow, own and external
 * font, and the stack behind saveState() and restoreState(). Most checks read the state back
 * through getters, and a few draw a shape to see its effect on pixels. Values taken from wxPen and
 * wxBrush follow different rules than those given to the single setters, which ignore sizes that
 * are not positive. Tests that load a font depend on systemFace() and are skipped where it finds
 * none.
 */
#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/filefn.h>
#include <wx/pen.h>

namespace
{
// Compared with the captured log, so it has to follow the wording of the logged message.
const char* const kEmptyStackError = "wxAgg::restoreState() exception - wxAggObjectStack: Stack is empty!";
}

TEST(wxAgg2StateTest, ShadowFromARadiusIsTwiceItsOffsetInMidGrey)
{
    wxAgg2 context(10, 10, *wxBLACK);
    EXPECT_FALSE(context.getShadow()->isShadow());
    // A single number sets the whole shadow: radius 3, both offsets 2 * 3 = 6, and opaque grey of
    // 0.5, which becomes the byte 128.
    context.setShadow(3);
    const wxAggBlur* shadow = context.getShadow();
    EXPECT_DOUBLE_EQ(shadow->getOffsetX(), 6.0);
    EXPECT_DOUBLE_EQ(shadow->getOffsetY(), 6.0);
    EXPECT_DOUBLE_EQ(shadow->getRadius(), 3.0);
    EXPECT_EQ(rgbaToRgba8(shadow->getColour()).r, 128);
    EXPECT_EQ(rgbaToRgba8(shadow->getColour()).g, 128);
    EXPECT_EQ(rgbaToRgba8(shadow->getColour()).b, 128);
    EXPECT_EQ(rgbaToRgba8(shadow->getColour()).a, 255);

    // The argument refers to the context's own shadow, so the setter has to cope with being handed
    // the object it overwrites.
    context.setShadow(*context.getShadow());
    EXPECT_DOUBLE_EQ(context.getShadow()->getRadius(), 3.0);
    context.setShadow(wxAggBlur(1, 2, 4, agg::rgba(0, 0, 1, 0.5)));
    EXPECT_DOUBLE_EQ(context.getShadow()->getOffsetY(), 2.0);
    context.resetShadow();
    EXPECT_FALSE(context.getShadow()->isShadow());
    EXPECT_DOUBLE_EQ(context.getShadow()->getOffsetX(), 0.0);
}

TEST(wxAgg2StateTest, AfterResetShadowAFillTouchesNothingOutsideItself)
{
    wxAgg2 context(40, 40, wxColour(10, 20, 30, 255));
    context.setShadow(3);
    context.resetShadow();
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    context.drawRect(10, 10, 10, 10);
    const wxImage image = imageOf(context);
    // Scans the whole buffer, since a leftover shadow could show up anywhere around the shape. The
    // filled range is half open: 10 to 19 on both axes.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            ASSERT_EQ(pixelAt(image, x, y), inside ? (Rgba{255, 0, 0, 255}) : (Rgba{10, 20, 30, 255}))
                << x << "," << y;
        }
}

TEST(wxAgg2StateTest, RestoreBringsBackPenBrushAndShadowInReverseOrder)
{
    wxAgg2 context(4, 4, *wxBLACK);
    context.setPenColour(wxColour(1, 1, 1));
    context.setBrushColour(wxColour(5, 5, 5));
    context.saveState();
    context.setPenColour(*wxRED);
    context.setBrushColour(*wxBLUE);
    context.setShadow(2);
    // Second entry on the stack: red pen, blue brush, shadow radius 2. The first restore must
    // return to this state and not to the one saved first.
    context.saveState();
    context.setPenColour(wxColour(3, 3, 3));
    context.setShadow(7);

    LogCapture log;
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), *wxRED);
    EXPECT_EQ(context.getBrush()->getColour(), *wxBLUE);
    EXPECT_DOUBLE_EQ(context.getShadow()->getRadius(), 2.0);
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 1, 1));
    EXPECT_EQ(context.getBrush()->getColour(), wxColour(5, 5, 5));
    EXPECT_FALSE(context.getShadow()->isShadow());
    EXPECT_FALSE(log.contains(kEmptyStackError));
    // A third restore after two saves finds the stack empty. It must log the error once and not
    // let an exception out.
    context.restoreState();
    EXPECT_EQ(log.count(kEmptyStackError), 1u);
}

TEST(wxAgg2StateTest, WxPenUserDashIsSolidAndItsWidthIsTakenAsItIs)
{
    wxAgg2 context(4, 4, *wxBLACK);
    // A user dash coming from a wxPen turns solid, unlike wxAggPen::STYLE_USER_DASH, which is
    // drawn dashed even without a list.
    context.setPen(wxPen(*wxGREEN, 3, wxPENSTYLE_USER_DASH));
    EXPECT_EQ(context.getPen()->getStyle(), wxAggPen::STYLE_SOLID);
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 3.0);
    // The wx default cap is round.
    EXPECT_EQ(context.getPen()->getLineCap(), 2);
    // A width of 0 is accepted from a wxPen, whereas setPenWidth() below ignores 0 and -1 and
    // keeps the earlier 2.
    context.setPen(wxPen(*wxGREEN, 0, wxPENSTYLE_SHORT_DASH));
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 0.0);
    EXPECT_EQ(context.getPen()->getStyle(), wxAggPen::STYLE_SHORT_DASH);

    context.setPenWidth(2);
    context.setPenWidth(0);
    context.setPenWidth(-1);
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 2.0);

    const wxAggPen given(*wxBLUE, 5, wxAggPen::STYLE_DOT);
    context.setPen(given);
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 5.0);
    EXPECT_EQ(context.getPen()->getStyle(), wxAggPen::STYLE_DOT);
    context.setTransparentPen();
    EXPECT_EQ(context.getPen()->getStyle(), wxAggPen::STYLE_TRANSPARENT);

    // One zero side is enough to make a context invalid. Its getters then answer with -1 or null,
    // so callers must check the pointer before using it.
    wxAgg2 invalid(0, 4, *wxBLACK);
    EXPECT_DOUBLE_EQ(invalid.getPenWidth(), -1.0);
    EXPECT_EQ(invalid.getShadow(), nullptr);
}

TEST(wxAgg2StateTest, StippledWxBrushFillsSolidButKeepsItsBitmap)
{
    wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
    wxBrush stippled(wxBitmap(4, 4, 24));
    // The solid fill takes this colour; the content of the bitmap plays no part in the expected
    // pixel.
    stippled.SetColour(wxColour(0, 200, 0));
    context.setBrush(stippled);
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_SOLID);
    EXPECT_TRUE(context.getBrush()->getStipple().IsOk());
    context.setTransparentPen();
    context.drawRect(0, 0, 10, 10);
    EXPECT_EQ(pixelAt(imageOf(context), 5, 5), (Rgba{0, 200, 0, 255}));

    // Changes the style but keeps the bitmap. Setting a new wxBrush, as below, replaces the bitmap
    // too.
    context.setTransparentBrush();
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
    EXPECT_TRUE(context.getBrush()->getStipple().IsOk());
    context.setBrush(wxBrush(*wxRED, wxBRUSHSTYLE_CROSS_HATCH));
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_CROSS_HATCH);
    EXPECT_FALSE(context.getBrush()->getStipple().IsOk());
}

namespace
{
// Any TrueType face of the build machine will do; the fonts packages put these here.
wxString systemFace()
{
    // The first path that exists wins. An empty string means none was found, and the tests that
    // need a face check for it.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
        if (wxFileExists(path))
            return path;
    return wxString();
}
}

TEST(wxAgg2StateTest, FontSizesReadMinusOneUntilAFaceIsLoaded)
{
    wxAgg2 context(10, 10, *wxBLACK);
    EXPECT_DOUBLE_EQ(context.getFontSize(), -1.0);
    EXPECT_DOUBLE_EQ(context.getFontWidth(), -1.0);
    // Without a loaded face there is nothing to size, so the call has no effect and the size still
    // reads -1.
    context.setFontSize(12);
    EXPECT_DOUBLE_EQ(context.getFontSize(), -1.0);
    EXPECT_FALSE(context.setFont("/nonexistent/face.ttf", 12, 0, 0));
    EXPECT_FALSE(context.getFont()->isLoaded());

    wxAgg2 invalid(0, 10, *wxBLACK);
    // systemFace() may be empty here without harm: an invalid context must refuse the font either
    // way.
    EXPECT_FALSE(invalid.setFont(systemFace(), 12, 0, 0));
    EXPECT_DOUBLE_EQ(invalid.getFontSize(), -1.0);
    EXPECT_EQ(invalid.getFont(), nullptr);
}

TEST(wxAgg2StateTest, FontWithWidthZeroTakesTheHeightAndSettersIgnoreNonPositiveSizes)
{
    const wxString face = systemFace();
    // GTEST_SKIP() returns from the test body, so nothing below runs with an empty path.
    if (face.empty())
        GTEST_SKIP() << "no TrueType face installed";
    wxAgg2 context(10, 10, *wxBLACK);
    ASSERT_TRUE(context.setFont(face, 12, 0, 0));
    EXPECT_DOUBLE_EQ(context.getFontSize(), 12.0);
    EXPECT_DOUBLE_EQ(context.getFontWidth(), 12.0);
    context.setFontSize(0);
    context.setFontSize(-3);
    EXPECT_DOUBLE_EQ(context.getFontSize(), 12.0);
    context.setFontWidth(8);
    EXPECT_DOUBLE_EQ(context.getFontWidth(), 8.0);
    EXPECT_DOUBLE_EQ(context.getFontSize(), 12.0);
    // Setting the size resets the width as well, which discards the 8 set above. To keep a
    // separate width, call setFontWidth() after setFontSize().
    context.setFontSize(20);
    EXPECT_DOUBLE_EQ(context.getFontWidth(), 20.0);

    // A failed load keeps the face that was there.
    EXPECT_FALSE(context.setFont("/nonexistent/face.ttf", 30, 0, 0));
    EXPECT_DOUBLE_EQ(context.getFontSize(), 20.0);
    EXPECT_EQ(context.getFont()->getName(), face);
}

TEST(wxAgg2StateTest, ExternalFontIsUsedUntilRemovedAndSizesStayOnTheOwnFont)
{
    const wxString face = systemFace();
    if (face.empty())
        GTEST_SKIP() << "no TrueType face installed";
    // Declared before the context so that it outlives it; the context works with this very object,
    // as the pointer comparisons show.
    wxAggFont external;
    ASSERT_TRUE(external.load(face, 30, 0, 0));
    wxAgg2 context(10, 10, *wxBLACK);
    wxAggFont* own = context.getFont();
    context.setExternalFont(&external);
    EXPECT_EQ(context.getExternalFont(), &external);
    EXPECT_EQ(context.getFont(), &external);
    // Loads into the context's own font even while the external one is in use. The size getter
    // reports the own font, 10, and the external font keeps its 30.
    context.setFont(face, 10, 0, 0);
    EXPECT_DOUBLE_EQ(context.getFontSize(), 10.0);
    EXPECT_DOUBLE_EQ(external.getHeight(), 30.0);
    context.setExternalFont(nullptr);
    EXPECT_EQ(context.getFont(), own);
}

TEST(wxAgg2StateTest, RestoreBringsBackTheFontOfTheSave)
{
    const wxString face = systemFace();
    if (face.empty())
        GTEST_SKIP() << "no TrueType face installed";
    wxAgg2 context(10, 10, *wxBLACK);
    // Saved before any face is loaded, so the last restore must bring back an unloaded font and
    // not merely another size.
    context.saveState();
    ASSERT_TRUE(context.setFont(face, 14, 0, 0));
    context.saveState();
    context.setFontSize(22);
    context.restoreState();
    EXPECT_DOUBLE_EQ(context.getFontSize(), 14.0);
    EXPECT_TRUE(context.getFont()->isLoaded());
    context.restoreState();
    EXPECT_FALSE(context.getFont()->isLoaded());
    EXPECT_DOUBLE_EQ(context.getFontSize(), -1.0);
}
