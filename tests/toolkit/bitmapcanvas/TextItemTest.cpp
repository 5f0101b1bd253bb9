/*
 * Checks the text dump of a text item, one line for each property, and that copies share nothing.
 * The dump is compared as a whole, so the order and number format of its lines are fixed too.
 */
#include "toolkit/bitmapcanvas/TextItem.h"

#include <gtest/gtest.h>

TEST(TextItemTest, DefaultItemDumpsTenLines)
{
    EXPECT_EQ(TextItem().toString(),
              "Text=\nLevel=0\nAlign=0\nColor=black\nWeight=0.0\nHeight=12.0\nAngle=0.00\n"
              "Fontfile=arial.ttf\nPosition:x=0,y=0\nStyle=0");
    EXPECT_EQ(defaultTextItem.toString(), TextItem().toString());
}

TEST(TextItemTest, DumpShowsEveryFieldInItsFormat)
{
    TextItem item;
    item.m_text = "RPM";
    item.m_level = 255;
    item.m_align = wxALIGN_RIGHT;
    item.m_colour = wxColour(18, 52, 86);
    // Exactly halfway between 1.2 and 1.3, and printed as 1.2; the angle 90.125 likewise becomes
    // 90.12.
    item.m_weight = 1.25;
    item.m_height = 9.0;
    item.m_angle = 90.125;
    item.m_fontFile = "tahoma.ttf";
    // The dump cuts off the fraction towards zero: 12.7 becomes 12 and -3.2 becomes -3.
    item.m_position = wxRealPoint(12.7, -3.2);
    item.m_style = 5;
    EXPECT_EQ(item.toString(),
              wxString::Format("Text=RPM\nLevel=255\nAlign=%i\nColor=rgb(18, 52, 86)\nWeight=1.2\n"
                               "Height=9.0\nAngle=90.12\nFontfile=tahoma.ttf\nPosition:x=12,y=-3\n"
                               "Style=5",
                               static_cast<int>(wxALIGN_RIGHT)));
}

TEST(TextItemTest, CopiesAreIndependent)
{
    TextItem item;
    item.m_text = "a";
    TextItem copy = item;
    copy.m_text = "b";
    copy.m_colour = *wxRED;
    EXPECT_EQ(item.m_text, "a");
    // The default colour, which the dump calls "black", is untouched by the change to the copy.
    EXPECT_EQ(item.m_colour, wxColour(0, 0, 0));
}
