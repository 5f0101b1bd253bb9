/*
 * Checks how DrawHelper::GetImage() finds pictures by name in the graphics/icons directory below
 * the program directory, and what it returns when that fails. The fixture first registers the PNG
 * handler and points DirHelper at the real program directory; the second test moves it to a
 * temporary one.
 */
#include "drawing/DrawHelper.h"

#include "common/DirHelper.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class DrawHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Handlers are global to the process, so a second test must not add another one.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
        DirHelper::init(TB_PROGRAM_DIR);
    }
    // The environment is shared by the whole process, so the variable is removed before other
    // tests run.
    void TearDown() override { unsetenv("QUORDIR_RW"); }

    TempDir rw;
};
}

TEST_F(DrawHelperTest, PicturesComeFromTheIconsDirectory)
{
    LogCapture log;
    const wxImage banner = DrawHelper::GetImage("quortune-banner-black-starting.png");
    ASSERT_TRUE(banner.IsOk());
    EXPECT_EQ(banner.GetSize(), wxSize(480, 140));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DrawHelperTest, AMissingOrBrokenPictureIsTheSmallStockPictureAndIsLogged)
{
    TempDir program;
    setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
    DirHelper::init(program.path());
    // This file exists but cannot be decoded, unlike missing.png, and both cases must end in the
    // same fallback.
    TempDir::writeText(program.file("graphics/icons/broken.png"), "not a picture");
    for (const char* name : {"missing.png", "broken.png"})
    {
        // A fresh capture for each name, so that the count of one line below belongs to this
        // picture.
        LogCapture log;
        const wxImage image = DrawHelper::GetImage(name);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << name;
        EXPECT_TRUE(log.contains("DrawHelper::GetImage() not found: " + program.file("graphics/icons/") + name));
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}
