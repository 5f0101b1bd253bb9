/*
 * Compares the helper's display size with wxDisplay's and checks that installing it makes
 * DisplaySizeProvider return the same size.
 */
#include "shell/gui/DisplayHelper.h"

#include "foundation/config/DisplaySizeProvider.h"

#include <gtest/gtest.h>

#include <wx/display.h>

TEST(DisplayHelperTest, RealLookupReportsThePrimaryDisplayAndIsInstalled)
{
    const wxSize size = DisplayHelper::getDisplaySize();
    EXPECT_EQ(size, wxDisplay().GetGeometry().GetSize());
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    DisplayHelper::installDisplaySize();
    EXPECT_EQ(DisplaySizeProvider::get(), size);
    // The provider is process-wide, so the installed lookup is removed again.
    DisplaySizeProvider::set(nullptr);
    EXPECT_EQ(DisplaySizeProvider::get(), wxSize(0, 0));
}
