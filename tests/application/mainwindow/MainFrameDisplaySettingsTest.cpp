// Display > Display settings of the running main window on the shipped sample and the simulator
// as a program of its own: the window shows the slots the ECU holds, a slot chosen and burned
// is in the simulator's state file, and after both the program and the simulator are started
// again the window shows it. The same for the AiM dash: the display kind burned brings the AiM
// link's buttons, and the link's settings saved there are the ones shown after a restart.
#include "application/mainwindow/MainFrame.h"

#include "foundation/config/Symbol.h"
#include "tuning/aim/AIMDisplayPanel.h"
#include "tuning/aim/AIMFlagsPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "tuning/aim/AIMCommunicationConfig.h"
#include "tuning/aim/AIMTestButtonPanel.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "ecusim/EcuSimStateFile.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// The sample's slots, as places in the display's mode lists: lambda over rpm, AFR over rpm,
// lambda over EGT, then blank.
const int kTopModes[AIMDisplayPanel::SLOT_COUNT] = {0, 1, 0, 5, 5, 5, 5, 5};
const int kBottomModes[AIMDisplayPanel::SLOT_COUNT] = {0, 0, 1, 5, 5, 5, 5, 5};
// "EGT" is third in the top list of the Orbel display.
const int kTopEgt = 2;

class MainFrameDisplaySettingsTest : public SimulatorProgramWindow
{
protected:
    void startBoth()
    {
        simulator = startSimulator(port, {});
        const int given = simulator->waitForTcpPort();
        if (port != 0)
        {
            ASSERT_EQ(given, port) << simulator->output();
        }
        // Started again, the program keeps its settings file, as it does for a user.
        const bool again = port != 0;
        port = given;
        ASSERT_TRUE(startedOnline(port, again)) << simulator->output();
    }
    // Both programs ended, as a user quits the program and the ECU is switched off.
    void stopBoth()
    {
        destroyMainFrame(frame);
        frame = nullptr;
        destroyTopLevelWindows();
        wxTheApp->Yield(true);
        MTConfigData::destroyGlobal();
        simulator->stop();
    }

    // Display > Display kind from the menu, up on the screen.
    void openDisplayKind(wxTopLevelWindow*& kind)
    {
        ASSERT_EQ(MenuClicks::choose(frame, {"Display", "Display kind"}), "");
        ASSERT_TRUE(
            EventPump::until([&] { return (kind = WindowLookup::windowTitled("Display kind")) != nullptr; }, 10000))
            << WindowLookup::windowTitles();
        ASSERT_TRUE(EventPump::until([&] { return kind->IsShownOnScreen(); }, 5000));
    }
    AIMDisplayPanel* openDisplaySettings()
    {
        const wxString refused = MenuClicks::choose(frame, {"Display", "Display settings"});
        if (!refused.empty())
        {
            ADD_FAILURE() << "Display > Display settings: " << refused;
            return nullptr;
        }
        AIMDisplayPanel* panel = nullptr;
        EventPump::until(
            [&] {
                for (wxWindow* top : wxTopLevelWindows)
                    if ((panel = WindowLookup::childOf<AIMDisplayPanel>(top)) != nullptr)
                        return panel->IsShownOnScreen();
                return false;
            },
            20000);
        if (!panel)
            ADD_FAILURE() << "no display settings among " << WindowLookup::windowTitles();
        // The first look at the ECU's slot picks the slot the display shows.
        EventPump::forMs(300);
        return panel;
    }

    // The byte the simulator's state file keeps for the symbol; -1 without one.
    int keptByte(const char* name)
    {
        const Symbol* s = MTConfigData::getGlobal()->getSymbol(name);
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        if (!s || state.load(firmware.pageSizes(), pages) != EcuSimStateFile::LOADED)
            return -1;
        return pages.at(s->m_pageNo).at(static_cast<size_t>(s->m_offset));
    }
    // What the simulator keeps burned: its state file, or the firmware's default before any burn.
    int burnedByte(const char* name)
    {
        const int kept = keptByte(name);
        const Symbol* s = MTConfigData::getGlobal()->getSymbol(name);
        if (kept != -1 || !s)
            return kept;
        return firmware.defaultPages().at(s->m_pageNo).at(static_cast<size_t>(s->m_offset));
    }
    int ecuValue(const char* name) const
    {
        const Symbol* s = MTConfigData::getGlobal()->getSymbol(name);
        return s ? static_cast<int>(data()->getEcuModel()->getCellValue(*s, 0, 0)) : -1;
    }

    // The top-level window holding the panel.
    static wxWindow* windowOf(wxWindow* panel) { return wxGetTopLevelParent(panel); }
    static wxComboBox* comboListing(wxWindow* window, const wxString& item)
    {
        std::vector<wxComboBox*> combos;
        WindowLookup::collect(window, combos);
        for (wxComboBox* combo : combos)
            if (combo->FindString(item, true) != wxNOT_FOUND)
                return combo;
        return nullptr;
    }
    // The AiM link's settings window, opened by a click on the drawn "AIM Port" button.
    AIMCommunicationConfig* openAimPort(AIMDisplayPanel* panel)
    {
        AIMTestButtonPanel* strip = panel->getTestButtons();
        if (!strip || !strip->IsShownOnScreen())
            return nullptr;
        windowOf(panel)->Raise();
        EventPump::forMs(150);
        CanvasProbes::clickAt(strip, wxPoint(40, 162));
        AIMCommunicationConfig* shown = nullptr;
        EventPump::until(
            [&] {
                shown = WindowLookup::firstTopLevelOf<AIMCommunicationConfig>();
                return shown && shown->IsShownOnScreen();
            },
            5000);
        EventPump::forMs(150);
        return shown;
    }
    static SerialConfig savedAimSettings()
    {
        SerialConfig config;
        SerialConfigMgr(getConfigFile(SETTINGS_PROGRAM), "/aimsettings").load(&config);
        return config;
    }

    std::unique_ptr<SimulatorProgram> simulator;
    int port = 0;
    // Names the ECU at its first connection; any other box is cancelled and fails the test.
    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(MainFrameDisplaySettingsTest, TheSlotsAreTheEcusAndASlotBurnedIsThereAfterARestartOfBoth)
{
    ASSERT_NO_FATAL_FAILURE(startBoth());
    AIMDisplayPanel* panel = openDisplaySettings();
    ASSERT_NE(panel, nullptr) << "no display settings came up";
    EXPECT_EQ(panel->getMissingNotice(), nullptr);
    EXPECT_FALSE(panel->isAim());
    for (int slot = 0; slot < AIMDisplayPanel::SLOT_COUNT; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(panel->getSlotTopCombo(slot)->GetSelection(), kTopModes[slot]);
        EXPECT_EQ(panel->getSlotBottomCombo(slot)->GetSelection(), kBottomModes[slot]);
    }
    // The display shows slot 0 (disp_state), and it is the one selected.
    EXPECT_EQ(panel->getDisplayedSlot(), 0);
    EXPECT_EQ(panel->getSelectedSlot(), 0);
    EXPECT_EQ(panel->getTopModeCombo()->GetValue(), "Lambda");
    EXPECT_EQ(panel->getBottomModeCombo()->GetValue(), "RPM");
    // The ECU's display_mask 0x07 lets digits 0 to 2 show their values and forces 3 to 6.
    const int mask = panel->getFlagsPanel()->getFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK);
    EXPECT_EQ(mask, 0x07);
    EXPECT_EQ(AIMFlagsPanel::demoCaption(mask), "Demo mode ON (forcing segments: 3,4,5,6)");
    EXPECT_EQ(panel->getFlagsPanel()->getFlag(AIMFlagsPanel::AIM_FLAG_VERSION), 0);

    wxWindow* window = wxGetTopLevelParent(panel);
    window->Raise();
    ASSERT_TRUE(EventPump::until([&] { return panel->getSlotTopCombo(1)->IsShownOnScreen(); }, 5000));
    ScreenInput::choose(panel->getSlotTopCombo(1), "EGT");
    ASSERT_EQ(panel->getSlotTopCombo(1)->GetValue(), "EGT");
    ASSERT_TRUE(EventPump::until([&] { return ecuValue("disp_mode_t1") == kTopEgt; }, 15000))
        << "the ECU holds " << ecuValue("disp_mode_t1");
    wxButton* burn = WindowLookup::buttonLabelled(window, "Burn");
    ASSERT_NE(burn, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return burn->IsEnabled(); }, 5000));
    ASSERT_TRUE(ScreenInput::clickOn(burn));
    EXPECT_TRUE(EventPump::until([&] { return keptByte("disp_mode_t1") == kTopEgt; }, 10000))
        << "the simulator keeps " << keptByte("disp_mode_t1");
    // The window's row says it once the ECU is heard after the burn.
    StaticControlPanel* row = WindowLookup::childOf<StaticControlPanel>(window);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(EventPump::until([&] { return row->getNotice().StartsWith("Burned"); }, 15000)) << row->getNotice();
    EXPECT_TRUE(row->getNotice().Contains("disp_mode_t1 2")) << row->getNotice();
    // The other slots are as they were.
    EXPECT_EQ(keptByte("disp_mode_t0"), kTopModes[0]);
    EXPECT_EQ(keptByte("disp_mode_b1"), kBottomModes[1]);

    ASSERT_NO_FATAL_FAILURE(stopBoth());
    ASSERT_NO_FATAL_FAILURE(startBoth());
    panel = openDisplaySettings();
    ASSERT_NE(panel, nullptr) << "no display settings came up after the restart";
    EXPECT_EQ(panel->getSlotTopCombo(1)->GetSelection(), kTopEgt);
    EXPECT_EQ(panel->getSlotTopCombo(1)->GetValue(), "EGT");
    EXPECT_EQ(panel->getSlotTopCombo(0)->GetSelection(), kTopModes[0]);
    EXPECT_EQ(panel->getSlotBottomCombo(1)->GetSelection(), kBottomModes[1]);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected[0];
}

TEST_F(MainFrameDisplaySettingsTest, AnAimDashBurnedBringsItsLinkSettingsAndTheyStayAfterARestartOfBoth)
{
    CanvasProbes::PointerLock lock;
    ASSERT_NO_FATAL_FAILURE(startBoth());
    {
        AIMDisplayPanel* panel = openDisplaySettings();
        ASSERT_NE(panel, nullptr);
        // The sample's ECU drives an Orbel display: no AiM link.
        EXPECT_FALSE(panel->isAim());
        EXPECT_EQ(panel->getTestButtons(), nullptr);
        windowOf(panel)->Close();
        EventPump::forMs(200);
    }

    wxTopLevelWindow* kind = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDisplayKind(kind));
    wxComboBox* display = comboListing(kind, "AiM dash");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetValue(), "Orbel display");
    ScreenInput::choose(display, "AiM dash");
    wxButton* send = WindowLookup::buttonLabelled(kind, "Send");
    wxButton* burn = WindowLookup::buttonLabelled(kind, "Burn");
    ASSERT_TRUE(send && burn);
    ASSERT_TRUE(EventPump::until([&] { return send->IsEnabled(); }, 5000));
    ASSERT_TRUE(ScreenInput::clickOn(send));
    ASSERT_TRUE(EventPump::until([&] { return ecuValue("isAimType") == 1; }, 10000));
    ASSERT_TRUE(EventPump::until([&] { return burn->IsEnabled(); }, 5000));
    ASSERT_TRUE(ScreenInput::clickOn(burn));
    ASSERT_TRUE(EventPump::until([&] { return keptByte("isAimType") == 1; }, 10000))
        << "the simulator keeps " << keptByte("isAimType");
    kind->Close();
    EventPump::forMs(200);

    AIMDisplayPanel* panel = openDisplaySettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isAim());
    ASSERT_NE(panel->getTestButtons(), nullptr);
    AIMCommunicationConfig* settings = openAimPort(panel);
    ASSERT_NE(settings, nullptr) << "no AiM link settings came up";
    wxComboBox* enabled = comboListing(settings, "yes");
    wxComboBox* baud = comboListing(settings, "19200");
    ASSERT_TRUE(enabled && baud);
    ScreenInput::choose(enabled, "yes");
    ScreenInput::choose(baud, "19200");
    wxButton* save = WindowLookup::buttonLabelled(settings, "Save && Close");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(ScreenInput::clickOn(save));
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::firstTopLevelOf<AIMCommunicationConfig>() == nullptr; }, 5000));
    EXPECT_EQ(savedAimSettings().getBaudRate(), 19200);
    EXPECT_TRUE(savedAimSettings().m_enabled);
    EXPECT_TRUE(EventPump::until([&] { return panel->getTestButtons()->getTestState() == AIMTestButtonPanel::STATE_START; },
                                 5000));

    ASSERT_NO_FATAL_FAILURE(stopBoth());
    ASSERT_NO_FATAL_FAILURE(startBoth());
    panel = openDisplaySettings();
    ASSERT_NE(panel, nullptr) << "no display settings came up after the restart";
    EXPECT_TRUE(panel->isAim());
    ASSERT_NE(panel->getTestButtons(), nullptr);
    EXPECT_EQ(panel->getTestButtons()->getTestState(), AIMTestButtonPanel::STATE_START);
    settings = openAimPort(panel);
    ASSERT_NE(settings, nullptr) << "no AiM link settings came up after the restart";
    EXPECT_EQ(comboListing(settings, "yes")->GetValue(), "yes");
    EXPECT_EQ(comboListing(settings, "19200")->GetValue(), "19200");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected[0];
}

// Display > Display kind, a dialog of the description: its Send and Burn, by button and by key,
// say in its row what the ECU holds, each checked against the simulator's state file. The
// rows go from the sample's Orbel display to the AiM dash and back.
TEST_F(MainFrameDisplaySettingsTest, DisplayKindSendAndBurnSayWhatTheEcuHolds)
{
    CanvasProbes::PointerLock lock;
    ASSERT_NO_FATAL_FAILURE(startBoth());
    wxTopLevelWindow* kind = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDisplayKind(kind));
    wxComboBox* display = comboListing(kind, "AiM dash");
    StaticControlPanel* row = WindowLookup::childOf<StaticControlPanel>(kind);
    wxButton* send = WindowLookup::buttonLabelled(kind, "Send");
    wxButton* burn = WindowLookup::buttonLabelled(kind, "Burn");
    ASSERT_TRUE(display && row && send && burn);
    ASSERT_TRUE(EventPump::until([&] { return send->IsEnabled() && burn->IsEnabled(); }, 5000));

    struct Case
    {
        const char* how;
        const char* choice;
        int byte;
        // Presses Send or Burn.
        std::function<bool(wxButton* button, const char* key)> press;
    };
    const auto click = [](wxButton* button, const char*) { return ScreenInput::clickOn(button); };
    const auto key = [&](wxButton*, const char* name) {
        return CanvasProbes::focusFrame(kind) && CanvasProbes::key(name);
    };
    const Case cases[] = {
        {"by its buttons", "AiM dash", 1, click},
        {"by Alt-W and Alt-B", "Orbel display", 0, key},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        const int before = burnedByte("isAimType");
        ASSERT_EQ(before, 1 - c.byte);
        ScreenInput::choose(display, c.choice);
        ASSERT_EQ(display->GetValue(), c.choice);
        ASSERT_TRUE(c.press(send, "alt+w"));
        const wxString sent = wxString("Sent, not burned yet: Display ") + c.choice;
        EXPECT_TRUE(EventPump::until([&] { return row->getNotice() == sent; }, 10000)) << row->getNotice();
        EXPECT_EQ(ecuValue("isAimType"), c.byte);
        // Sent is not burned: the state file keeps what was burned before.
        EXPECT_EQ(burnedByte("isAimType"), before);

        ASSERT_TRUE(c.press(burn, "alt+b"));
        const wxString burned = wxString("Burned: Display ") + c.choice;
        EXPECT_TRUE(EventPump::until([&] { return row->getNotice() == burned; }, 15000)) << row->getNotice();
        EXPECT_EQ(burnedByte("isAimType"), c.byte);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected[0];
}
