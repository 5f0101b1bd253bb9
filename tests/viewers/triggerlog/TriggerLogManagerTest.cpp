// The trigger-log manager on the program's device controller against the simulated K5 with
// its trigger log on a pty: capture files, the frames posted to the graph, the results window.
#include "viewers/triggerlog/TriggerLogManager.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "ecu/triggerframes/TriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogImg.h"
#include "viewers/triggerlog/TriggerLogK5.h"
#include "viewers/triggerlog/TriggerLogResults.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "ecusim/TriggerLogPersona.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "viewers/triggerlog/TriggerLogLink.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ManagerRecorder = DeviceControllerTestSupport::Recorder;
using ManagerCode = QuorDeviceControllerEvent::Code;

using ManagerDevice = TriggerLogLink::Device;

// Sorted, because a directory listing comes in no fixed order. The folder may not exist before the
// first capture, and that gives an empty list.
wxArrayString captureFiles()
{
    wxArrayString files;
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ECU);
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files, "*.triggerlog", wxDIR_FILES);
    files.Sort();
    return files;
}

// Wraps bytes the way they reach the manager from the device, so a test can choose where one block
// ends and the next begins.
RawTriggerLogEvent rawBlock(const std::vector<unsigned char>& bytes)
{
    RawTriggerLogEvent event;
    wxMemoryBuffer buffer;
    buffer.AppendData(bytes.data(), bytes.size());
    event.setBuffer(buffer);
    return event;
}

// Two frames of words 256 and 1000 (CRC from python3's crcmod), and the first with a bad CRC.
const std::vector<unsigned char> kFrameA = {0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7E};
// Word 0x03E8 is 1000, then come the type 1, two CRC bytes and the end byte 0x7E.
const std::vector<unsigned char> kFrameB = {0x03, 0xE8, 0x01, 0x0E, 0x00, 0x7E};
// Differs from kFrameA in the last CRC byte alone, 0xC1 for 0xC0.
const std::vector<unsigned char> kFrameBadCrc = {0x01, 0x00, 0x01, 0xE1, 0xC1, 0x7E};
} // namespace

// Holds one manager with its graph and, for ECU sources, the simulated K5 and the device
// controller. A test calls connect() before makeEcuManager(), as the manager is handed the device;
// file sources need neither and leave k5 and device null.
class TriggerLogManagerTest : public ::testing::Test
{
protected:
    TriggerLogManagerTest()
    {
        MTConfigData::createGlobal();
        // The program installs the drawn widgets' theme before any graph opens.
        BitmapCanvasParentBase::initDefaultTheme();
        dispatcher.addHandler(&recorder);
    }
    // The order counts. The manager works with both the graph and the device, so it goes first.
    // Its end can set the device working again, so the link is closed after it. Destroy may only
    // schedule the window's deletion, which the pump then carries out while the global
    // configuration still exists.
    ~TriggerLogManagerTest() override
    {
        manager.reset();
        if (graph)
            graph->Destroy();
        EventPump::forMs(20);
        TriggerLogLink::close(k5, device);
        MTConfigData::destroyGlobal();
    }

    // Starts a simulated K5 with the given number of trigger frames and returns true once the
    // controller has connected. The options are captured by value, while persona is set when the
    // simulator runs the install function and stays shared with it, so tests can ask later what
    // was sent and heard.
    bool connect(int frames)
    {
        TriggerLogPersona::Options options;
        options.frames = frames;
        return TriggerLogLink::open(k5, device, dispatcher, recorder, [this, options](EcuSimulator& ecu) {
            persona = TriggerLogPersona::install(ecu, options);
        });
    }

    // Overwrites the graph pointer without destroying the old window, so a test that calls this
    // again has to destroy that one first. The handler is bound before the manager exists, so no
    // posted frame can be missed.
    void makeEcuManager()
    {
        graph = new TriggerLogGraph(nullptr, nullptr, "Triggers");
        graph->Bind(wxEVT_TRIGGER_LOG, [this](TriggerLogEvent& event) { posted.push_back(event.getFrame()); });
        manager = std::make_unique<TriggerLogManager>(device.get(), wxEmptyString, graph, TriggerLogManager::kModeK5);
        manager->setOwner(graph);
    }

    // Starts a capture in Man mode and waits for the frames.
    void captureFrames(size_t frames)
    {
        // The simulator and the controller keep the mode separately, so both are set before the
        // start command.
        k5->ecu.setMode(EcuSimulator::MODE_MAN);
        device->believeMode(ECUInfo::Man);
        manager->handleCommand(TriggerLogManager::CMD_START);
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(EventPump::until([&] { return posted.size() >= frames; }, 20000)) << posted.size();
    }

    SettingsDir settings;
    std::unique_ptr<SimulatedK5> k5;
    std::shared_ptr<TriggerLogPersona::State> persona;
    QuorTuneEventDispatcher dispatcher;
    ManagerRecorder recorder;
    std::unique_ptr<ManagerDevice> device;
    // A plain pointer, since wxWidgets windows are ended with Destroy() and not by a smart
    // pointer.
    TriggerLogGraph* graph = nullptr;
    std::unique_ptr<TriggerLogManager> manager;
    // Copies of the frames in the order their events arrived at the graph.
    std::vector<TriggerFrame> posted;
};

TEST_F(TriggerLogManagerTest, AnEcuSourceStopsTheDeviceQuietlyAndItsEndRestartsDetection)
{
    ASSERT_TRUE(connect(20)) << recorder.sequence();
    // Drops the events of connecting, so that the counts below cover only what the manager causes.
    recorder.clear();
    makeEcuManager();
    EXPECT_TRUE(manager->isSourceEcu());
    EXPECT_FALSE(manager->isSourceFile());
    EXPECT_NE(dynamic_cast<TriggerLogK5*>(manager->getLog()), nullptr);
    EXPECT_EQ(manager->getLog()->m_serialNumber, device->getFirmwareInfo()->getSerialNumber());
    // The port is closed by the worker some time after the manager is made, hence the wait.
    ASSERT_TRUE(EventPump::until([this] { return !device->getCommunicationBase()->isOpen(); }, 10000));
    EXPECT_FALSE(device->isWorking());
    // Gives a stopped event that was posted after all the time to arrive; without the pause the
    // zero count would prove little.
    EventPump::forMs(50);
    EXPECT_EQ(recorder.count('D', ManagerCode::QDC_EVENT_STOPPED), 0) << recorder.sequence();

    manager.reset();
    EXPECT_TRUE(recorder.waitFor('D', ManagerCode::QDC_EVENT_RESUMED, 1, 30000)) << recorder.sequence();
    EXPECT_TRUE(device->isWorking());
    EXPECT_TRUE(device->getCommunicationBase()->isOpen());
}

TEST_F(TriggerLogManagerTest, ACaptureIsWrittenToANewFileAndEveryGoodFrameIsPosted)
{
    ASSERT_TRUE(connect(40)) << recorder.sequence();
    makeEcuManager();
    ModalRecorder boxes;
    captureFrames(40);
    const wxString path = manager->getFileName();
    const wxString serial = TriggerLogManager::serialForFileName(device->getFirmwareInfo()->getSerialNumber());
    EXPECT_TRUE(wxFileName(path).GetFullName().Matches(
        serial + "-\?\?\?\?-\?\?-\?\?-\?\?.\?\?.\?\?.triggerlog"))
        << path;
    EXPECT_EQ(wxFileName(path).GetPath(wxPATH_GET_SEPARATOR), DirHelper::getDir(DirHelper::DIR_ECU, true));
    struct stat info{};
    ASSERT_EQ(stat(path.fn_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, read for the rest.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(manager->isWriting());

    manager->handleCommand(TriggerLogManager::CMD_STOP);
    EXPECT_FALSE(manager->isWriting());
    // Handles what is still queued after the stop. A byte that reached the log but no longer the
    // file would show in the size comparison below.
    EventPump::forMs(300);
    EXPECT_TRUE(boxes.shown.empty());

    // The file: the header block, then exactly the bytes the log took in.
    const std::string file = TempDir::readText(path);
    ASSERT_GT(file.size(), 512u);
    EXPECT_EQ(file.compare(0, 36, "# Quor Trigger Log Header, 512 byte\n"), 0);
    EXPECT_NE(file.find("SerialNumber=" + device->getFirmwareInfo()->getSerialNumber().ToStdString() + "\n"),
              std::string::npos);
    const wxArrayInt& raw = manager->getLog()->m_rawBytes;
    // The log keeps stream bytes only, so the file is longer by exactly its header block.
    ASSERT_EQ(file.size() - 512, raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(file[512 + i]), raw[i]) << i;

    // Read back, the file holds the frames the K5 sent, in order, each posted once.
    TriggerLogImg back(path);
    const std::vector<EcuSimulator::Bytes> sent = persona->frames();
    // The lower limit comes from the wait for 40 posted frames. The upper one keeps the index into
    // sent valid in the loop below.
    ASSERT_GE(back.m_frames.size(), 40u);
    ASSERT_LE(back.m_frames.size(), sent.size());
    // One entry, for type 2, that equals the total: no frame failed its check and no other type
    // slipped in.
    EXPECT_EQ(back.m_frameCounts, (std::map<int, int>{{2, static_cast<int>(back.m_frames.size())}}));
    EXPECT_EQ(manager->getLog()->m_frameCounts, back.m_frameCounts);
    ASSERT_EQ(posted.size(), back.m_frames.size());
    for (size_t n = 0; n < posted.size(); ++n)
    {
        const EcuSimulator::Bytes& payload = sent[n];
        const TriggerFrame& frame = posted[n];
        EXPECT_EQ(frame.m_type, payload.back()) << n;
        EXPECT_EQ(back.m_frames[n]->m_type, payload.back()) << n;
        // Two primary ticks, then the secondary one as the frame's header word.
        ASSERT_EQ(payload.size(), 7u);
        ASSERT_EQ(frame.m_words.size(), 2u);
        // Words are sent high byte first, so bytes 0x03 and 0xE8 make 1000. The seven payload
        // bytes are three such words and the type at the end.
        EXPECT_EQ(frame.m_words[0], payload[0] << 8 | payload[1]) << n;
        EXPECT_EQ(frame.m_words[1], payload[2] << 8 | payload[3]) << n;
        EXPECT_EQ(frame.m_headerWord, payload[4] << 8 | payload[5]) << n;
    }
}

TEST_F(TriggerLogManagerTest, TwoStartsInOneSecondGiveTwoFilesAndAFileThatCannotBeMadeIsReported)
{
    ASSERT_TRUE(connect(5)) << recorder.sequence();
    makeEcuManager();
    ModalRecorder boxes;
    k5->ecu.setMode(EcuSimulator::MODE_MAN);
    device->believeMode(ECUInfo::Man);
    manager->handleCommand(TriggerLogManager::CMD_START);
    const wxString first = manager->getFileName();
    manager->handleCommand(TriggerLogManager::CMD_START);
    const wxString second = manager->getFileName();
    EXPECT_NE(first, second);
    EXPECT_TRUE(wxFileExists(first));
    // GetName removes only the part after the last dot, so the seconds stay in the name: 08.09.05
    // is followed by 08.09.05-2 within the same second, or by a later time without a counter.
    EXPECT_TRUE(wxFileExists(second));
    // Unless the clock passed a second between the two, the second name has a counter.
    const wxString a = wxFileName(first).GetName(), b = wxFileName(second).GetName();
    EXPECT_TRUE(b == a + "-2" || !b.EndsWith("-2")) << a << " " << b;
    // Closing the graph stops the capture too: the K5 is told to stop logging.
    ASSERT_TRUE(EventPump::until([&] { return persona->logging(); }, 20000));
    manager->handleCommand(TriggerLogManager::CMD_CLOSE);
    EXPECT_TRUE(EventPump::until([&] { return !persona->logging(); }, 10000));
    const std::vector<std::string> heard = persona->commands();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "mde00"), heard.end());
    // A stop after the close has nothing left to end and must neither fail nor open a box.
    manager->handleCommand(TriggerLogManager::CMD_STOP);
    EXPECT_FALSE(manager->isWriting());
    EXPECT_TRUE(boxes.shown.empty());

    // A plain file where the folder should be (a read-only folder would not stop root).
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ECU);
    // wxRmdir removes only an empty folder, so the two captures have to go first.
    for (const wxString& made : captureFiles())
        ASSERT_TRUE(wxRemoveFile(made));
    ASSERT_TRUE(wxRmdir(dir));
    TempDir::writeText(dir, "in the way");
    manager->handleCommand(TriggerLogManager::CMD_START);
    EXPECT_FALSE(manager->isWriting());
    // The box may come through the event loop, after the command has returned. The result of the
    // wait is left unused because the count below decides.
    EventPump::until([&] { return !boxes.shown.empty(); }, 3000);
    // Cleared away before the assertions, which would leave the test at once and the file in
    // place.
    wxRemoveFile(dir);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("The trigger log file could not be created")) << boxes.shown[0].message;
    manager->handleCommand(TriggerLogManager::CMD_STOP);
}

TEST_F(TriggerLogManagerTest, LiveBytesAreCutIntoFramesAcrossBlocks)
{
    // The blocks are handed straight to the manager and no capture is started, so the simulator's
    // own frames do not mix in. The connection is there because an ECU source needs a device.
    ASSERT_TRUE(connect(1)) << recorder.sequence();
    using Blocks = std::vector<std::vector<unsigned char>>;
    // Cuts after the type byte, so the CRC and the end byte come with the second block.
    const std::vector<unsigned char> split1(kFrameA.begin(), kFrameA.begin() + 3);
    const std::vector<unsigned char> split2(kFrameA.begin() + 3, kFrameA.end());
    struct Case
    {
        const char* what;
        Blocks blocks;
        size_t posted;
        // Expected frames per type. A bad frame adds to 259; an empty one between two end bytes
        // and an unfinished one add nothing.
        std::map<int, int> counts;
    } cases[] = {
        {"two frames in one block", {{0x01, 0x00, 0x01, 0xE1, 0xC0, 0x7E, 0x03, 0xE8, 0x01, 0x0E, 0x00, 0x7E}}, 2,
         {{1, 2}}},
        {"a frame split over two blocks", {split1, split2}, 1, {{1, 1}}},
        {"two ends in a row", {{0x7E, 0x7E}}, 0, {}},
        {"a bad frame is counted, not posted", {kFrameBadCrc, kFrameB}, 1, {{1, 1}, {259, 1}}},
        {"an unfinished frame", {split1}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        posted.clear();
        // Each case starts with a new log. The manager goes before the graph it posts to, and on
        // the first pass both are still null.
        manager.reset();
        if (graph)
            graph->Destroy();
        makeEcuManager();
        size_t bytes = 0;
        for (const auto& block : c.blocks)
        {
            RawTriggerLogEvent event = rawBlock(block);
            manager->OnRawTriggerLogEvent(event);
            bytes += block.size();
        }
        // Frames travel to the graph as events, so they are counted only after the loop has run.
        EventPump::forMs(30);
        EXPECT_EQ(posted.size(), c.posted);
        EXPECT_EQ(manager->getLog()->m_frameCounts, c.counts);
        // The raw bytes are kept whatever becomes of them: the unfinished frame gives no count but
        // still 3 bytes.
        EXPECT_EQ(manager->getLog()->m_rawBytes.size(), bytes);
    }
}

TEST_F(TriggerLogManagerTest, AFileSourceReadsTheFileAndPostsNothing)
{
    TempDir dir;
    const wxString path = dir.file("teeth.triggerlog");
    std::string bytes(kFrameA.begin(), kFrameA.end());
    bytes += std::string(kFrameB.begin(), kFrameB.end());
    TempDir::writeText(path, bytes);
    graph = new TriggerLogGraph(nullptr, nullptr, "Triggers");
    graph->Bind(wxEVT_TRIGGER_LOG, [this](TriggerLogEvent& event) { posted.push_back(event.getFrame()); });
    // A file source works without a device, so null is passed for it.
    manager = std::make_unique<TriggerLogManager>(nullptr, path, graph, TriggerLogManager::kModeFile);
    EXPECT_TRUE(manager->isSourceFile());
    EXPECT_FALSE(manager->isSourceEcu());
    ASSERT_NE(dynamic_cast<TriggerLogImg*>(manager->getLog()), nullptr);
    EXPECT_EQ(manager->getLog()->m_frames.size(), 2u);
    EXPECT_EQ(manager->getFileName(), path);
    // A valid frame that an ECU source would post; here it must go unnoticed, as must the commands
    // below.
    RawTriggerLogEvent event = rawBlock(kFrameA);
    manager->OnRawTriggerLogEvent(event);
    for (int command : {1, 2})
        manager->handleCommand(command);
    EventPump::forMs(30);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(captureFiles().empty());
}

TEST_F(TriggerLogManagerTest, TheResultsWindowOpensOnceAndClosesWithTheGraph)
{
    TempDir dir;
    const wxString path = dir.file("teeth.triggerlog");
    TempDir::writeText(path, std::string(kFrameA.begin(), kFrameA.end()));
    graph = new TriggerLogGraph(nullptr, nullptr, "Triggers");
    manager = std::make_unique<TriggerLogManager>(nullptr, path, graph, TriggerLogManager::kModeFile);
    manager->setOwner(graph);
    // Counts direct children of the graph and skips those already being deleted, since a closed
    // window can stay in the list until the event loop removes it.
    auto resultsWindows = [this] {
        size_t n = 0;
        for (wxWindow* child : graph->GetChildren())
            if (dynamic_cast<TriggerLogResults*>(child) && !child->IsBeingDeleted())
                ++n;
        return n;
    };
    manager->handleCommand(TriggerLogManager::CMD_RESULTS);
    auto* shown = dynamic_cast<TriggerLogResults*>(wxWindow::FindWindowByName("Trigger log results", graph));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(shown->getFileName(), path);
    // Hidden, not closed: the second command has to bring this same window back and not add
    // another.
    shown->Hide();
    manager->handleCommand(TriggerLogManager::CMD_RESULTS);
    EXPECT_EQ(resultsWindows(), 1u);
    EXPECT_TRUE(shown->IsShown());
    manager->handleCommand(TriggerLogManager::CMD_CLOSE);
    EventPump::forMs(30);
    EXPECT_EQ(resultsWindows(), 0u);
}

// Characters are dropped, not replaced, so "a b:c*d?e\\f" closes up to "abcdef". Dots and slashes
// go too, which keeps the serial number from adding a folder to the path. If nothing remains,
// "unknown" takes its place, so the file name never starts with a bare dash.
TEST(TriggerLogManagerNames, TheSerialNumberKeepsOnlyFileNameSafeCharacters)
{
    const struct
    {
        const char* serial;
        const char* part;
    } cases[] = {
        {"K5_0042-b", "K5_0042-b"},
        {"../../etc/x", "etcx"},
        {"a b:c*d?e\\f", "abcdef"},
        {"", "unknown"},
        {"/..:", "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriggerLogManager::serialForFileName(c.serial), c.part) << c.serial;
    // The literal is split because a hex escape takes every hex digit that follows, so "\xa45"
    // would be read as one character. The two bytes form a letter outside ASCII, which is dropped.
    EXPECT_EQ(TriggerLogManager::serialForFileName(wxString::FromUTF8("K\xc3\xa4" "5")), "K5");
}
