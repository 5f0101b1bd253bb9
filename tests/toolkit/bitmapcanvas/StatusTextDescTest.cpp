/*
 * Checks the plain data that describes one status bar field: its number, width, text, colours and
 * icon. A null text colour is replaced by opaque black on construction, while a null field colour
 * stays null. The icon widget is a borrowed pointer that copies share, whereas the text belongs to
 * each copy.
 */
#include "toolkit/bitmapcanvas/StatusTextDesc.h"

#include <gtest/gtest.h>

TEST(StatusTextDescTest, DefaultsMatchAnEmptyField)
{
    const StatusTextDesc d;
    EXPECT_EQ(d.m_field, 0);
    EXPECT_EQ(d.m_width, 0);
    EXPECT_FALSE(d.m_fieldColour.IsOk());
    EXPECT_TRUE(d.m_iconFile.empty());
    EXPECT_EQ(d.m_border, 0);
    EXPECT_EQ(d.m_iconWidget, nullptr);
    EXPECT_EQ(d.m_iconX, 0);
    // The one number here that does not start at zero; the constructor with arguments must give
    // the same value.
    EXPECT_EQ(d.m_iconY, 2);
    EXPECT_EQ(d.m_textItem.toString(), TextItem().toString());
    EXPECT_EQ(defaultStatusTextDesc.m_iconY, 2);
}

TEST(StatusTextDescTest, NullTextColourBecomesBlackAndOthersAreKept)
{
    const struct
    {
        wxColour given;
        wxColour expected;
    } cases[] = {
        {wxNullColour, wxColour(0, 0, 0, wxALPHA_OPAQUE)},
        {wxColour(255, 0, 0), wxColour(255, 0, 0)},
        {wxColour(1, 2, 3, 4), wxColour(1, 2, 3, 4)},
    };
    for (const auto& c : cases)
    {
        const StatusTextDesc d(3, "Online", 80, c.given, wxNullColour);
        EXPECT_EQ(d.m_textItem.m_colour, c.expected);
        // Alpha is compared by itself, so the colour (1, 2, 3, 4) must keep its 4 and not turn
        // opaque.
        EXPECT_EQ(d.m_textItem.m_colour.Alpha(), c.expected.Alpha());
    }
}

TEST(StatusTextDescTest, FieldConstructorSetsTextWidthAndFieldColour)
{
    const StatusTextDesc d(2, "Firmware version: 1.1.90", -2, *wxBLUE, wxColour(10, 20, 30));
    EXPECT_EQ(d.m_field, 2);
    // A negative width is kept as given, neither clamped nor made positive.
    EXPECT_EQ(d.m_width, -2);
    EXPECT_EQ(d.m_textItem.m_text, "Firmware version: 1.1.90");
    EXPECT_EQ(d.m_fieldColour, wxColour(10, 20, 30));
    EXPECT_EQ(d.m_textItem.m_fontFile, "arial.ttf");
    EXPECT_EQ(d.m_iconY, 2);
}

TEST(StatusTextDescTest, CopiesShareTheIconWidgetWithoutOwningIt)
{
    // Any address will do: a description never touches its widget.
    auto* widget = reinterpret_cast<bcStaticBitmap*>(0x1000);
    StatusTextDesc original(1, "x", 10, wxNullColour, wxNullColour);
    original.m_iconWidget = widget;
    original.m_iconFile = "icon.png";
    {
        // Both copies end with this block. The address is not a real object, so a destructor that
        // deleted the widget would fail here.
        StatusTextDesc copy(original);
        EXPECT_EQ(copy.m_iconWidget, widget);
        StatusTextDesc assigned;
        assigned = original;
        EXPECT_EQ(assigned.m_iconWidget, widget);
        EXPECT_EQ(assigned.m_iconFile, "icon.png");
        // Changes the copy's text only; the check after the block expects the original to keep its
        // own.
        copy.m_textItem.m_text = "changed";
    }
    EXPECT_EQ(original.m_iconWidget, widget);
    EXPECT_EQ(original.m_textItem.m_text, "x");
}

TEST(StatusTextDescTest, FieldWithNullColoursAndACopyOfAShownIcon)
{
    const StatusTextDesc d(1, "Connected", -2, wxNullColour, wxNullColour);
    EXPECT_EQ(d.m_textItem.m_colour, wxColour(0, 0, 0, wxALPHA_OPAQUE));
    // Null means something different for each colour: the text's turns into black, the field's
    // remains unset, so a user of the description has to test it with IsOk.
    EXPECT_FALSE(d.m_fieldColour.IsOk());
    EXPECT_EQ(d.m_border, 0);
    EXPECT_EQ(d.m_iconX, 0);
    EXPECT_EQ(d.m_iconY, 2);

    // What the status bar leaves in its stored copy once the icon is up.
    auto* widget = reinterpret_cast<bcStaticBitmap*>(0x2000);
    // Every icon member gets a value unlike its default, so a copy that fell back to the defaults
    // would be noticed.
    StatusTextDesc shown(d);
    shown.m_iconFile = "wxART_INFORMATION";
    shown.m_iconWidget = widget;
    shown.m_iconX = 1;
    shown.m_iconY = 3;
    const StatusTextDesc copy(shown);
    EXPECT_EQ(copy.m_iconWidget, widget);
    EXPECT_EQ(copy.m_iconX, 1);
    EXPECT_EQ(copy.m_iconY, 3);
    EXPECT_EQ(copy.m_iconFile, "wxART_INFORMATION");
}
