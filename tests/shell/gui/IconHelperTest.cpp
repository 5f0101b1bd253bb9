/*
 * Checks how an icon set, an icon number and a pixel size become a PNG path, and what the loaders
 * return when that file is absent or cannot be decoded. The fixture supplies a program tree, the
 * tests ask IconHelper for paths, images and bitmaps, and the results are compared pixel by pixel
 * with a file loaded directly or with the stock missing image. IconHelper is called without an
 * object, so its state outlives a test: the later tests begin with init to get back to set 0. The
 * paths depend on DirHelper, which the last test points at a temporary program folder.
 */
#include "shell/gui/IconHelper.h"

#include "foundation/common/DirHelper.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Runs parallel to kSetDirs: the set id at index s belongs to the folder name at index s, so both
// must be changed together.
const int kSets[] = {IconHelper::ICON_SET_GRAVEN_BLACK, IconHelper::ICON_SET_GRAVEN_GREY,
                     IconHelper::ICON_SET_RAISED_WHITE};
const char* const kSetDirs[] = {"graven-black", "graven-grey", "raised-white"};
// The position is the icon number: "refresh" is 0 and "recycle-empty" is 7. The loops up to 8 rely
// on this order and length.
const char* const kIconFiles[] = {"refresh", "left", "right", "home", "search", "folder", "x",
                                  "recycle-empty"};

// Two invalid images do not count as equal, so a comparison also proves that both sides really
// loaded.
bool sameImage(const wxImage& a, const wxImage& b)
{
    // Comparing HasAlpha here lets the last line read both alpha planes once the first image is
    // known to have one; GetAlpha returns null without it.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    // wxImage keeps three colour bytes per pixel and one alpha byte in a separate plane. A 16 x 16
    // image has 256 pixels, so 768 colour bytes and 256 alpha bytes are compared.
    const size_t pixels = size_t(a.GetWidth()) * a.GetHeight();
    if (std::memcmp(a.GetData(), b.GetData(), pixels * 3) != 0)
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0;
}

// Goes through a bitmap as the art provider delivers one. The size is part of the request, so a
// fallback of the wrong size fails the comparison.
wxImage missingImage(int size)
{
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size)).ConvertToImage();
}

// Builds the expected path by hand and with forward slashes; the size folder is fixed at 16.
wxString shippedIcon(const char* setDir, const char* icon)
{
    return DirHelper::getDir(DirHelper::DIR_ICONS, true) + "sets/" + setDir + "/16/" + icon + ".png";
}

// The directory layout over the shipped tree; the writable part goes to a temporary directory.
class IconHelperTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // wxImage takes ownership of the handler. The lookup avoids registering a second PNG
        // handler when another suite in the same process has already added one.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    ShippedProgramTree m_tree;
};
}

// Must stay the first test: nothing has called init yet.
TEST_F(IconHelperTest, BeforeInitEveryPathIsEmptyAndLoadersGiveTheMissingImage)
{
    // Proves the file is there, so the empty paths below come from the missing init and not from
    // an incomplete tree.
    ASSERT_TRUE(wxFileExists(shippedIcon("graven-black", "x")));
    for (int set : kSets)
        for (int icon = 0; icon < 8; ++icon)
            EXPECT_EQ(IconHelper::getIconPath(set, icon, 16), "") << set << "/" << icon;
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_X, 16), missingImage(16)));
    EXPECT_TRUE(sameImage(IconHelper::getImageOfSet(2, IconHelper::ICON_X, 16), missingImage(16)));
    EXPECT_TRUE(sameImage(IconHelper::getBitmap(IconHelper::ICON_X, 16).ConvertToImage(), missingImage(16)));
    EXPECT_TRUE(sameImage(IconHelper::getBitmapOfSet(0, IconHelper::ICON_HOME, 16).ConvertToImage(),
                          missingImage(16)));
}

TEST_F(IconHelperTest, EveryShippedIconLiesInItsSetAndSizeFolder)
{
    IconHelper::init();
    for (int s = 0; s < 3; ++s)
        for (int icon = 0; icon < 8; ++icon)
        {
            const wxString path = IconHelper::getIconPath(kSets[s], icon, 16);
            EXPECT_EQ(path, shippedIcon(kSetDirs[s], kIconFiles[icon]));
            const wxImage image = IconHelper::getImageOfSet(kSets[s], icon, 16);
            ASSERT_TRUE(image.IsOk()) << path;
            EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << path;
            EXPECT_TRUE(image.HasAlpha()) << path;
            // Loading the same path directly shows that the loader returns the pixels unaltered,
            // without scaling or recolouring.
            EXPECT_TRUE(sameImage(image, wxImage(path, wxBITMAP_TYPE_PNG))) << path;
            const wxBitmap bitmap = IconHelper::getBitmapOfSet(kSets[s], icon, 16);
            ASSERT_TRUE(bitmap.IsOk()) << path;
            EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16)) << path;
        }
}

TEST_F(IconHelperTest, XOfRaisedWhiteAtSixteenIsItsFile)
{
    IconHelper::init();
    // Both sides pass through wxFileName, so a difference in separators alone does not fail the
    // test.
    const wxString expected = wxFileName(TestPaths::program("/graphics/icons/sets/raised-white/16/x.png")).GetFullPath();
    EXPECT_EQ(wxFileName(IconHelper::getIconPath(IconHelper::ICON_SET_RAISED_WHITE, IconHelper::ICON_X, 16))
                  .GetFullPath(),
              expected);
}

TEST_F(IconHelperTest, SizeWithoutAFolderGivesTheMissingImageOfThatSize)
{
    IconHelper::init();
    // No folder is named 17, so the path is empty, while the loaders below still have to deliver a
    // picture of 17 x 17.
    EXPECT_EQ(IconHelper::getIconPath(0, IconHelper::ICON_REFRESH, 17), "");
    const wxImage image = IconHelper::getImage(IconHelper::ICON_REFRESH, 17);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(17, 17));
    EXPECT_TRUE(sameImage(image, missingImage(17)));
    EXPECT_EQ(IconHelper::getBitmap(IconHelper::ICON_REFRESH, 17).GetSize(), wxSize(17, 17));
    EXPECT_EQ(IconHelper::getImageOfSet(2, IconHelper::ICON_X, 17).GetSize(), wxSize(17, 17));
    EXPECT_EQ(IconHelper::getBitmapOfSet(1, IconHelper::ICON_HOME, 32).GetSize(), wxSize(32, 32));
}

TEST_F(IconHelperTest, UnknownSetOrIconHasNoPathAndGivesTheMissingImage)
{
    IconHelper::init();
    // Valid sets are 0 to 2 and valid icons 0 to 7. The rows step just past each end with the
    // other number valid, and the last one is wrong in both.
    const int rows[][2] = {{3, 0}, {-1, 0}, {0, 8}, {0, -1}, {99, 99}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(IconHelper::getIconPath(row[0], row[1], 16), "") << row[0] << "/" << row[1];
        EXPECT_TRUE(sameImage(IconHelper::getImageOfSet(row[0], row[1], 16), missingImage(16)));
    }
}

TEST_F(IconHelperTest, SetIconSetKeepsTheCurrentSetForAnUnknownId)
{
    IconHelper::init();
    const wxImage black = IconHelper::getImageOfSet(IconHelper::ICON_SET_GRAVEN_BLACK, IconHelper::ICON_X, 16);
    const wxImage white = IconHelper::getImageOfSet(IconHelper::ICON_SET_RAISED_WHITE, IconHelper::ICON_X, 16);
    // Without a visible difference between the two sets, the comparisons below could not tell
    // which one is current.
    ASSERT_FALSE(sameImage(black, white));
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_X, 16), black));

    EXPECT_TRUE(IconHelper::setIconSet(IconHelper::ICON_SET_RAISED_WHITE));
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_X, 16), white));
    EXPECT_FALSE(IconHelper::setIconSet(3));
    EXPECT_FALSE(IconHelper::setIconSet(-1));
    // The refused ids 3 and -1 must not have reset the choice, so the white icon is still
    // expected.
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_X, 16), white));
    EXPECT_TRUE(sameImage(IconHelper::getBitmap(IconHelper::ICON_X, 16).ConvertToImage(), white));

    // init selects set 0 again.
    IconHelper::init();
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_X, 16), black));
}

TEST_F(IconHelperTest, UndecodableFileGivesAnInvalidImage)
{
    TempDir program;
    // DirHelper comes first, so that IconHelper and the path built below start from the temporary
    // folder.
    DirHelper::init(program.path());
    IconHelper::init();
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "sets/graven-black/16";
    DirHelper::makePath(dir);
    // The file exists and therefore has a path, but its content is no PNG. The folder gets no
    // other icon, which is why the home icon below falls back to the missing image.
    TempDir::writeText(dir + "/x.png", "not a picture");
    EXPECT_EQ(IconHelper::getIconPath(0, IconHelper::ICON_X, 16), dir + "/x.png");
    // Silences the wxWidgets log while it lives, as a failed decode reports an error there.
    wxLogNull quiet;
    EXPECT_FALSE(IconHelper::getImage(IconHelper::ICON_X, 16).IsOk());
    EXPECT_FALSE(IconHelper::getBitmap(IconHelper::ICON_X, 16).IsOk());
    // Only the broken file is affected.
    EXPECT_TRUE(sameImage(IconHelper::getImage(IconHelper::ICON_HOME, 16), missingImage(16)));
}
