/*
 * Tests the controller that plays generated trigger signals, using a fake sound library whose
 * state records each opened stream and whose steps can be made to fail. Settings are read from a
 * temporary tree, the controller opens a stream with initStream() or start(), and a producer
 * thread fills a ring of blocks that the card's callback empties. backend.pull() stands in for the
 * card asking for frames, and a second generator with equal settings supplies the samples to
 * compare with. Where a test pulls audio it first waits for the ring, because the producer runs on
 * its own thread and an empty ring plays silence.
 */
#include "tuning/sparktest/AudioController.h"

#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "tuning/sparktest/SignalGeneratorCallBack.h"

#include "support/FakeAudioBackend.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace
{
using Lines = std::vector<std::string>;

// The controller's own lines, in order.
Lines controllerLines(const LogCapture& log)
{
    // Keeps both plain lines and those with the "X " prefix. The double colon is part of the
    // match, so a line such as "AudioController: trigger type: s060" is left out.
    Lines lines;
    for (const LogCapture::Line& line : log.lines())
        if (line.text.StartsWith("AudioController::") || line.text.StartsWith("X AudioController::"))
            lines.push_back(line.text.ToStdString());
    return lines;
}

// Polls once a millisecond and gives up after five seconds with false, so a producer that stalls
// fails the test instead of hanging it. The condition is tried first, so one that already holds
// costs no wait. The steady clock keeps the limit independent of changes to the system time.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A card with a playback device (0), a recording-only device (1) and a full-duplex default
// (2), and the settings in a temporary tree.
class AudioControllerTest : public ::testing::Test
{
protected:
    AudioControllerTest()
    {
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic", 2, 0),
                            FakeAudioBackend::device("Duplex", 2, 2)},
                           2, 2);
    }
    // Replaces the whole settings file with one [audio] group. It has to run before the controller
    // is built, which takes its settings over at that point.
    void store(const std::string& audioGroup) { settings.writeFile(0, "[audio]\n" + audioGroup); }

    SettingsDir settings;
    FakeAudioBackend backend;
};
} // namespace

// With nothing stored, both devices are 0, not the card's default device 2, and the rate is the
// first of the three offered. The data manager does not exist until the data input is set up.
TEST_F(AudioControllerTest, WithoutStoredSettingsPlaysDevice0At44100)
{
    AudioController controller(&backend);
    EXPECT_EQ(controller.getSelectedInputDevice(), 0);
    EXPECT_EQ(controller.getSelectedOutputDevice(), 0);
    EXPECT_EQ(controller.getSampleRate(), 44100);
    EXPECT_EQ(controller.getSampleRateNames(), (wxArrayString{3, std::vector<wxString>{"44100", "48000", "96000"}.data()}));
    EXPECT_EQ(controller.getSampleRateIndex(), 0);
    EXPECT_EQ(controller.getDataMgr(), nullptr);
    EXPECT_FALSE(controller.isStreamOpen());
    EXPECT_TRUE(backend.state->opened.empty()) << "building opens nothing";
}

// A rate outside the offered list is still used: 22050 gets index 0, the entry of 44100, yet the
// stream opens at 22050. The index is therefore not enough to recover the rate.
TEST_F(AudioControllerTest, StoredRateGivesItsIndexAndOpensTheStreamAtIt)
{
    const struct
    {
        int rate;
        int index;
    } rows[] = {{44100, 0}, {48000, 1}, {96000, 2}, {22050, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.rate);
        // A settings tree and card of its own for each row, so that opened holds just the one
        // stream this row opened.
        SettingsDir fresh;
        fresh.writeFile(0, "[audio]\nsampleRate=" + std::to_string(row.rate) + "\n");
        FakeAudioBackend card;
        card.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
        AudioController controller(&card);
        EXPECT_EQ(controller.getSampleRateIndex(), row.index);
        controller.initStream();
        ASSERT_EQ(card.state->opened.size(), 1u);
        EXPECT_EQ(card.state->opened[0].sampleRate, row.rate);
        // 1024 stereo frames are 2048 samples, the block size the playback tests pull.
        EXPECT_EQ(card.state->opened[0].framesPerBuffer, 1024u);
        EXPECT_EQ(card.state->opened[0].outputChannels, 2);
        EXPECT_EQ(card.state->opened[0].inputChannels, 0) << "the stream only plays";
    }
}

// A stored -1 asks for the card's default device, which resolves to index 2 here. The resolved
// index is what has to reach the open call, along with that device's output latency.
TEST_F(AudioControllerTest, DefaultDeviceIsOpenedWithItsOwnOutputLatency)
{
    store("outputDevice=-1\n");
    AudioController controller(&backend);
    LogCapture log;
    controller.initStream();
    EXPECT_TRUE(log.contains("AudioController::initStream OutputDevice defaultname"));
    ASSERT_EQ(backend.state->opened.size(), 1u);
    EXPECT_EQ(backend.state->opened[0].outputDevice, 2);
    EXPECT_DOUBLE_EQ(backend.state->opened[0].outputLatency, 0.093) << "the output figure, not the input one";
}

// Device 1 has no output channels, so the support check answers 0 and no open is attempted.
// start() then has to end before the producer, since nothing would empty the ring.
TEST_F(AudioControllerTest, RecordingOnlyPlaybackDeviceOpensNothingAndStartsNoProducer)
{
    store("outputDevice=1\n");
    AudioController controller(&backend);
    LogCapture log;
    controller.initStream();
    EXPECT_TRUE(log.contains("AudioController::initStream(): stream is supported: 0"));
    EXPECT_FALSE(controller.isStreamOpen());
    controller.start();
    EXPECT_TRUE(log.contains("AudioController::start(): m_stream not supported!"));
    EXPECT_FALSE(controller.isProducerRunning());
    EXPECT_TRUE(backend.state->opened.empty());
}

// Without any device the library's own "Internal PortAudio error" reached the window.
TEST_F(AudioControllerTest, WithoutASoundCardTheStartNamesTheMissingCard)
{
    const struct
    {
        const char* what;
        std::vector<AudioDeviceInfo> devices;
        const char* stored;
    } cases[] = {
        {"no device, the default asked", {}, ""},
        {"no device, a stored one asked", {}, "outputDevice=0\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The fixture's card is replaced by one without devices or defaults before the controller
        // is built.
        backend.setDevices(c.devices, -1, c.devices.empty() ? -1 : 0);
        store(c.stored);
        AudioController controller(&backend);
        // start() is called without initStream() first, so it has to attempt the open by itself
        // and leave its reason in getStartError().
        controller.start();
        EXPECT_EQ(controller.getStartError(), AudioController::noSoundCardText());
        EXPECT_TRUE(controller.getStartError().StartsWith("No sound card found."));
        EXPECT_FALSE(controller.isStreamOpen());
        EXPECT_FALSE(controller.isProducerRunning());
        EXPECT_TRUE(backend.state->opened.empty());
    }
}

// Walks one controller through its states: closed, playing, and open but stopped. The steps depend
// on each other, because each starts in the state the one before left behind. stop() closes a
// playing stream but leaves an open, stopped one open, although it logs the same two lines in both
// cases.
TEST_F(AudioControllerTest, StateTableRowByRow)
{
    AudioController controller(&backend);
    LogCapture log;
    // Returns just the lines logged during the action, by remembering how many there were before
    // it.
    auto step = [&](const std::function<void()>& action) {
        const size_t before = log.lines().size();
        action();
        Lines lines;
        for (size_t i = before; i < log.lines().size(); ++i)
            if (log.lines()[i].text.StartsWith("AudioController::"))
                lines.push_back(log.lines()[i].text.ToStdString());
        return lines;
    };

    // closed, stop: nothing else happens.
    EXPECT_EQ(step([&] { controller.stop(); }),
              (Lines{"AudioController::stop(): START!", "AudioController::stop(): m_stream not supported!"}));

    // closed, start: opened and playing.
    const Lines started = step([&] { controller.start(); });
    EXPECT_EQ(started.front(), "AudioController::start(): START!");
    // Opening logs several lines of its own, so this one is searched for, and only the first and
    // the last two lines are tied to a position.
    EXPECT_NE(std::find(started.begin(), started.end(), "AudioController::initStream stream opened"), started.end());
    EXPECT_EQ(*(started.end() - 2), "AudioController::start(): m_stream.start()!");
    EXPECT_EQ(started.back(), "AudioController::start(): END!");
    EXPECT_TRUE(backend.state->running);
    EXPECT_TRUE(controller.isProducerRunning());

    // playing, start: only its first line.
    EXPECT_EQ(step([&] { controller.start(); }), (Lines{"AudioController::start(): START!"}));

    // playing, stop: closed, producer stopped.
    EXPECT_EQ(step([&] { controller.stop(); }),
              (Lines{"AudioController::stop(): START!", "AudioController::stop(): END!"}));
    EXPECT_FALSE(controller.isStreamOpen());
    EXPECT_FALSE(controller.isProducerRunning());

    // any, initStream: open and stopped.
    step([&] { controller.initStream(); });
    EXPECT_TRUE(controller.isStreamOpen());
    EXPECT_FALSE(backend.state->running);

    // open and stopped, stop: stays open, producer stopped.
    EXPECT_EQ(step([&] { controller.stop(); }),
              (Lines{"AudioController::stop(): START!", "AudioController::stop(): END!"}));
    EXPECT_TRUE(controller.isStreamOpen());

    // open and stopped, start: playing without a second open.
    const size_t opens = backend.state->opened.size();
    const Lines again = step([&] { controller.start(); });
    EXPECT_EQ(again, (Lines{"AudioController::start(): START!", "AudioController::start(): 10!",
                            "AudioController::start(): 20!", "AudioController::start(): m_stream.start()!",
                            "AudioController::start(): END!"}));
    EXPECT_EQ(backend.state->opened.size(), opens);
    EXPECT_TRUE(controller.isProducerRunning());

    // playing, initStream: stopped and closed first, reopened stopped; the producer runs on.
    const Lines reopened = step([&] { controller.initStream(); });
    EXPECT_NE(std::find(reopened.begin(), reopened.end(), "AudioController::initStream not isstopped (running)"),
              reopened.end());
    EXPECT_TRUE(controller.isStreamOpen());
    EXPECT_FALSE(backend.state->running);
    // initStream() leaves the producer alone; it takes the stop() below to end it.
    EXPECT_TRUE(controller.isProducerRunning());
    controller.stop();
}

// Where the failure strikes decides what is left. A failed support check or open leaves the stream
// closed, while a failed start leaves it open. In neither case may the producer run, and in both
// the next start has to work without a new controller.
TEST_F(AudioControllerTest, LibraryFailuresAreLoggedAndLeaveTheControllerUsable)
{
    using Step = FakeAudioBackend::Step;
    using Failure = FakeAudioBackend::Failure;
    const struct
    {
        // The call of the fake library that fails, combined with the kind of exception it throws.
        // The same library failure is logged as text by initStream() and as a number by start().
        Step step;
        Failure failure;
        const char* line;
        bool open;
    } rows[] = {
        {Step::Supported, Failure::Library, "X AudioController::initStream(): Portaudio exception: Invalid device", false},
        {Step::Open, Failure::Library, "X AudioController::initStream(): Portaudio exception: Invalid device", false},
        {Step::Open, Failure::Generic, "AudioController::initStream(): Generic exception: out of luck", false},
        {Step::Open, Failure::Unknown, "AudioController::initStream(): Unknown exception!", false},
        {Step::Start, Failure::Library, "AudioController::start(): Portaudio exception: -9996", true},
        {Step::Start, Failure::Generic, "AudioController::start(): Generic exception: out of luck", true},
        {Step::Start, Failure::Unknown, "AudioController::start(): Unknown exception!", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        FakeAudioBackend card;
        card.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
        AudioController controller(&card);
        // Set after the controller is built, so that the failure strikes during start() and not
        // earlier.
        card.state->failAt = row.step;
        card.state->failure = row.failure;
        LogCapture log;
        controller.start();
        EXPECT_TRUE(log.contains(row.line));
        EXPECT_EQ(controller.isStreamOpen(), row.open);
        EXPECT_FALSE(controller.isProducerRunning()) << "no producer after a failed start";
        // The last line tells the two outcomes apart: start() gives up early without an open
        // stream, but runs to its end when only the library's start call failed.
        EXPECT_EQ(controllerLines(log).back(), row.open ? "AudioController::start(): END!"
                                                        : "AudioController::start(): m_stream not supported!");

        // With the failure cleared, the same controller is started again: rows left closed have to
        // open a stream first, the others already have one.
        card.state->failAt = Step::None;
        controller.start();
        EXPECT_TRUE(card.state->running) << "the next start works";
        controller.stop();
    }
}

// An exception from the library's stop must not cut stop() short: the closing line is still logged
// and the producer thread still ends.
TEST_F(AudioControllerTest, FailingStopIsLoggedAndTheProducerStillEnds)
{
    AudioController controller(&backend);
    controller.start();
    backend.state->failAt = FakeAudioBackend::Step::Stop;
    LogCapture log;
    controller.stop();
    EXPECT_TRUE(log.contains("AudioController::stop(): Portaudio exception: Invalid device"));
    EXPECT_EQ(controllerLines(log).back(), "AudioController::stop(): END!");
    EXPECT_FALSE(controller.isProducerRunning());
    // Cleared before the controller is destroyed at the end of the scope.
    backend.state->failAt = FakeAudioBackend::Step::None;
}

TEST_F(AudioControllerTest, GeneratorSettingsReachTheGenerator)
{
    AudioController controller(&backend);
    SignalGen& generator = controller.getSignalGen();

    // The rows build on each other, as -1 leaves a channel as it was. Row one mutes the primary
    // and leaves the secondary sounding; row two keeps that primary mute and mutes the secondary
    // with 7, since other nonzero values mute; row three sounds the primary and keeps the
    // secondary muted. Reordering the rows changes the expected values.
    const struct
    {
        int primary, secondary;
        bool mutedPrimary, mutedSecondary;
    } mutes[] = {{1, -1, true, false}, {-1, 7, true, true}, {0, -1, false, true}, {0, 0, false, false}};
    for (const auto& row : mutes)
    {
        controller.setMute(row.primary, row.secondary);
        EXPECT_EQ(generator.mute_primary.load(), row.mutedPrimary) << row.primary << "," << row.secondary;
        EXPECT_EQ(generator.mute_secondary.load(), row.mutedSecondary) << row.primary << "," << row.secondary;
    }

    // The position is turned round the circle: 360 - 345 = 15.
    controller.setSecTriggerPos(345);
    EXPECT_DOUBLE_EQ(generator.secondaryTriggerPosition(), 15);
    // Amplitude is given in thousandths, so 500 becomes 0.5.
    controller.setAmplitude(500);
    EXPECT_DOUBLE_EQ(generator.targetAmplitude(), 0.5);
    // The climb is spread over the samples of a second: 1000 / 44100 is about 0.0227 for each
    // sample.
    controller.setRpmMaxClimb(1000);
    EXPECT_NEAR(generator.rpmStepLimit(), 0.0227, 0.0001);
    // All sixteen bits of -1 are set, which read as an unsigned value is 65535.
    controller.setRpm(static_cast<int16_t>(-1));
    EXPECT_EQ(controller.getGeneratorRpm(), 65535) << "the generator runs on the 16-bit value";
    controller.setFluctuation(37);
    EXPECT_EQ(generator.fluctuation_percent.load(), 37);
}

// Each setter writes the settings file before it returns, and the whole group at once: the first
// call stores the input device and rate too, although only the output device was chosen.
TEST_F(AudioControllerTest, DeviceAndRateChoicesAreSavedAtOnce)
{
    AudioController controller(&backend);
    controller.setOutputDevice(-1);
    EXPECT_EQ(settings.fileText(0), "[audio]\ninputDevice=0\noutputDevice=-1\nsampleRate=44100\n");
    controller.setInputDevice(2);
    controller.setSampleRate(96000);
    EXPECT_EQ(settings.fileText(0), "[audio]\ninputDevice=2\noutputDevice=-1\nsampleRate=96000\n");
    EXPECT_EQ(controller.getSampleRateIndex(), 2);
    EXPECT_FALSE(controller.isStreamOpen()) << "a choice opens nothing";
}

// A code is one letter followed by three digits. Text of another shape leaves the previous type in
// place, so after each refused call the generator must still report m582.
TEST_F(AudioControllerTest, RebuildLogsAndTakesOnlyTriggerCodes)
{
    AudioController controller(&backend);
    LogCapture log;
    controller.initSignalgen("m582", 3000, 500, 48000);
    EXPECT_EQ(controllerLines(log),
              (Lines{"AudioController::initSignalgen:  rpm: 3000", "AudioController::initSignalgen: amp: 500.000000",
                     "AudioController::initSignalgen: wxtype: m582", "AudioController::initSignalgen: type: m582"}));
    SignalGen& generator = controller.getSignalGen();
    EXPECT_STREQ(generator.typeCode(), "m582");
    EXPECT_EQ(generator.targetRpm(), 3000);
    // Unlike setAmplitude(), which is checked by its target, a rebuild has the current amplitude
    // at 500 / 1000 at once.
    EXPECT_DOUBLE_EQ(generator.currentAmplitude(), 0.5);
    EXPECT_EQ(controller.getSampleRate(), 48000);
    // A rebuild sets the limit to 12000 divided by the rate, here 0.25 for each sample.
    EXPECT_NEAR(generator.rpmStepLimit(), 12000.0 / 48000, 1e-12);

    // Covers too short, too long, digits first, letters only, empty, a letter beyond ASCII in a
    // digit's place, and a space among the digits.
    for (const char* refused : {"m58", "m5822", "582m", "sine", "", "m58\xc3\xa4", "c 01",
                             // Bytes the lenient decoding lets through as a character beyond Unicode.
                             "m\xf4\xbf\x95\xa1"})
    {
        controller.initSignalgen(wxString::FromUTF8(refused), 1000, 1000, 44100);
        EXPECT_STREQ(generator.typeCode(), "m582") << refused;
    }
    // A zero inside the text does not cut it down to a code.
    controller.initSignalgen(wxString::FromUTF8("m552\0", 5), 1000, 1000, 44100);
    EXPECT_STREQ(generator.typeCode(), "m582");
    controller.initSignalgen("S362", 1000, 1000, 44100);
    EXPECT_STREQ(generator.typeCode(), "S362") << "capitals reverse the polarity and are codes";
}

// A packet that arrives before initDataInput() is dropped, not queued: the analysis counts 0
// afterwards and 1 after the second packet.
TEST_F(AudioControllerTest, PulseTrainsReachTheAnalysisOnlyOnceTheInputExists)
{
    AudioController controller(&backend);
    const VORUPacket packet(0, 128, 0);
    controller.processPulseTrain(packet);
    controller.initDataInput();
    ASSERT_NE(controller.getSignalInput(), nullptr);
    SignalProcessThread* analysis = controller.getSignalInput()->getSignalThread();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->getPulseTrainCount(), 0u) << "the packet before the input went nowhere";
    controller.processPulseTrain(packet);
    EXPECT_EQ(analysis->getPulseTrainCount(), 1u);
    EXPECT_EQ(analysis->getLastPulseTrainType(), 128);

    LogCapture log;
    // Once the input exists, a rebuild also tells the analysis which trigger to expect; s060
    // arrives there as type 1.
    controller.initSignalgen("s060", 1000, 1000, 44100);
    EXPECT_TRUE(log.contains("AudioController: trigger type: s060"));
    EXPECT_EQ(analysis->getTriggerType(), 1);
    // The manager's push does not wait on the input's ring, which nothing fills.
    EXPECT_EQ(controller.getDataMgr()->updateViewers(), 0);
}

// The library is initialised once for a controller and released with it. Starting and stopping
// must not open a second scope, so the total stays at 1 and the open count falls to 0 when the
// inner block ends.
TEST_F(AudioControllerTest, LibraryIsHeldByOneScopeForTheControllersLife)
{
    {
        AudioController controller(&backend);
        controller.start();
        EXPECT_EQ(backend.state->scopesOpen, 1);
        controller.stop();
    }
    EXPECT_EQ(backend.state->scopesOpen, 0);
    EXPECT_EQ(backend.state->scopesEver, 1);
}

// The card's callback against a second generator with the same settings: every block the
// producer made arrives once, in order, and nothing else.
TEST_F(AudioControllerTest, CallbackPlaysExactlyTheProducersBlocks)
{
    AudioController controller(&backend);
    controller.initSignalgen("m582", 2400, 800, 44100);
    // Set up with the values given to the controller; the amplitude 800 is 0.8 here because
    // initBlock() takes the fraction.
    SignalGen reference;
    reference.setType("m582");
    reference.initBlock(2400, 0.8, 44100);

    controller.start();
    RingBuffer* ring = controller.getPlaybackRing()->getRing();
    // 1024 frames of two interleaved channels.
    std::vector<int16_t> expected(2048);
    for (int block = 0; block < 40; ++block)
    {
        // Waiting for a full ring before each pull rules out an underrun, which would play silence
        // and break the comparison. It also shows that the slot freed by the previous pull is
        // filled again.
        ASSERT_TRUE(waitFor([&] { return ring->isFull(); })) << "the producer fills the ring";
        const std::vector<int16_t> played = backend.pull(1024);
        reference.fillFrames(expected.data(), 1024);
        // Both generators move on one block per turn, so a block lost, repeated or out of order
        // shows up here and in the blocks after it.
        ASSERT_EQ(played, expected) << "block " << block;
    }
    controller.stop();
}

// Blocks made before a stop are still in the ring when the next start comes. They belong to the
// old type and rate, so the new run must not play them.
TEST_F(AudioControllerTest, RestartPlaysFreshBlocksAtTheStreamsRate)
{
    AudioController controller(&backend);
    controller.initSignalgen("c001", 1000, 1000, 44100);
    controller.start();
    RingBuffer* ring = controller.getPlaybackRing()->getRing();
    ASSERT_TRUE(waitFor([&] { return ring->isFull(); }));
    controller.stop();
    EXPECT_FALSE(ring->isEmpty()) << "blocks of the first run are still waiting";

    // A new rate and type while stopped: the next start plays them, and at the new rate.
    controller.setSampleRate(96000);
    controller.initSignalgen("m351", 5000, 1000, 96000);
    // The reference starts from its first block, and so matches only if the first block pulled was
    // made after the rebuild.
    SignalGen reference;
    reference.setType("m351");
    reference.initBlock(5000, 1.0, 96000);
    controller.start();
    ASSERT_EQ(backend.state->opened.back().sampleRate, 96000);
    EXPECT_DOUBLE_EQ(controller.getSignalGen().getSampleRate(), 96000);
    // One block is enough here, and pulling from an empty ring would return silence.
    ASSERT_TRUE(waitFor([&] { return !ring->isEmpty(); }));
    std::vector<int16_t> expected(2048);
    reference.fillFrames(expected.data(), 1024);
    // The primary wave tells the runs apart (the secondary's smoothing carries over).
    const std::vector<int16_t> played = backend.pull(1024);
    // Stops the test before the loop would index past the end of a shorter block.
    ASSERT_EQ(played.size(), expected.size());
    // Steps by two to compare the primary channel alone, which holds the even samples.
    for (size_t i = 0; i < played.size(); i += 2)
        ASSERT_EQ(played[i], expected[i]) << "no stale block first; frame " << i / 2;
    controller.stop();

    // The rate alone, without a rebuild, still reaches the generator at the next open.
    controller.setSampleRate(48000);
    controller.start();
    EXPECT_DOUBLE_EQ(controller.getSignalGen().getSampleRate(), 48000);
    EXPECT_NEAR(controller.getSignalGen().rpmStepLimit(), 12000.0 / 48000, 1e-12);
    controller.stop();
}

// Exercises the callback without a controller or a producer thread, so the test decides exactly
// when the ring holds a block.
TEST(SignalGeneratorCallBackTest, ToneTableAndEmptyRingSilence)
{
    // Four slots of 4096 bytes; one slot is exactly 1024 frames of two 16-bit samples.
    RingBufferSync ring(4, 4096);
    SignalGeneratorCallBack callBack(&ring);
    const struct
    {
        int index;
        int16_t value;
    } entries[] = {{0, 0}, {1, 1005}, {50, 32000}, {100, 0}, {150, -32000}, {199, -1005}};
    for (const auto& entry : entries)
        EXPECT_EQ(callBack.tableEntry(entry.index), entry.value) << entry.index;

    // Left advances by one entry a frame, right by three, both wrapping.
    std::vector<int16_t> tone(2 * 201);
    // One frame more than the table is long, so that both phases wrap: the left ends at 201 - 200
    // = 1, the right at 603 - 600 = 3.
    callBack.generateInterleaved(tone.data(), 201);
    EXPECT_EQ(tone[2 * 50], 32000);
    // At frame 50 the right channel has moved 3 * 50 = 150 entries, to the negative peak.
    EXPECT_EQ(tone[2 * 50 + 1], callBack.tableEntry(150));
    EXPECT_EQ(callBack.getLeftPhase(), 1);
    EXPECT_EQ(callBack.getRightPhase(), 3);

    // An empty ring plays silence and frees nothing; the slot the producer may be filling
    // is not played.
    std::fill_n(ring.getWriteSlot(), 4096, uint8_t(0x7F));
    // Filled beforehand with a value that is neither silence nor the slot's content, so zeros
    // below prove that the callback wrote the whole buffer.
    std::vector<int16_t> out(2048, 0x5555);
    EXPECT_EQ(callBack.playFromRing(nullptr, out.data(), 1024), 0);
    EXPECT_EQ(out, std::vector<int16_t>(2048, 0));
    EXPECT_TRUE(ring.getRing()->isEmpty());

    // Committing is what hands the slot to the reader; its content has not changed since the
    // silent call.
    ring.commitWrite();
    EXPECT_EQ(callBack.playFromRing(nullptr, out.data(), 1024), 0);
    // Each sample is made of two equal bytes, so the expected value holds in either byte order.
    EXPECT_EQ(out, std::vector<int16_t>(2048, 0x7F7F));
    EXPECT_TRUE(ring.getRing()->isEmpty()) << "the played slot is freed";
}
