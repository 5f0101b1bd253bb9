// The main window's place on screen kept from one start to the next: closing writes it to
// gui.cfg, and a window built from what was written stands where the last one stood.
#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/MainGuiConfig.h"
#include "formats/description/MTConfigData.h"

#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredEcuPort.h"

#include <gtest/gtest.h>

#include <wx/app.h>


namespace
{
class MainFrameGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingsDir::writeFile(0, withStoredEcuPort("[gps]\nenabled=0\n")); }
    void TearDown() override
    {
        destroyMainFrame(frame);
        frame = nullptr;
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }

    MainFrame* build(const wxRect& rect)
    {
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", rect.GetPosition(), rect.GetSize(), wxStringToStringHashMap());
        frame->Show();
        EventPump::forMs(100);
        return frame;
    }
    // As the user closes it, after saying yes.
    void closeForced()
    {
        if (QuorDeviceController* device = frame->getController()->getDevice())
            device->stopDevice(true);
        ASSERT_TRUE(frame->Close(true));
        frame = nullptr;
        wxTheApp->Yield(true);
    }
    static MainGuiConfig stored()
    {
        // A fresh object: the one the window wrote to may hold what it wrote without reading.
        ConfigFile file(getConfigFilePath(1));
        MainGuiConfig state;
        ConfigMgrMainGui(&file).load(&state);
        return state;
    }

    SettingsDir dir;
    MainFrame* frame = nullptr;
};
}

TEST_F(MainFrameGeometryTest, ClosingWritesPositionSizeAndState)
{
    build(wxRect(20, 20, 700, 400));
    frame->SetSize(wxRect(130, 90, 900, 620));
    EventPump::forMs(100);
    const wxRect shown = frame->GetRect();
    closeForced();

    const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(1);
    ASSERT_EQ(keys.count("layout/maingui"), 1u) << SettingsDir::fileText(1);
    const MainGuiConfig state = stored();
    EXPECT_EQ(wxRect(state.x, state.y, state.width, state.height), shown);
    EXPECT_EQ(shown, wxRect(130, 90, 900, 620));
    EXPECT_FALSE(state.maximized);
    EXPECT_FALSE(state.fullscreen);
}

TEST_F(MainFrameGeometryTest, TheNextWindowStandsWhereTheLastOneStood)
{
    const wxRect rects[] = {{60, 40, 800, 600}, {300, 200, 640, 480}, {0, 0, 1024, 768}};
    for (const wxRect& rect : rects)
    {
        build(wxRect(20, 20, 700, 400));
        frame->SetSize(rect);
        EventPump::forMs(100);
        closeForced();

        const MainGuiConfig state = stored();
        build(wxRect(state.x, state.y, state.width, state.height));
        EXPECT_EQ(frame->GetRect(), rect);
        closeForced();
    }
}
