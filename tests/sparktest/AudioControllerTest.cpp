#include "sparktest/AudioController.h"

#include "realtime/RTDataMgrFacade.h"

#include <gtest/gtest.h>

TEST(AudioControllerTest, LiveDataManagerExistsOnlyAfterInitDataInput)
{
    AudioController controller;
    EXPECT_EQ(controller.getDataMgr(), nullptr);
    controller.initDataInput();
    ASSERT_NE(controller.getDataMgr(), nullptr);
    EXPECT_EQ(controller.getDataMgr()->getViewerCount(), 0);
}
