#include "ecu/flashclients/BootLoaderUpgradeClient.h"

#include "ecu/ecuclients/BootStateDetector.h"

#include "SessionExchange.h"

#include "ecusim/BootLoaderPersona.h"
#include "ecusim/SessionPersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <string>

namespace
{
using SelectorTestSupport::EcuLink;
using UpgradeTestSupport::Result;
using UpgradeTestSupport::ResultPage;

const int kBootLoaderEventId = 815;
const std::string kEcuSerial = "v1.2_u123456";

// The device as the wizard finds it: in Man mode, its boot loader reached with "mx2".
struct BootLoaderExchange : SessionExchange
{
    BootLoaderExchange(const SessionPersona::Answers& answers, const BootLoaderPersona::Answers& loader = {})
        : SessionExchange(EcuSimulator::MODE_MAN, answers)
    {
        BootLoaderPersona::install(link.ecu, loader);
    }

    bool run(int mode, int attempts, bool withPage = true)
    {
        if (!link.started)
            return false;
        BootLoaderUpgradeClient client(withPage ? &page : nullptr, kBootLoaderEventId, mode, attempts);
        const bool done = finish(client, withPage);
        finalStep = client.getStep();
        return done;
    }

    const Result& result() const { return page.results.at(0); }
};
}

TEST(BootLoaderUpgradeClientTest, ZeroPageCommandIsJudgedByItsAnswerByte)
{
    struct Case
    {
        const char* name;
        std::string answer;
        const char* result;
    };
    const Case cases[] = {
        {"other bytes, then CR", "x\r", "RESULT_OK"},
        {"line feed", "\n", "RESULT_ERROR"},
        {"nothing", "", "RESULT_TIMEOUT"},
    };
    for (const Case& c : cases)
    {
        BootLoaderExchange exchange({"", c.answer});
        ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_ZERO_PAGE, 1)) << c.name;
        ASSERT_EQ(1u, exchange.page.results.size()) << c.name;
        EXPECT_EQ(kBootLoaderEventId, exchange.result().id) << c.name;
        EXPECT_EQ(c.result, exchange.result().text) << c.name;
        EXPECT_EQ(0u, exchange.result().valueCount) << c.name;
        EXPECT_EQ("DzP", exchange.link.sent()) << c.name;
    }
}

TEST(BootLoaderUpgradeClientTest, SessionReadSkipsNoiseAndReadsSerialAndLock)
{
    const UpgradeTestSupport::SessionCase cases[] = {
        {"locked", "\x05q", 'L', true},
        {"lower-case l", "", 'l', false},
        {"v then a letter first", "vv", 'U', false},
    };
    for (const UpgradeTestSupport::SessionCase& c : cases)
    {
        const std::string answer = SessionPersona::sessionOf("246810", c.lockFlag);
        BootLoaderExchange exchange({c.noise + answer, ""});
        ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_SESSION, 1)) << c.name;
        ASSERT_EQ(1u, exchange.page.results.size()) << c.name;
        EXPECT_EQ("RESULT_OK", exchange.result().text) << c.name;
        EXPECT_EQ(answer, exchange.result().session) << c.name;
        EXPECT_EQ("246810", exchange.result().serial) << c.name;
        EXPECT_EQ(c.locked, exchange.result().locked) << c.name;
        EXPECT_EQ("mx2sK", exchange.link.sent()) << c.name;
    }
}

TEST(BootLoaderUpgradeClientTest, SilentSessionIsAskedOncePerAttempt)
{
    struct Case
    {
        int attempts;
        int requests;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const Case& c : cases)
    {
        BootLoaderExchange exchange({"", ""});
        ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_SESSION, c.attempts)) << c.attempts;
        ASSERT_EQ(1u, exchange.page.results.size());
        EXPECT_EQ("RESULT_TIMEOUT", exchange.result().text) << c.attempts;
        EXPECT_EQ(c.requests, exchange.counters->mx2.load()) << c.attempts;
        EXPECT_EQ(c.requests, exchange.counters->sessionRequests.load()) << c.attempts;
        std::string expected;
        for (int i = 0; i < c.requests; ++i)
            expected += "mx2sK";
        EXPECT_EQ(expected, exchange.link.sent());
        EXPECT_TRUE(exchange.result().hasSession);
        EXPECT_EQ("", exchange.result().session);
        EXPECT_EQ("", exchange.result().serial);
        EXPECT_FALSE(exchange.result().locked);
#ifndef TUNEBENCH_SANITIZED
        EXPECT_GE(exchange.link.elapsedMs, 950 * c.requests) << c.attempts;
#endif
    }
}

TEST(BootLoaderUpgradeClientTest, CapabilityCheckWantsThePageLoader)
{
    struct Case
    {
        const char* name;
        BootLoaderPersona::Bytes identity;
        const char* result;
    };
    const Case cases[] = {
        {"page loader", BootLoaderPersona::ecuIdentity('P', kEcuSerial), "RESULT_OK"},
        {"from firmware", BootLoaderPersona::ecuIdentity('5', kEcuSerial), "RESULT_ERROR"},
        {"no answer", {}, "RESULT_TIMEOUT"},
    };
    for (const Case& c : cases)
    {
        BootLoaderPersona::Answers loader;
        loader.identity = c.identity;
        if (c.identity.empty())
            loader.answerLimit = 0;
        BootLoaderExchange exchange({"", ""}, loader);
        ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_CHECK, 1)) << c.name;
        ASSERT_EQ(1u, exchange.page.results.size()) << c.name;
        EXPECT_EQ(c.result, exchange.result().text) << c.name;
        EXPECT_EQ(0u, exchange.result().valueCount) << c.name;
        EXPECT_EQ(1, exchange.counters->mx2.load()) << c.name;
        EXPECT_EQ(0, exchange.counters->sessionRequests.load()) << c.name;
        EXPECT_EQ("mx2S", exchange.link.sent().substr(0, 4)) << c.name;
    }
}

TEST(BootLoaderUpgradeClientTest, WithoutAHandlerItRunsAndPostsNothing)
{
    BootLoaderExchange exchange({"", "\r"});
    ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_ZERO_PAGE, 1, false));
    EXPECT_EQ(BootLoaderUpgradeClient::STEP_DONE, exchange.finalStep);
    EventPump::forMs(50);
    EXPECT_TRUE(exchange.page.results.empty());
}

TEST(BootLoaderUpgradeClientTest, TheSessionNeverReachesTheProgramLog)
{
    LogCapture log;
    const std::string answer = SessionPersona::sessionOf("314159", 'L');
    BootLoaderExchange exchange({answer, ""});
    ASSERT_TRUE(exchange.run(BootLoaderUpgradeClient::MODE_SESSION, 1));
    wxLog::FlushActive();
    ASSERT_EQ("RESULT_OK", exchange.result().text);
    EXPECT_EQ(0u, log.countContaining("314159"));
}

TEST(BootLoaderUpgradeClientTest, StepsFollowTheModesTable)
{
    EXPECT_EQ(BootLoaderUpgradeClient::STEP_SEND_MX2, BootLoaderUpgradeClient(nullptr, 1, 0, 1).getStep());
    EXPECT_EQ(BootLoaderUpgradeClient::STEP_SEND_MX2, BootLoaderUpgradeClient(nullptr, 1, 1, 1).getStep());
    EXPECT_EQ(BootLoaderUpgradeClient::STEP_SEND_ZERO_PAGE, BootLoaderUpgradeClient(nullptr, 1, 2, 1).getStep());

    // In mode 0 the detector is made in the pass that sent "mx2", and sends "S" in the next.
    BootLoaderUpgradeClient check(nullptr, 1, 0, 1);
    uint8_t buffer[256];
    int length = 0;
    check.write(buffer, length);
    EXPECT_EQ("mx2", std::string(buffer, buffer + length));
    check.read(nullptr, 0);
    ASSERT_NE(nullptr, check.getDetector());
    EXPECT_EQ(1000, check.getDetector()->m_timeout);
    EXPECT_EQ(20, check.getDetector()->m_interWriteDelay);
    EXPECT_EQ(BootLoaderUpgradeClient::STEP_DETECTING, check.getStep());
}
