#include "ecu/eculink/TxData.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"

#include "FirmwareImages.h"
#include "ecu/ecuclients/PassDriver.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using SelectorTestSupport::EcuLink;

const int kBootHex = 0;
const int kBootChex = 1;
const int kBootShex = 4;
const int kBootLhex = 5;

struct Event
{
    int code;
    int count;
    int index;
};

// Everything the uploader reports, from the worker thread.
struct Recorder : FirmwareUploaderListener, TimeoutCounter
{
    void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) override
    {
        events.add({event.GetId(), event.getPageCount(), event.getPageIndex()});
    }

    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const Event& e : events.all())
            out.push_back(e.code);
        return out;
    }
    int count(int code) const
    {
        int n = 0;
        for (int c : codes())
            n += c == code ? 1 : 0;
        return n;
    }
    // The page indexes of the acknowledged pages, in order.
    std::vector<int> writtenIndexes() const
    {
        std::vector<int> out;
        for (const Event& e : events.all())
            if (e.code == 6)
                out.push_back(e.index);
        return out;
    }

    LockedList<Event> events;
};

using FirmwareImages::imageOf;
using FirmwareImages::pageRange;

std::vector<std::string> without(const std::vector<std::string>& commands, const std::string& dropped)
{
    std::vector<std::string> out;
    for (const std::string& c : commands)
        if (c != dropped)
            out.push_back(c);
    return out;
}

// An upload over a pseudo-terminal to the simulated boot loader.
struct Upload
{
    explicit Upload(const BootLoaderPagePersona::Script& script) : link(EcuSimulator::MODE_BOOT, 0, 115200)
    {
        state = BootLoaderPagePersona::install(link.ecu, script);
    }

    // The bound only has to outlast a sanitized run on a loaded machine, many times as long as
    // a plain one; an upload that hangs is ended by the test program's own time-out.
    bool run(FirmwareData& image, int bootFileType, int ms = 240000)
    {
        FirmwareUploader uploader(&recorder, &recorder, &image, bootFileType);
        // Only the runs that end on an answer use this run: a fully loaded machine has held
        // the simulator back for over 2 s in the middle of 400 pages.
        uploader.m_timeout = 6000;
        uploader.m_interWriteDelay = 0;
        const bool ended = link.started && link.runWithItsTimeout(uploader, ms);
        finalStep = uploader.getStep();
        return ended;
    }

    // The simulator's flash holds exactly the image's pages and bytes.
    void expectFlashEquals(const FirmwareData& image, const std::string& name) const
    {
        const auto flash = state->flashPages();
        EXPECT_EQ(flash.size(), image.getPageCount()) << name;
        for (unsigned page : image.getPageNumbers())
        {
            const auto found = flash.find(page);
            ASSERT_NE(found, flash.end()) << name << " page " << page;
            EXPECT_TRUE(found->second == *image.getPage(page)) << name << " page " << page;
        }
    }

    EcuLink link;
    std::shared_ptr<BootLoaderPagePersona::State> state;
    Recorder recorder;
    int finalStep = -1;
};

BootLoaderPagePersona::Script k5Script()
{
    BootLoaderPagePersona::Script script;
    const TxData guard = FirmwareUploader::readMarkerGuard(nullptr);
    script.markerGuard = Bytes(guard.data, guard.data + guard.len);
    return script;
}
} // namespace

class FirmwareUploaderTest : public ::testing::Test
{
protected:
    SettingsDir m_settings;
};

TEST_F(FirmwareUploaderTest, PreambleFollowsDeviceFileTypeAndBootFile)
{
    struct Case
    {
        const char* name;
        int device;
        int format;
        bool erase;
        int bootFile;
        int firstStep;
    };
    const Case cases[] = {
        {"K5 Intel HEX", 1, FirmwareData::FORMAT_INTEL_HEX, true, kBootHex, FirmwareUploader::STEP_SEND_ERASE},
        {"K5 CHEX", 1, FirmwareData::FORMAT_CRYPTO_CHEX, true, kBootChex, FirmwareUploader::STEP_FIRST_PAGE},
        {"K5 SHEX loader", 1, FirmwareData::FORMAT_INTEL_HEX, true, kBootShex, FirmwareUploader::STEP_SEND_MARKER_ADDRESS},
        {"K5 LHEX loader, CHEX", 1, FirmwareData::FORMAT_CRYPTO_CHEX, true, kBootLhex,
         FirmwareUploader::STEP_SEND_MARKER_ADDRESS},
        {"K5 without preamble", 1, FirmwareData::FORMAT_INTEL_HEX, false, kBootShex, FirmwareUploader::STEP_FIRST_PAGE},
        {"Orbel", 2, FirmwareData::FORMAT_INTEL_HEX, true, kBootShex, FirmwareUploader::STEP_FIRST_PAGE},
    };
    for (const Case& c : cases)
    {
        auto image = imageOf(c.device, c.format, {0, 1});
        image->setErasePreamble(c.erase);
        FirmwareUploader uploader(nullptr, nullptr, image.get(), c.bootFile);
        EXPECT_EQ(uploader.getStep(), c.firstStep) << c.name;
        EXPECT_EQ(uploader.getPageIndex(), 0) << c.name;
    }
    auto descending = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, {504, 505, 506});
    descending->setAscending(false);
    EXPECT_EQ(FirmwareUploader(nullptr, nullptr, descending.get(), kBootHex).getPageIndex(), 2);
}

TEST_F(FirmwareUploaderTest, PassesOfTheBigEraseAndOfAPage)
{
    auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, pageRange(0, 503));
    Recorder recorder;
    FirmwareUploader uploader(&recorder, &recorder, image.get(), kBootHex);
    uploader.m_timeout = 10;
    uploader.m_interWriteDelay = 7;
    PassDriver driver(uploader);

    // The erase answer comes in the pass of the 'e'.
    driver.pass('\r');
    ASSERT_EQ(driver.writes(), (std::vector<Bytes>{{'e'}}));
    driver.pass();
    EXPECT_EQ(driver.writes().back(), Bytes{'E'});
    driver.clearSent();
    // The pass of the 'E' starts the pause, then 64 passes are passed over, whatever comes.
    for (int i = 0; i < 63; ++i)
        driver.pass(i % 2 ? '\r' : -1);
    driver.pass('x');
    EXPECT_TRUE(driver.sent().empty());
    driver.pass();
    EXPECT_EQ(driver.writes(), (std::vector<Bytes>{{'A', 0x00, 0x00}}));
    EXPECT_EQ(recorder.codes(), (std::vector<int>{1, 3})) << "no event 5 after 'E'";

    // The command, 256 single bytes, the checksum: 258 passes, with the connection's pause.
    driver.clearSent();
    driver.pass('\r');
    for (int i = 0; i < 258; ++i)
        driver.pass(i == 5 ? '\r' : -1);
    ASSERT_EQ(driver.writes().size(), 258u);
    EXPECT_EQ(driver.writes().front(), (Bytes{'D', 'k', 'k'}));
    EXPECT_EQ(driver.writes()[1], Bytes{FirmwareImages::pageBytes(0, 256)[0]});
    EXPECT_EQ(driver.writes()[256], Bytes{FirmwareImages::pageBytes(0, 256)[255]});
    const uint32_t sum = image->getPageCheckSum(0);
    EXPECT_EQ(driver.writes().back(), (Bytes{static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16),
                                             static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)}));
    for (int pause : driver.sleepsAfterWrite())
        EXPECT_EQ(pause, 7);
    driver.pass('\r');
    EXPECT_EQ(recorder.codes().back(), 6);
    EXPECT_EQ(recorder.events.all().back().index, 0);
    EXPECT_EQ(recorder.events.all().back().count, 504);
}

TEST_F(FirmwareUploaderTest, SilentEraseFailsAfterThirtyWaits)
{
    auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, {0});
    Recorder recorder;
    FirmwareUploader uploader(&recorder, &recorder, image.get(), kBootHex);
    PassDriver driver(uploader);
    driver.idle(100);
    EXPECT_TRUE(driver.finished());
    std::vector<int> expected{1};
    expected.insert(expected.end(), 29, 2);
    expected.push_back(4);
    EXPECT_EQ(recorder.codes(), expected);
    EXPECT_EQ(recorder.timeouts, 1);
    EXPECT_EQ(uploader.getStep(), FirmwareUploader::STEP_FAILED);
}

TEST_F(FirmwareUploaderTest, SilenceLimitsOfTheAnswers)
{
    const int timeout = 20;
    struct Case
    {
        const char* name;
        int bootFile;
        // Brings the uploader to the command whose answer then never comes.
        void (*prepare)(PassDriver&);
        size_t silentPasses;
    };
    const Case cases[] = {
        {"marker page address", kBootShex, [](PassDriver&) {}, timeout + 100},
        {"marker page erase", kBootShex, [](PassDriver& d) { d.pass(); d.pass('\r'); }, timeout + 1000},
        {"page address", kBootChex, [](PassDriver& d) { d.pass(); }, timeout},
        {"page answer", kBootChex,
         [](PassDriver& d) {
             d.pass();
             d.pass('\r');
             d.idle(257);
         },
         timeout + 100},
    };
    for (const Case& c : cases)
    {
        auto image = imageOf(1, FirmwareData::FORMAT_CRYPTO_CHEX, {0});
        Recorder recorder;
        FirmwareUploader uploader(&recorder, &recorder, image.get(), c.bootFile);
        uploader.m_timeout = timeout;
        uploader.setIdleSleep(0);
        PassDriver driver(uploader);
        LogCapture log;
        c.prepare(driver);
        EXPECT_FALSE(driver.finished()) << c.name;
        EXPECT_EQ(driver.idle(5000), c.silentPasses) << c.name;
        EXPECT_EQ(recorder.timeouts, 1) << c.name;
        EXPECT_EQ(log.countContaining("TIMEDOUT"), 1u) << c.name;
    }
}

TEST_F(FirmwareUploaderTest, AnImageWithoutPagesFailsAtOnce)
{
    FirmwareData empty(1);
    empty.setFormatKind(FirmwareData::FORMAT_INTEL_HEX);
    Recorder recorder;
    FirmwareUploader uploader(&recorder, &recorder, &empty, kBootHex);
    PassDriver driver(uploader);
    EXPECT_FALSE(driver.pass());
    EXPECT_TRUE(driver.sent().empty());
    EXPECT_TRUE(recorder.codes().empty());
    EXPECT_EQ(recorder.timeouts, 1);
}

TEST_F(FirmwareUploaderTest, AddressesBeyondSixteenBitsAreRefusedBeforeAnythingIsSent)
{
    struct Row
    {
        const char* name;
        bool ascending;
        bool erase;
    };
    // Page 512 is word address 65536, which the command would carry as page 0's. Whether it
    // would come first or last, with or without the erase, nothing at all goes out.
    for (const Row& row : {Row{"descending", false, false}, Row{"ascending", true, false}, Row{"erased first", true, true}})
    {
        auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, {511, 512});
        image->setErasePreamble(row.erase);
        image->setAscending(row.ascending);
        image->setPageRange(504, 512);
        Recorder recorder;
        LogCapture log;
        FirmwareUploader uploader(&recorder, &recorder, image.get(), kBootHex);
        PassDriver driver(uploader);
        EXPECT_FALSE(driver.pass()) << row.name;
        EXPECT_TRUE(driver.sent().empty()) << row.name;
        EXPECT_TRUE(recorder.codes().empty()) << row.name;
        EXPECT_EQ(recorder.timeouts, 1) << row.name;
        EXPECT_EQ(log.countContaining("page 512 has address 65536 beyond the boot loader's reach"), 1u) << row.name;
    }

    // Outside the allowed range the page is skipped as always, so it does not count.
    auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, {511, 512});
    image->setErasePreamble(false);
    image->setPageRange(504, 511);
    EXPECT_EQ(image->firstPageBeyondBootReach(), -1);
    Recorder recorder;
    FirmwareUploader uploader(&recorder, &recorder, image.get(), kBootHex);
    PassDriver driver(uploader);
    driver.pass();
    driver.pass();
    EXPECT_EQ(driver.writes().back(), (Bytes{'A', 0xFF, 0x80}));
}

TEST_F(FirmwareUploaderTest, UploadsOverThePty)
{
    struct Case
    {
        const char* name;
        int device;
        int format;
        std::vector<unsigned> pages;
        int bootFile;
        int markerRefusals;
        std::vector<std::string> firstCommands;
        std::vector<int> firstEvents;
    };
    const Case cases[] = {
        {"504 pages, BOOT_HEX", 1, FirmwareData::FORMAT_INTEL_HEX, pageRange(0, 503), kBootHex, 0,
         {"e", "E", "A0000", "Dkk", "A0080"}, {1, 3, 6}},
        {"400 pages, BOOT_HEX", 1, FirmwareData::FORMAT_INTEL_HEX, pageRange(0, 399), kBootHex, 0,
         {"e", "A0000", "Dkk"}, {1, 3, 5, 6}},
        {"BOOT_SHEX, four refusals", 1, FirmwareData::FORMAT_INTEL_HEX, pageRange(0, 9), kBootShex, 4,
         {"A01F7", "Dguard", "Dguard", "Dguard", "Dguard", "Dguard", "A0000", "Dkk"}, {5, 6}},
        {"CHEX page 300", 1, FirmwareData::FORMAT_CRYPTO_CHEX, {300, 301}, kBootChex, 0,
         {"A012C", "Dcc", "A012D", "Dcc"}, {5, 6, 6, 7}},
        {"Intel HEX page 300", 1, FirmwareData::FORMAT_INTEL_HEX, {300}, kBootChex, 0,
         {"e", "A9600", "Dkk"}, {1, 3, 5, 6, 7}},
        {"Orbel page 5", 2, FirmwareData::FORMAT_CRYPTO_CHEX, {5, 6}, kBootShex, 0,
         {"A0140", "Dcc", "A0180", "Dcc"}, {5, 6, 6, 7}},
        {"Orbel Intel HEX page 5", 2, FirmwareData::FORMAT_INTEL_HEX, {5}, kBootHex, 0, {"A0140", "Dkk"}, {5, 6, 7}},
    };
    for (const Case& c : cases)
    {
        BootLoaderPagePersona::Script script = k5Script();
        script.deviceKind = c.device;
        script.cryptoByPageNumber = c.device == 1;
        script.markerRefusals = c.markerRefusals;
        Upload upload(script);
        auto image = imageOf(c.device, c.format, c.pages);
        ASSERT_TRUE(upload.run(*image, c.bootFile)) << c.name;
        EXPECT_EQ(upload.finalStep, FirmwareUploader::STEP_DONE) << c.name;
        EXPECT_EQ(upload.recorder.timeouts, 0) << c.name;

        const std::vector<std::string> commands = upload.state->commandList();
        ASSERT_GE(commands.size(), c.firstCommands.size()) << c.name;
        EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + c.firstCommands.size()),
                  c.firstCommands)
            << c.name;
        // However long the erase takes, in waits of event 2.
        std::vector<int> codes;
        for (int code : upload.recorder.codes())
            if (code != 2)
                codes.push_back(code);
        ASSERT_GE(codes.size(), c.firstEvents.size()) << c.name;
        EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + c.firstEvents.size()), c.firstEvents) << c.name;
        EXPECT_EQ(upload.recorder.count(5), c.pages.size() >= 503 && c.format == 1 ? 0 : 1) << c.name;
        EXPECT_EQ(upload.recorder.count(6), static_cast<int>(c.pages.size())) << c.name;
        EXPECT_EQ(codes.back(), 7) << c.name;
        EXPECT_EQ(upload.recorder.events.all().back().index, static_cast<int>(c.pages.size())) << c.name;
        // The CHEX checksums cannot be recomputed: the device keeps them as sent.
        upload.expectFlashEquals(*image, c.name);
    }
}

TEST_F(FirmwareUploaderTest, BootLoaderImageGoesDownFromItsLastPage)
{
    Upload upload(k5Script());
    auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, pageRange(504, 511));
    image->setAscending(false);
    image->setErasePreamble(false);
    image->setPageRange(FirmwareData::kBootLoaderFirstPage, FirmwareData::kBootLoaderLastPage);
    ASSERT_TRUE(upload.run(*image, kBootHex));
    EXPECT_EQ(upload.finalStep, FirmwareUploader::STEP_DONE);
    std::vector<std::string> addresses;
    for (const std::string& c : without(upload.state->commandList(), "Dkk"))
        addresses.push_back(c);
    EXPECT_EQ(addresses, (std::vector<std::string>{"AFF80", "AFF00", "AFE80", "AFE00", "AFD80", "AFD00", "AFC80",
                                                   "AFC00"}));
    EXPECT_EQ(upload.recorder.writtenIndexes(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(upload.recorder.codes().back(), 7);
    upload.expectFlashEquals(*image, "boot loader");
}

TEST_F(FirmwareUploaderTest, FailuresEndWithOnTimeout)
{
    struct Case
    {
        const char* name;
        int bootFile;
        int markerRefusals;
        int rejectWrite;
        bool answerErase;
        std::vector<int> events;
        size_t pagesInFlash;
    };
    std::vector<int> silentErase{1};
    silentErase.insert(silentErase.end(), 29, 2);
    silentErase.push_back(4);
    const Case cases[] = {
        {"'N' to the first page", kBootChex, 0, 1, true, {5}, 0},
        {"'N' to the fourth page", kBootChex, 0, 4, true, {5, 6, 6, 6}, 3},
        {"a fifth 'n' to the marker erase", kBootShex, 5, 0, true, {}, 0},
        {"silent erase", kBootHex, 0, 0, false, silentErase, 0},
    };
    for (const Case& c : cases)
    {
        BootLoaderPagePersona::Script script = k5Script();
        script.markerRefusals = c.markerRefusals;
        script.rejectWrite = c.rejectWrite;
        script.answerErase = c.answerErase;
        Upload upload(script);
        auto image = imageOf(1, c.bootFile == kBootHex ? FirmwareData::FORMAT_INTEL_HEX : FirmwareData::FORMAT_CRYPTO_CHEX,
                             pageRange(0, 5));
        ASSERT_TRUE(upload.run(*image, c.bootFile)) << c.name;
        EXPECT_EQ(upload.finalStep, FirmwareUploader::STEP_FAILED) << c.name;
        EXPECT_EQ(upload.recorder.timeouts, 1) << c.name;
        EXPECT_EQ(upload.recorder.codes(), c.events) << c.name;
        EXPECT_EQ(upload.state->flashPages().size(), c.pagesInFlash) << c.name;
    }
    BootLoaderPagePersona::Script script = k5Script();
    script.markerRefusals = 5;
    Upload upload(script);
    auto image = imageOf(1, FirmwareData::FORMAT_INTEL_HEX, {0});
    ASSERT_TRUE(upload.run(*image, kBootShex));
    EXPECT_EQ(upload.state->markerErases, 5) << "five erase commands, not more";
}

TEST_F(FirmwareUploaderTest, PagesOutOfRangeAreSkippedWithTheirLogLine)
{
    auto image = imageOf(1, FirmwareData::FORMAT_CRYPTO_CHEX, {504, 3});
    Recorder recorder;
    FirmwareUploader uploader(&recorder, &recorder, image.get(), kBootChex);
    uploader.m_timeout = 50;
    PassDriver driver(uploader);
    LogCapture log;
    driver.pass();
    // Page 504 sends nothing; the next pass addresses page 3.
    driver.pass();
    EXPECT_TRUE(driver.sent().empty());
    EXPECT_EQ(log.countContaining("Page out of bounds error(0,503), idx:504"), 1u);
    driver.pass('\r');
    EXPECT_EQ(driver.writes(), (std::vector<Bytes>{{'A', 0x00, 0x03}}));
    driver.idle(257);
    EXPECT_FALSE(driver.pass('\r'));
    EXPECT_EQ(recorder.codes(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(recorder.writtenIndexes(), std::vector<int>{1});
    EXPECT_EQ(recorder.timeouts, 0);
}
