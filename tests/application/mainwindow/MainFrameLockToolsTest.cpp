#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "tuning/locks/IACLockPanel.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tuning/locks/IgnitionLockPanel.h"
#include "tuning/locks/TachometerLockPanel.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QUORGaugeDesc.h"
#include "viewers/widgets/QuorControlBase.h"

#include "ecusim/GpsReceiverPersona.h"
#include "ecusim/LockPersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MenuClicks.h"
#include "support/ModalRecorder.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// The frame's close box, and waited for until the frame is gone.
void closeBox(wxWindow* frame)
{
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    EventPump::until([&] { return !alive; }, 5000);
}

// The four lock tools of the running window's Tools menu, on the shipped tree, against the
// simulated K5 that records the lock commands it hears.
class MainFrameLockToolsTest : public SampleK5Window
{
protected:
    MainFrameLockToolsTest()
    {
        // Behind the pages, as the simulator program has it: an 'X' that the sample firmware
        // took as a page write would not reach the tachometer.
        locks = LockPersona::install(ecu, LockPersona::BEHIND_PAGES);
        // In the throttle blip, so that the idle controllers hold the valve still: the engine
        // idles from 30 s of its run on, which a loaded machine reached during a case, and
        // they then moved it with commands of their own.
        firmware.holdEngineAt(5.0);
    }

    IgnitionLockFrame* openTool(const char* label)
    {
        wxTopLevelWindow* window = openDialog("Tools", label);
        auto* tool = dynamic_cast<IgnitionLockFrame*>(window);
        EXPECT_NE(tool, nullptr) << label;
        return tool;
    }
    template <class Panel>
    static Panel* panelOf(wxWindow* frame)
    {
        return frame ? WindowLookup::childOf<Panel>(frame) : nullptr;
    }
    bool heard(const Texts& commands)
    {
        const bool all = EventPump::until([&] { return locks->commands().size() >= commands.size(); }, 10000);
        EventPump::forMs(200);
        return all && locks->commands() == commands;
    }
    static void enter(wxTextCtrl* field, const wxString& text)
    {
        field->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    }
    static void press(wxWindow* panel, int id)
    {
        wxWindow* button = panel->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    std::shared_ptr<LockPersona::State> locks;
    NameTheEcuHook names;
};
} // namespace

TEST_F(MainFrameLockToolsTest, ToolsMenuOpensTheFourLockFramesBesideTheirGauges)
{
    for (const char* handler : {"OnIgnitionLock", "OnIacLock", "OnIacControl", "OnTachometerLock"})
        EXPECT_TRUE(MainFrame::hasHandlerBody(handler)) << handler;
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* label;
        const char* symbol;
        const char* descriptor;
    } tools[] = {
        // The sample firmware's names of the advance and the idle valve's opening.
        {"Ignition Lock", "advance", "sparkGauge"},
        {"IAC Lock", "iacPos", "iacDCGauge"},
        {"IAC Control", nullptr, nullptr},
        {"Tachometer Lock", nullptr, nullptr},
    };
    for (const auto& t : tools)
    {
        SCOPED_TRACE(t.label);
        IgnitionLockFrame* tool = openTool(t.label);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetTitle(), t.label);
        EXPECT_EQ(tool->GetParent(), frame.get());
        EXPECT_TRUE(tool->HasFlag(wxFRAME_FLOAT_ON_PARENT));
        EXPECT_TRUE(tool->IsShown());
        EXPECT_EQ(tool->getViewer(), frame->getController()->getRTDataMgrFacade());
        auto* panel = dynamic_cast<LockPanelBase*>(tool->GetChildren().GetFirst()->GetData());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getRequester(), frame->getController()->getDevice());
        EventPump::forMs(100);
        if (t.symbol == nullptr)
        {
            EXPECT_TRUE(tool->getGauges().empty());
            EXPECT_EQ(tool->GetClientSize(), panel->GetBestSize()) << "the frame is the panel's size";
            continue;
        }
        ASSERT_EQ(tool->getGauges().size(), 1u);
        auto* gauge = dynamic_cast<QuorControlBase*>(tool->getGauges().begin()->second);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->getGroupProperties().name, t.symbol);
        EXPECT_EQ(gauge->getGroupProperties().descriptor, t.descriptor);
        EXPECT_EQ(dynamic_cast<QuorWidgetBase*>(gauge)->getDescriptorName().ToStdString(), t.descriptor)
            << "the store has it";
        EXPECT_EQ(gauge->GetSize(), wxSize(220, 220));
        wxWindow* carrier = gauge->GetParent();
        EXPECT_GE(carrier->GetPosition().x, panel->GetRect().GetRight()) << "beside the panel";
        EXPECT_EQ(carrier->GetPosition().y, panel->GetPosition().y);
    }
    EXPECT_FALSE(panelOf<IACLockPanel>(windowTitled("IAC Lock"))->getIACControl()->isRunning())
        << "opening the IAC lock moves no valve";
    EXPECT_FALSE(panelOf<IACControlPanel>(windowTitled("IAC Control"))->getIACControl()->isRunning());
    EXPECT_TRUE(locks->commands().empty()) << "nothing goes out as the windows open";

    // A second command opens a second frame of the kind.
    command(menuItem("Tools", "Tachometer Lock"));
    int tachometers = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* tool = dynamic_cast<IgnitionLockFrame*>(window))
            tachometers += tool->GetTitle() == "Tachometer Lock" && !tool->IsBeingDeleted() ? 1 : 0;
    EXPECT_EQ(tachometers, 2);
    std::vector<wxWeakRef<wxWindow>> open;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<IgnitionLockFrame*>(window))
            open.emplace_back(window);
    for (wxWeakRef<wxWindow>& tool : open)
        if (tool)
            closeBox(tool.get());
    EXPECT_TRUE(heard({"Manmda00mbye", "Manmdi00mbye", "Manmdi00mbye", "58 00 C3", "58 00 C3"}))
        << "one release each";
}

TEST_F(MainFrameLockToolsTest, LocksSentFromTheMenusFramesReachTheEcuAndCloseOnce)
{
    ASSERT_TRUE(startedOnline());
    ModalRecorder boxes;

    IgnitionLockFrame* ignition = openTool("Ignition Lock");
    ASSERT_NE(ignition, nullptr);
    auto* advance = panelOf<IgnitionLockPanel>(ignition);
    enter(advance->getValueText(), "10.3");
    ASSERT_TRUE(heard({"Manmda29mbye"}));
    EXPECT_EQ(locks->held().ignitionQuarterDegrees, 41) << "the ECU holds 10.25 degrees";
    {
        LogCapture log;
        closeBox(ignition);
        ASSERT_TRUE(heard({"Manmda29mbye", "Manmda00mbye"}));
        EXPECT_EQ(locks->held().ignitionQuarterDegrees, 0);
        size_t unregistered = 0;
        size_t released = 0;
        for (size_t i = 0; i < log.lines().size(); ++i)
        {
            if (log.lines()[i].text.Contains("void IgnitionLockFrame::unregisterViewer()"))
                unregistered = i + 1;
            if (log.lines()[i].text.Contains("ign. lock command: Manmda00mbye"))
                released = i + 1;
        }
        ASSERT_NE(unregistered, 0u);
        EXPECT_LT(unregistered, released) << "the gauge leaves the live data before the release goes";
    }

    IgnitionLockFrame* iacLock = openTool("IAC Lock");
    ASSERT_NE(iacLock, nullptr);
    auto* iac = panelOf<IACLockPanel>(iacLock);
    enter(iac->getTargetRpmText(), "850");
    EventPump::forMs(200);
    EXPECT_EQ(iac->getIACControl()->getTargetRpm(), 850);
    iac->getValueText()->ChangeValue("120");
    press(iac, wxID_APPLY);
    ASSERT_TRUE(heard({"Manmda29mbye", "Manmda00mbye", "Manmdi78mbye"}));
    EXPECT_TRUE(iac->getIACControl()->isRunning());
    press(iac, wxID_CLOSE);
    ASSERT_TRUE(heard({"Manmda29mbye", "Manmda00mbye", "Manmdi78mbye", "Manmdi00mbye"}));

    IgnitionLockFrame* control = openTool("IAC Control");
    ASSERT_NE(control, nullptr);
    auto* controlPanel = panelOf<IACControlPanel>(control);
    controlPanel->getValueText()->ChangeValue("120");
    press(controlPanel, IACControlPanel::ID_START);
    EXPECT_TRUE(controlPanel->getIACControl()->isRunning());
    press(controlPanel, IACControlPanel::ID_STOP);
    closeBox(control);

    IgnitionLockFrame* tachometer = openTool("Tachometer Lock");
    ASSERT_NE(tachometer, nullptr);
    press(panelOf<TachometerLockPanel>(tachometer), wxID_APPLY);
    closeBox(tachometer);
    EXPECT_TRUE(heard({"Manmda29mbye", "Manmda00mbye", "Manmdi78mbye", "Manmdi00mbye", "Manmdi78mbye",
                       "Manmdi00mbye", "Manmdi00mbye", "58 01 F2", "58 00 C3"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainFrameLockToolsTest, ReleaseWithTheEcuNotConnectedWarnsTheUser)
{
    ASSERT_TRUE(loaded) << firmware.error();
    // No ECU at the end of the line.
    server.stop();
    start();
    IgnitionLockFrame* ignition = openTool("Ignition Lock");
    ASSERT_NE(ignition, nullptr);
    enter(panelOf<IgnitionLockPanel>(ignition)->getValueText(), "10.3");
    ModalRecorder boxes;
    closeBox(ignition);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_TRUE(boxes.shown[0].message.Contains("ignition lock release could not be sent"));
    EXPECT_TRUE(boxes.shown[0].message.Contains("may still be active in the ECU"));
    EXPECT_TRUE(names.unexpected.empty());
}

TEST_F(MainFrameLockToolsTest, EachLockUsedAndClosedGivesTheLiveDataBackAndARestartedProgramConnects)
{
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* label;
        // What the user does in the frame before its close box.
        std::function<void(IgnitionLockFrame*)> use;
        Texts heard;
    } uses[] = {
        {"Ignition Lock",
         [](IgnitionLockFrame* tool) { enter(panelOf<IgnitionLockPanel>(tool)->getValueText(), "10.3"); },
         {"Manmda29mbye", "Manmda00mbye"}},
        {"IAC Lock",
         [](IgnitionLockFrame* tool) {
             auto* iac = panelOf<IACLockPanel>(tool);
             iac->getValueText()->ChangeValue("120");
             press(iac, wxID_APPLY);
         },
         {"Manmdi78mbye", "Manmdi00mbye"}},
        {"IAC Control",
         [](IgnitionLockFrame* tool) {
             auto* control = panelOf<IACControlPanel>(tool);
             control->getValueText()->ChangeValue("120");
             press(control, IACControlPanel::ID_START);
             EventPump::forMs(500);
             press(control, IACControlPanel::ID_STOP);
         },
         {"Manmdi78mbye", "Manmdi00mbye", "Manmdi00mbye"}},
        {"Tachometer Lock", [](IgnitionLockFrame* tool) { press(panelOf<TachometerLockPanel>(tool), wxID_APPLY); },
         {"58 01 F2", "58 00 C3"}},
    };
    for (const auto& u : uses)
    {
        SCOPED_TRACE(u.label);
        const size_t first = locks->commands().size();
        IgnitionLockFrame* tool = openTool(u.label);
        ASSERT_NE(tool, nullptr);
        u.use(tool);
        closeBox(tool);
        EXPECT_TRUE(EventPump::until([&] { return locks->commands().size() >= first + u.heard.size(); }, 10000));
        EventPump::forMs(200);
        const Texts all = locks->commands();
        EXPECT_EQ(Texts(all.begin() + long(std::min(first, all.size())), all.end()), u.heard);
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(restartedProgramSyncs());
    }
    EXPECT_TRUE(names.unexpected.empty());
}

// The three bytes reach the ECU as they are, set its tachometer output and touch no page (the
// sample firmware once wrote its ignition table with the same 'X'); the log names them as it
// names the other locks' texts, and closing logs no divider of -3901.
TEST_F(MainFrameLockToolsTest, TachometerLockFromTheMenuSetsTheEcusOutputAndLogsItsBytes)
{
    ASSERT_TRUE(startedOnline());
    const MegatunePersona::Bytes ignition = persona->megatune().pageImage(3);
    ASSERT_FALSE(ignition.empty());
    IgnitionLockFrame* tool = openTool("Tachometer Lock");
    ASSERT_NE(tool, nullptr);
    auto* panel = panelOf<TachometerLockPanel>(tool);
    LogCapture log;
    const struct
    {
        const char* chosen;
        Texts heard;
        int divider;
    } cases[] = {
        {"3900", {"58 01 00"}, 0},
        {"16", {"58 01 00", "58 01 F2"}, 242},
        {"1950", {"58 01 00", "58 01 F2", "58 01 01"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        ASSERT_TRUE(panel->getFrequencyChoice()->SetStringSelection(c.chosen));
        press(panel, wxID_APPLY);
        ASSERT_TRUE(heard(c.heard));
        EXPECT_TRUE(locks->held().tachometerOn);
        EXPECT_EQ(locks->held().tachometerDivider, c.divider);
        EXPECT_TRUE(log.contains("TachometerLockPanel::commandRequest() tacho. lock command: " + c.heard.back()));
    }
    closeBox(tool);
    ASSERT_TRUE(heard({"58 01 00", "58 01 F2", "58 01 01", "58 00 C3"}));
    EXPECT_FALSE(locks->held().tachometerOn) << "closing switches the output off";
    EXPECT_TRUE(log.contains("TachometerLockPanel::commandRequest() tacho. lock command: 58 00 C3"));
    EXPECT_EQ(log.countContaining("-3901"), 0u);
    EXPECT_TRUE(persona->megatune().writes().empty()) << "no byte went to a page";
    EXPECT_EQ(persona->megatune().pageImage(3), ignition);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(names.unexpected.empty());
}

// Start without a position to hold says so and shows nothing running; with one, the ECU's
// valve is locked there and the loop runs until Stop lets it go.
TEST_F(MainFrameLockToolsTest, IacControlFromTheMenuStartsOnlyFromATypedPosition)
{
    ASSERT_TRUE(startedOnline());
    IgnitionLockFrame* tool = openTool("IAC Control");
    ASSERT_NE(tool, nullptr);
    auto* panel = panelOf<IACControlPanel>(tool);
    press(panel, IACControlPanel::ID_START);
    EventPump::forMs(500);
    EXPECT_TRUE(locks->commands().empty()) << "nothing went to the ECU";
    EXPECT_FALSE(panel->getIACControl()->isRunning());
    EXPECT_TRUE(panel->getStartButton()->IsEnabled());
    EXPECT_FALSE(panel->getStopButton()->IsEnabled());
    ASSERT_TRUE(panel->getMissingText()->IsShown());
    EXPECT_EQ(panel->getMissingText()->GetLabel(),
              "Start needs the IAC position to hold first: type 1-255 in \"IAC position:\".");
    EXPECT_LE(tool->GetSize().x, 1280);
    EXPECT_LE(tool->GetSize().y, 800);

    panel->getValueText()->ChangeValue("120");
    press(panel, IACControlPanel::ID_START);
    ASSERT_TRUE(heard({"Manmdi78mbye"}));
    EXPECT_EQ(locks->held().idleAirPosition, 120);
    EXPECT_TRUE(panel->getIACControl()->isRunning());
    EXPECT_FALSE(panel->getStartButton()->IsEnabled());
    EXPECT_TRUE(panel->getStopButton()->IsEnabled());
    EXPECT_FALSE(panel->getMissingText()->IsShown());
    press(panel, IACControlPanel::ID_STOP);
    ASSERT_TRUE(heard({"Manmdi78mbye", "Manmdi00mbye"}));
    EXPECT_EQ(locks->held().idleAirPosition, 0) << "the lock is off";
    EXPECT_FALSE(panel->getIACControl()->isRunning());
    closeBox(tool);
    EXPECT_TRUE(heard({"Manmdi78mbye", "Manmdi00mbye", "Manmdi00mbye"}));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(names.unexpected.empty());
}

// Each "Menu: A > B" line of the idle windows' warning is an entry of the running main
// window's menus, as the loaded firmware gives them.
TEST_F(MainFrameLockToolsTest, IdleWindowsNameOnlyMenusTheMainWindowHas)
{
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(EventPump::until([&] { return menuItem("Settings", "Idle control") != wxNOT_FOUND; }, 10000))
        << WindowLookup::menuTitles(frame.get());
    // The entry at the path, through submenus; null for none.
    const auto entryAt = [this](const wxString& path) -> wxMenuItem* {
        const wxArrayString parts = wxSplit(path, '>', 0);
        wxMenuBar* bar = frame->GetMenuBar();
        const int index = parts.size() > 1 ? bar->FindMenu(parts[0].Strip(wxString::both)) : wxNOT_FOUND;
        wxMenu* menu = index == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(index));
        for (size_t i = 1; menu != nullptr && i < parts.size(); ++i)
        {
            wxMenuItem* found = nullptr;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->GetItemLabelText() == parts[i].Strip(wxString::both))
                    found = item;
            if (found == nullptr || i + 1 == parts.size())
                return found;
            menu = found->GetSubMenu();
        }
        return nullptr;
    };
    for (const char* label : {"IAC Lock", "IAC Control"})
    {
        SCOPED_TRACE(label);
        IgnitionLockFrame* tool = openTool(label);
        ASSERT_NE(tool, nullptr);
        wxStaticText* warning = nullptr;
        std::vector<wxStaticText*> texts;
        WindowLookup::collect(tool, texts);
        for (wxStaticText* text : texts)
            if (text->GetLabel().StartsWith("The following settings could disable IAC lock functionality"))
                warning = text;
        ASSERT_NE(warning, nullptr);
        int named = 0;
        for (const wxString& line : wxSplit(warning->GetLabel(), '\n', 0))
        {
            if (!line.StartsWith("Menu: "))
                continue;
            ++named;
            EXPECT_NE(entryAt(line.Mid(6)), nullptr) << line;
        }
        EXPECT_EQ(named, 2) << warning->GetLabel();
        EXPECT_TRUE(warning->GetLabel().Contains("Menu: Settings > Idle control")) << warning->GetLabel();
        EXPECT_FALSE(warning->GetLabel().Contains("Starting/Idle")) << "the sample firmware has no such menu";
        closeBox(tool);
    }
    EXPECT_TRUE(heard({"Manmdi00mbye", "Manmdi00mbye"}));
}

namespace
{
// The lock windows beside the main window's gauges of the shipped groups.
class MainFrameLockGaugesTest : public ShippedGroupsK5Window
{
protected:
    NameTheEcuHook names;
};
} // namespace

// The lock windows' gauges, opened from the Tools menu with the pointer, show their channel as
// the ECU sends it while the main window's gauges run, on a scale over the channel's range;
// N/A while the ECU does not answer, as the main gauges are, and live again when it answers.
TEST_F(MainFrameLockGaugesTest, LockGaugesFromTheMenuReadTheirChannelsLiveOnTheirRanges)
{
    startOnline();
    if (HasFatalFailure())
        return;
    const MTConfigData* description = MTConfigData::getGlobal();
    ASSERT_NE(description, nullptr);
    const struct
    {
        const char* label;
        const char* channel;
        // The byte the ECU sends and what it reads as by the description: the advance in half
        // degrees, the valve's opening in per cent.
        uint8_t raw;
        double shown;
        const char* lowest;
        const char* highest;
    } cases[] = {
        {"Ignition Lock", "advance", 57, 28.5, "0", "50"},
        {"IAC Lock", "iacPos", 47, 47.0, "0", "100"},
    };
    std::map<int, uint8_t> held;
    for (const auto& c : cases)
        held[firmware.channelOffset(c.channel)] = c.raw;
    ASSERT_EQ(held.count(-1), 0u);
    // What the main window's speed needle shows, looked up anew: a reconnection may build
    // its pages again.
    const auto speedShown = [this]() -> std::string {
        std::vector<QuorGaugeAgg*> needles;
        WindowLookup::collect(frame.get(), needles);
        for (QuorGaugeAgg* needle : needles)
            if (needle->getSymbolName() == "rpm" && needle->IsShownOnScreen())
                return needle->valueText().ToStdString();
        return "no speed needle";
    };
    const SampleFirmwareEcu* engine = &firmware;
    persona->megatune().setRealtimeSource([engine, held](uint32_t number) {
        SampleFirmwareEcu::Bytes data = engine->realtimeData(number);
        for (const auto& [offset, raw] : held)
            data[size_t(offset)] = raw;
        return data;
    });

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const Symbol* channel = description->getSymbol(c.channel);
        ASSERT_NE(channel, nullptr);
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", c.label}), "");
        wxTopLevelWindow* window = nullptr;
        ASSERT_TRUE(EventPump::until([&] { return (window = windowTitled(c.label)) != nullptr; }, 10000));
        auto* tool = dynamic_cast<IgnitionLockFrame*>(window);
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->getGauges().size(), 1u);
        auto* gauge = dynamic_cast<QuorGaugeAgg*>(tool->getGauges().begin()->second);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->getSymbolName().ToStdString(), c.channel);

        EXPECT_TRUE(EventPump::until([&] { return gauge->valueText() != "N/A"; }, 10000)) << "live while online";
        EXPECT_TRUE(gauge->isValueValid());
        EXPECT_DOUBLE_EQ(gauge->getValue(), c.shown);
        QUORGaugeDesc* scale = gauge->getDescriptor();
        ASSERT_NE(scale, nullptr);
        EXPECT_DOUBLE_EQ(scale->getLo(), channel->m_lo) << "the channel's range";
        EXPECT_DOUBLE_EQ(scale->getHi(), channel->m_hi);
        ASSERT_FALSE(scale->m_scaleLabels.IsEmpty());
        EXPECT_EQ(scale->m_scaleLabels[0].ToStdString(), c.lowest);
        EXPECT_EQ(scale->m_scaleLabels.Last().ToStdString(), c.highest);

        ASSERT_TRUE(EventPump::until(
            [&] {
                const std::string shown = speedShown();
                return shown != "N/A" && shown != "no speed needle";
            },
            10000))
            << "the main gauges run";

        // The ECU falls silent: no reading stays as if it were live, from the moment the main
        // window's gauges say so.
        persona->megatune().silencePolls(MegatunePersona::kAlways);
        EXPECT_TRUE(EventPump::until([&] { return speedShown() == "N/A"; }, 30000)) << speedShown();
        EXPECT_EQ(gauge->valueText().ToStdString(), "N/A");
        EXPECT_FALSE(gauge->isValueValid());
        persona->megatune().silencePolls(0);
        ASSERT_TRUE(liveFramesResume());
        EXPECT_TRUE(EventPump::until([&] { return gauge->valueText() != "N/A"; }, 10000)) << "live again";
        EXPECT_DOUBLE_EQ(gauge->getValue(), c.shown);
        closeBox(tool);
    }
    EXPECT_TRUE(names.unexpected.empty());
}

// The GPS receiver's frames bring the live values between the ECU's: the names the idle control
// asks for at its start, before the ECU's next frame, and all of the ECU's while it does not
// answer, are marked as not live. The engine idles at the control's target all along, so there
// is nothing to correct: the control sends nothing, at its start or after the outage.
TEST_F(MainFrameLockToolsTest, IacControlSendsNothingFromAnOutageWhileTheGpsFramesCome)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    PtyPair gpsLine;
    ASSERT_TRUE(gpsLine.ok());
    GpsReceiverPersona receiver([&](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
                                [&] { return gpsLine.lineBaudRate(); }, 4800);
    // Idling at the controller's target of 1000 rpm, the throttle closed.
    SampleFirmwareEcu::Bytes idle = firmware.realtimeData(0);
    for (const auto& [name, value] : std::map<std::string, double>{
             {"rpm", 1000}, {"throttle", 0}, {"tps", 0}, {"iacPos", 100}, {"map", 50}})
        ASSERT_TRUE(firmware.putChannel(idle, name, value)) << name;
    persona->megatune().setRealtimeSource([idle](uint32_t) { return idle; });
    startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nport=" + gpsLine.path() +
                      "\nbaudrate=4800\nenabled=1\n");
    ASSERT_TRUE(EventPump::until([&] { return online() && frame->getController()->isGPSRunning(); }, 30000));

    IgnitionLockFrame* tool = openTool("IAC Control");
    ASSERT_NE(tool, nullptr);
    auto* panel = panelOf<IACControlPanel>(tool);
    ASSERT_EQ(panel->getIACControl()->getTargetRpm(), 1000);
    panel->getValueText()->ChangeValue("120");
    press(panel, IACControlPanel::ID_START);
    ASSERT_TRUE(heard({"Manmdi78mbye"}));
    ASSERT_TRUE(EventPump::until([&] { return panel->getIACControl()->history().count() > 4; }, 5000));

    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    const int samples = panel->getIACControl()->history().count();
    EventPump::forMs(1500);
    EXPECT_EQ(panel->getIACControl()->history().count(), samples) << "no speed while the ECU is away";
    persona->megatune().silencePolls(0);
    ASSERT_TRUE(liveFramesResume());
    EXPECT_TRUE(EventPump::until([&] { return panel->getIACControl()->history().count() > samples + 4; }, 10000));
    EXPECT_TRUE(heard({"Manmdi78mbye"})) << "nothing to correct at the target";
    EXPECT_TRUE(panel->getIACControl()->isRunning());
    EXPECT_FALSE(panel->getMissingText()->IsShown());
    closeBox(tool);
    EXPECT_TRUE(heard({"Manmdi78mbye", "Manmdi00mbye"})) << "the release";
    EXPECT_TRUE(names.unexpected.empty());
}
