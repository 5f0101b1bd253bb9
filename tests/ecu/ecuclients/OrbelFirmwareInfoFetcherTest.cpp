#include "ecu/ecuclients/OrbelFirmwareInfoFetcher.h"

#include "foundation/config/FirmwareInfo.h"

#include "FetcherTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/FirmwareIdentityPersona.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FetcherTestSupport;
using Persona = FirmwareIdentityPersona;

namespace
{
const std::string kNewSerial = Persona::orbelNewSerialCommand();
}

TEST(OrbelFirmwareInfoFetcherTest, DialogueFollowsTheModeAndTheVersionOverTheLink)
{
    const struct
    {
        const char* name;
        ECUInfo::EcuMode mode;
        const char* version;
        std::string sent;
        // One before every command and one before the end.
        int pauses;
    } rows[] = {
        {"older display in Megatune", ECUInfo::Megatune, "1.2.34", "S.Man.mci.bye", 5},
        {"older display in Man", ECUInfo::Man, "1.2.34", "byeS.Man.mci.bye", 6},
        {"newer display in Megatune", ECUInfo::Megatune, "1.5.01", "S." + kNewSerial, 3},
        {"newer display in Man", ECUInfo::Man, "1.5.01", "byeS." + kNewSerial, 4},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 9600);
        ASSERT_TRUE(link.started);
        Persona::orbel(row.version, "r2.1", 3100).install(link.ecu);
        Outcome outcome;
        OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, row.mode);
        ASSERT_TRUE(link.run(fetcher));
        EXPECT_EQ(link.sent(), row.sent);
        EXPECT_EQ(outcome.timeouts, 0);
        ASSERT_EQ(outcome.fetched.size(), 1u);
        const FirmwareInfo& info = outcome.fetched.at(0);
        EXPECT_EQ(info.getVersionString(), row.version);
        EXPECT_EQ(info.getSignature(), std::string("ORBEL display v") + row.version);
        EXPECT_EQ(info.getSerialNumber(), "r2.1_3100");
        EXPECT_EQ(info.getDevice(), 2);
        EXPECT_GE(link.elapsedMs, static_cast<long long>(row.pauses) * OrbelFirmwareInfoFetcher::kPauseMs);
    }
}

TEST(OrbelFirmwareInfoFetcherTest, BytesSentDuringAPauseAreDropped)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 9600);
    ASSERT_TRUE(link.started);
    Persona orbel = Persona::orbel("1.2.34", "r2.1", 3100);
    // Trailing bytes after each answer would shift the next one if they counted.
    Persona::Bytes signature = Persona::orbelSignature("1.2.34");
    signature.insert(signature.end(), {'\r', '\n', '>'});
    orbel.setReply("S.", signature);
    orbel.setReply("Man.", Persona::bytes("Man mode\r\n>"));
    orbel.install(link.ecu);
    Outcome outcome;
    OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, ECUInfo::Megatune);
    ASSERT_TRUE(link.run(fetcher));
    EXPECT_EQ(link.sent(), "S.Man.mci.bye");
    ASSERT_EQ(outcome.fetched.size(), 1u);
    EXPECT_EQ(outcome.fetched.at(0).getSerialNumber(), "r2.1_3100");
}

TEST(OrbelFirmwareInfoFetcherTest, UnansweredCommandFailsTheFetch)
{
    for (const std::string& silent : {std::string("S."), std::string("mci."), kNewSerial})
    {
        SCOPED_TRACE(silent);
        SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 9600);
        ASSERT_TRUE(link.started);
        Persona orbel = Persona::orbel(silent == kNewSerial ? "1.5.01" : "1.2.34", "r2.1", 3100);
        orbel.setReply(silent, {});
        orbel.install(link.ecu);
        Outcome outcome;
        OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, ECUInfo::Megatune);
        ASSERT_TRUE(link.run(fetcher));
        EXPECT_EQ(link.sent().substr(link.sent().size() - silent.size()), silent);
        EXPECT_EQ(outcome.timeouts, 1);
        EXPECT_TRUE(outcome.fetched.empty());
    }
}

TEST(OrbelFirmwareInfoFetcherPassTest, NothingGoesOutBeforeThePauseEnds)
{
    Outcome outcome;
    OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, ECUInfo::Megatune);
    EXPECT_EQ(fetcher.getState(), OrbelFirmwareInfoFetcher::STATE_PAUSE);
    EXPECT_EQ(fetcher.getNextState(), OrbelFirmwareInfoFetcher::STATE_SIGNATURE);
    // Well inside 150 ms on any machine: bytes are dropped and nothing is sent.
    EXPECT_TRUE(passesWith(fetcher, Persona::bytes("abc")).empty());
    EXPECT_EQ(fetcher.getState(), OrbelFirmwareInfoFetcher::STATE_PAUSE);
    fetcher.setPauseLength(0);
    pass(fetcher);
    EXPECT_EQ(pass(fetcher), Persona::bytes("S."));
    EXPECT_EQ(fetcher.getState(), OrbelFirmwareInfoFetcher::STATE_SIGNATURE_ANSWER);
}

TEST(OrbelFirmwareInfoFetcherPassTest, HundredEmptyReadsFail)
{
    Outcome outcome;
    OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, ECUInfo::Man);
    fetcher.setPauseLength(0);
    fetcher.setIdleSleep(0);
    pass(fetcher);
    EXPECT_EQ(pass(fetcher), Persona::bytes("bye"));
    for (int i = 2; i < OrbelFirmwareInfoFetcher::kEmptyReadLimit; ++i)
        pass(fetcher);
    EXPECT_EQ(fetcher.getState(), OrbelFirmwareInfoFetcher::STATE_BYE_ANSWER);
    pass(fetcher);
    ASSERT_TRUE(fetcher.isFinished());
    fetcher.finish();
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.fetched.empty());
}

TEST(OrbelFirmwareInfoFetcherPassTest, SignatureWithoutAVersionMarkerTakesTheWholeText)
{
    Outcome outcome;
    OrbelFirmwareInfoFetcher fetcher(&outcome, &outcome, ECUInfo::Megatune);
    fetcher.setPauseLength(0);
    pass(fetcher);
    pass(fetcher);
    passesWith(fetcher, Persona::bytes("1.7.00 ORBEL DISPLAY X"));
    EXPECT_EQ(fetcher.getState(), OrbelFirmwareInfoFetcher::STATE_PAUSE);
    EXPECT_EQ(fetcher.getFirmwareInfo().getVersionString(), "1.7.00 ORBEL DISPLAY X");
    EXPECT_EQ(fetcher.getNextState(), OrbelFirmwareInfoFetcher::STATE_NEW_SERIAL);
}
