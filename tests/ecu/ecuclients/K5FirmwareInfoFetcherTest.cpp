/*
 * Checks that K5FirmwareInfoFetcher sends its eight commands in order, judges the answers and ends
 * in either one reported identity or one time-out. The first two tests run it over an EcuLink
 * against a simulated ECU that answers from a Persona. The others play the driver by hand: a pass
 * without a byte shows a quiet line, the next pass sends the command, and further passes feed the
 * answer byte by byte. One Outcome serves as both listeners of a fetcher, so reports and time-outs
 * are read from the same object.
 */
#include "ecu/ecuclients/K5FirmwareInfoFetcher.h"

#include "foundation/config/FirmwareInfo.h"

#include "FetcherTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/FirmwareIdentityPersona.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace FetcherTestSupport;
using Persona = FirmwareIdentityPersona;

namespace
{
// The eight commands run together as the link records them, without separators: Man, mdv, mdV,
// mdV, mci, bye, Q, S. mdV stands twice because the version is asked for twice.
const std::string kAllCommands = "ManmdvmdVmdVmcibyeQS";

// The ECU's answer up to the byte that completes it.
Persona::Bytes completeAnswer(int index)
{
    // A version is complete with its last digit, so nothing is fed after it. Both requests get the
    // same text, since two different readings would fail the fetch.
    if (index == K5FirmwareInfoFetcher::CMD_VERSION || index == K5FirmwareInfoFetcher::CMD_VERSION_AGAIN)
        return Persona::bytes(std::string("V") + Persona::kEcuVersion);
    return Persona::ecu().reply(K5FirmwareInfoFetcher::commandText(index));
}

// A fetcher about to send the command of the index, every answer before it complete.
void answerUpTo(K5FirmwareInfoFetcher& fetcher, int index)
{
    // Each round is one quiet pass and then the answer. The first answer byte arrives in the same
    // pass that writes the command, because a pass writes before it reads.
    for (int i = 0; i < index; ++i)
    {
        pass(fetcher);
        passesWith(fetcher, completeAnswer(i));
        ASSERT_EQ(fetcher.getCommandIndex(), i + 1);
    }
    // This quiet pass only moves the fetcher to STATE_SEND. The command itself is left for the
    // caller's next pass, so the caller can check what is written.
    pass(fetcher);
    ASSERT_EQ(fetcher.getState(), K5FirmwareInfoFetcher::STATE_SEND);
}
}

TEST(K5FirmwareInfoFetcherTest, DeviceAnsweringEverythingGivesTheWholeIdentityOverTheLink)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 9600);
    ASSERT_TRUE(link.started);
    Persona::ecu().install(link.ecu);
    Outcome outcome;
    K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
    ASSERT_TRUE(link.run(fetcher));
    // The whole traffic is compared, so a repeated, skipped or reordered command shows here even
    // when the identity comes out right.
    EXPECT_EQ(link.sent(), kAllCommands);
    EXPECT_EQ(outcome.timeouts, 0);
    ASSERT_EQ(outcome.fetched.size(), 1u);
    const FirmwareInfo& info = outcome.fetched.at(0);
    EXPECT_EQ(info.getCompilationTime(), Persona::kEcuCompilationTime);
    EXPECT_EQ(info.getVersionString(), Persona::kEcuVersion);
    EXPECT_EQ(info.getSerialNumber(), Persona::kEcuSerial);
    EXPECT_EQ(info.getDevice(), 1);
    EXPECT_EQ(info.getSignature(), Persona::kEcuSignature);
    EXPECT_EQ(info.getFirmwareOptions(), Persona::kEcuOptions);
}

// Each row replaces the reply to one command and leaves the others as the persona gives them. An
// empty reply stands for a command the ECU does not answer.
TEST(K5FirmwareInfoFetcherTest, ShortAndMissingAnswersOverTheLink)
{
    const struct
    {
        const char* name;
        const char* command;
        Persona::Bytes reply;
        bool succeeds;
        // For a row that fails, this ends with the command whose answer was refused: nothing may
        // be sent after it. A refused S still gives the full list, as S is the last command.
        std::string sent;
        std::function<void(const FirmwareInfo&)> check;
    } rows[] = {
        {"no Man answer is tolerated", "Man", {}, true, kAllCommands,
         [](const FirmwareInfo& info) { EXPECT_EQ(info.getCompilationTime(), Persona::kEcuCompilationTime); }},
        {"Q of 24 bytes is the signature", "Q", Persona::bytes("Signature-of-24-bytes-K5"), true, kAllCommands,
         [](const FirmwareInfo& info) {
             // 24 bytes are enough for a signature, while the 22 of a later row are not. The
             // options check shows that the next command still gets its own answer.
             EXPECT_EQ(info.getSignature(), "Signature-of-24-bytes-K5");
             EXPECT_EQ(info.getFirmwareOptions(), Persona::kEcuOptions);
         }},
        {"S of 25 bytes is stored", "S", Persona::bytes("Options-answer-of-25-byte"), true, kAllCommands,
         [](const FirmwareInfo& info) { EXPECT_EQ(info.getOptionsText(), "Options-answer-of-25-byte"); }},
        {"S of 23 bytes fails", "S", Persona::bytes("Options-answer-of-23-by"), false, kAllCommands, nullptr},
        {"Q of 22 bytes fails", "Q", Persona::bytes("Signature-of-22-bytes-"), false, "ManmdvmdVmdVmcibyeQ", nullptr},
        {"mdV noise after the version is dropped", "mdV", Persona::bytes("V1.1.09-beta-build\r\n"), true,
         kAllCommands,
         [](const FirmwareInfo& info) {
             // Both mdV requests get this same reply, so the two readings agree on 1.1.09. The
             // intact serial number shows that the rest of the text was not taken for the answer
             // to mci.
             EXPECT_EQ(info.getVersionString(), "1.1.09");
             EXPECT_EQ(info.getSerialNumber(), Persona::kEcuSerial);
         }},
        {"no mdv answer fails", "mdv", {}, false, "Manmdv", nullptr},
        // As a noisy line leaves them: no CRC tells, but no firmware's text holds such bytes.
        {"a Q of 26 bytes with bytes that are no text fails", "Q",
         {'K', '5', ' ', 's', 'a', 'm', 'p', 0xFC, 0x26, 0xDE, 0xFF, 'l', 'e', ' ', 'f', 'i', 'r', 'm', 'w', 'a', 'r',
          'e', ' ', '1', '.', '4'},
         false, "ManmdvmdVmdVmcibyeQ", nullptr},
        {"a Q of 24 bytes with a control byte fails", "Q", Persona::bytes("Signature-of-24-\x01ytes-K5"), false,
         "ManmdvmdVmdVmcibyeQ", nullptr},
        {"an mdv with a byte that is no text fails", "mdv", Persona::bytes("2026-11-30 0\x8a:15"), false, "Manmdv",
         nullptr},
        {"a Q padded with blanks and NULs is the signature", "Q",
         {'K', '5', ' ', 's', 'a', 'm', 'p', 'l', 'e', ' ', 'f', 'w', ' ', '1', '.', '4', ' ', ' ', 0, 0, 0, 0, '\r', '\n',
          0, 0},
         true, kAllCommands,
         [](const FirmwareInfo& info) { EXPECT_TRUE(info.getSignature().StartsWith("K5 sample fw 1.4")); }},
        {"no bye answer fails", "bye", {}, false, "ManmdvmdVmdVmcibye", nullptr},
        {"a serial of the wrong form is still reported", "mci", Persona::bytes("no serial!!!"), true, kAllCommands,
         [](const FirmwareInfo& info) {
             // A malformed serial number does not end the fetch: it is replaced by UNKNOWN and the
             // commands after it are still sent.
             EXPECT_EQ(info.getSerialNumber(), "UNKNOWN");
             EXPECT_EQ(info.getSignature(), Persona::kEcuSignature);
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 9600);
        ASSERT_TRUE(link.started);
        // The row changes its own Persona object, so a spoilt reply does not carry over to the
        // next row.
        Persona ecu = Persona::ecu();
        ecu.setReply(row.command, row.reply);
        ecu.install(link.ecu);
        Outcome outcome;
        K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
        // True here means that the run came to its end, not that the fetch succeeded: rows that
        // expect a time-out assert it too.
        ASSERT_TRUE(link.run(fetcher));
        EXPECT_EQ(link.sent(), row.sent);
        // Together with the next check this demands exactly one result: a time-out without an
        // identity, or an identity without a time-out.
        EXPECT_EQ(outcome.timeouts, row.succeeds ? 0 : 1);
        ASSERT_EQ(outcome.fetched.size(), row.succeeds ? 1u : 0u);
        // Rows that fail carry no check, and their list has no element 0 to read.
        if (row.check)
            row.check(outcome.fetched.at(0));
    }
}

TEST(K5FirmwareInfoFetcherPassTest, EachCommandWaitsForAQuietPassAndAnswersArePaced)
{
    Outcome outcome;
    K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
    for (int i = 0; i < K5FirmwareInfoFetcher::COMMAND_COUNT; ++i)
    {
        SCOPED_TRACE(K5FirmwareInfoFetcher::commandText(i));
        // Leftovers of the last answer keep the command back until the line is quiet.
        EXPECT_TRUE(passesWith(fetcher, Persona::bytes("junk")).empty());
        // The first pass without a byte only establishes that the line is quiet; the command
        // leaves in the pass after it.
        EXPECT_TRUE(pass(fetcher).empty());
        EXPECT_EQ(pass(fetcher), Persona::bytes(K5FirmwareInfoFetcher::commandText(i)));
        const Persona::Bytes reply = completeAnswer(i);
        // Everything but the last byte, to show that the answer is not taken as complete too
        // early. The reply must hold at least one byte for this range to be valid.
        const Persona::Bytes head(reply.begin(), reply.end() - 1);
        EXPECT_TRUE(passesWith(fetcher, head).empty());
        ASSERT_FALSE(fetcher.isFinished());
        // The clock starts before the completing byte is handed over, because the pause is spent
        // inside that very pass.
        const auto start = std::chrono::steady_clock::now();
        passWith(fetcher, reply.back());
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // After the last command there is nothing to pace and no quiet line to wait for: the
        // fetcher is finished instead.
        if (i + 1 < K5FirmwareInfoFetcher::COMMAND_COUNT)
        {
            // Only a lower bound is checked, since a loaded machine may stretch the pause.
            EXPECT_GE(ms, static_cast<long long>(K5FirmwareInfoFetcher::kAfterAnswerMs));
            EXPECT_EQ(fetcher.getState(), K5FirmwareInfoFetcher::STATE_WAIT_QUIET);
        }
    }
    // Done with the 26th byte of the options.
    ASSERT_TRUE(fetcher.isFinished());
    // No driver runs here, so the test calls finish() itself before it looks at what the listener
    // received.
    fetcher.finish();
    EXPECT_EQ(outcome.fetched.size(), 1u);
}

TEST(K5FirmwareInfoFetcherPassTest, HundredEmptyReadsEndTheWait)
{
    const struct
    {
        int index;
        int stateAfter;
        // Only Man may stay unanswered, so its row moves on to index 1. In the other rows the
        // index stays at the command that failed.
        int indexAfter;
    } rows[] = {
        {K5FirmwareInfoFetcher::CMD_MAN, K5FirmwareInfoFetcher::STATE_WAIT_QUIET, 1},
        {K5FirmwareInfoFetcher::CMD_COMPILATION_TIME, K5FirmwareInfoFetcher::STATE_FAILED, 1},
        {K5FirmwareInfoFetcher::CMD_VERSION, K5FirmwareInfoFetcher::STATE_FAILED, 2},
        {K5FirmwareInfoFetcher::CMD_VERSION_AGAIN, K5FirmwareInfoFetcher::STATE_FAILED, 3},
        {K5FirmwareInfoFetcher::CMD_SERIAL, K5FirmwareInfoFetcher::STATE_FAILED, 4},
        {K5FirmwareInfoFetcher::CMD_BYE, K5FirmwareInfoFetcher::STATE_FAILED, 5},
        {K5FirmwareInfoFetcher::CMD_SIGNATURE, K5FirmwareInfoFetcher::STATE_FAILED, 6},
        {K5FirmwareInfoFetcher::CMD_OPTIONS, K5FirmwareInfoFetcher::STATE_FAILED, 7},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(K5FirmwareInfoFetcher::commandText(row.index));
        Outcome outcome;
        K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
        fetcher.setIdleSleep(0);
        answerUpTo(fetcher, row.index);
        // The pass that sends the command brings the first empty read.
        EXPECT_EQ(pass(fetcher), Persona::bytes(K5FirmwareInfoFetcher::commandText(row.index)));
        // With a limit of 100 the sending pass was empty read 1 and this loop makes reads 2 to 99.
        // The fetcher must still be waiting then, and the single pass after the check is the
        // hundredth.
        for (int i = 2; i < K5FirmwareInfoFetcher::kEmptyReadLimit; ++i)
            pass(fetcher);
        EXPECT_EQ(fetcher.getState(), K5FirmwareInfoFetcher::STATE_WAIT_ANSWER);
        pass(fetcher);
        EXPECT_EQ(fetcher.getState(), row.stateAfter);
        EXPECT_EQ(fetcher.getCommandIndex(), row.indexAfter);
        // The Man row is still in the middle of its fetch here, so it has no result to check.
        if (fetcher.isFinished())
        {
            fetcher.finish();
            EXPECT_EQ(outcome.timeouts, 1);
            EXPECT_TRUE(outcome.fetched.empty());
        }
    }
}

TEST(K5FirmwareInfoFetcherPassTest, DeviceThatNeverStopsSendingFailsTheFetch)
{
    Outcome outcome;
    K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
    int written = 0;
    // Every pass brings a byte, so the line is never quiet and no command may leave. The fetcher
    // has at most kBusyLineLimit + 1 passes to give up; the bound also keeps the test from running
    // for ever if it does not.
    for (int i = 0; i <= K5FirmwareInfoFetcher::kBusyLineLimit && !fetcher.isFinished(); ++i)
        written += static_cast<int>(passWith(fetcher, 'x').size());
    EXPECT_EQ(written, 0);
    ASSERT_TRUE(fetcher.isFinished());
    fetcher.finish();
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.fetched.empty());
}

// The version comes without a CRC: asked twice, two readings that differ are the line's damage
// (a digit changed by one bit still reads as a version), and no identity is reported; alike,
// that version is the ECU's.
TEST(K5FirmwareInfoFetcherPassTest, TheVersionReadTwiceMustReadAlike)
{
    // The first reading is 1.4.00 in each row. The differing rows are one bit away from it: '0' is
    // 0x30 and '1' is 0x31, '4' is 0x34 and '5' is 0x35.
    const struct
    {
        const char* again;
        bool fetched;
    } rows[] = {{"V1.4.00", true}, {"V1.4.10", false}, {"V1.5.00", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.again);
        Outcome outcome;
        K5FirmwareInfoFetcher fetcher(&outcome, &outcome);
        answerUpTo(fetcher, K5FirmwareInfoFetcher::CMD_VERSION);
        EXPECT_EQ(pass(fetcher), Persona::bytes("mdV"));
        passesWith(fetcher, Persona::bytes("V1.4.00"));
        // The quiet pass between the two requests; without it the second mdV would not be sent in
        // the next pass.
        pass(fetcher);
        EXPECT_EQ(pass(fetcher), Persona::bytes("mdV"));
        passesWith(fetcher, Persona::bytes(row.again));
        if (!row.fetched)
        {
            // The mismatch must end the fetch with the last byte of the second reading, before mci
            // is sent.
            ASSERT_TRUE(fetcher.isFinished());
            fetcher.finish();
            EXPECT_EQ(outcome.timeouts, 1);
            EXPECT_TRUE(outcome.fetched.empty());
            continue;
        }
        for (int i = K5FirmwareInfoFetcher::CMD_SERIAL; i < K5FirmwareInfoFetcher::COMMAND_COUNT; ++i)
        {
            // One pass for the quiet line and one that sends the command with an empty read; the
            // answer follows.
            pass(fetcher);
            pass(fetcher);
            passesWith(fetcher, completeAnswer(i));
        }
        ASSERT_TRUE(fetcher.isFinished());
        fetcher.finish();
        ASSERT_EQ(outcome.fetched.size(), 1u);
        // The leading V of the answer is not part of the version.
        EXPECT_EQ(outcome.fetched.at(0).getVersionString(), "1.4.00");
    }
}
