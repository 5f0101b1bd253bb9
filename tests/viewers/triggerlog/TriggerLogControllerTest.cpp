/*
 * Runs a TriggerLogController against a simulated K5 and checks three things: the commands the
 * simulator hears, the bytes that reach the capture's handler, and the state the link is left in.
 * Every test first calls connectThenStop, which opens the link, stops the device quietly and makes
 * the controller. A capture then starts either with both sides already in Man mode or from the
 * run-time mode. Raw blocks arrive as wx events and pile up in one shared array, which TriggerLog
 * decodes. The link works on a thread of its own, so the tests wait by pumping events until a
 * condition holds.
 */
#include "viewers/triggerlog/TriggerLogController.h"

#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "ecu/triggerframes/TriggerLogReader.h"
#include "viewers/triggerlog/TriggerLog.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "ecusim/TriggerLogPersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "viewers/triggerlog/TriggerLogLink.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using DeviceControllerTestSupport::Recorder;
using Code = QuorDeviceControllerEvent::Code;

using CaptureDevice = TriggerLogLink::Device;

// Compares whole strings: in {"mde40", "Manmde40", "Manmde40"} the command "mde40" counts once and
// "Manmde40" twice.
size_t countOf(const std::vector<std::string>& heard, const std::string& command)
{
    return static_cast<size_t>(std::count(heard.begin(), heard.end(), command));
}
} // namespace

// The simulated K5 on a pty with its trigger log; the device controller connects to it and
// is then stopped quietly, as the trigger-log window leaves it before a capture.
class TriggerLogControllerTest : public ::testing::Test
{
protected:
    TriggerLogControllerTest()
    {
        // Created before any device exists and destroyed after the link is closed, so the device
        // never outlives the global configuration.
        MTConfigData::createGlobal();
        dispatcher.addHandler(&recorder);
    }
    ~TriggerLogControllerTest() override
    {
        // The controller was built on the bare pointer device.get(), so it has to go while the
        // device is still there.
        capture.reset();
        TriggerLogLink::close(k5, device);
        MTConfigData::destroyGlobal();
    }

    // False when the link could not be made; then the test says why.
    bool connectThenStop(const TriggerLogPersona::Options& options)
    {
        // The options are captured by value, while the persona is kept in the fixture so that a
        // test can later ask what the simulator heard and sent.
        const bool linked = TriggerLogLink::open(k5, device, dispatcher, recorder, [this, options](EcuSimulator& ecu) {
            persona = TriggerLogPersona::install(ecu, options);
        });
        // On failure no controller is made and capture stays empty, which is why the callers
        // assert the result before they touch it.
        if (!linked)
            return false;
        device->stopDevice(true);
        // Events still queued from the stop are handled here, before the controller exists and
        // before a test clears the recorder.
        EventPump::forMs(20);
        capture = makeCapture();
        return true;
    }

    std::unique_ptr<TriggerLogController> makeCapture()
    {
        // The controller gets the device as a bare pointer and does not keep it alive.
        auto made = std::make_unique<TriggerLogController>(device.get());
        // The handler appends to the fixture's array and counter. A second controller therefore
        // adds to what the first one delivered, unless the test clears the array in between.
        made->Bind(wxEVT_RAW_TRIGGER_LOG, [this](RawTriggerLogEvent& event) {
            const wxMemoryBuffer& buffer = event.getBuffer();
            const auto* data = static_cast<const unsigned char*>(buffer.GetData());
            // Counts events, not bytes, so a test can tell a steady delivery from one large block
            // at the end.
            ++blocks;
            for (size_t i = 0; i < buffer.GetDataLen(); ++i)
                received.Add(data[i]);
        });
        return made;
    }

    // Puts the simulator and the device's own idea of the mode in agreement, so that start() has
    // no mode switch to make first.
    void startInManMode()
    {
        k5->ecu.setMode(EcuSimulator::MODE_MAN);
        device->believeMode(ECUInfo::Man);
        capture->start();
    }

    // Returns a copy, so a test that looks at several entries should keep one result instead of
    // calling this again while the link runs.
    std::vector<std::string> heard() const { return persona->commands(); }
    bool heardAtLeast(const std::string& command, size_t times, int ms = 20000) const
    {
        // Asks for at least the given number, since the same command may be sent again before the
        // next look.
        return EventPump::until([&] { return countOf(heard(), command) >= times; }, ms);
    }
    bool linkIdle(int ms = 10000) const
    {
        // Is true at once when nothing runs, so it shows that an exchange has ended but not that
        // there was one.
        return EventPump::until([&] { return !device->getCommunicationController()->isRunning(); }, ms);
    }

    // How many frames what reached the handler so far decodes to.
    int decodedFrames() const
    {
        // Decodes everything received from the first byte on at each call, so it does not matter
        // how the bytes were split into blocks.
        TriggerLog log;
        log.m_rawBytes = received;
        log.decode();
        return static_cast<int>(log.m_frames.size());
    }

    // The frames decoded from what reached the handler, as a capture file would hold them:
    // the ones sent, in order, on one time line. A burst cut by the stop may lack its tail.
    void expectTheSentFramesDecoded(int atLeast) const
    {
        TriggerLog log;
        log.m_rawBytes = received;
        log.decode();
        const int decoded = static_cast<int>(log.m_frames.size());
        // These are assertions, not expectations: the loop below indexes by the decoded count, and
        // a wrong count must end the check first.
        ASSERT_GE(decoded, atLeast);
        // Never more than the persona sent; an excess would mean that bytes were repeated or
        // wrongly framed.
        ASSERT_LE(static_cast<size_t>(decoded), persona->frames().size());
        // The map must hold the single key 2, with all decoded frames under it. A frame counted
        // under another key fails here.
        EXPECT_EQ(log.m_frameCounts, (std::map<int, int>{{2, decoded}}));
        const DoubleArray& primary = log.getEventTimes(1);
        const DoubleArray& secondary = log.getEventTimes(2);
        // Each frame brings two primary events and one secondary event, so 60 frames give 120 and
        // 60 times.
        ASSERT_EQ(primary.size(), 2u * static_cast<size_t>(decoded));
        ASSERT_EQ(secondary.size(), static_cast<size_t>(decoded));
        // One continuous time line: the 16-bit timer unwrapped over the whole capture.
        const double tick = TriggerLogPersona::kTicksBetweenEvents * 4.0 / 1000.0;
        // Frame n holds events 3n, 3n+1 and 3n+2 of the capture, one tick apart. For n = 2 the
        // primaries at index 4 and 5 lie at 6 and 7 ticks, and the secondary at index 2 lies at 8.
        // A missed timer wrap or a lost frame would shift all later times.
        for (size_t n = 0; n < static_cast<size_t>(decoded); ++n)
        {
            EXPECT_NEAR(primary[2 * n], static_cast<double>(3 * n) * tick, 1e-6) << n;
            EXPECT_NEAR(primary[2 * n + 1], static_cast<double>(3 * n + 1) * tick, 1e-6) << n;
            EXPECT_NEAR(secondary[n], static_cast<double>(3 * n + 2) * tick, 1e-6) << n;
        }
    }

    SettingsDir settings;
    std::unique_ptr<SimulatedK5> k5;
    std::shared_ptr<TriggerLogPersona::State> persona;
    // Dispatcher and recorder are declared before the device, so they are destroyed after it.
    QuorTuneEventDispatcher dispatcher;
    Recorder recorder;
    std::unique_ptr<CaptureDevice> device;
    std::unique_ptr<TriggerLogController> capture;
    // One int per received byte, the form that TriggerLog takes as its raw bytes.
    wxArrayInt received;
    int blocks = 0;
};

TEST_F(TriggerLogControllerTest, InManModeTheReaderGoesInAtOnceAndStopEndsTheDeviceQuietly)
{
    TriggerLogPersona::Options options;
    options.frames = 60;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    recorder.clear();
    startInManMode();
    // Checked without pumping any event after start(): in Man mode the reader is already the
    // link's client when start() returns.
    EXPECT_NE(dynamic_cast<TriggerLogReader*>(device->getCommunicationClient()), nullptr);
    ASSERT_TRUE(EventPump::until([this] { return decodedFrames() >= 60; }, 20000)) << received.size();
    ASSERT_TRUE(heardAtLeast("mde40", 1));
    // The first command heard is the one that switches logging on; nothing else goes before it.
    EXPECT_EQ(heard().front(), "mde40");
    // Shows that the frames are delivered while the capture runs, not collected into one block.
    EXPECT_GE(blocks, 5);
    EXPECT_TRUE(device->getCommunicationBase()->isOpen());

    capture->stop();
    ASSERT_TRUE(heardAtLeast("mde00", 1, 10000));
    // The reader's last event stops the device controller: port closed, no stopped notice.
    ASSERT_TRUE(EventPump::until([this] { return !device->getCommunicationBase()->isOpen(); }, 10000));
    EXPECT_TRUE(linkIdle());
    EXPECT_FALSE(device->isWorking());
    // Leaves time for a late notice to arrive, since the next check is that there was none.
    EventPump::forMs(50);
    EXPECT_EQ(recorder.count('D', Code::QDC_EVENT_STOPPED), 0) << recorder.sequence();
    EXPECT_FALSE(persona->logging());
    expectTheSentFramesDecoded(60);
}

TEST_F(TriggerLogControllerTest, FromTheRuntimeModeTheEcuIsSwitchedToManFirst)
{
    TriggerLogPersona::Options options;
    options.frames = 30;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    // The precondition of this test: with the device in the run-time mode, start() cannot put the
    // reader in directly.
    ASSERT_EQ(device->getDeviceMode(), ECUInfo::Megatune);
    capture->start();
    ASSERT_TRUE(heardAtLeast("mde40", 1, 30000)) << k5->ecu.mode();
    EXPECT_EQ(k5->ecu.mode(), EcuSimulator::MODE_MAN);
    EXPECT_EQ(heard().front(), "mde40");
    // The persona's command list begins with "mde40" and does not show the mode switch, so the
    // order is read from the raw bytes on the wire.
    const EcuSimulator::Bytes wire = k5->ecu.receivedBytes();
    const std::string text(wire.begin(), wire.end());
    const size_t logging = text.find("mde40");
    ASSERT_NE(logging, std::string::npos);
    // Searches backwards from the first "mde40", so a "Man." that was sent only after it does not
    // count.
    EXPECT_NE(text.rfind("Man.", logging), std::string::npos) << "the switch to Man mode comes first";
    ASSERT_TRUE(EventPump::until([this] { return decodedFrames() >= 30; }, 20000)) << received.size();
    capture->stop();
    ASSERT_TRUE(heardAtLeast("mde00", 1, 10000));
    ASSERT_TRUE(linkIdle());
    expectTheSentFramesDecoded(30);
}

TEST_F(TriggerLogControllerTest, LinkFailuresOfTheReaderReachTheDeviceControllerAndItsHandlers)
{
    struct Case
    {
        // The name labels the pass, checkAnswer is what the persona is given as its answer, and
        // code is the communication event the recorder must then see.
        const char* name;
        std::string checkAnswer;
        int code;
    };
    const Case cases[] = {
        {"no answer", "", CommunicationEvent::COMMUNICATION_ERROR},
        {"an answer without trigger input", "Yes," + std::string(21, 'k'), 5},
    };
    // Each pass builds its own simulator, device and controller and takes them down at the end,
    // because connectThenStop starts from a fresh link.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TriggerLogPersona::Options options;
        options.output = TriggerLogPersona::OUTPUT_NONE;
        options.checkAnswer = c.checkAnswer;
        ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
        // Drops what connecting recorded, so the wait below can only be met by an event of this
        // capture.
        recorder.clear();
        LogCapture log;
        startInManMode();
        ASSERT_TRUE(recorder.waitFor('C', c.code, 1, 30000)) << recorder.sequence();
        const std::vector<std::string> commands = heard();
        // Guards the range below, which reads seven entries. More commands may follow, so only the
        // beginning is compared.
        ASSERT_GE(commands.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 7),
                  (std::vector<std::string>{"mde40", "Manmde40", "Manmde40", "Manmde40", "Manmde40", "Manmde40",
                                            "Manmxc"}));
        EXPECT_GE(log.countContainingAtAnyLine("void TriggerLogController::OnCommunicationEvent() in line:# "), 1u);
        EXPECT_EQ(received.size(), 0u);
        capture->stop();
        ASSERT_TRUE(heardAtLeast("mde00", 1, 10000));
        ASSERT_TRUE(linkIdle());
        // Taken down from the user to the used: the controller before the device it points to, the
        // device before the simulator at the other end.
        capture.reset();
        device->stopDevice(true);
        device.reset();
        k5->server.stop();
        k5.reset();
    }
}

TEST_F(TriggerLogControllerTest, AimOutputIsDroppedAndLoggingSwitchedOnAgain)
{
    TriggerLogPersona::Options options;
    options.output = TriggerLogPersona::OUTPUT_AIM_FRAMES;
    options.frames = 30;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    LogCapture log;
    startInManMode();
    // The second "Manmde40" is the repeated request that follows the AIM data. None of that data
    // may have reached the handler by then.
    ASSERT_TRUE(heardAtLeast("Manmde40", 2));
    EXPECT_EQ(received.size(), 0u);
    // The reader logs on the worker; its lines reach the log target from the GUI thread.
    EventPump::forMs(20);
    // wxWidgets holds messages logged on other threads until the main thread flushes them; without
    // this the line might not be in the capture yet.
    wxLog::FlushActive();
    EXPECT_GE(log.countContaining("Incoming AIM data -> Manmde40"), 1u);
    capture->stop();
    ASSERT_TRUE(heardAtLeast("mde00", 1, 10000));
    ASSERT_TRUE(linkIdle());
}

TEST_F(TriggerLogControllerTest, StopWithoutAReaderLeavesTheLinkAloneAndOnlyLogs)
{
    TriggerLogPersona::Options options;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    recorder.clear();
    // Kept for comparing identity later: the stopped link must still have this very client.
    CommunicationControllerClient* client = device->getCommunicationClient();
    LogCapture log;
    // Called twice to show that a stop without a reader changes no state: the second call logs the
    // same line again, hence the count of two.
    capture->stop();
    capture->stop();
    EXPECT_EQ(log.countAtAnyLine("void TriggerLogController::stop() in line:# Cannot cast client to TriggerLogReader!"),
              2u);
    // A command sent by mistake would need time to cross the pty, so the silence is checked only
    // after a wait.
    EventPump::forMs(300);
    EXPECT_TRUE(heard().empty());
    // Nothing was started, stopped or told: the stopped link stays as it was.
    EXPECT_EQ(device->getCommunicationClient(), client);
    EXPECT_FALSE(device->getCommunicationController()->isRunning());
    EXPECT_FALSE(device->isWorking());
    EXPECT_EQ(recorder.sequence(), "");
    EXPECT_EQ(received.size(), 0u);
}

TEST_F(TriggerLogControllerTest, OnlyTheStoppedTextStopsTheDevice)
{
    TriggerLogPersona::Options options;
    options.frames = 5;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    startInManMode();
    ASSERT_TRUE(heardAtLeast("mde40", 1));
    // Near misses of the expected text: a trailing space, another case, nothing at all and a
    // different word. The comparison has to be exact and case-sensitive.
    for (const char* text : {"TRIGGER_LOG_STOPPED ", "trigger_log_stopped", "", "RESULT_OK"})
    {
        GeneralEvent other(0);
        other.setText(text);
        capture->ProcessEvent(other);
    }
    EventPump::forMs(100);
    EXPECT_TRUE(device->getCommunicationController()->isRunning());
    EXPECT_TRUE(device->getCommunicationBase()->isOpen());

    GeneralEvent stopped(0);
    stopped.setText("TRIGGER_LOG_STOPPED");
    capture->ProcessEvent(stopped);
    // No waiting here: ProcessEvent runs the handler before it returns, and the link must be down
    // by then.
    EXPECT_FALSE(device->getCommunicationController()->isRunning());
    EXPECT_FALSE(device->getCommunicationBase()->isOpen());
}

// A new capture deletes the old controller right after asking it to stop: the old reader's
// exchange ends before its controller goes, and the new capture runs on its own.
TEST_F(TriggerLogControllerTest, RestartedCaptureNeverReportsToTheControllerBefore)
{
    TriggerLogPersona::Options options;
    options.frames = 20;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    startInManMode();
    // A hundred bytes are enough to show that the reader is delivering when the controller is
    // taken away.
    ASSERT_TRUE(EventPump::until([this] { return received.size() >= 100; }, 20000));
    capture->stop();
    capture.reset();
    // Looked at straight after the reset, so the destructor itself has to end the exchange and
    // take the reader off the link.
    EXPECT_EQ(device->getCommunicationClient(), nullptr);
    EXPECT_FALSE(device->getCommunicationController()->isRunning());

    // Makes the next wait for 100 bytes depend on the new controller alone.
    received.Clear();
    capture = makeCapture();
    capture->start();
    ASSERT_TRUE(EventPump::until([this] { return received.size() >= 100; }, 20000));
    capture->stop();
    ASSERT_TRUE(EventPump::until([this] { return !device->getCommunicationBase()->isOpen(); }, 10000));
    EXPECT_EQ(recorder.count('D', Code::QDC_EVENT_STOPPED), 0);
}

// The user stops while the ECU is still being switched to Man mode: the capture never begins.
TEST_F(TriggerLogControllerTest, StopDuringTheModeSwitchKeepsTheReaderOut)
{
    TriggerLogPersona::Options options;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    capture->start();
    capture->stop();
    // The stop does not break off the switch already under way; the ECU still arrives in Man mode,
    // and only the reader is left out.
    ASSERT_TRUE(EventPump::until([this] { return k5->ecu.mode() == EcuSimulator::MODE_MAN; }, 30000));
    ASSERT_TRUE(linkIdle());
    // Gives a reader that was put in late the time to show itself and send a command.
    EventPump::forMs(300);
    // The cast also gives null when the link has no client, so both outcomes pass.
    EXPECT_EQ(dynamic_cast<TriggerLogReader*>(device->getCommunicationClient()), nullptr);
    EXPECT_TRUE(heard().empty());
}

TEST_F(TriggerLogControllerTest, AControllerThatGoesWhileItsReaderRunsSwitchesTheLoggingOffFirst)
{
    TriggerLogPersona::Options options;
    options.frames = 20;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    startInManMode();
    ASSERT_TRUE(EventPump::until([this] { return decodedFrames() >= 20; }, 20000)) << received.size();
    // Logging must be on at this point, otherwise the "mde00" below would prove nothing.
    ASSERT_TRUE(persona->logging());
    // The window closed during the capture: no Stop came before.
    capture.reset();
    // Nothing runs on the link once the controller is gone, so an "mde00" the K5 hears was
    // sent before. The simulator reads the pty on a thread of its own: it may hear it later.
    EXPECT_FALSE(device->getCommunicationController()->isRunning());
    ASSERT_TRUE(heardAtLeast("mde00", 1, 10000)) << "sent before the controller was gone";
    EXPECT_TRUE(EventPump::until([this] { return !persona->logging(); }, 10000));
    // Exactly one: the controller's end must not switch logging off twice.
    EXPECT_EQ(countOf(heard(), "mde00"), 1u);
}

TEST_F(TriggerLogControllerTest, AnEcuThatNeverReachesItsMenuIsReportedAsALinkFailure)
{
    TriggerLogPersona::Options options;
    ASSERT_TRUE(connectThenStop(options)) << recorder.sequence();
    // The firmware ignores the switch: each probe finds it in the run-time mode again.
    k5->ecu.onText("Man.", [](EcuSimulator&) {});
    recorder.clear();
    capture->start();
    // The error comes only after the repeated probes, hence the long limit.
    ASSERT_TRUE(recorder.waitFor('C', CommunicationEvent::COMMUNICATION_ERROR, 1, 60000)) << recorder.sequence();
    EXPECT_EQ(k5->ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    EXPECT_TRUE(heard().empty()) << "no logging was asked for";
    EXPECT_TRUE(linkIdle());
}
