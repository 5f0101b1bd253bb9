// The tools a tuner reaches on a fresh tree with the shipped sample firmware, connected to the
// simulated K5: each item of the program's Tools menu and each built-in window the sample's
// menus name is enabled and opens its window, and nothing asks or warns; the tools that need
// live values or settings find them under their names.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DoubleHash.h"
#include "foundation/config/dbsymbol.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"

#include "support/LiveSymbolReadings.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"
#include "support/WindowsOpenedSince.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/timer.h>

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace
{
struct Tool
{
    const char* menu;
    const char* label;
};

// The program's own tools and the sample's menu entries that name the built-in panels.
const Tool kTools[] = {
    {"Tools", "Live VE analyzer"},
    {"Tools", "VE Tune by statistics"},
    {"Tools", "WBO2 Calibration"},
    {"Tools", "TPS Calibration"},
    {"Tools", "IAC Control"},
    {"Settings", "Idle control"},
    {"Settings", "Trigger settings"},
    {"Settings", "Output channels"},
    {"Settings", "Ignition outputs"},
    {"Settings", "Wide-band sensor"},
    {"Settings", "Throttle sensor"},
    {"Display", "Display settings"},
    {"Display", "Display demo mode"},
    {"Tuning", "Fuel table (VE)"},
};

class SampleToolsK5Test : public SampleK5Window
{
protected:
    ~SampleToolsK5Test() override
    {
        readings.detach();
        closeWindows();
    }

    // Online, with the notices of the way there left behind: on a loaded machine the simulated
    // ECU once missed the time of an answer while connecting, and the program warned of the
    // lost device and connected again, as it should. What is checked is what the tools show.
    ::testing::AssertionResult toolsOnline()
    {
        ::testing::AssertionResult started = startedOnline();
        notices.Notify();
        notices.seen.clear();
        return started;
    }

    ::testing::AssertionResult onlineAndReading()
    {
        ::testing::AssertionResult started = toolsOnline();
        if (started)
            readings.attach(frame->getController()->getRTDataMgrFacade());
        return started;
    }

    bool enabled(int id) const
    {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        return item != nullptr && item->IsEnabled();
    }

    // The window the item opens, or null; the item must be enabled first.
    wxTopLevelWindow* open(const Tool& tool)
    {
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem(tool.menu, tool.label)) != wxNOT_FOUND; }, 10000))
        {
            ADD_FAILURE() << "no such item; menus: " << WindowLookup::menuTitles(frame.get());
            return nullptr;
        }
        if (!EventPump::until([&] { return enabled(item); }, 5000))
        {
            ADD_FAILURE() << "the item is greyed while connected";
            return nullptr;
        }
        const WindowsOpenedSince before;
        command(item);
        wxTopLevelWindow* shown = nullptr;
        EventPump::until(
            [&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted())
                        shown = dynamic_cast<wxTopLevelWindow*>(w);
                return shown != nullptr;
            },
            10000);
        EXPECT_NE(shown, nullptr) << "no window opened";
        return shown;
    }

    void close(wxTopLevelWindow* window)
    {
        if (window == nullptr)
            return;
        window->Close(true);
        EventPump::until(
            [&] {
                return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) == wxTopLevelWindows.end();
            },
            5000);
    }

    double live(const char* name) { return readings.value(name); }

    NameTheEcuHook answers;
    ShownNotices notices;
    LiveSymbolReadings readings{{"tps", "tpsADC", "stallO2", "iacPos"}};
};
} // namespace

TEST_F(SampleToolsK5Test, EveryToolIsEnabledAndOpensItsWindowWithoutAQuestion)
{
    ASSERT_TRUE(toolsOnline());
    EventPump::forMs(500);
    for (const Tool& tool : kTools)
    {
        SCOPED_TRACE(std::string(tool.menu) + " > " + tool.label);
        wxTopLevelWindow* window = open(tool);
        EventPump::forMs(300);
        close(window);
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}

TEST_F(SampleToolsK5Test, TheLiveVeAnalyzerRunsOverTheFuelTable)
{
    ASSERT_TRUE(toolsOnline());
    wxTopLevelWindow* window = open({"Tools", "Live VE analyzer"});
    auto* analyzer = dynamic_cast<RTLiveAnalyzer*>(window);
    ASSERT_NE(analyzer, nullptr);
    // The sample's fuel table is 12 x 12 over rpm and manifold pressure.
    EXPECT_TRUE(analyzer->isUsable());
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}

TEST_F(SampleToolsK5Test, TheCalibrationsReadTheRawSensorValuesLive)
{
    ASSERT_TRUE(onlineAndReading());
    for (const Tool& tool : {Tool{"Tools", "TPS Calibration"}, Tool{"Tools", "WBO2 Calibration"}})
    {
        SCOPED_TRACE(tool.label);
        wxTopLevelWindow* window = open(tool);
        ASSERT_NE(window, nullptr);
        // The simulated throttle sensor counts 20 closed and 2.1 more for each percent; the
        // wide-band sensor in free air reads what the ECU's trim makes of 20.9 % oxygen, give
        // or take one step of 0.1.
        const MTConfigData* description = MTConfigData::getGlobal();
        const Symbol* trim = description != nullptr ? description->getSymbol("wbo2_calibration") : nullptr;
        ASSERT_NE(trim, nullptr);
        const int trimValue = persona->megatune().pageImage(trim->m_pageNo)[static_cast<size_t>(trim->m_offset)];
        const double o2InFreeAir = SampleFirmwareEcu::freeAirO2(trimValue);
        bool read = false;
        EventPump::until(
            [&] {
                const double adc = live("tpsADC");
                const double tps = live("tps");
                const double o2 = live("stallO2");
                read = adc >= 20.0 && std::abs(adc - (20.0 + 2.1 * tps)) <= 2.0 && std::abs(o2 - o2InFreeAir) <= 0.16;
                return read;
            },
            5000);
        EXPECT_TRUE(read) << "tpsADC " << live("tpsADC") << " at tps " << live("tps") << ", stallO2 "
                          << live("stallO2");
        close(window);
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}

TEST_F(SampleToolsK5Test, IacControlFindsTheValvePositionAndKeepsRunning)
{
    ASSERT_TRUE(onlineAndReading());
    wxTopLevelWindow* window = open({"Tools", "IAC Control"});
    ASSERT_NE(window, nullptr);
    auto* panel = WindowLookup::childOf<IACControlPanel>(window);
    ASSERT_NE(panel, nullptr);
    IACControl* control = panel->getIACControl();
    ASSERT_NE(control, nullptr);
    // Start holds the valve at the typed position first, then runs from it.
    panel->getValueText()->ChangeValue("40");
    WindowLookup::press(panel->getStartButton());
    ASSERT_TRUE(control->isRunning());
    // Four sets of live values later (the speed history is full) it is still running, and
    // nothing was missing.
    EXPECT_TRUE(EventPump::until([&] { return control->history().count() >= 4; }, 10000));
    EXPECT_TRUE(control->isRunning());
    EXPECT_EQ(control->getMissingSymbols(), wxString());
    // The valve's position is the simulated idle's: between 35 and 60 %.
    EXPECT_GE(live("iacPos"), 35.0);
    EXPECT_LE(live("iacPos"), 60.0);
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}

TEST_F(SampleToolsK5Test, TheTriggerSettingsShowTheSampleWheelFromTheEcu)
{
    ASSERT_TRUE(toolsOnline());
    wxTopLevelWindow* window = open({"Settings", "Trigger settings"});
    ASSERT_NE(window, nullptr);
    auto* panel = WindowLookup::childOf<TriggerSettingsPanel>(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isSettingsBuilt()) << "the panel says no configuration is loaded";
    // The sample engine: four cylinders on a 60-2 wheel, TDC 60 degrees after the trigger.
    EXPECT_EQ(panel->getCylinders(), 4);
    EXPECT_EQ(panel->getTeeth(), 58);
    EXPECT_EQ(panel->getTriggerType(), 0);
    EXPECT_DOUBLE_EQ(panel->getTdcAfterTrigger(), 60.0);
    EXPECT_NE(panel->getGear(), nullptr);
    // The stored next tooth (30) and tooth width (6.0) agree with the wheel: 60 positions, 30
    // of them in the 180 degrees between two of four cylinders' sparks, 360 / 60 degrees each.
    EXPECT_NE(panel->getNextToothLabel()->GetForegroundColour(), *wxRED);
    EXPECT_NE(panel->getToothWidthLabel()->GetForegroundColour(), *wxRED);
    close(window);
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}

TEST_F(SampleToolsK5Test, TheOutputChannelsPanelHasTheSampleOutputsToAssign)
{
    ASSERT_TRUE(toolsOnline());
    wxTopLevelWindow* window = open({"Settings", "Output channels"});
    ASSERT_NE(window, nullptr);
    auto* panel = WindowLookup::childOf<OutputChannelsCfg>(window);
    ASSERT_NE(panel, nullptr);
    std::set<wxString> rows;
    for (size_t r = 0; r < panel->getRowCount(); ++r)
        rows.insert(panel->getRow(r).name);
    // The idle valve, the intake and the exhaust camshaft outputs the sample describes.
    for (const char* name : {"iac_sol_channel", "vvti_channel", "camshaft_ex_channel"})
        EXPECT_EQ(rows.count(name), 1u) << name;
    close(window);
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    EXPECT_EQ(notices.warningsAndErrors().ToStdString(), "");
}
