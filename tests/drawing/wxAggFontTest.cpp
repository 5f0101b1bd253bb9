/*
 * Checks how wxAggFont loads a face file into its engine and how size, width, weight and line
 * spacing behave afterwards. Failed loads must leave the earlier face in place and drawable, which
 * the tests confirm by asking the engine for a glyph and not just by reading the getters. Copies
 * load the face again, so fonts never share an engine; equality compares the name and sizes but
 * not line spacing.
 */
#include "drawing/wxAggFont.h"

#include "ArialFace.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

namespace
{
class wxAggFontTest : public testing::Test
{
protected:
    // Stops a test early if the face file is absent, so that the failure names the path instead of
    // showing up as a failed load.
    void SetUp() override { ASSERT_TRUE(wxFileExists(kArial)) << kArial; }
};

// A face the engine can still draw with: its glyph outlines are there.
bool drawsGlyphs(wxAggFont& font)
{
    // Asks the engine itself, because the getters could still report a face that the engine has
    // lost.
    return font.getEngine().prepare_glyph('A');
}
}

TEST_F(wxAggFontTest, NewFontReadsUnsetValues)
{
    const wxAggFont font;
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.getName(), "");
    EXPECT_DOUBLE_EQ(font.getHeight(), -1.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), -1.0);
    EXPECT_DOUBLE_EQ(font.getWeight(), -1.0);
    EXPECT_EQ(font.getTabFactor(), 3);
    EXPECT_DOUBLE_EQ(font.getLineSpacing(), 1.0);
}

TEST_F(wxAggFontTest, LoadWithWidthZeroTakesTheHeight)
{
    // A width of 0 takes the height, so the first row expects 12 and the last 30; the middle row
    // keeps its own width of 8.
    const struct
    {
        double height, weight, width;
        double expectedWidth;
    } rows[] = {{12, 0, 0, 12}, {12, 0.5, 8, 8}, {30, 1, 0, 30}};
    for (const auto& row : rows)
    {
        wxAggFont font;
        ASSERT_TRUE(font.load(kArial, row.height, row.weight, row.width));
        EXPECT_TRUE(font.isLoaded());
        EXPECT_EQ(font.getName(), kArial);
        EXPECT_DOUBLE_EQ(font.getHeight(), row.height);
        EXPECT_DOUBLE_EQ(font.getWidth(), row.expectedWidth);
        EXPECT_DOUBLE_EQ(font.getWeight(), row.weight);
        EXPECT_TRUE(drawsGlyphs(font));
    }
}

TEST_F(wxAggFontTest, SettersIgnoreNonPositiveValuesAndAnUnloadedFont)
{
    // Without a face the three size setters change nothing and the values stay at -1, while line
    // spacing, which needs no face, is accepted.
    wxAggFont unloaded;
    unloaded.setSize(20);
    unloaded.setWidth(20);
    unloaded.setWeight(2);
    EXPECT_DOUBLE_EQ(unloaded.getHeight(), -1.0);
    EXPECT_DOUBLE_EQ(unloaded.getWidth(), -1.0);
    EXPECT_DOUBLE_EQ(unloaded.getWeight(), -1.0);
    unloaded.setLineSpacing(1.5);
    EXPECT_DOUBLE_EQ(unloaded.getLineSpacing(), 1.5);

    wxAggFont font;
    ASSERT_TRUE(font.load(kArial, 12, 0, 0));
    for (double bad : {0.0, -3.0})
    {
        font.setSize(bad);
        font.setWidth(bad);
        font.setWeight(bad);
    }
    EXPECT_DOUBLE_EQ(font.getHeight(), 12.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 12.0);
    // Weight 0 comes from load(), which accepts it; setWeight() ignores the same value.
    EXPECT_DOUBLE_EQ(font.getWeight(), 0.0);
    // setWidth() changes the width alone, but setSize() below sets both, so the 7 is lost and the
    // width becomes 20.
    font.setWidth(7);
    EXPECT_DOUBLE_EQ(font.getWidth(), 7.0);
    EXPECT_DOUBLE_EQ(font.getHeight(), 12.0);
    font.setSize(20);
    EXPECT_DOUBLE_EQ(font.getHeight(), 20.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 20.0);
    font.setWeight(1.5);
    EXPECT_DOUBLE_EQ(font.getWeight(), 1.5);
}

TEST_F(wxAggFontTest, AFailedLoadKeepsTheOldFaceUsableAndLogsThePath)
{
    wxAggFont font;
    ASSERT_TRUE(font.load(kArial, 14, 1, 10));
    // Begins after the good load, so the single line counted below comes from the failed one.
    LogCapture log;
    const wxString missing = "/nonexistent/dir/face.ttf";
    EXPECT_FALSE(font.load(missing, 30, 0, 0));
    EXPECT_EQ(log.countContaining(missing), 1u);
    EXPECT_TRUE(font.isLoaded());
    EXPECT_EQ(font.getName(), kArial);
    // The rejected call asked for 30, 0, 0; none of these values may replace those of the loaded
    // face.
    EXPECT_DOUBLE_EQ(font.getHeight(), 14.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 10.0);
    EXPECT_DOUBLE_EQ(font.getWeight(), 1.0);
    EXPECT_TRUE(drawsGlyphs(font));

    // A directory, and a file that is there but holds no face.
    EXPECT_FALSE(font.load(TestPaths::data("/common"), 30, 0, 0));
    EXPECT_FALSE(font.load(TestPaths::data("/config/gui.cfg"), 30, 0, 0));
    EXPECT_FALSE(font.load("", 30, 0, 0));
    EXPECT_TRUE(drawsGlyphs(font));

    // With no earlier face to keep, a failed load leaves the font unloaded and its name empty.
    wxAggFont never;
    EXPECT_FALSE(never.load(missing, 12, 0, 0));
    EXPECT_FALSE(never.isLoaded());
    EXPECT_EQ(never.getName(), "");
}

// A bitmap-only face (here a BDF font whose one glyph has no bitmap rows) would be drawn from
// its glyph bitmaps, which the engine reads through a null pointer: it is refused.
TEST_F(wxAggFontTest, BitmapOnlyFacesAreRefused)
{
    // The name is made together with an empty file, which is filled below and has to be removed at
    // the end.
    const wxString path = wxFileName::CreateTempFileName("tb_bdf");
    {
        wxFile file(path, wxFile::write);
        file.Write("STARTFONT 2.1\nFONT -x-y\nSIZE 12 75 75\nFONTBOUNDINGBOX 80 -2\nCHARS 1\n"
                   "STARTCHAR A\nENCODING 65\nSWIDTH 500 IDTH 8 0\nBBX 8 12 Ming(for ISO10646)F\n"
                   "ENDCHAR\nENDFONT\n");
    }
    wxAggFont font;
    // A good face is loaded first, so the refusal can be seen to keep it.
    ASSERT_TRUE(font.load(kArial, 14, 1, 10));
    EXPECT_FALSE(font.load(path, 12, 0, 0));
    EXPECT_EQ(font.getName(), kArial);
    EXPECT_TRUE(drawsGlyphs(font));
    wxRemoveFile(path);
}

TEST_F(wxAggFontTest, ReloadOpensTheSameFaceWithTheCurrentSizes)
{
    wxAggFont font;
    // There is no face to open again yet, so this returns false.
    EXPECT_FALSE(font.reload());
    ASSERT_TRUE(font.load(kArial, 12, 0.5, 0));
    // Sets height and width to 18. The reload must use these current values, not the 12 given to
    // load().
    font.setSize(18);
    EXPECT_TRUE(font.reload());
    EXPECT_DOUBLE_EQ(font.getHeight(), 18.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 18.0);
    EXPECT_DOUBLE_EQ(font.getWeight(), 0.5);
    EXPECT_TRUE(drawsGlyphs(font));
}

TEST_F(wxAggFontTest, EqualityIgnoresLineSpacingAndTheLoadedFlag)
{
    wxAggFont a;
    wxAggFont b;
    ASSERT_TRUE(a.load(kArial, 12, 0, 0));
    ASSERT_TRUE(b.load(kArial, 12, 0, 0));
    b.setLineSpacing(2.0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    b.setSize(13);
    EXPECT_FALSE(a == b);
    // Puts the size back to 12, so that the weight is the one difference left from a.
    b.setSize(12);
    b.setWeight(1);
    EXPECT_FALSE(a == b);

    wxAggFont c;
    // Height and weight match a, whose width is 12, so the width of 11 decides.
    ASSERT_TRUE(c.load(kArial, 12, 0, 11));
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(wxAggFont() == wxAggFont());
}

TEST_F(wxAggFontTest, CopiesLoadTheFaceAgainIntoAnEngineOfTheirOwn)
{
    wxAggFont font;
    ASSERT_TRUE(font.load(kArial, 16, 0.5, 12));
    font.setLineSpacing(1.25);

    wxAggFont copied(font);
    wxAggFont assigned;
    assigned = font;
    wxAggFont taken;
    taken.copy(font);
    // Copy constructor, assignment and copy() must give the same result.
    for (wxAggFont* f : {&copied, &assigned, &taken})
    {
        EXPECT_TRUE(f->isLoaded());
        EXPECT_TRUE(*f == font);
        EXPECT_DOUBLE_EQ(f->getLineSpacing(), 1.25);
        EXPECT_NE(&f->getEngine(), &font.getEngine());
        EXPECT_TRUE(drawsGlyphs(*f));
    }
    // The copy's engine is its own: resizing it leaves the source alone.
    copied.setSize(40);
    EXPECT_DOUBLE_EQ(font.getHeight(), 16.0);
    // Reads the height from the engine as well, since a shared engine would show 40 here even if
    // the font's own value stayed 16.
    EXPECT_EQ(font.getEngine().height(), 16.0);

    // Assigning a font to itself must not drop the face before it is loaded again.
    wxAggFont& self = font;
    font = self;
    EXPECT_DOUBLE_EQ(font.getHeight(), 16.0);
    EXPECT_TRUE(drawsGlyphs(font));
}

TEST_F(wxAggFontTest, AnUnloadedFontCopiesUnloaded)
{
    const wxAggFont unloaded;
    const wxAggFont copied(unloaded);
    EXPECT_FALSE(copied.isLoaded());
    EXPECT_DOUBLE_EQ(copied.getHeight(), -1.0);

    wxAggFont assigned;
    // Loaded first, so the assignment has a face to give up: name and sizes must return to their
    // unset values.
    ASSERT_TRUE(assigned.load(kArial, 12, 0, 0));
    assigned = unloaded;
    EXPECT_FALSE(assigned.isLoaded());
    EXPECT_EQ(assigned.getName(), "");
    EXPECT_DOUBLE_EQ(assigned.getWidth(), -1.0);
}
