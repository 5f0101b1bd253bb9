#include "toolkit/bitmapcanvas/RaisedBorderDrawer.h"
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxHSLColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
double lightnessAt(const wxImage& image, int x, int y)
{
    return wxHSLColor(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))).m_l;
}

std::unique_ptr<wxImage> drawBorder(BorderProviderBase& drawer, const wxColour& fill)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(0);
    context.setBrushColour(fill);
    context.setPenWidth(1);
    // Edges on pixel centres: rows and columns 0 and 18 are edge, the inside fill.
    EXPECT_TRUE(drawer.draw(&context, wxRealRect(0.5, 0.5, 18, 18)));
    return std::unique_ptr<wxImage>(context.getImage(true));
}
}

TEST(BorderDrawerTest, EdgesAreTheFillLightenedAndDarkenedOnTheirSides)
{
    RaisedBorderDrawer raised;
    SunkenBorderDrawer sunken(0);
    const struct
    {
        const char* name;
        BorderProviderBase* drawer;
        wxColour fill;
        double topLeft;
        double bottomRight;
    } cases[] = {
        {"raised white", &raised, *wxWHITE, 1.0, 0.8431},
        {"sunken white", &sunken, *wxWHITE, 0.8431, 1.0},
        {"raised black", &raised, *wxBLACK, 0.2353, 0.0},
        {"sunken black", &sunken, *wxBLACK, 0.0, 0.2353},
        {"raised grey", &raised, wxColour(128, 128, 128), 0.502 + 0.2353, 0.502 - 0.1569},
        {"sunken grey", &sunken, wxColour(128, 128, 128), 0.502 - 0.1569, 0.502 + 0.2353},
    };
    for (const auto& c : cases)
    {
        const auto image = drawBorder(*c.drawer, c.fill);
        const double fill = wxHSLColor(c.fill).m_l;
        EXPECT_NEAR(lightnessAt(*image, 9, 0), c.topLeft, 0.005) << c.name << " top";
        EXPECT_NEAR(lightnessAt(*image, 0, 9), c.topLeft, 0.005) << c.name << " left";
        EXPECT_NEAR(lightnessAt(*image, 9, 18), c.bottomRight, 0.005) << c.name << " bottom";
        EXPECT_NEAR(lightnessAt(*image, 18, 9), c.bottomRight, 0.005) << c.name << " right";
        EXPECT_NEAR(lightnessAt(*image, 9, 9), fill, 0.005) << c.name << " inside";
        EXPECT_EQ(image->GetAlpha(9, 9), 255) << c.name;
    }
}

TEST(BorderDrawerTest, WithoutARectangleTheWholeContextIsFramed)
{
    RaisedBorderDrawer raised;
    wxAgg2 whole(12, 9, wxColour(0, 0, 0, 0));
    wxAgg2 explicitRect(12, 9, wxColour(0, 0, 0, 0));
    for (wxAgg2* context : {&whole, &explicitRect})
    {
        context->getBrush()->setStyle(0);
        context->setBrushColour(wxColour(40, 90, 200));
        context->setPenWidth(1);
    }
    EXPECT_TRUE(raised.draw(&whole));
    EXPECT_TRUE(raised.draw(&explicitRect, wxRealRect(0, 0, 12, 9)));
    const std::unique_ptr<wxImage> a(whole.getImage(true));
    const std::unique_ptr<wxImage> b(explicitRect.getImage(true));
    ASSERT_EQ(a->GetSize(), b->GetSize());
    EXPECT_EQ(0, memcmp(a->GetData(), b->GetData(), 12 * 9 * 3));
    EXPECT_EQ(0, memcmp(a->GetAlpha(), b->GetAlpha(), 12 * 9));
}

TEST(BorderDrawerTest, AnInvalidContextDrawsNothingAndAnswersFalse)
{
    RaisedBorderDrawer raised;
    SunkenBorderDrawer sunken(0);
    wxAgg2 invalid(0, 0, *wxWHITE);
    for (BorderProviderBase* drawer : {static_cast<BorderProviderBase*>(&raised), static_cast<BorderProviderBase*>(&sunken)})
    {
        EXPECT_FALSE(drawer->draw(&invalid));
        EXPECT_FALSE(drawer->draw(&invalid, wxRealRect(0, 0, 5, 5)));
        EXPECT_FALSE(drawer->draw(nullptr));
    }
}
