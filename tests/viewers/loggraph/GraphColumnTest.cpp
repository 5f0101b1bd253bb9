/*
 * Tests a column of a graph: its named strips are small images set at a height of their own, and
 * compositing blends them into a target image at the column's x position. The tests read single
 * pixels back to check the blending, the clipping at the left edge and the failure at the other
 * edges. Further tests cover the replacement of strips and the lookup of record values, which a
 * column can hold either as a map or as a short list of kept values.
 */
#include "viewers/loggraph/GraphColumn.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Returns a heap image. The tests hand it to setStrip and do not delete it afterwards; layer()
// below deletes its own.
wxImage* strip(int width, int height, const wxColour& colour)
{
    auto* image = new wxImage(width, height);
    image->SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    // Without an argument this only allocates the alpha plane and leaves its bytes unset, so the
    // fill has to follow.
    image->SetAlpha();
    std::fill(image->GetAlpha(), image->GetAlpha() + width * height, colour.Alpha());
    return image;
}

wxImage layer(int width, int height, const wxColour& colour)
{
    wxImage* made = strip(width, height, colour);
    // wxImage shares its pixel data by reference count, so the copy stays valid after the delete.
    wxImage copy = *made;
    delete made;
    return copy;
}
} // namespace

// The resulting alpha is sa + da * (1 - sa), for the first case 0.251 + 0.502 * 0.749 = 0.627, or
// 159.9 of 255. Blue is 200 * 0.376 / 0.627 = 119.9. Truncation gives 159 and 119 where rounding
// would give 160 and 120.
TEST(GraphColumnTest, StripsBlendSourceOverWithTruncatedChannels)
{
    struct Case
    {
        wxColour source;
        wxColour below;
        wxColour expected;
    } cases[] = {
        // sa = 64/255 over da = 128/255, worked by hand: a = 159, (140, 70, 119).
        {wxColour(200, 100, 0, 64), wxColour(100, 50, 200, 128), wxColour(140, 70, 119, 159)},
        {wxColour(10, 20, 30, 255), wxColour(0, 0, 0, 0), wxColour(10, 20, 30, 255)},
        {wxColour(10, 20, 30, 255), wxColour(200, 200, 200, 255), wxColour(10, 20, 30, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected.GetAsString());
        wxImage image = layer(4, 4, c.below);
        GraphColumn column(new DoubleHash, 0, 1, 2);
        // One pixel at height 1 in a column at x 2, so only the pixel (2, 1) of the image may
        // change.
        column.setStrip("rpm", strip(1, 1, c.source), 1);
        EXPECT_TRUE(column.compositeInto(image));
        EXPECT_EQ(image.GetRed(2, 1), c.expected.Red());
        EXPECT_EQ(image.GetGreen(2, 1), c.expected.Green());
        EXPECT_EQ(image.GetBlue(2, 1), c.expected.Blue());
        EXPECT_EQ(image.GetAlpha(2, 1), c.expected.Alpha());
        // Nothing else moves.
        EXPECT_EQ(image.GetAlpha(1, 1), c.below.Alpha());
        EXPECT_EQ(image.GetAlpha(2, 2), c.below.Alpha());
    }
}

TEST(GraphColumnTest, TransparentPixelsAndTheHiddenLeftPartAreSkipped)
{
    wxImage image = layer(4, 2, wxColour(0, 0, 0, 0));
    GraphColumn column(new DoubleHash, 0, 3, -2);
    wxImage* bar = strip(3, 1, wxColour(255, 0, 0, 255));
    // Makes the third pixel transparent, the only one that falls inside the image when the column
    // starts at x -2.
    bar->SetAlpha(2, 0, 0);
    column.setStrip("rpm", bar, 0);
    EXPECT_TRUE(column.compositeInto(image));
    // Of the three pixels at x -2, -1 and 0 only the last lies in view, and it is transparent.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.GetAlpha(x, 0), 0) << x;

    // One step further right the pixels fall on x -1, 0 and 1, so the first two image columns are
    // painted and x 2 stays empty.
    GraphColumn shown(new DoubleHash, 0, 3, -1);
    shown.setStrip("rpm", strip(3, 1, wxColour(255, 0, 0, 255)), 1);
    EXPECT_TRUE(shown.compositeInto(image));
    EXPECT_EQ(image.GetAlpha(0, 1), 255);
    EXPECT_EQ(image.GetAlpha(1, 1), 255);
    EXPECT_EQ(image.GetAlpha(2, 1), 0);
}

TEST(GraphColumnTest, APixelOutsideTheImageEndsTheColumnWithFalse)
{
    // Height 3 lies below the two rows and -1 above them. At x 3 the second pixel of the strip
    // would fall on 4, past the last column. Unlike the part hidden on the left, each of these
    // makes compositing report failure.
    struct Case
    {
        int x;
        int y;
    } cases[] = {{0, 3}, {0, -1}, {3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        wxImage image = layer(4, 2, wxColour(0, 0, 0, 0));
        GraphColumn column(new DoubleHash, 0, 2, c.x);
        column.setStrip("rpm", strip(2, 1, wxColour(255, 0, 0, 255)), c.y);
        EXPECT_FALSE(column.compositeInto(image));
    }
    // An image made this way has no alpha plane, and compositing refuses it just as it refuses the
    // invalid image below.
    wxImage noAlpha(4, 2);
    GraphColumn column(new DoubleHash, 0, 1, 0);
    column.setStrip("rpm", strip(1, 1, wxColour(255, 0, 0, 255)), 0);
    EXPECT_FALSE(column.compositeInto(noAlpha));
    wxImage invalid;
    EXPECT_FALSE(column.compositeInto(invalid));
}

TEST(GraphColumnTest, ANewStripReplacesTheOldOne)
{
    GraphColumn column(new DoubleHash, 5, 1, 0);
    column.setStrip("rpm", strip(1, 1, wxColour(255, 0, 0, 255)), 3);
    column.setStrip("rpm", strip(1, 2, wxColour(0, 255, 0, 255)), 7);
    EXPECT_EQ(column.getStripCount(), 1u);
    EXPECT_EQ(column.getStrip("rpm").GetHeight(), 2);
    EXPECT_EQ(column.getStripY("rpm"), 7);
}

TEST(GraphColumnTest, StripsOfOneColumnKeepTheirOwnPixelsAfterReplacement)
{
    // The strips share one buffer: a replaced strip must not leave its pixels visible nor
    // disturb its neighbours.
    GraphColumn column(new DoubleHash, 5, 2, 0);
    column.reserve(1, 1);
    column.setStrip("rpm", strip(2, 1, wxColour(255, 0, 0, 255)), 0);
    column.setStrip("map", strip(2, 2, wxColour(0, 0, 255, 128)), 2);
    // Moves the strip from row 0 to row 1 and changes its colour. Row 0 must then be empty, and
    // the neighbour in rows 2 and 3 must keep its pixels.
    column.setStrip("rpm", strip(2, 1, wxColour(0, 255, 0, 255)), 1);
    // Over a fully transparent base the blend yields the source itself, so the half transparent
    // strip must come out with alpha 128 and full blue.
    wxImage image = layer(2, 4, wxColour(0, 0, 0, 0));
    ASSERT_TRUE(column.compositeInto(image));
    const struct
    {
        int y;
        wxColour colour;
    } rows[] = {{0, wxColour(0, 0, 0, 0)}, {1, wxColour(0, 255, 0, 255)}, {2, wxColour(0, 0, 255, 128)},
                {3, wxColour(0, 0, 255, 128)}};
    for (const auto& row : rows)
        for (int x = 0; x < 2; ++x)
        {
            EXPECT_EQ(image.GetAlpha(x, row.y), row.colour.Alpha()) << x << "," << row.y;
            // The colour of a fully transparent pixel cannot be seen, so it is not compared.
            if (row.colour.Alpha() != 0)
            {
                EXPECT_EQ(wxColour(image.GetRed(x, row.y), image.GetGreen(x, row.y), image.GetBlue(x, row.y)),
                          wxColour(row.colour.Red(), row.colour.Green(), row.colour.Blue()))
                    << x << "," << row.y;
            }
        }
    // A strip can be read back as an image of its own size; a name without a strip yields an image
    // that is not OK.
    const wxImage copy = column.getStrip("map");
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(copy.GetSize(), wxSize(2, 2));
    EXPECT_EQ(copy.GetAlpha(1, 1), 128);
    EXPECT_EQ(copy.GetBlue(1, 1), 255);
    EXPECT_FALSE(column.getStrip("tps").IsOk());
}

// A column keeps only some values of its record: each is found as in the record's map, one
// the record lacked is not there, and the map made from them when asked holds just those.
TEST(GraphColumnTest, KeptValuesAnswerAsTheRecordsMapWould)
{
    GraphColumn kept(nullptr, 7, 1, 0);
    const auto names = std::make_shared<const std::vector<wxString>>(std::vector<wxString>{"rpm", "time", "map"});
    // The values match the names by position, and the flag tells whether the record had the value.
    // The third name is therefore listed but counts as absent, in spite of its 0.0.
    kept.keepValues(names, {{2500.0, true}, {1.25, true}, {0.0, false}});
    DoubleHash map;
    map["rpm"] = 2500.0;
    map["time"] = 1.25;
    GraphColumn mapped(new DoubleHash(map), 7, 1, 0);
    const struct
    {
        const char* name;
        bool found;
        double value;
    } cases[] = {{"rpm", true, 2500.0}, {"time", true, 1.25}, {"map", false, 0.0}, {"tps", false, 0.0}};
    for (GraphColumn* column : {&kept, &mapped})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A failed lookup must leave this value as it is, which tells "not found" from a found
            // 0.0.
            double value = -1.0;
            EXPECT_EQ(column->findValue(c.name, value), c.found);
            EXPECT_EQ(value, c.found ? c.value : -1.0);
        }
    // This column was built without a map, so the map is made on this call and holds the two found
    // values, not the absent third.
    DoubleHash* made = kept.getRecord();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->size(), 2u);
    EXPECT_EQ((*made)["rpm"], 2500.0);
    EXPECT_EQ((*made)["time"], 1.25);
    // Made once: every later call hands the same map.
    EXPECT_EQ(kept.getRecord(), made);
    // With neither a map nor kept values there is nothing to make a record from, so the answer is
    // null.
    EXPECT_EQ(GraphColumn(nullptr, 0, 1, 0).getRecord(), nullptr);
}
