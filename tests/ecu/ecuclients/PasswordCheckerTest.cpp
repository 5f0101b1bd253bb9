#include "ecu/ecuclients/PasswordChecker.h"
#include "ecu/ecuclients/PasswordCheckerListener.h"
#include "ecu/eculink/CommunicationLogger.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimPasswordLock.h"
#include "support/EventPump.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

using namespace SelectorTestSupport;

namespace
{
const std::string kSerial = "K5.1_A123456";
const std::string kLockAnswer = "BAD pw\r\n" + kSerial;
// Stored values of a password file and the passwords they give.
const char* const kEntry1234 = "123456=6DA96AB0\n";
const char* const kEntryBEEF = "123456=42725E6B\n";
const uint32_t kValue1234 = 0x6DA96AB0;

struct Verdicts : PasswordCheckerListener
{
    void OnDeviceNotProtected(const wxString& serial) override { notProtected.add(serial.ToStdString()); }
    void OnDeviceProtected(const wxString& serial) override { protectedSerials.add(serial.ToStdString()); }

    LockedList<std::string> notProtected;
    LockedList<std::string> protectedSerials;
};

void writePasswordFile(const std::string& text)
{
    TempDir::writeText(SettingsDir::configDir() + "password.txt", text);
}

// Plays the exchange driver pass by pass: what the device sends comes one byte a pass; an
// empty pass is a pass without a byte.
class Passes
{
public:
    explicit Passes(PasswordChecker& checker) : m_checker(checker) {}

    // One pass; false once the checker is done.
    bool pass(const uint8_t* byte)
    {
        uint8_t buffer[256];
        int length = 0;
        m_checker.prepare();
        m_checker.write(buffer, length);
        if (length > 0)
            writes.emplace_back(buffer, buffer + length);
        uint8_t in = byte ? *byte : 0;
        m_checker.read(&in, byte ? 1 : 0);
        ++passes;
        return !m_checker.isFinished();
    }
    bool bytes(const std::string& text)
    {
        for (char c : text)
        {
            const uint8_t b = static_cast<uint8_t>(c);
            if (!pass(&b))
                return false;
        }
        return true;
    }
    bool empty(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!pass(nullptr))
                return false;
        }
        return true;
    }

    std::vector<std::string> writes;
    int passes = 0;

private:
    PasswordChecker& m_checker;
};

class PasswordCheckerPassTest : public ::testing::Test
{
protected:
    PasswordCheckerPassTest() { checker.m_timeout = 20; }

    SettingsDir settings;
    Verdicts verdicts;
    PasswordChecker checker{&verdicts};
    Passes passes{checker};
};
}

TEST(PasswordCheckerAnswerTest, DeviceAnswersDecideTheVerdict)
{
    SettingsDir settings;
    const struct
    {
        const char* name;
        std::string file;
        std::string device;
        int result;
        std::vector<std::string> writes;
        std::string serial;
    } rows[] = {
        {"entry and acceptance", kEntry1234, kLockAnswer + "pwOK", PasswordChecker::RESULT_ACCEPTED, {".", "1234."}, kSerial},
        {"noise before the lock answer", kEntry1234, "\x01xxBAD pBAD pw\r\r\n" + kLockAnswer + "pwpwOK",
         PasswordChecker::RESULT_ACCEPTED, {".", "1234."}, kSerial},
        {"no entry", "654321=6DA96AB0\n", kLockAnswer, PasswordChecker::RESULT_NO_PASSWORD, {"."}, kSerial},
        {"invalid entry", "123456=6DA96AB1\n", kLockAnswer, PasswordChecker::RESULT_NO_PASSWORD, {"."}, kSerial},
        {"no file", "", kLockAnswer, PasswordChecker::RESULT_NO_PASSWORD, {"."}, kSerial},
        {"refused", kEntryBEEF, kLockAnswer + "BAD pw", PasswordChecker::RESULT_REFUSED, {".", "BEEF."}, kSerial},
        {"silence", kEntry1234, "", PasswordChecker::RESULT_NO_LOCK_ANSWER, {"."}, ""},
        {"serial of the wrong shape", kEntry1234, "BAD pw\r\nK5.1-A123456", PasswordChecker::RESULT_NO_LOCK_ANSWER, {"."}, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.file.empty())
            wxRemoveFile(SettingsDir::configDir() + "password.txt");
        else
            writePasswordFile(row.file);
        Verdicts verdicts;
        PasswordChecker checker(&verdicts);
        checker.m_timeout = 20;
        Passes passes(checker);
        if (passes.bytes(row.device))
            passes.empty(20);
        ASSERT_TRUE(checker.isFinished());
        checker.finish();
        EXPECT_EQ(checker.getResult(), row.result);
        EXPECT_EQ(passes.writes, row.writes);
        const bool usable = row.result == PasswordChecker::RESULT_ACCEPTED || row.result == PasswordChecker::RESULT_NO_LOCK_ANSWER;
        EXPECT_EQ(verdicts.notProtected.all(), usable ? std::vector<std::string>{row.serial} : std::vector<std::string>{});
        EXPECT_EQ(verdicts.protectedSerials.all(), usable ? std::vector<std::string>{} : std::vector<std::string>{row.serial});
    }
}

TEST_F(PasswordCheckerPassTest, SilentDeviceEndsAfterTheBudgetOfEmptyReads)
{
    EXPECT_TRUE(passes.empty(19));
    EXPECT_FALSE(passes.empty(1));
    EXPECT_EQ(checker.getEmptyReads(), 20u);
    checker.finish();
    EXPECT_EQ(verdicts.notProtected.all(), std::vector<std::string>{""});
}

TEST_F(PasswordCheckerPassTest, LateLockAnswerLeavesOnlyTheRestOfTheBudgetForAcceptance)
{
    writePasswordFile(kEntry1234);
    ASSERT_TRUE(passes.empty(17));
    ASSERT_TRUE(passes.bytes(kLockAnswer));
    // The password goes out in the next pass; three empty reads are left.
    EXPECT_TRUE(passes.empty(2));
    EXPECT_FALSE(passes.empty(1));
    EXPECT_EQ(passes.writes, (std::vector<std::string>{".", "1234."}));
    EXPECT_EQ(checker.getResult(), PasswordChecker::RESULT_REFUSED);
    checker.finish();
    EXPECT_EQ(verdicts.protectedSerials.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerPassTest, AcceptanceWithinTheRestOfTheBudgetUnlocks)
{
    writePasswordFile(kEntry1234);
    ASSERT_TRUE(passes.empty(17));
    ASSERT_TRUE(passes.bytes(kLockAnswer));
    ASSERT_TRUE(passes.empty(2));
    EXPECT_FALSE(passes.bytes("pwOK"));
    checker.finish();
    EXPECT_EQ(verdicts.notProtected.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerPassTest, DeviceThatNeverStopsSendingEndsLockedInEitherWait)
{
    writePasswordFile(kEntry1234);
    std::string noise;
    while (noise.size() < 10 * PasswordChecker::kByteLimit)
        noise += "BAD pw\r\npwO";
    // Waiting for the lock answer.
    EXPECT_FALSE(passes.bytes(noise));
    EXPECT_EQ(passes.passes, static_cast<int>(PasswordChecker::kByteLimit));
    checker.finish();
    EXPECT_EQ(verdicts.protectedSerials.all(), std::vector<std::string>{""});

    // Waiting for "pwOK".
    Verdicts second;
    PasswordChecker late(&second);
    late.m_timeout = 20;
    Passes latePasses(late);
    ASSERT_TRUE(latePasses.bytes(kLockAnswer));
    EXPECT_FALSE(latePasses.bytes(noise));
    EXPECT_EQ(latePasses.passes, static_cast<int>(kLockAnswer.size() + PasswordChecker::kByteLimit));
    late.finish();
    EXPECT_EQ(second.protectedSerials.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerPassTest, WithoutListenerFinishReportsNothingAndDoesNotFail)
{
    PasswordChecker alone(nullptr);
    alone.m_timeout = 1;
    Passes quiet(alone);
    EXPECT_FALSE(quiet.empty(1));
    alone.finish();
}

namespace
{
// Empty reads that an answer must come within on a loaded machine; the answer ends the wait.
const int kAnswerBudget = 2000;

// The checker on the real exchange driver, the simulator on a pseudo-terminal.
class PasswordCheckerLinkTest : public ::testing::Test
{
protected:
    PasswordCheckerLinkTest() : link(EcuSimulator::MODE_MAN, 0, 9600) {}

    // Whether the driver ended within the time. emptyReads is the checker's budget.
    bool run(PasswordChecker& checker, int emptyReads, CommunicationBase* port = nullptr, int ms = 20000)
    {
        checker.m_timeout = emptyReads;
        return link.runWithItsTimeout(checker, ms, port);
    }

    SettingsDir settings;
    Verdicts verdicts;
    EcuSimPasswordLock lock{kSerial, kValue1234};
    EcuLink link;
};
}

TEST_F(PasswordCheckerLinkTest, LockedDeviceWithAStoredPasswordIsUnlocked)
{
    ASSERT_TRUE(link.started);
    writePasswordFile(kEntry1234);
    lock.installOn(link.ecu);
    PasswordChecker checker(&verdicts);
    ASSERT_TRUE(run(checker, kAnswerBudget));
    EXPECT_EQ(link.sent(), ".1234.");
    EXPECT_TRUE(lock.isOpen());
    EXPECT_EQ(verdicts.notProtected.all(), std::vector<std::string>{kSerial});
    EXPECT_TRUE(verdicts.protectedSerials.empty());
}

TEST_F(PasswordCheckerLinkTest, NoiseBeforeTheLockAnswerDoesNotHideIt)
{
    ASSERT_TRUE(link.started);
    writePasswordFile(kEntry1234);
    lock.setNoiseBeforeAnswer("\x80\x01 BAD p");
    lock.installOn(link.ecu);
    PasswordChecker checker(&verdicts);
    ASSERT_TRUE(run(checker, kAnswerBudget));
    EXPECT_TRUE(lock.isOpen());
    EXPECT_EQ(verdicts.notProtected.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerLinkTest, LockedDeviceWithoutAStoredPasswordStaysLockedAndHearsNoPassword)
{
    ASSERT_TRUE(link.started);
    writePasswordFile("654321=6DA96AB0\n");
    lock.installOn(link.ecu);
    PasswordChecker checker(&verdicts);
    ASSERT_TRUE(run(checker, kAnswerBudget));
    EXPECT_EQ(link.sent(), ".");
    EXPECT_EQ(lock.passwordAttempts(), 0);
    EXPECT_EQ(verdicts.protectedSerials.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerLinkTest, RefusedPasswordEndsLockedWhenTheBudgetRunsOut)
{
    ASSERT_TRUE(link.started);
    writePasswordFile(kEntryBEEF);
    lock.installOn(link.ecu);
    PasswordChecker checker(&verdicts);
    ASSERT_TRUE(run(checker, 500));
    EXPECT_EQ(link.sent(), ".BEEF.");
    EXPECT_FALSE(lock.isOpen());
    EXPECT_EQ(checker.getEmptyReads(), 500u);
    EXPECT_EQ(verdicts.protectedSerials.all(), std::vector<std::string>{kSerial});
}

TEST_F(PasswordCheckerLinkTest, SilentDeviceIsNotProtectedWithAnEmptySerial)
{
    ASSERT_TRUE(link.started);
    writePasswordFile(kEntry1234);
    PasswordChecker checker(&verdicts);
    ASSERT_TRUE(run(checker, 40));
    EXPECT_EQ(link.sent(), ".");
    EXPECT_EQ(checker.getEmptyReads(), 40u);
    EXPECT_EQ(verdicts.notProtected.all(), std::vector<std::string>{""});
}

TEST_F(PasswordCheckerLinkTest, FloodingDeviceEndsLockedLongBeforeTheBudget)
{
    ASSERT_TRUE(link.started);
    writePasswordFile(kEntry1234);
    lock.setFloodAnswer(16 * PasswordChecker::kByteLimit);
    lock.installOn(link.ecu);
    PasswordChecker checker(&verdicts);
    // A budget that would outlast the test: only the byte bound can end this.
    ASSERT_TRUE(run(checker, 1000000));
    EXPECT_EQ(verdicts.protectedSerials.all(), std::vector<std::string>{""});
}

TEST_F(PasswordCheckerLinkTest, PasswordNeverReachesTheTrafficLogOrTheProgramLog)
{
    ASSERT_TRUE(link.started);
    TempDir dir;
    const wxString logPath = dir.path() + "/traffic.log";
    writePasswordFile(kEntryBEEF);
    EcuSimPasswordLock beef(kSerial, 0x42725E6B);
    beef.installOn(link.ecu);
    LogCapture log;
    {
        // The logger owns the port it wraps.
        auto traffic = std::make_unique<CommunicationLogger>(link.port.release(), logPath);
        PasswordChecker checker(&verdicts);
        ASSERT_TRUE(run(checker, kAnswerBudget, traffic.get()));
        link.driver.stop();
        traffic->close();
    }
    wxLog::FlushActive();
    EXPECT_TRUE(beef.isOpen());
    EXPECT_EQ(link.sent(), ".BEEF.");
    const std::string traffic = TempDir::readText(logPath);
    EXPECT_NE(traffic.find("[W] - ."), std::string::npos);
    EXPECT_NE(traffic.find("[W] - ****."), std::string::npos);
    EXPECT_EQ(traffic.find("BEEF"), std::string::npos);
    EXPECT_NE(traffic.find(kSerial), std::string::npos);
    EXPECT_EQ(log.countContaining("BEEF"), 0u);
    EXPECT_EQ(log.countContaining("42725E6B"), 0u);
}
