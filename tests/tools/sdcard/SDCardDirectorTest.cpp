/*
 * Runs the SD card director against a simulated ECU with a simulated card, and checks its message
 * boxes, its progress window, the commands that reach the card and the handing back of the link. A
 * test calls connect() first, since the director, device and card don't exist before it, and puts
 * a ModalRecorder in place before anything that may open a box. From there it either starts a real
 * exchange and pumps events until the device counts a restart, or feeds single result codes to the
 * director through deliver(). The restart count is the shared sign that an operation is over.
 */
#include "tools/sdcard/SDCardDirector.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardK5Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/SDCardController.h"
#include "ecu/eculink/CommunicationController2.h"

#include "ecu/cardclients/SdCardTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/EventPump.h"
#include "support/LinkedTestDevice.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace SdCardTestSupport;
using SelectorTestSupport::EcuLink;

namespace
{
const int kMan = EcuSimulator::MODE_MAN;
const int kMegatune = EcuSimulator::MODE_MEGATUNE;

// The device controller's base over the test's link, counting what the director asks of it.
// Stopping it ends a run of the exchange driver, as the real controller's stop does.
class CountingDevice : public LinkedTestDevice
{
public:
    using LinkedTestDevice::LinkedTestDevice;

    void stopDevice(bool quiet) override
    {
        // The conditional picks the counter itself, not a copy of its value, so the increment
        // lands in the chosen field.
        ++(quiet ? quietStops : loudStops);
        stopWorker();
    }
    // Only counts: no detection starts, so the link stays quiet after an operation and tests can
    // wait on the number.
    void restartDetection() override { ++restarts; }

    int quietStops = 0;
    int loudStops = 0;
    int restarts = 0;
};


// Looks at the director's progress window before each event for the director is handled:
// what the previous events made of it.
class ProgressWatch : public wxEventFilter
{
public:
    // The filter list of wxWidgets keeps a bare pointer to this object, so the destructor has to
    // take it out again. The director must outlive the watch, because every SD card event looks at
    // it.
    explicit ProgressWatch(SDCardDirector* director) : m_director(director) { wxEvtHandler::AddFilter(this); }
    ~ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SD_CARD)
            note();
        // Skip lets the event go on to its normal handling; any other answer would keep it from
        // the director.
        return Event_Skip;
    }
    void note()
    {
        wxProgressDialog* progress = m_director->getProgressDialog();
        // An event that finds no visible window leaves both results untouched, so highest stays -1
        // if the window was never seen.
        if (!progress || !progress->IsShown())
            return;
        // Keeps a text once, in the order of first appearance: three events under the same waiting
        // text give a list of one.
        if (std::find(messages.begin(), messages.end(), progress->GetMessage()) == messages.end())
            messages.push_back(progress->GetMessage());
        highest = std::max(highest, progress->GetValue());
    }

    std::vector<wxString> messages;
    int highest = -1;

private:
    SDCardDirector* m_director;
};

// An event loop that stays the active one for the test, as the program's main loop is: a
// progress window made while none is active brings a loop of its own and takes it away again
// when it goes, from under whoever yields on it.
struct ActiveLoop
{
    // The loop is declared before the activator, so it exists when the activator takes its
    // pointer, and at the end the activator restores the former loop before this one is deleted.
    ActiveLoop() : loop(wxTheApp->GetTraits()->CreateEventLoop()), activator(loop.get()) {}
    std::unique_ptr<wxEventLoopBase> loop;
    wxEventLoopActivator activator;
};

struct SDCardDirectorTest : ::testing::Test
{
    SDCardDirectorTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        // The list cache outlives a single fixture, so it is emptied here and again in the
        // destructor to keep tests independent of their order.
        SDCardFileDownloader::resetListCache();
        frame->Show();
        // The context is created by the first test that finds none and then stays for the later
        // ones.
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        ecuInfo.setVersionString("1.1.87");
        // The context gets the address of a member, so a test can change the version later through
        // ecuInfo, and the destructor must withdraw the address before the member is gone.
        QuorContextHelper::setObject("FirmwareInfo", &ecuInfo);
    }
    ~SDCardDirectorTest() override
    {
        // Users go before what they use: the director works on the device, and the device on the
        // port of the link.
        director.reset();
        device.reset();
        link.reset();
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        SDCardFileDownloader::resetListCache();
        // A top-level window is only queued for deletion by Destroy(), so events are pumped once
        // more afterwards.
        frame->Destroy();
        EventPump::forMs(5);
    }

    // A card whose block 0 says the firmware version that wrote it (as the card writes it:
    // major * 10000 + minor * 100 + build).
    void connect(int cardVersion, int mode = kMan, int deviceRate = 115200)
    {
        // The device side takes its own rate while the other rate stays 115200, so a test can make
        // the two disagree.
        link = std::make_unique<EcuLink>(mode, deviceRate, 115200);
        // A failed ASSERT returns from this helper only, which is also why the helper has to
        // return void.
        ASSERT_TRUE(link->started);
        card = SdCardPersona::install(link->ecu);
        // Version 1.1.87 is passed as 1 * 10000 + 1 * 100 + 87 = 10187.
        card->image = ImageBuilder().data(256, 300).block(0, directoryBlock(cardVersion, 3, {entry(3, 256)})).build();
        ASSERT_FALSE(card->image.empty());
        device = std::make_unique<CountingDevice>(link->port.get(), mode, std::vector<int>{115200});
        director = std::make_unique<SDCardDirector>(frame, device.get());
    }

    // An event of the controller, handled as the event loop would; then the windows it
    // showed or closed are given their own events before the test goes on.
    void deliver(int code, int value = 0, const wxString& text = wxString())
    {
        SDCardEvent event(0);
        event.setResult(code);
        event.setIntValue(value);
        event.setText(text);
        // ProcessEvent runs the handler before it returns, so a box opened by this code appears
        // inside this call and the recorder must already be there.
        director->ProcessEvent(event);
        // A closed window goes on idle, as between two commands of the program.
        EventPump::forMs(20);
        wxTheApp->ProcessIdle();
    }

    bool waitForRestart(int restarts, int ms = 30000)
    {
        // Compares with the total since connect(), not with the count at the time of the call, so
        // a second operation has to wait for 2.
        return EventPump::until([&] { return device->restarts >= restarts; }, ms);
    }
    // Pumps until the restart, noting the progress window's messages and values as each
    // event of the controller reaches the director.
    bool watchUntilRestart(std::vector<wxString>& messages, int& highest, int ms = 60000)
    {
        ProgressWatch watch(director.get());
        const bool restarted = EventPump::until([&] { return device->restarts >= 1; }, ms);
        // Copied out even when the wait times out, so a failing test can still show how far the
        // window got.
        messages = watch.messages;
        highest = watch.highest;
        return restarted;
    }
    bool sent(const std::string& command) const
    {
        // Takes the card's record for this one lookup, so put a single question per stretch of
        // traffic instead of calling this for several commands in a row.
        const std::vector<std::string> commands = card->takeCommands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

    // Declared first, so the loop is active before the frame is made and still active while the
    // destructor body pumps events.
    ActiveLoop activeLoop;
    SettingsDir settings;
    // A bare pointer because wxWidgets deletes its own top-level windows; the fixture ends it with
    // Destroy().
    wxFrame* frame;
    FirmwareInfo ecuInfo;
    std::unique_ptr<EcuLink> link;
    std::shared_ptr<SdCardPersona::Card> card;
    std::unique_ptr<CountingDevice> device;
    std::unique_ptr<SDCardDirector> director;
};
}

TEST_F(SDCardDirectorTest, StartOverACardOfTheSameFirmwareStartsLoggingAndShowsTheWaiting)
{
    // The card's 1.1.87 equals the version the fixture gave the ECU, so no question comes before
    // the start.
    connect(10187);
    card->statusScript = "uuu";
    ModalRecorder boxes(wxID_OK);
    director->startLog();
    // Checked before any event is pumped: the request is noted by startLog() itself, not by a
    // later answer.
    EXPECT_EQ(director->getPending(), SDCardDirector::PENDING_START);
    std::vector<wxString> messages;
    int highest = -1;
    ASSERT_TRUE(watchUntilRestart(messages, highest));
    // The wait ends as soon as the restart is counted; the extra time lets events still under way
    // be handled before boxes and window are checked.
    EventPump::forMs(50);
    EXPECT_TRUE(sent("mse"));
    EXPECT_EQ(messages, std::vector<wxString>{"SDCard startlog. Waiting..."});
    // Three busy answers: 3 * 100 / 250 percent.
    EXPECT_EQ(highest, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "SDCard - Logging started");
    EXPECT_EQ(boxes.shown[0].caption, "Info");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
    EXPECT_EQ(director->getProgressDialog(), nullptr);
    EXPECT_TRUE(card->logging);
    EXPECT_EQ(device->restarts, 1);
    // A lower bound, since the number of quiet stops may grow with the steps of a start; a loud
    // one is not accepted at all.
    EXPECT_GE(device->quietStops, 2);
    EXPECT_EQ(device->loudStops, 0);
}

TEST_F(SDCardDirectorTest, ACardOfAnotherFirmwareAsksFirstAndNoKeepsItAsItIs)
{
    // 1.1.100 is newer than 1.1.87 although it sorts before it as text.
    ecuInfo.setVersionString("1.1.100");
    connect(10187);
    ModalRecorder boxes(wxID_NO);
    director->startLog();
    ASSERT_TRUE(waitForRestart(1));
    EventPump::forMs(50);
    // The ECU's number in the text comes from FirmwareInfo's own packing, while the card's number
    // is the plain 10187 from block 0.
    uint32_t ecuPacked = 0;
    ecuInfo.getPackedVersion(ecuPacked);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message,
              wxString::Format("SD Card firmware version (1.1.87, 10187) and K5 firmware version (1.1.100, %u) are "
                               "different\n\nStart logging may corrupt your existing data on the SD Card!\n\n"
                               "It is recommended to save all data from SD Card first and then erase the card\n"
                               "NOTE: saving data from SD Card before firmware upgrade is always recommended\n\n"
                               "Would you like to continue and start logging?",
                               ecuPacked));
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
    EXPECT_TRUE(boxes.shown[0].style & wxYES_NO);
    EXPECT_FALSE(sent("mse"));
    EXPECT_FALSE(card->logging);
    // Declining still hands the link back once, although logging was never started.
    EXPECT_EQ(device->restarts, 1);
}

TEST_F(SDCardDirectorTest, WithoutTheEcuIdentityTheUserDecidesAndYesStarts)
{
    // Withdrawn before the start, so the version check finds nothing to compare the card with.
    QuorContextHelper::setObject("FirmwareInfo", nullptr);
    connect(10187);
    ModalRecorder boxes(wxID_YES);
    director->startLog();
    ASSERT_TRUE(waitForRestart(1));
    EventPump::forMs(50);
    EXPECT_TRUE(sent("mse"));
    // The same recorder answers both boxes: first the question, then the outcome.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].message, "Could not obtain firmware version. Continue?");
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    EXPECT_TRUE(boxes.shown[0].style & wxYES_NO);
    EXPECT_EQ(boxes.shown[1].message, "SDCard - Logging started");

    // This recorder takes over from the outer one while it lives. The card's version is an
    // ordinary one, so the false result comes from the No alone.
    ModalRecorder no(wxID_NO);
    EXPECT_FALSE(director->checkFirmwareVersion("1.1.87", 10187));
    EXPECT_EQ(no.shown.size(), 1u);
}

TEST_F(SDCardDirectorTest, VersionCheckAsksOnlyWhenTheCardsFirmwareDiffers)
{
    connect(10187);
    FirmwareInfo ps2;
    // Serves only to work out the packed word of 1.1.90 for the row where the words match but the
    // texts don't.
    ps2.setVersionString("1.1.90");
    uint32_t packed190 = 0;
    ps2.getPackedVersion(packed190);
    // Rows that expect no question carry wxID_NO, so their true result can't come from a box. The
    // pair 1.1.100 and 1.1.87 appears with both answers, showing that the result then follows the
    // user. The card word for 1.1.100 is 10000 + 100 + 100 = 10200.
    const struct
    {
        const char* ecu;
        const char* card;
        int cardPacked;
        int answer;
        bool asked;
        bool result;
    } rows[] = {
        {"1.1.87", "1.1.87", 10187, wxID_NO, false, true},
        {"1.1.100", "1.1.100", 10200, wxID_NO, false, true},
        {"1.1.100", "1.1.87", 10187, wxID_NO, true, false},
        {"1.1.100", "1.1.87", 10187, wxID_YES, true, true},
        {"1.2.0", "1.1.99", 10199, wxID_NO, true, false},
        // A blank card, by its text or by its word.
        {"1.1.100", "0.0.0", 0, wxID_NO, false, true},
        {"1.1.100", "0.0.0", 77, wxID_NO, false, true},
        {"1.1.100", "1.1.5", 0, wxID_NO, false, true},
        // The card's word equal to the ECU's packed word.
        {"1.1.90", "9.9.9", static_cast<int>(packed190), wxID_NO, false, true},
        // Firmware before 1.1.87 writes no version to compare.
        {"1.1.86", "1.1.50", 10150, wxID_NO, false, true},
        {"1.0.200", "1.1.50", 10150, wxID_NO, false, true},
    };
    for (const auto& row : rows)
    {
        ecuInfo.setVersionString(row.ecu);
        // A new recorder for each row starts the count of boxes at zero.
        ModalRecorder boxes(row.answer);
        EXPECT_EQ(director->checkFirmwareVersion(row.card, row.cardPacked), row.result) << row.ecu << " " << row.card;
        EXPECT_EQ(boxes.shown.size(), row.asked ? 1u : 0u) << row.ecu << " " << row.card;
    }
}

TEST_F(SDCardDirectorTest, StopTellsTheOutcomeAndLeavesTheProgressWindowAlone)
{
    connect(10187);
    // The card is already logging, so the false checked at the end is the work of the stop.
    card->logging = true;
    ModalRecorder boxes(wxID_OK);
    // A start that is still waiting shows its progress.
    deliver(12, 40);
    ASSERT_NE(director->getProgressDialog(), nullptr);
    director->stopLog();
    EXPECT_EQ(director->getPending(), SDCardDirector::PENDING_STOP_OR_ERASE);
    ASSERT_TRUE(waitForRestart(1));
    EventPump::forMs(50);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "SDCard - Logging stopped");
    EXPECT_EQ(boxes.shown[0].caption, "Info");
    EXPECT_FALSE(card->logging);
    // Text and value are still those of the waiting start, 40 included: the stop neither closes
    // the window nor writes to it.
    ASSERT_NE(director->getProgressDialog(), nullptr);
    EXPECT_TRUE(director->getProgressDialog()->IsShown());
    EXPECT_EQ(director->getProgressDialog()->GetValue(), 40);
    EXPECT_EQ(director->getProgressDialog()->GetMessage(), "SDCard startlog. Waiting...");
}

TEST_F(SDCardDirectorTest, EraseRepeatsUntilTheCardIsBlank)
{
    connect(10187);
    // The first erase fails and the second succeeds, which gives the two erases expected below.
    card->failingErases = 1;
    ModalRecorder boxes(wxID_OK);
    director->eraseCard();
    // The logger can be reached only after eraseCard() has made it the device's client. Its wait
    // is shortened before events are pumped, so the repeat doesn't hold up the test.
    auto* logger = dynamic_cast<SDCardK5Logger*>(device->getCommunicationClient());
    ASSERT_NE(logger, nullptr);
    logger->setEraseWaitMs(20);
    std::vector<wxString> messages;
    int highest = -1;
    ASSERT_TRUE(watchUntilRestart(messages, highest));
    EventPump::forMs(50);
    EXPECT_EQ(card->erases, 2);
    EXPECT_EQ(messages, std::vector<wxString>{"Checking SD card"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "SDCard - SDCard empty");
    EXPECT_EQ(boxes.shown[0].caption, "Info");
    EXPECT_EQ(director->getProgressDialog(), nullptr);
    EXPECT_EQ(device->restarts, 1);
}

TEST_F(SDCardDirectorTest, EachOutcomeHasItsBoxAndGivesTheLinkBack)
{
    connect(10187);
    const struct
    {
        int code;
        const char* message;
        const char* title;
        long icon;
    } rows[] = {
        {0, "SDCard - Timeout", "Timeout!", wxICON_ERROR},
        {10, "SDCard - Communication failed", "ERROR!", wxICON_ERROR},
        {11, "SDCard - Startlog failed", "Error", wxICON_ERROR},
        {13, "SDCard - Logging started", "Info", wxICON_INFORMATION},
        {14, "SDCard - Stoplog failed", "Error", wxICON_ERROR},
        {15, "SDCard - Logging stopped", "Info", wxICON_INFORMATION},
        {18, "SDCard - SDCard empty", "Info", wxICON_INFORMATION},
        {19, "SDCard - Erase failed", "Error", wxICON_ERROR},
    };
    for (const auto& row : rows)
    {
        // Code 16 opens the progress window, so each row starts with one that its outcome may
        // close.
        deliver(16);
        ModalRecorder boxes(wxID_OK);
        // Restarts add up over the rows, so each row is measured against its own starting count.
        const int before = device->restarts;
        deliver(row.code);
        ASSERT_EQ(boxes.shown.size(), 1u) << row.code;
        EXPECT_EQ(boxes.shown[0].message, row.message);
        EXPECT_EQ(boxes.shown[0].caption, row.title) << row.code;
        EXPECT_TRUE(boxes.shown[0].style & row.icon) << row.code;
        EXPECT_TRUE(boxes.shown[0].style & wxOK) << row.code;
        // A failure also tells the user what to do about it.
        EXPECT_EQ(!boxes.shown[0].extended.empty(), row.icon == wxICON_ERROR) << row.code;
        EXPECT_EQ(device->restarts, before + 1) << row.code;
        // Only the stop's outcome leaves the progress window as it was.
        EXPECT_EQ(director->getProgressDialog() != nullptr, row.code == 15) << row.code;
        // Code 15 left the window open; a failure code closes it before the next row. Its box goes
        // to the recorder still in scope, and its restart is counted before the next row reads the
        // total.
        if (row.code == 15)
            deliver(19);
    }
}

TEST_F(SDCardDirectorTest, ProgressOfOtherOperationsChangesNothing)
{
    connect(10187);
    ModalRecorder boxes(wxID_OK);
    // With no window open, none of these codes may create one, even with a value of 60.
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 20, 22, 99})
    {
        deliver(code, 60);
        EXPECT_EQ(director->getProgressDialog(), nullptr) << code;
    }
    deliver(16);
    deliver(17, 20);
    ASSERT_NE(director->getProgressDialog(), nullptr);
    // Code 17 carried 20, yet the window opened by code 16 stays at 0 with its text unchanged.
    EXPECT_EQ(director->getProgressDialog()->GetValue(), 0);
    EXPECT_EQ(director->getProgressDialog()->GetMessage(), "Checking SD card");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(device->restarts, 0);
}

TEST_F(SDCardDirectorTest, AVersionAnswerAfterAStopRequestStartsNothing)
{
    connect(10187);
    card->logging = true;
    ModalRecorder boxes(wxID_YES);
    director->stopLog();
    ASSERT_TRUE(waitForRestart(1));
    EventPump::forMs(50);
    // Empties the record of the stop's own commands, so the later check sees only what the version
    // answer causes.
    card->takeCommands();
    // The versions match and the recorder would say Yes to a question, so only the pending stop
    // can keep logging from starting.
    deliver(21, 10187, "1.1.87");
    // Leaves time for a wrongly started exchange to reach the card before its absence is checked.
    EventPump::forMs(300);
    // One restart from the stop and one from the late answer: the link is given back even though
    // nothing is started.
    EXPECT_EQ(device->restarts, 2);
    EXPECT_EQ(director->getController()->getTask(), SDCardController::TASK_STOP_LOG);
    EXPECT_TRUE(card->takeCommands().empty());
    EXPECT_FALSE(card->logging);
}

TEST_F(SDCardDirectorTest, AModeSwitchThatTimesOutIsReportedAndGivesTheLinkBack)
{
    // The device runs at a rate the controller never tries.
    connect(10187, kMegatune, 9600);
    ModalRecorder boxes(wxID_OK);
    director->startLog();
    // Allows 90 seconds instead of the usual 30, because the mode switch has to run into its
    // timeout first.
    ASSERT_TRUE(waitForRestart(1, 90000));
    EventPump::forMs(50);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "SDCard - Timeout");
    EXPECT_EQ(boxes.shown[0].caption, "Timeout!");
    EXPECT_EQ(device->restarts, 1);
}
