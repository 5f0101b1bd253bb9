#include "tools/gaugedesign/ConfigMgrFrameLayout.h"

#include "foundation/config/AudioConfig.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "foundation/config/MainGuiConfig.h"
#include "foundation/geometry/wxRealRect.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

namespace
{
// A frame of its own class, as the editor frames are, so its layout group carries its name.
class SampleEditorFrame : public wxFrame
{
public:
    SampleEditorFrame() : wxFrame(nullptr, wxID_ANY, "sample") {}
    ~SampleEditorFrame() override = default;

private:
    wxDECLARE_DYNAMIC_CLASS(SampleEditorFrame);
};
wxIMPLEMENT_DYNAMIC_CLASS(SampleEditorFrame, wxFrame);

MainGuiConfig geometry(int x, int y, int width, int height)
{
    MainGuiConfig config;
    config.setRect(wxRect(x, y, width, height));
    return config;
}

wxRect rectOf(const MainGuiConfig& config)
{
    return wxRect(config.x, config.y, config.width, config.height);
}

// Frames go through Destroy so that the pending-deletion list, not the test, frees them.
struct FrameCloser
{
    void operator()(wxWindow* frame) const { frame->Destroy(); }
};
}

class ConfigMgrFrameLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override { DisplaySizeProvider::set([] { return wxSize(1280, 1024); }); }
    void TearDown() override { DisplaySizeProvider::set(nullptr); }

    SettingsDir m_dir;
};

TEST_F(ConfigMgrFrameLayoutTest, PlacementIsKeptInsideTheArea)
{
    const struct
    {
        const char* what;
        MainGuiConfig stored;
        wxRect area;
        wxRect expected;
    } rows[] = {
        {"inside stays", geometry(100, 200, 640, 480), wxDefaultRect, wxRect(100, 200, 640, 480)},
        {"left and top edges move to 50", geometry(0, 0, 640, 480), wxDefaultRect, wxRect(50, 50, 640, 480)},
        {"last pixel moves to 50", geometry(1279, 1023, 640, 480), wxDefaultRect, wxRect(50, 50, 640, 480)},
        {"one before the last pixel stays", geometry(1278, 1022, 640, 480), wxDefaultRect, wxRect(1278, 1022, 640, 480)},
        {"negative moves to 50", geometry(-300, -5, 640, 480), wxDefaultRect, wxRect(50, 50, 640, 480)},
        {"wider than the display", geometry(10, 10, 1281, 1025), wxDefaultRect, wxRect(10, 10, 500, 400)},
        {"as wide as the display", geometry(10, 10, 1280, 1024), wxDefaultRect, wxRect(10, 10, 1280, 1024)},
        {"other area: inside stays", geometry(150, 150, 300, 200), wxRect(100, 100, 800, 600), wxRect(150, 150, 300, 200)},
        {"other area: outside moves", geometry(950, 90, 801, 601), wxRect(100, 100, 800, 600), wxRect(50, 50, 500, 400)},
        {"never stored", geometry(50, 50, 500, 100), wxDefaultRect, wxRect(50, 50, 500, 100)},
    };
    for (const auto& row : rows)
    {
        MainGuiConfig config = row.stored;
        ConfigMgrFrameLayout::clampToArea(config, row.area);
        EXPECT_EQ(rectOf(config), row.expected) << row.what;
    }
}

TEST_F(ConfigMgrFrameLayoutTest, DefaultRectangleStandsForTheInjectedDisplay)
{
    DisplaySizeProvider::set([] { return wxSize(800, 600); });
    MainGuiConfig config = geometry(700, 500, 900, 500);
    ConfigMgrFrameLayout::clampToArea(config, wxDefaultRect);
    EXPECT_EQ(rectOf(config), wxRect(700, 500, 500, 500));
    EXPECT_EQ(wxDefaultRect, wxRect(-1, -1, 0, 0));
}

TEST_F(ConfigMgrFrameLayoutTest, LoadReadsWholeNumbersWithItsDefaults)
{
    SettingsDir::writeFile(1, "[autosavedlayout/MVG_DescEditor]\nx=12abc\ny= 90 \nwidth=700\nmaximized=3\n");
    MainGuiConfig config;
    LogCapture log;
    ConfigMgrFrameLayout(SettingsDir::windowState(), "MVG_DescEditor").load(&config);
    EXPECT_EQ(rectOf(config), wxRect(50, 90, 700, 100));
    EXPECT_TRUE(config.maximized);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_EQ(SettingsDir::windowState()->getPath(), "/autosavedlayout/MVG_DescEditor");
    EXPECT_TRUE(log.contains("ConfigMgrFrameLayout::load START 10"));
    EXPECT_TRUE(log.contains("ConfigMgrFrameLayout::load START 30"));
}

TEST_F(ConfigMgrFrameLayoutTest, SaveFollowsTheMainWindowRulesWithoutPerspective)
{
    SettingsDir::writeFile(1, "[autosavedlayout/MVG_ThemeEditor]\nx=5\ny=6\nwidth=700\nheight=500\nmaximized=1\n");
    MainGuiConfig config = geometry(1, 2, 3, 4);
    config.fullscreen = true;
    config.perspective = "not for frames";
    ConfigMgrFrameLayout manager(SettingsDir::windowState(), "MVG_ThemeEditor");
    manager.save(&config);

    ConfigFile reread(getConfigFilePath(1));
    reread.setPath("/autosavedlayout/MVG_ThemeEditor");
    EXPECT_EQ(reread.read("fullscreen", ""), "1");
    EXPECT_EQ(reread.read("maximized", ""), "1");
    EXPECT_EQ(reread.read("x", ""), "5");
    EXPECT_EQ(reread.read("height", ""), "500");
    EXPECT_EQ(reread.getNumberOfEntries(false), 6u);
    EXPECT_EQ(SettingsDir::keysOnDisk(1).size(), 1u) << "no perspective group";
}

TEST_F(ConfigMgrFrameLayoutTest, ARecordOfAnotherClassIsNeitherFilledNorSaved)
{
    ConfigMgrFrameLayout manager(SettingsDir::windowState(), "MVG_DescEditor");
    AudioConfig other;
    other.inputDevice = 9;
    LogCapture log;
    manager.load(&other);
    manager.load(nullptr);
    EXPECT_EQ(other.inputDevice, 9);
    EXPECT_EQ(other.sampleRate, 44100);
    manager.save(&other);
    manager.save(nullptr);
    EXPECT_EQ(other.inputDevice, 9);
    EXPECT_EQ(SettingsDir::fileText(1), "");
}

TEST_F(ConfigMgrFrameLayoutTest, FrameSavedAndRestoredUnderItsClassName)
{
    std::unique_ptr<SampleEditorFrame, FrameCloser> frame(new SampleEditorFrame());
    frame->SetSize(wxRect(120, 130, 640, 480));
    ConfigMgrFrameLayout manager(SettingsDir::windowState(), "");
    manager.saveLayout(frame.get());
    EXPECT_EQ(manager.getGroup(), "/autosavedlayout/SampleEditorFrame");

    ConfigFile reread(getConfigFilePath(1));
    reread.setPath("/autosavedlayout/SampleEditorFrame");
    EXPECT_EQ(reread.read("x", 0L), frame->GetPosition().x);
    EXPECT_EQ(reread.read("y", 0L), frame->GetPosition().y);
    EXPECT_EQ(reread.read("width", 0L), frame->GetSize().x);
    EXPECT_EQ(reread.read("height", 0L), frame->GetSize().y);
    EXPECT_EQ(reread.read("maximized", ""), "0");
    EXPECT_EQ(reread.read("fullscreen", ""), "0");

    std::unique_ptr<SampleEditorFrame, FrameCloser> other(new SampleEditorFrame());
    ConfigMgrFrameLayout(SettingsDir::windowState(), "").loadLayout(other.get(), wxDefaultRect);
    EXPECT_EQ(other->GetPosition(), frame->GetPosition());
    EXPECT_EQ(other->GetSize(), frame->GetSize());
}

TEST_F(ConfigMgrFrameLayoutTest, FrameWithoutStoredLayoutOpensAtTheDefaults)
{
    std::unique_ptr<wxFrame, FrameCloser> frame(new wxFrame(nullptr, wxID_ANY, "plain"));
    ConfigMgrFrameLayout manager(SettingsDir::windowState(), "ignored");
    manager.loadLayout(frame.get(), "NeverStored", wxDefaultRect);
    EXPECT_EQ(manager.getGroup(), "/autosavedlayout/NeverStored");
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(500, 100));
    EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(ConfigMgrFrameLayoutTest, StoredPlacementOffTheDisplayIsPulledBack)
{
    SettingsDir::writeFile(1, "[autosavedlayout/wxFrame]\nx=0\ny=3000\nwidth=5000\nheight=300\n");
    std::unique_ptr<wxFrame, FrameCloser> frame(new wxFrame(nullptr, wxID_ANY, "plain"));
    ConfigMgrFrameLayout(SettingsDir::windowState(), "").loadLayout(frame.get(), wxDefaultRect);
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(500, 300));
}
