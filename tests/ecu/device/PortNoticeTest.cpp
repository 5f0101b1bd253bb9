#include "ecu/device/QuorDeviceController.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "DeviceControllerTestSupport.h"
#include "support/EventPump.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/UserLogLines.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace DeviceControllerTestSupport;

// What the user and the program log hear of a port that cannot be opened while the device
// controller retries it every second: the real controller, exchange driver and serial port on
// paths that do not exist (and on a pty for a port that opens in between).
namespace
{
const wxString kNotice = "cannot be opened";

// Sees every line on its way to the file target.
class AttemptCounter : public wxLog
{
public:
    std::atomic<size_t> attempts{0};

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (msg.Contains("OnCommunicationEvent() in line") && msg.Contains("CANNOT_OPEN_PORT"))
            ++attempts;
    }
};

class PortNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuorContext::createInstance();
        catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
        ASSERT_NE(catalogue, nullptr);
        ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(
            *catalogue, wxString(TestPaths::dataDir()) + "/../../resources/tree/config/QuorErrorMessages.xml"));
        // The program log takes over from the test program's own target, which nobody else
        // would delete; a file target of an earlier test stays the log's own.
        if (wxLog::GetActiveTarget() && wxLog::GetActiveTarget() != Logger::getFileTarget())
            delete wxLog::SetActiveTarget(nullptr);
        Logger::initLog(logPath());
        counter = new AttemptCounter;
        chain = std::make_unique<wxLogChain>(counter);
    }
    void TearDown() override
    {
        if (controller)
        {
            controller->stopDevice(true);
            EventPump::forMs(10);
            controller.reset();
        }
        chain.reset();
    }

    wxString logPath() const { return dir.file("filelog-1300000000.log"); }
    // A port name in the temporary directory that the serial layer takes as a device path.
    std::string missing(const char* name) const { return "/dev/.." + dir.file(name).ToStdString(); }

    void make(const std::string& path)
    {
        controller = std::make_unique<QuorDeviceController>(serialSettings(path, 19200));
        controller->setEventHandler(&recorder);
    }

    // Attempts that failed so far, as the controller logs them.
    size_t failedAttempts() const { return counter->attempts; }
    bool waitForAttempts(size_t more)
    {
        const size_t target = failedAttempts() + more;
        return EventPump::until([&] { return failedAttempts() >= target; }, 10000);
    }

    size_t notices(const wxString& part = kNotice) const
    {
        size_t count = 0;
        for (const wxString& line : userLog.lines)
            count += line.Contains(kNotice) && line.Contains(part) ? 1 : 0;
        return count;
    }

    TempDir dir;
    SettingsDir settings;
    QuorMessageHashClass* catalogue = nullptr;
    UserLogLines userLog;
    Recorder recorder;
    AttemptCounter* counter = nullptr; // owned by the chain
    std::unique_ptr<wxLogChain> chain;
    std::unique_ptr<QuorDeviceController> controller;
};
}

TEST_F(PortNoticeTest, MissingPortIsToldOnceWhileRetriedAndAgainWhenTheSettingNamesAnother)
{
    const std::string first = missing("ttyFirst");
    make(first);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(waitForAttempts(3));
    ASSERT_EQ(notices(), 1u);
    EXPECT_TRUE(userLog.lines[0].Contains(wxString::FromUTF8(first))) << userLog.lines[0];
    EXPECT_TRUE(userLog.lines[0].Contains("keeps trying")) << userLog.lines[0];

    // A restart on the same, still missing, port is nothing new to the user.
    controller->restartDetection();
    ASSERT_TRUE(waitForAttempts(2));
    EXPECT_EQ(notices(), 1u);

    const std::string second = missing("ttySecond");
    controller->start(serialSettings(second, 19200), 0);
    ASSERT_TRUE(waitForAttempts(2));
    EXPECT_EQ(notices(), 2u);
    EXPECT_EQ(notices(wxString::FromUTF8(second)), 1u);

    controller->start(serialSettings(first, 19200), 0);
    ASSERT_TRUE(waitForAttempts(2));
    EXPECT_EQ(notices(wxString::FromUTF8(first)), 2u);
}

TEST_F(PortNoticeTest, PortThatOpenedInBetweenIsToldAgainWhenItCannotOpen)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const std::string link = missing("ttyLink");
    const std::string linkFile = dir.file("ttyLink").ToStdString();
    make(link);
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(waitForAttempts(2));
    ASSERT_EQ(notices(), 1u);

    // The port appears: a scan runs on it and finds nobody.
    ASSERT_EQ(::symlink(pty.path().c_str(), linkFile.c_str()), 0);
    ASSERT_TRUE(recorder.waitFor('D', QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND, 1, 20000))
        << recorder.sequence();
    EXPECT_EQ(notices(), 1u);

    // And goes again.
    ASSERT_EQ(::unlink(linkFile.c_str()), 0);
    controller->restartDetection();
    ASSERT_TRUE(waitForAttempts(2));
    EXPECT_EQ(notices(), 2u);
}

TEST_F(PortNoticeTest, TheProgramLogWritesARetriedFailureOnceAndCountsTheRest)
{
    make(missing("ttyCounted"));
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_TRUE(waitForAttempts(3));
    controller->stopDevice(true);
    EventPump::forMs(10);
    Logger::flushRepeats();
    std::istringstream in(TempDir::readText(logPath()));
    size_t written = 0;
    size_t counts = 0;
    for (std::string line; std::getline(in, line);)
    {
        if (line.find("ttyCounted\" cannot be opened") == std::string::npos)
            continue;
        ++(line.find("(repeated ") == std::string::npos ? written : counts);
    }
    EXPECT_EQ(written, 1u) << "within a minute the line is written once";
    EXPECT_GE(counts, 1u) << "and its repeats are counted";
}
