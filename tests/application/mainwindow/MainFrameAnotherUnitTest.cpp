// The running window against the simulated K5 when the link comes back to another unit: on
// the same port after the ECU was swapped, or on the port the user set for a second simulator.
// Another serial number is a new device, named (a refused name told why and given back as typed),
// read and shown as at a first connection, and
// no wx assertion fires on the way. And from a fresh start the first lambda the window shows
// is the engine's, not a value made before the stoichiometric ratio was read.
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/WorkingDirDb.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "ecusim/FirmwareIdentityPersona.h"
#include "support/DialogTestSupport.h"
#include "support/SampleK5Window.h"
#include "support/ShippedGroupsK5Window.h"

#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
const char* const kOtherSerial = "v2.1_u014001";

// The ECU name question answered as the test says, the port settings left to the test's own
// driving; any other modal dialog is refused and its title kept.
class EcuNameHook : public wxModalDialogHook
{
public:
    EcuNameHook() { Register(); }
    ~EcuNameHook() override { Unregister(); }

    std::vector<wxString> unexpected;

protected:
    virtual int answerName(wxTextEntryDialog* question) = 0;
    // A box the test expects besides the question; wxID_NONE for any other.
    virtual int answerOther(wxDialog*) { return wxID_NONE; }

    int Enter(wxDialog* dialog) override
    {
        if (auto* question = dynamic_cast<wxTextEntryDialog*>(dialog))
            return answerName(question);
        const int other = answerOther(dialog);
        if (other != wxID_NONE)
            return other;
        // The port settings are driven by the test.
        if (dynamic_cast<ECUConfigPanel*>(dialog))
            return wxID_NONE;
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Gives each ECU name question the next name of the list and remembers the questions.
class NamesEachEcu : public EcuNameHook
{
public:
    // Each question stands for the time given before it is answered.
    explicit NamesEachEcu(std::vector<wxString> names, int thinkMs = 0) : m_names(std::move(names)), m_thinkMs(thinkMs)
    {
    }

    std::vector<wxString> asked;
    std::function<void()> whileAsked;

protected:
    int answerName(wxTextEntryDialog* question) override
    {
        const wxString name = asked.size() < m_names.size() ? m_names[asked.size()] : wxString("extra");
        asked.push_back(name);
        if (m_thinkMs > 0)
            EventPump::forMs(m_thinkMs);
        // What happens while the box stands, the window running under it.
        if (whileAsked)
            whileAsked();
        question->SetValue(name);
        return wxID_OK;
    }

private:
    std::vector<wxString> m_names;
    int m_thinkMs;
};

class MainFrameAnotherUnitTest : public SampleK5Window
{
protected:
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    wxString connectedSerial() const { return frame->getController()->getFirmwareInfo().getSerialNumber(); }
    const Symbol* symbol(const char* name) const { return MTConfigData::getGlobal()->getSymbol(name); }
    // The byte the program's mirror of the ECU holds there.
    int mirroredByte(int pageNo, int offset) const { return data()->getEcuModel()->getRawData(pageNo, offset); }
    // A unit of the same firmware with another byte in the place.
    static EcuSimulator::Bytes withByte(EcuSimulator::Bytes page, int offset, uint8_t value)
    {
        page.at(size_t(offset)) = value;
        return page;
    }
};

// The shipped gauge groups, whose Engine group shows lambda.
class MainFrameFirstLambdaTest : public ShippedGroupsK5Window
{
protected:
    // Every lambda the window shows, valid or not.
    std::vector<QuorWidgetBase*> lambdaWidgets() const
    {
        std::vector<QuorWidgetBase*> all, lambdas;
        for (wxWindow* window : wxTopLevelWindows)
            WindowLookup::collect(window, all);
        for (QuorWidgetBase* widget : all)
        {
            auto* member = dynamic_cast<GroupMember*>(widget);
            if (member != nullptr && member->getGroupProperties().name == "lambda")
                lambdas.push_back(widget);
        }
        return lambdas;
    }
};

// The shipped gauge groups over the TCP link, the Engine group's log graph following the live
// records.
class MainFrameEngineGroupReconnectTest : public ShippedGroupsK5Window
{
protected:
    // Preferences > ECU Communication with the TCP address typed and saved, as a user points the
    // program at an ECU on another port; false when the dialog did not take it.
    bool setTcpAddress(const std::string& address)
    {
        const int item = menuItem("Preferences", "ECU Communication");
        if (item == wxNOT_FOUND)
            return false;
        bool saved = false;
        DialogTestSupport::WhenModal<ECUConfigPanel> set([&](ECUConfigPanel* dialog) {
            auto* field = wxDynamicCast(dialog->FindWindow(ECUConfigPanel::ID_TCP_ADDRESS), wxTextCtrl);
            if (field == nullptr)
            {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            field->SetValue(address);
            wxWindow* save = dialog->FindWindow(ECUConfigPanel::ID_SAVE);
            wxCommandEvent click(wxEVT_BUTTON, ECUConfigPanel::ID_SAVE);
            click.SetEventObject(save);
            save->GetEventHandler()->ProcessEvent(click);
            saved = !dialog->IsModal();
            if (!saved)
                dialog->EndModal(wxID_CANCEL);
        });
        command(item);
        return saved;
    }
    static std::string localAddress(int port) { return "127.0.0.1:" + std::to_string(port); }
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    wxString connectedSerial() const { return frame->getController()->getFirmwareInfo().getSerialNumber(); }
    MultiValueGraph* graph() const { return frame ? WindowLookup::childOf<MultiValueGraph>(frame.get()) : nullptr; }
    static int lastShownRecord(const MultiValueGraph* shown)
    {
        return shown->getColumns().empty() ? -1 : shown->getColumns().back()->recordIndex;
    }
};

// The connected unit's serial number on screen: "Online: " and the name given for it.
bool showsOnline(const wxString& status, const wxString& name)
{
    return status.StartsWith(" Online: ") && status.Contains(name);
}

// A second simulated K5 of the same firmware and pages, with its own serial number.
struct SecondEcu
{
    SecondEcu(const SampleFirmwareEcu& firmware, const char* serial) : persona(firmware.description())
    {
        firmware.applyTo(persona, firmware.defaultPages());
        persona.identity().setReply("mci", FirmwareIdentityPersona::bytes(serial));
        persona.installOn(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    }
    EcuSimulator ecu;
    EcuSimServer server{ecu};
    ConnectionPersona persona;
};
} // namespace

namespace
{
// Types each name of the list into the ECU name question in turn, keeping what the question
// showed when it came and the text of each error box.
class TypesEcuNames : public EcuNameHook
{
public:
    explicit TypesEcuNames(std::vector<wxString> names) : m_names(std::move(names)) {}

    std::vector<wxString> shownWith;
    std::vector<wxString> errors;

protected:
    int answerName(wxTextEntryDialog* question) override
    {
        shownWith.push_back(question->GetValue());
        if (shownWith.size() > m_names.size())
            return wxID_CANCEL;
        question->SetValue(m_names[shownWith.size() - 1]);
        return wxID_OK;
    }
    int answerOther(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            if (box->GetTitle() == "Error")
            {
                errors.push_back(box->GetMessage());
                return wxID_OK;
            }
        return wxID_NONE;
    }

private:
    std::vector<wxString> m_names;
};
}

TEST_F(MainFrameAnotherUnitTest, ARefusedEcuNameIsToldWhyAndComesBackAsTyped)
{
    TypesEcuNames names({"bench car", "bench_car"});
    ASSERT_TRUE(startedOnline());
    EXPECT_EQ(names.shownWith, (std::vector<wxString>{"", "bench car"}));
    ASSERT_EQ(names.errors.size(), 1u);
    EXPECT_EQ(names.errors[0], "The name \"bench car\" holds a space, which an ECU name cannot hold.\n"
                               "Please use only letters, numbers, -, . or _ characters!");
    EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "bench_car"); }, 10000)) << statusText(2);
    EXPECT_EQ(WorkingDirDb::getECUName(WorkingDirDb::makeECUKey(
                  frame->getController()->getFirmwareInfo().getSerialNumberValue(), wxString())),
              "bench_car");
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}

TEST_F(MainFrameAnotherUnitTest, ACancelAfterARefusedEcuNameLeavesTheUnitUnknownNotNamedAsRefused)
{
    // The refused name typed, then the question cancelled.
    TypesEcuNames names({"bench car"});
    ASSERT_TRUE(startedOnline());
    EXPECT_EQ(names.shownWith, (std::vector<wxString>{"", "bench car"}));
    EXPECT_EQ(names.errors.size(), 1u);
    EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "unknown"); }, 10000)) << statusText(2);
    EXPECT_EQ(WorkingDirDb::getECUName(WorkingDirDb::makeECUKey(
                  frame->getController()->getFirmwareInfo().getSerialNumberValue(), wxString())),
              "unknown");
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}

TEST_F(MainFrameAnotherUnitTest, AnotherUnitAnsweringTheSamePortIsTakenAsANewDevice)
{
    NamesEachEcu names({"bench", "spare"});
    ASSERT_TRUE(startedOnline());
    ASSERT_EQ(names.asked, std::vector<wxString>{"bench"});
    EXPECT_EQ(connectedSerial(), SampleFirmwareEcu::kSerial);
    const Symbol* revLimit = symbol("revLimit");
    ASSERT_NE(revLimit, nullptr);
    // The place only: a new device's description is parsed anew, its symbols with it.
    const int pageNo = revLimit->m_pageNo;
    const int offset = revLimit->m_offset;
    const int firstUnitByte = mirroredByte(pageNo, offset);

    // The ECU falls silent, and another unit of the same firmware takes its place on the port:
    // another serial number and another rev limit.
    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    const uint8_t otherByte = static_cast<uint8_t>(firstUnitByte ^ 0x11);
    persona->megatune().setPageImage(pageNo, withByte(persona->megatune().pageImage(pageNo), offset, otherByte));
    FirmwareIdentityPersona other;
    other.setReply("mci", FirmwareIdentityPersona::bytes(kOtherSerial));
    other.install(ecu);
    persona->megatune().silencePolls(0);

    ASSERT_TRUE(EventPump::until([&] { return online() && connectedSerial() == kOtherSerial; }, 30000))
        << "serial " << connectedSerial();
    // As at a first connection: the new number is named, and its own pages are read.
    EXPECT_TRUE(EventPump::until([&] { return names.asked.size() == 2; }, 10000));
    EXPECT_EQ(names.asked, (std::vector<wxString>{"bench", "spare"}));
    EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "spare"); }, 10000)) << statusText(2);
    EXPECT_EQ(mirroredByte(pageNo, offset), otherByte) << "the new unit's pages";
    EXPECT_EQ(data()->getWorkingModel()->getRawData(pageNo, offset), otherByte)
        << "shown as the new unit holds it";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}

TEST_F(MainFrameAnotherUnitTest, APortSetToASecondSimulatorWithAnotherSerialNumberConnectsItAsANewDevice)
{
    // The second simulator: the same firmware and pages, another serial number.
    EcuSimulator secondEcu;
    EcuSimServer secondServer{secondEcu};
    ConnectionPersona secondPersona(firmware.description());
    firmware.applyTo(secondPersona, firmware.defaultPages());
    secondPersona.identity().setReply("mci", FirmwareIdentityPersona::bytes(kOtherSerial));
    secondPersona.installOn(secondEcu);
    secondEcu.setMode(EcuSimulator::MODE_MEGATUNE);
    ASSERT_TRUE(secondServer.openPty()) << secondServer.error();

    NamesEachEcu names({"bench", "spare"});
    ASSERT_TRUE(startedOnline());
    // The first simulator ends; the user sets the second one's port in ECU Communication.
    server.stop();
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    const int item = menuItem("Preferences", "ECU Communication");
    ASSERT_NE(item, wxNOT_FOUND);
    bool saved = false;
    {
        DialogTestSupport::WhenModal<ECUConfigPanel> set([&](ECUConfigPanel* dialog) {
            auto* port = wxDynamicCast(dialog->FindWindow(ECUConfigPanel::ID_PORT), wxComboBox);
            if (port == nullptr)
            {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            port->SetValue(secondServer.ptyPath());
            wxWindow* save = dialog->FindWindow(ECUConfigPanel::ID_SAVE);
            wxCommandEvent click(wxEVT_BUTTON, ECUConfigPanel::ID_SAVE);
            click.SetEventObject(save);
            save->GetEventHandler()->ProcessEvent(click);
            saved = !dialog->IsModal();
            if (!saved)
                dialog->EndModal(wxID_CANCEL);
        });
        command(item);
    }
    ASSERT_TRUE(saved);
    ASSERT_TRUE(EventPump::until([&] { return online() && connectedSerial() == kOtherSerial; }, 30000))
        << "serial " << connectedSerial();
    EXPECT_TRUE(EventPump::until([&] { return names.asked.size() == 2; }, 10000));
    EXPECT_EQ(names.asked, (std::vector<wxString>{"bench", "spare"}));
    EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "spare"); }, 10000)) << statusText(2);
    // Live frames from the second simulator.
    const unsigned before = frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    EXPECT_TRUE(EventPump::until(
        [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets() > before + 2; }, 5000));
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
    closeWindows();
    secondServer.stop();
}

// The simulator restarted on the TCP port the program dials, while the first connection's
// question for the ECU's name still stands: the link comes back to the same unit under the box
// (its pages read again), and once the name is given the window is online with live frames and
// no wx assertion on the way.
TEST_F(MainFrameAnotherUnitTest, ARestartOfTheSameUnitWhileItsNameIsAskedReconnectsCleanly)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(server.listenTcp()) << server.error();
    const int port = server.tcpPort();
    bool restarted = false;
    bool backUnderTheBox = false;
    NamesEachEcu names({"bench"});
    names.whileAsked = [&] {
        QuorTuneController* controller = frame->getController();
        // The unit goes and comes back on the same port.
        server.stop();
        restarted = server.listenTcp(port);
        EventPump::until([&] { return !controller->isConnected(); }, 10000);
        backUnderTheBox = EventPump::until([&] { return controller->isConnected(); }, 30000);
        EventPump::forMs(500);
    };
    startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                      std::to_string(port) + "\ntimeout=200\n");
    ASSERT_TRUE(EventPump::until([&] { return restarted && online(); }, 60000)) << "restarted " << restarted;
    EXPECT_TRUE(backUnderTheBox);
    // Taken back as the same unit: its pages read again (and kept for the history), not synchronised.
    EXPECT_FALSE(frame->getController()->getDevice()->getMegatuneConfig().pages.IsEmpty());
    EXPECT_GE(server.connections(), 1);
    EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "bench"); }, 10000)) << statusText(2);
    EXPECT_EQ(connectedSerial(), SampleFirmwareEcu::kSerial);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(names.asked, std::vector<wxString>{"bench"}) << "the same unit is not named again";
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}

// The run-time frames flow once the pages are read; the lambda gauge, afr / stoichAfr, shows no
// value until then and from its first value on the engine's: 14.7 / 14.7 at idle, never 0.
TEST_F(MainFrameFirstLambdaTest, TheFirstLambdaShownFromAFreshStartIsTheEngines)
{
    // The user reads the question for the new ECU's name and types one: the window goes on
    // meanwhile, as it does under the box.
    NamesEachEcu dialogs({"bench"}, 2000);
    // The engine held at its start: idle, the throttle closed.
    firmware.holdEngineAt(0.0);
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    start();
    bool seenWidget = false;
    double firstShown = 0.0;
    bool shown = false;
    const bool cameOnline = EventPump::until(
        [&] {
            for (QuorWidgetBase* widget : lambdaWidgets())
            {
                seenWidget = true;
                if (!shown && widget->isValueValid())
                {
                    shown = true;
                    firstShown = widget->getValue();
                }
            }
            return shown && online();
        },
        30000);
    ASSERT_TRUE(seenWidget) << "the shipped Engine group shows lambda";
    ASSERT_TRUE(cameOnline) << "a lambda value shown: " << shown;
    EXPECT_NEAR(firstShown, 1.0, 0.03);
    // And it stays the engine's.
    EventPump::forMs(1000);
    for (QuorWidgetBase* widget : lambdaWidgets())
    {
        EXPECT_TRUE(widget->isValueValid());
        EXPECT_NEAR(widget->getValue(), 1.0, 0.03);
    }
    EXPECT_EQ(dialogs.asked, std::vector<wxString>{"bench"}) << "a first connection asks for the name";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The simulator restarts on the port the program dials, three times in a row, while the
// Engine group and its log graph are shown: each time the same unit is found again, online
// with live frames, the graph follows the new records, and no wx assertion fires (the graph's
// redraws used to re-bind its key handlers, which broke the toolkit's handler table).
TEST_F(MainFrameEngineGroupReconnectTest, RestartsOfTheUnitUnderTheEngineGroupsGraphReconnectEveryTime)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(server.listenTcp()) << server.error();
    const int port = server.tcpPort();
    NamesEachEcu names({"bench"});
    startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                      std::to_string(port) + "\ntimeout=200\n");
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online at the start";
    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000));
    ASSERT_TRUE(EventPump::until(
        [&] { return graph() != nullptr && graph()->isInitialized() && !graph()->getColumns().empty(); }, 10000))
        << "the Engine group's graph shows no records";
    QuorTuneController* controller = frame->getController();
    for (int restart = 1; restart <= 3; ++restart)
    {
        SCOPED_TRACE(testing::Message() << "restart " << restart);
        server.stop();
        ASSERT_TRUE(EventPump::until([&] { return !controller->isConnected(); }, 15000)) << "the loss not seen";
        ASSERT_TRUE(server.listenTcp(port)) << server.error();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online again";
        EXPECT_EQ(connectedSerial(), SampleFirmwareEcu::kSerial);
        EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), "bench"); }, 10000)) << statusText(2);
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(groups->isGroupShown("Engine"));
        MultiValueGraph* shown = graph();
        ASSERT_NE(shown, nullptr);
        const int last = lastShownRecord(shown);
        EXPECT_TRUE(EventPump::until([&] { return lastShownRecord(shown) > last + 2; }, 10000))
            << "the graph stays at record " << last;
    }
    EXPECT_EQ(names.asked, std::vector<wxString>{"bench"}) << "the same unit is not named again";
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}

// The simulator stops and the user points the program at one started on another port, twice,
// while the Engine group and its log graph are shown: first a unit with another serial number,
// taken as a new device and named; then the first unit again, on a third port, known by its
// number and not named again. Each time the window is online with live frames, the graph and a
// gauge follow them, and no wx assertion fires (any would fail the test).
TEST_F(MainFrameEngineGroupReconnectTest, ASimulatorRestartedOnAnotherPortIsTakenAsAnotherUnitThenAsTheSameOne)
{
    NamesEachEcu names({"bench", "spare"});
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(EventPump::until(
        [&] { return graph() != nullptr && graph()->isInitialized() && !graph()->getColumns().empty(); }, 10000))
        << "the Engine group's graph shows no records";
    SecondEcu other(firmware, kOtherSerial);
    QuorTuneController* controller = frame->getController();
    // How many gauges and flags of the window show a live value.
    const auto liveGauges = [&] {
        std::vector<QuorWidgetBase*> widgets;
        WindowLookup::collect(frame.get(), widgets);
        int live = 0;
        for (QuorWidgetBase* widget : widgets)
            live += dynamic_cast<MultiValueGraph*>(widget) == nullptr && widget->isValueValid() ? 1 : 0;
        return live;
    };

    // Started on a port none of the units had before.
    std::vector<int> used = {server.tcpPort()};
    const auto listenOnANewPort = [&](EcuSimServer& on) {
        for (int i = 0; i < 5; ++i)
        {
            if (!on.listenTcp())
                return -1;
            if (std::find(used.begin(), used.end(), on.tcpPort()) == used.end())
            {
                used.push_back(on.tcpPort());
                return on.tcpPort();
            }
            on.stop();
        }
        return -1;
    };
    struct Step
    {
        const char* what;
        EcuSimServer& stopped;
        EcuSimServer& started;
        const char* serial;
        const char* name;
    };
    const Step steps[] = {
        {"another unit on another port", server, other.server, kOtherSerial, "spare"},
        {"the first unit again on a third port", other.server, server, SampleFirmwareEcu::kSerial, "bench"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        const int last = graph() != nullptr ? lastShownRecord(graph()) : -1;
        step.stopped.stop();
        ASSERT_TRUE(EventPump::until([&] { return !controller->isConnected(); }, 15000)) << "the loss not seen";
        const int port = listenOnANewPort(step.started);
        ASSERT_GT(port, 0) << step.started.error();
        ASSERT_TRUE(setTcpAddress(localAddress(port)));
        ASSERT_TRUE(EventPump::until([&] { return online() && connectedSerial() == step.serial; }, 30000))
            << "serial " << connectedSerial();
        EXPECT_TRUE(EventPump::until([&] { return showsOnline(statusText(2), step.name); }, 10000)) << statusText(2);
        // Only the new number is named.
        EXPECT_EQ(names.asked, (std::vector<wxString>{"bench", "spare"}));
        const auto frames = [&] { return controller->getDevice()->getRealtimeStatistics()->getPackets(); };
        const unsigned before = frames();
        EXPECT_TRUE(EventPump::until([&] { return frames() > before + 2; }, 5000)) << "no live frames";
        EXPECT_TRUE(EventPump::until([&] { return liveGauges() > 0; }, 5000)) << "no gauge shows a live value";
        EXPECT_TRUE(EventPump::until([&] { return graph() != nullptr && lastShownRecord(graph()) > last + 2; }, 10000))
            << "the graph stays at record " << last;
    }
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
    closeWindows();
}
