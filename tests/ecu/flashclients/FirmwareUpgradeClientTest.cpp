#include "ecu/flashclients/FirmwareUpgradeClient.h"

#include "SessionExchange.h"

#include "ecusim/SessionPersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using SelectorTestSupport::EcuLink;
using UpgradeTestSupport::Result;
using UpgradeTestSupport::ResultPage;

const int kEventId = 4711;

struct Exchange : SessionExchange
{
    explicit Exchange(const SessionPersona::Answers& answers) : SessionExchange(EcuSimulator::MODE_BOOT, answers) {}

    // Runs a client with the grace count.
    bool run(int graceCount, bool withPage = true)
    {
        if (!link.started)
            return false;
        FirmwareUpgradeClient client(withPage ? &page : nullptr, kEventId, graceCount);
        const bool done = finish(client, withPage);
        finalStep = client.getStep();
        return done;
    }
};
}

TEST(FirmwareUpgradeClientTest, SkipsNoiseAndHandsOnTheWholeAnswer)
{
    const UpgradeTestSupport::SessionCase cases[] = {
        {"locked after noise", "\x01z", 'L', true},
        {"lower-case l is not locked", "\r\n", 'l', false},
        {"unlocked", "", 'U', false},
        // A 'v' and a letter breaks the start; the letter is no new start.
        {"v then a letter", "vA", 'L', true},
    };
    for (const UpgradeTestSupport::SessionCase& c : cases)
    {
        const std::string answer = SessionPersona::sessionOf("123456", c.lockFlag);
        ASSERT_EQ(25u, answer.size());
        Exchange exchange({c.noise + answer, ""});
        ASSERT_TRUE(exchange.run(1)) << c.name;
        ASSERT_EQ(1u, exchange.page.results.size()) << c.name;
        const Result& result = exchange.page.results[0];
        EXPECT_EQ(kEventId, result.id) << c.name;
        EXPECT_EQ("RESULT_OK", result.text) << c.name;
        EXPECT_EQ(answer, result.session) << c.name;
        EXPECT_EQ("123456", result.serial) << c.name;
        EXPECT_EQ(c.locked, result.locked) << c.name;
        EXPECT_EQ("sK", exchange.link.sent()) << c.name;
    }
}

TEST(FirmwareUpgradeClientTest, SilenceEndsInATimeoutWithEmptyEntries)
{
    Exchange exchange({"", ""});
    ASSERT_TRUE(exchange.run(1));
    ASSERT_EQ(1u, exchange.page.results.size());
    const Result& result = exchange.page.results[0];
    EXPECT_EQ("RESULT_TIMEOUT", result.text);
    EXPECT_TRUE(result.hasSession);
    EXPECT_EQ("", result.session);
    EXPECT_EQ("", result.serial);
    EXPECT_FALSE(result.locked);
    // "sK" is asked once only.
    EXPECT_EQ(1, exchange.counters->sessionRequests.load());
#ifndef TUNEBENCH_SANITIZED
    EXPECT_GE(exchange.link.elapsedMs, 950);
    EXPECT_LT(exchange.link.elapsedMs, 5000);
#endif
}

TEST(FirmwareUpgradeClientTest, ACutAnswerIsHandedOnAsFarAsItCame)
{
    const std::string answer = SessionPersona::sessionOf("987654", 'L');
    Exchange exchange({answer.substr(0, 9), ""});
    ASSERT_TRUE(exchange.run(1));
    ASSERT_EQ(1u, exchange.page.results.size());
    EXPECT_EQ("RESULT_TIMEOUT", exchange.page.results[0].text);
    EXPECT_EQ(answer.substr(0, 9), exchange.page.results[0].session);
    EXPECT_EQ("987", exchange.page.results[0].serial);
    EXPECT_FALSE(exchange.page.results[0].locked);
}

TEST(FirmwareUpgradeClientTest, GraceCountGrantsPassesAfterTheTimeIsUp)
{
    struct Case
    {
        int grace;
        int passesAfterExpiry;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases)
    {
        FirmwareUpgradeClient client(nullptr, kEventId, c.grace);
        uint8_t buffer[256];
        int length = 0;
        client.write(buffer, length);
        ASSERT_EQ(2, length);
        client.read(nullptr, 0);
        EXPECT_FALSE(client.isFinished());
        std::this_thread::sleep_for(std::chrono::milliseconds(1050));
        int passes = 0;
        while (!client.isFinished() && passes < 10)
        {
            // A byte in a grace pass is dropped, not collected.
            uint8_t v = 'v';
            client.read(&v, 1);
            ++passes;
        }
        EXPECT_EQ(c.passesAfterExpiry, passes) << "grace " << c.grace;
        EXPECT_EQ(FirmwareUpgradeClient::RESULT_TIMEOUT, client.getResult());
        length = 0;
        client.write(buffer, length);
        EXPECT_EQ(0, length) << "sK is never asked again";
    }
}

TEST(FirmwareUpgradeClientTest, OnTimeoutEndsTheExchangeAtTheNextPass)
{
    ResultPage page;
    FirmwareUpgradeClient client(&page, kEventId, 1);
    EXPECT_EQ(FirmwareUpgradeClient::RESULT_ERROR, client.getResult());
    uint8_t buffer[256];
    int length = 0;
    client.write(buffer, length);
    client.OnTimeout();
    EXPECT_TRUE(client.isFinished());
    client.finish();
    ASSERT_TRUE(EventPump::until([&page] { return !page.results.empty(); }, 2000));
    EXPECT_EQ("RESULT_TIMEOUT", page.results[0].text);
}

TEST(FirmwareUpgradeClientTest, WithoutAHandlerItRunsAndPostsNothing)
{
    Exchange exchange({SessionPersona::sessionOf("123456", 'L'), ""});
    ASSERT_TRUE(exchange.run(1, false));
    EXPECT_EQ(FirmwareUpgradeClient::STEP_DONE, exchange.finalStep);
    EventPump::forMs(50);
    EXPECT_TRUE(exchange.page.results.empty());
}

TEST(FirmwareUpgradeClientTest, TheAnswerNeverReachesTheProgramLog)
{
    LogCapture log;
    const std::string answer = SessionPersona::sessionOf("555777", 'L');
    Exchange exchange({"zz" + answer, ""});
    ASSERT_TRUE(exchange.run(1));
    wxLog::FlushActive();
    ASSERT_EQ("RESULT_OK", exchange.page.results.at(0).text);
    EXPECT_EQ(0u, log.countContaining("555777"));
    EXPECT_EQ(0u, log.countContaining(wxString(answer.substr(0, 6))));
}
