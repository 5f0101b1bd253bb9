/*
 * Exercises the font class against a real TrueType file and checks what a caller can observe: the
 * name and sizes it reports, the engine it draws with and the bytes behind that engine. The
 * getters return values the font stores, so they are often paired with a glyph prepared by the
 * engine, which needs a usable face. The later tests work on temporary copies of the file, because
 * they delete or overwrite it while fonts still draw from its bytes.
 */
#include "toolkit/drawing/wxAggFont.h"

#include "ArialFace.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A fatal assertion in SetUp keeps the test body from running, so an absent font file is reported
// as its path and not as a series of failed loads.
class wxAggFontTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxFileExists(kArial)) << kArial; }
};

// A face the engine can still draw with: its glyph outlines are there.
bool drawsGlyphs(wxAggFont& font)
{
    // Goes through the engine because the stored name and sizes could look right without an open
    // face behind them.
    return font.getEngine().prepare_glyph('A');
}
}

// -1 marks height, width and weight as unset. Zero could not serve for the weight, since a font
// can be loaded with weight 0.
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

// Width 0 asks for the height: {12, 0, 0} reads back width 12, while {12, 0.5, 8} keeps its 8. The
// getter returns the resolved width, not the 0 that was passed.
TEST_F(wxAggFontTest, LoadWithWidthZeroTakesTheHeight)
{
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

// Size, width and weight need a loaded face, so without one the -1 markers stay. Line spacing does
// not, and is stored at once.
TEST_F(wxAggFontTest, SettersIgnoreNonPositiveValuesAndAnUnloadedFont)
{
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
    // The weight is already 0 here, so -3 is the value that shows setWeight dropping its argument.
    // For height and width either value would show as a change from 12.
    for (double bad : {0.0, -3.0})
    {
        font.setSize(bad);
        font.setWidth(bad);
        font.setWeight(bad);
    }
    EXPECT_DOUBLE_EQ(font.getHeight(), 12.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 12.0);
    EXPECT_DOUBLE_EQ(font.getWeight(), 0.0);
    // Order matters to callers: setWidth changes the width alone, but setSize sets both, so this 7
    // is lost once the size becomes 20. A narrow font needs its width set after its size.
    font.setWidth(7);
    EXPECT_DOUBLE_EQ(font.getWidth(), 7.0);
    EXPECT_DOUBLE_EQ(font.getHeight(), 12.0);
    font.setSize(20);
    EXPECT_DOUBLE_EQ(font.getHeight(), 20.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 20.0);
    font.setWeight(1.5);
    EXPECT_DOUBLE_EQ(font.getWeight(), 1.5);
}

// A failed load must leave the earlier state whole: the 30 and the zero width passed with the
// missing path may not replace 14 and 10.
TEST_F(wxAggFontTest, AFailedLoadKeepsTheOldFaceUsableAndLogsThePath)
{
    wxAggFont font;
    ASSERT_TRUE(font.load(kArial, 14, 1, 10));
    // Created after the good load, so the single message counted below belongs to the failed one.
    LogCapture log;
    const wxString missing = "/nonexistent/dir/face.ttf";
    EXPECT_FALSE(font.load(missing, 30, 0, 0));
    EXPECT_EQ(log.countContaining(missing), 1u);
    EXPECT_TRUE(font.isLoaded());
    EXPECT_EQ(font.getName(), kArial);
    EXPECT_DOUBLE_EQ(font.getHeight(), 14.0);
    EXPECT_DOUBLE_EQ(font.getWidth(), 10.0);
    EXPECT_DOUBLE_EQ(font.getWeight(), 1.0);
    EXPECT_TRUE(drawsGlyphs(font));

    // A directory, and a file that is there but holds no face.
    EXPECT_FALSE(font.load(TestPaths::data("/common"), 30, 0, 0));
    EXPECT_FALSE(font.load(TestPaths::data("/config/gui.cfg"), 30, 0, 0));
    EXPECT_FALSE(font.load("", 30, 0, 0));
    EXPECT_TRUE(drawsGlyphs(font));

    // With no earlier face to keep, a failed load leaves the name empty instead of holding the
    // path that was tried.
    wxAggFont never;
    EXPECT_FALSE(never.load(missing, 12, 0, 0));
    EXPECT_FALSE(never.isLoaded());
    EXPECT_EQ(never.getName(), "");
}

// A bitmap-only face (here a BDF font whose one glyph has no bitmap rows) would be drawn from
// its glyph bitmaps, which the engine reads through a null pointer: it is refused.
TEST_F(wxAggFontTest, BitmapOnlyFacesAreRefused)
{
    // CreateTempFileName creates the file as well as naming it, which is why the test removes it
    // at the end.
    const wxString path = wxFileName::CreateTempFileName("tb_bdf");
    {
        // The inner block ends the wxFile's life, so the file is closed before the font reads it
        // and before it is removed.
        wxFile file(path, wxFile::write);
        file.Write("STARTFONT 2.1\nFONT -x-y\nSIZE 12 75 75\nFONTBOUNDINGBOX 80 -2\nCHARS 1\n"
                   "STARTCHAR A\nENCODING 65\nSWIDTH 500 IDTH 8 0\nBBX 8 12 Ming(for ISO10646)F\n"
                   "ENDCHAR\nENDFONT\n");
    }
    wxAggFont font;
    // Loading a good face first gives the refusal something to preserve: name and glyphs must
    // still be those of kArial afterwards.
    ASSERT_TRUE(font.load(kArial, 14, 1, 10));
    EXPECT_FALSE(font.load(path, 12, 0, 0));
    EXPECT_EQ(font.getName(), kArial);
    EXPECT_TRUE(drawsGlyphs(font));
    wxRemoveFile(path);
}

// reload uses what the font holds now, not what load was first given: loaded at 12 and set to 18,
// it comes back at 18 by 18 with weight 0.5. A font that was not loaded has nothing to reopen and
// gets false.
TEST_F(wxAggFontTest, ReloadOpensTheSameFaceWithTheCurrentSizes)
{
    wxAggFont font;
    EXPECT_FALSE(font.reload());
    ASSERT_TRUE(font.load(kArial, 12, 0.5, 0));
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
    // Undoes the size change so that the weight is the one difference left. setSize sets the width
    // as well, so both are 12 again.
    b.setSize(12);
    b.setWeight(1);
    EXPECT_FALSE(a == b);

    wxAggFont c;
    ASSERT_TRUE(c.load(kArial, 12, 0, 11));
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(wxAggFont() == wxAggFont());
}

// Copy constructor, assignment and copy() must give the same result. Since they open the face
// again, a copy costs a load and depends on the file still being there.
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
    for (wxAggFont* f : {&copied, &assigned, &taken})
    {
        EXPECT_TRUE(f->isLoaded());
        EXPECT_TRUE(*f == font);
        EXPECT_DOUBLE_EQ(f->getLineSpacing(), 1.25);
        // Compares addresses, because a shared engine would pass the value checks and show itself
        // later, when one of the fonts is resized.
        EXPECT_NE(&f->getEngine(), &font.getEngine());
        EXPECT_TRUE(drawsGlyphs(*f));
    }
    // The copy's engine is its own: resizing it leaves the source alone.
    copied.setSize(40);
    EXPECT_DOUBLE_EQ(font.getHeight(), 16.0);
    // Asks the engine too: the font's own stored height could stay 16 while a shared engine had
    // moved to 40.
    EXPECT_EQ(font.getEngine().height(), 16.0);

    // Going through a reference keeps compilers from warning about plain self-assignment. An
    // assignment that cleared its target first would lose the name it has to load from.
    wxAggFont& self = font;
    font = self;
    EXPECT_DOUBLE_EQ(font.getHeight(), 16.0);
    EXPECT_TRUE(drawsGlyphs(font));
}

// Copying an unset font is not a failed load: the target gives up the face it had and returns to
// the empty name and the -1 markers.
TEST_F(wxAggFontTest, AnUnloadedFontCopiesUnloaded)
{
    const wxAggFont unloaded;
    const wxAggFont copied(unloaded);
    EXPECT_FALSE(copied.isLoaded());
    EXPECT_DOUBLE_EQ(copied.getHeight(), -1.0);

    wxAggFont assigned;
    ASSERT_TRUE(assigned.load(kArial, 12, 0, 0));
    assigned = unloaded;
    EXPECT_FALSE(assigned.isLoaded());
    EXPECT_EQ(assigned.getName(), "");
    EXPECT_DOUBLE_EQ(assigned.getWidth(), -1.0);
}

namespace
{
// How many times the process maps the file, as /proc/self/maps lists it.
int mappingsOf(const wxString& path)
{
    // Linux lists a mapping's absolute path at the end of its line, hence the full path and the
    // comparison of line ends. Where this file does not exist, the count is 0.
    std::ifstream maps("/proc/self/maps");
    const std::string name = wxFileName(path).GetFullPath().ToStdString();
    int count = 0;
    // The length test has to come first: for a line shorter than the name the unsigned subtraction
    // would wrap and compare would throw.
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
            ++count;
    return count;
}

// The width of the lower-case alphabet set in the font.
double alphabetWidth(wxAggFont& font)
{
    // Adds up plain advances without kerning; a code without a glyph adds nothing. The sum depends
    // on the font's current size, so two sums compare faces only at equal sizes.
    double width = 0.0;
    for (unsigned code = 'a'; code <= 'z'; ++code)
        if (const agg::glyph_cache* glyph = font.getGlyphCache().glyph(code))
            width += glyph->advance_x;
    return width;
}
}

// Every font of a file draws from one copy of its bytes: a mapping per font kept the same
// pages some twenty times over in the program's memory.
TEST_F(wxAggFontTest, FontsOfOneFileShareOneCopyOfItsBytes)
{
    const TempDir dir;
    const wxString copy = dir.file("shared.ttf");
    ASSERT_TRUE(wxCopyFile(kArial, copy));
    // Held by pointer so that growing the vector moves pointers and not fonts, whose copying would
    // load the face again.
    std::vector<std::unique_ptr<wxAggFont>> fonts;
    for (int i = 0; i < 8; ++i)
    {
        fonts.push_back(std::make_unique<wxAggFont>());
        ASSERT_TRUE(fonts.back()->load(copy, 10 + i, 0, 0));
    }
    // Zero and not one: the shared bytes do not come from a mapping of the file, which is what
    // lets the fonts outlive it.
    EXPECT_EQ(mappingsOf(copy), 0);
    for (auto& font : fonts)
        EXPECT_TRUE(drawsGlyphs(*font));
    // Their bytes outlive the file's name.
    ASSERT_TRUE(wxRemoveFile(copy));
    wxAggFont later(*fonts.front());
    EXPECT_FALSE(later.isLoaded()) << "a file gone is not drawn from what an earlier font read";
    fonts.back()->setSize(31);
    EXPECT_TRUE(drawsGlyphs(*fonts.back()));
}

// Sharing bytes must not serve stale ones: a load after the file changed gets the new content,
// while a font loaded earlier keeps the old.
TEST_F(wxAggFontTest, AFontFileChangedOnDiskIsReadAgain)
{
    const wxString bold = TestPaths::program("/fonts/arialbd.ttf");
    ASSERT_TRUE(wxFileExists(bold));
    const TempDir dir;
    const wxString path = dir.file("changing.ttf");
    ASSERT_TRUE(wxCopyFile(kArial, path));
    wxAggFont regular;
    ASSERT_TRUE(regular.load(path, 40, 0, 0));
    const double regularWidth = alphabetWidth(regular);
    ASSERT_GT(regularWidth, 0.0);

    ASSERT_TRUE(wxCopyFile(bold, path, true));
    wxAggFont changed;
    ASSERT_TRUE(changed.load(path, 40, 0, 0));
    // The bold face sets the alphabet wider.
    EXPECT_GT(alphabetWidth(changed), regularWidth) << "drawn from the bytes the file had before";
    // The font that read the old bytes still draws from them, at a size not drawn before.
    regular.setSize(23);
    EXPECT_TRUE(drawsGlyphs(regular));
}

// File, height and weight form the key under which one font is handed out. There is no width to
// pass, so it follows the height: 12 reads back as 12 by 12.
TEST_F(wxAggFontTest, SharedFontsAreOnePerFileHeightAndWeightAndFollowTheirFile)
{
    const TempDir dir;
    const wxString path = dir.file("shared-a.ttf");
    const wxString other = dir.file("shared-b.ttf");
    // Not there yet: nothing, and asked again once it is there.
    EXPECT_EQ(wxAggFont::shared(path, 12, 0), nullptr);
    ASSERT_TRUE(wxCopyFile(kArial, path));
    ASSERT_TRUE(wxCopyFile(kArial, other));
    wxAggFont* const first = wxAggFont::shared(path, 12, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), path);
    EXPECT_DOUBLE_EQ(first->getHeight(), 12.0);
    EXPECT_DOUBLE_EQ(first->getWidth(), 12.0);
    EXPECT_TRUE(drawsGlyphs(*first));

    // The first row repeats the key and must give the same object; the others change one part of
    // it at a time and must not.
    const struct
    {
        wxString name;
        double height, weight;
        bool same;
    } rows[] = {
        {path, 12, 0, true},
        {path, 13, 0, false},
        {path, 12, 0.5, false},
        {other, 12, 0, false},
    };
    for (const auto& row : rows)
    {
        wxAggFont* const font = wxAggFont::shared(row.name, row.height, row.weight);
        ASSERT_NE(font, nullptr) << row.name << " " << row.height << " " << row.weight;
        EXPECT_EQ(font == first, row.same) << row.name << " " << row.height << " " << row.weight;
        EXPECT_DOUBLE_EQ(font->getHeight(), row.height);
        EXPECT_DOUBLE_EQ(font->getWeight(), row.weight);
    }

    // A file changed on disk gives a new font; the one taken before still draws.
    const wxString bold = TestPaths::program("/fonts/arialbd.ttf");
    ASSERT_TRUE(wxFileExists(bold));
    const double regularWidth = alphabetWidth(*first);
    ASSERT_TRUE(wxCopyFile(bold, path, true));
    wxAggFont* const changed = wxAggFont::shared(path, 12, 0);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first);
    EXPECT_GT(alphabetWidth(*changed), regularWidth) << "drawn from the bytes the file had before";
    EXPECT_TRUE(drawsGlyphs(*first));
    // The lookup settles on the new font: asking again returns that object instead of loading once
    // more.
    EXPECT_EQ(wxAggFont::shared(path, 12, 0), changed);
}
