/*
 * Checks a bitmap type lookup by name and three containers: colours, regions and bitmaps. The
 * lookup is driven from a table, while the containers are checked for who owns an element once it
 * has been added, copied or cleared.
 */
#include "toolkit/drawing/ColourArray.h"
#include "toolkit/bitmapcanvas/RegionArray.h"
#include "toolkit/bitmapcanvas/wxBitmapList.h"
#include "foundation/common/BitmapTypeNames.h"

#include <gtest/gtest.h>

TEST(GuiContainersTest, BitmapTypeNamesMatchTheWxEnumeration)
{
    // The TIFF spelling is expected to give wxBITMAP_TYPE_INVALID while TIF gives its own value,
    // so a lookup that accepts both spellings fails here.
    const struct
    {
        const char* name;
        wxBitmapType type;
    } cases[] = {
        {"wxBITMAP_TYPE_INVALID", wxBITMAP_TYPE_INVALID}, {"wxBITMAP_TYPE_BMP", wxBITMAP_TYPE_BMP},
        {"wxBITMAP_TYPE_ICO", wxBITMAP_TYPE_ICO},         {"wxBITMAP_TYPE_CUR", wxBITMAP_TYPE_CUR},
        {"wxBITMAP_TYPE_XBM", wxBITMAP_TYPE_XBM},         {"wxBITMAP_TYPE_XPM", wxBITMAP_TYPE_XPM},
        {"wxBITMAP_TYPE_TIFF", wxBITMAP_TYPE_INVALID},    {"wxBITMAP_TYPE_TIF", wxBITMAP_TYPE_TIF},
        {"wxBITMAP_TYPE_GIF", wxBITMAP_TYPE_GIF},         {"wxBITMAP_TYPE_PNG", wxBITMAP_TYPE_PNG},
        {"wxBITMAP_TYPE_JPEG", wxBITMAP_TYPE_JPEG},       {"wxBITMAP_TYPE_PNM", wxBITMAP_TYPE_PNM},
        {"wxBITMAP_TYPE_PCX", wxBITMAP_TYPE_PCX},         {"wxBITMAP_TYPE_PICT", wxBITMAP_TYPE_PICT},
        {"wxBITMAP_TYPE_ICON", wxBITMAP_TYPE_ICON},       {"wxBITMAP_TYPE_ANI", wxBITMAP_TYPE_ANI},
        {"wxBITMAP_TYPE_IFF", wxBITMAP_TYPE_IFF},         {"wxBITMAP_TYPE_TGA", wxBITMAP_TYPE_TGA},
        {"wxBITMAP_TYPE_MACCURSOR", wxBITMAP_TYPE_MACCURSOR},
        {"wxBITMAP_TYPE_MACCURSOR_RESOURCE", wxBITMAP_TYPE_MACCURSOR_RESOURCE},
        {"wxBITMAP_TYPE_ANY", wxBITMAP_TYPE_ANY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getBitmapTypeByName(c.name), static_cast<int>(c.type)) << c.name;
}

TEST(GuiContainersTest, ColourArrayKeepsItsOwnCopies)
{
    ColourArray colours;
    wxColour red(255, 0, 0);
    // Adds two elements from one object; recolouring the first must leave the second red, so they
    // cannot share storage.
    colours.Add(red, 2);
    colours[0] = *wxGREEN;
    EXPECT_EQ(colours[1], red);
    ColourArray copy = colours;
    // Emptying the source after the copy shows that the copy holds its own elements.
    colours.Empty();
    EXPECT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy[0], *wxGREEN);

    RegionArray regions;
    regions.Add(wxRegion(0, 0, 4, 4));
    EXPECT_EQ(regions[0].GetBox(), wxRect(0, 0, 4, 4));
}

TEST(GuiContainersTest, OwningBitmapListDeletesItsBitmaps)
{
    wxBitmapList bitmaps;
    // Makes the list own the heap bitmaps; without it Clear would drop the nodes and leak both.
    bitmaps.DeleteContents(true);
    bitmaps.Append(new wxBitmap(4, 4));
    bitmaps.Append(new wxBitmap(8, 8));
    EXPECT_EQ(bitmaps.GetCount(), 2u);
    // GetLast returns a list node, so the bitmap is reached through GetData.
    EXPECT_EQ(bitmaps.GetLast()->GetData()->GetWidth(), 8);
    bitmaps.Clear();
    EXPECT_TRUE(bitmaps.IsEmpty());
}
