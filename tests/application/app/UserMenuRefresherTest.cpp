/*
 * Checks that each update of the refresher reaches its dialog manager as one menu update, two
 * calls giving a count of 2.
 */
#include "application/app/UserMenuRefresher.h"

#include "shell/gui/UserDialogManager.h"

#include <gtest/gtest.h>

TEST(UserMenuRefresherTest, EachImageUpdateRefreshesTheMenuItems)
{
    UserDialogManager dialogs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "1.2.3", -1);
    UserMenuRefresher refresher(&dialogs, nullptr);
    EXPECT_EQ(refresher.getName(), "UserMenuRefresher");
    refresher.update();
    refresher.update();
    EXPECT_EQ(dialogs.getMenuUpdateCount(), 2);
    UserMenuRefresher detached(nullptr, nullptr);
    // Without a manager the call must simply return.
    detached.update();
}
