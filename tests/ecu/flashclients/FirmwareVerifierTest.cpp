#include "foundation/common/DirHelper.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareVerifier.h"
#include "ecu/flashclients/FirmwareVerifierListener.h"

#include "FirmwareImages.h"
#include "ecu/ecuclients/PassDriver.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "support/LockedList.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using SelectorTestSupport::EcuLink;

struct VerifyEvent
{
    int code;
    int count;
    int index;
    std::string text;
    int differences;
    std::vector<unsigned> differing;
};

struct VerifyRecorder : FirmwareVerifierListener, TimeoutCounter
{
    void OnFirmwareVerifyEvent(FirmwareVerifyEvent& event) override
    {
        events.add({event.GetId(), event.getPageCount(), event.getPageIndex(), event.getMessage().ToStdString(),
                    event.getDifferences(), event.getDifferingPages()});
    }

    std::vector<VerifyEvent> all() const { return events.all(); }
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const VerifyEvent& e : all())
            out.push_back(e.code);
        return out;
    }

    LockedList<VerifyEvent> events;
};

// Intel HEX records of the bytes from the address, 16 a line.
std::string hexRecords(unsigned address, const Bytes& bytes)
{
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 16)
    {
        const unsigned a = address + static_cast<unsigned>(at);
        unsigned sum = 16 + (a >> 8) + (a & 0xFF);
        char part[16];
        std::snprintf(part, sizeof part, ":10%04X00", a & 0xFFFF);
        text += part;
        for (size_t i = 0; i < 16; ++i)
        {
            std::snprintf(part, sizeof part, "%02X", bytes[at + i]);
            text += part;
            sum += bytes[at + i];
        }
        std::snprintf(part, sizeof part, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += part;
    }
    return text;
}

// A verify over a pseudo-terminal against the simulated boot loader, whose flash starts as
// the image (with the changes a test makes).
struct Verify
{
    Verify(const FirmwareData& image, const BootLoaderPagePersona::Script& script)
        : link(EcuSimulator::MODE_BOOT, 0, 115200)
    {
        state = BootLoaderPagePersona::install(link.ecu, script);
        std::lock_guard<std::mutex> lock(state->mutex);
        for (unsigned page : image.getPageNumbers())
        {
            state->flash[page] = *image.getPage(page);
            if (image.getFormatKind() == FirmwareData::FORMAT_CRYPTO_CHEX)
                state->checksums[page] = image.getPageCheckSum(page);
        }
    }

    void change(unsigned page)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->flash[page][0] ^= 0x01;
        if (state->checksums.count(page))
            state->checksums[page] ^= 0x00010000u;
    }

    bool run(FirmwareData& image, int timeoutMs = 2000)
    {
        FirmwareVerifier verifier(&recorder, &recorder, &image);
        verifier.m_timeout = timeoutMs;
        const bool ended = link.started && link.runWithItsTimeout(verifier, 60000);
        result = verifier.getResult();
        differences = verifier.getDifferences();
        wxLog::FlushActive();
        return ended;
    }

    EcuLink link;
    std::shared_ptr<BootLoaderPagePersona::State> state;
    VerifyRecorder recorder;
    int result = -1;
    unsigned differences = 0;
};
} // namespace

class FirmwareVerifierTest : public ::testing::Test
{
protected:
    void writeCalibration(const wxString& folder, const wxString& name, const std::string& text)
    {
        const wxString dir = DirHelper::getDir(6, true) + folder;
        DirHelper::makePath(dir);
        TempDir::writeText(dir + "/" + name, text);
    }

    SettingsDir m_settings;
};

TEST_F(FirmwareVerifierTest, OnePageImages)
{
    struct Case
    {
        const char* name;
        int device;
        int format;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"Intel HEX", 1, FirmwareData::FORMAT_INTEL_HEX, {"A0000", "Dll"}},
        {"CHEX", 1, FirmwareData::FORMAT_CRYPTO_CHEX, {"A0000", "DCC"}},
        {"Orbel", 2, FirmwareData::FORMAT_INTEL_HEX, {"A0000", "Dll"}},
    };
    for (const Case& c : cases)
    {
        auto image = FirmwareImages::imageOfFirst(c.device, c.format, 1);
        BootLoaderPagePersona::Script script;
        script.deviceKind = c.device;
        Verify verify(*image, script);
        ASSERT_TRUE(verify.run(*image)) << c.name;
        EXPECT_EQ(verify.state->commandList(), c.commands) << c.name;
        EXPECT_EQ(verify.recorder.codes(), (std::vector<int>{1, 4})) << c.name;
        EXPECT_EQ(verify.recorder.timeouts, 0) << c.name;
    }
}

TEST_F(FirmwareVerifierTest, DifferencesAreLoggedCountedAndStopAtTheFifteenth)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> changed;
        int lastCode;
        size_t events;
        size_t logLines;
    };
    std::vector<unsigned> fifteen;
    for (unsigned p = 10; p < 25; ++p)
        fifteen.push_back(p);
    const Case cases[] = {
        {"3 of 100", {7, 50, 99}, 4, 101, 3},
        {"15 of 100", fifteen, 3, 25, 15},
    };
    for (const Case& c : cases)
    {
        auto image = FirmwareImages::imageOfFirst(1, FirmwareData::FORMAT_INTEL_HEX, 100);
        Verify verify(*image, BootLoaderPagePersona::Script());
        for (unsigned page : c.changed)
            verify.change(page);
        LogCapture log;
        ASSERT_TRUE(verify.run(*image)) << c.name;
        const std::vector<VerifyEvent> events = verify.recorder.all();
        ASSERT_EQ(events.size(), c.events) << c.name;
        for (size_t i = 0; i + 1 < events.size(); ++i)
        {
            EXPECT_EQ(events[i].code, 1) << c.name;
            EXPECT_EQ(events[i].index, static_cast<int>(i)) << c.name;
            EXPECT_EQ(events[i].count, 100) << c.name;
        }
        EXPECT_EQ(events.back().code, c.lastCode) << c.name;
        EXPECT_EQ(events.back().differences, static_cast<int>(c.changed.size())) << c.name << ": carried to the end";
        EXPECT_EQ(events.back().differing, c.changed) << c.name << ": the pages, for the user";
        EXPECT_EQ(log.countContaining("FirmwareVerifier::waitChecksum different checksum! idx: "), c.logLines)
            << c.name;
        EXPECT_EQ(verify.recorder.timeouts, 0) << c.name;
    }
    // One line tells page, image checksum and device checksum.
    auto image = FirmwareImages::imageOfFirst(1, FirmwareData::FORMAT_INTEL_HEX, 3);
    Verify verify(*image, BootLoaderPagePersona::Script());
    verify.change(2);
    LogCapture log;
    ASSERT_TRUE(verify.run(*image));
    Bytes changed = *image->getPage(2);
    changed[0] ^= 0x01;
    const uint32_t device = BootLoaderPagePersona::checksumOf(changed, 256);
    EXPECT_TRUE(log.contains(wxString::Format("FirmwareVerifier::waitChecksum different checksum! idx: 2,%08X,%08X",
                                              image->getPageCheckSum(2), device)));
}

TEST_F(FirmwareVerifierTest, CalibrationPagesAreNamedOnlyAtTheirPosition)
{
    // A coolant calibration that fills page 2.
    const Bytes calibration(256, 0x3C);
    writeCalibration("coolantfactor", "clt-bosch.clt", hexRecords(0x200, calibration));
    const uint32_t calibrated = BootLoaderPagePersona::checksumOf(calibration, 256);

    struct Case
    {
        const char* name;
        int device;
        unsigned address;
        unsigned index;
        int code;
        std::string text;
        unsigned differences;
    };
    const Case cases[] = {
        {"page index 2", 1, 0x0100, 2, 2, "clt-bosch", 0},
        {"page index 5", 1, 0x0280, 5, 1, "", 1},
        {"Orbel never looks", 2, 0x0080, 2, 1, "", 1},
    };
    for (const Case& c : cases)
    {
        auto image = FirmwareImages::imageOfFirst(c.device, FirmwareData::FORMAT_INTEL_HEX, 8);
        BootLoaderPagePersona::Script script;
        script.deviceKind = c.device;
        script.checksumAnswers[c.address] = calibrated;
        Verify verify(*image, script);
        ASSERT_TRUE(verify.run(*image)) << c.name;
        const std::vector<VerifyEvent> events = verify.recorder.all();
        ASSERT_EQ(events.size(), 9u) << c.name;
        EXPECT_EQ(events[c.index].code, c.code) << c.name;
        EXPECT_EQ(events[c.index].text, c.text) << c.name;
        EXPECT_EQ(events.back().code, 4) << c.name;
        EXPECT_EQ(verify.differences, c.differences) << c.name;
    }

    // A matching page that holds a calibration is named too.
    auto image = FirmwareImages::imageOfFirst(1, FirmwareData::FORMAT_INTEL_HEX, 4);
    image->setPageData(2, 0, calibration.data(), 256);
    Verify verify(*image, BootLoaderPagePersona::Script());
    ASSERT_TRUE(verify.run(*image));
    ASSERT_EQ(verify.recorder.all().size(), 5u);
    EXPECT_EQ(verify.recorder.all()[2].code, 2);
    EXPECT_EQ(verify.recorder.all()[2].text, "clt-bosch");
}

TEST_F(FirmwareVerifierTest, OrbelComparesTheSumOnly)
{
    auto image = FirmwareImages::imageOfFirst(2, FirmwareData::FORMAT_INTEL_HEX, 2);
    const uint32_t own = image->getPageCheckSum(1);
    BootLoaderPagePersona::Script script;
    script.deviceKind = 2;
    script.checksumAnswers[0x40] = own ^ 0x0000FFFFu;
    Verify verify(*image, script);
    ASSERT_TRUE(verify.run(*image));
    EXPECT_EQ(verify.recorder.codes(), (std::vector<int>{1, 1, 4}));
    EXPECT_EQ(verify.differences, 0u);
}

TEST_F(FirmwareVerifierTest, NoOrWrongAnswerEndsWithOnTimeout)
{
    struct Case
    {
        const char* name;
        Bytes addressAnswer;
        size_t events;
    };
    const Case cases[] = {
        {"'n' to an address", {'n'}, 1},
        {"silence", {}, 1},
    };
    for (const Case& c : cases)
    {
        auto image = FirmwareImages::imageOfFirst(1, FirmwareData::FORMAT_INTEL_HEX, 3);
        BootLoaderPagePersona::Script script;
        script.addressAnswers[0x0080] = c.addressAnswer;
        Verify verify(*image, script);
        ASSERT_TRUE(verify.run(*image, 300)) << c.name;
        EXPECT_EQ(verify.result, FirmwareVerifier::RESULT_NO_ANSWER) << c.name;
        EXPECT_EQ(verify.recorder.timeouts, 1) << c.name;
        EXPECT_EQ(verify.recorder.codes(), std::vector<int>(c.events, 1)) << c.name << ": no event 3 or 4";
    }
}

TEST_F(FirmwareVerifierTest, AnImageWithoutPagesFailsAtOnce)
{
    FirmwareData empty(1);
    VerifyRecorder recorder;
    FirmwareVerifier verifier(&recorder, &recorder, &empty);
    PassDriver driver(verifier);
    EXPECT_FALSE(driver.pass());
    EXPECT_TRUE(driver.sent().empty());
    EXPECT_TRUE(recorder.codes().empty());
    EXPECT_EQ(recorder.timeouts, 1);
}

TEST_F(FirmwareVerifierTest, PageAddressesLikeTheUploaders)
{
    struct Case
    {
        const char* name;
        int device;
        int format;
        unsigned page;
        Bytes address;
        bool refused;
    };
    const Case cases[] = {
        {"CHEX by page number", 1, FirmwareData::FORMAT_CRYPTO_CHEX, 300, {'A', 0x01, 0x2C}, false},
        {"Intel HEX by word address", 1, FirmwareData::FORMAT_INTEL_HEX, 300, {'A', 0x96, 0x00}, false},
        {"Orbel", 2, FirmwareData::FORMAT_CRYPTO_CHEX, 5, {'A', 0x01, 0x40}, false},
        {"K5 page 512 wraps", 1, FirmwareData::FORMAT_INTEL_HEX, 512, {}, true},
    };
    for (const Case& c : cases)
    {
        FirmwareData image(c.device);
        image.setFormatKind(c.format);
        const Bytes bytes(image.getPageSize(), 0x00);
        image.setPageData(c.page, 0, bytes.data(), image.getPageSize());
        VerifyRecorder recorder;
        FirmwareVerifier verifier(&recorder, &recorder, &image);
        verifier.m_timeout = 1000;
        PassDriver driver(verifier);
        driver.pass();
        if (c.refused)
        {
            EXPECT_TRUE(driver.finished()) << c.name;
            EXPECT_TRUE(driver.sent().empty()) << c.name;
            EXPECT_EQ(recorder.timeouts, 1) << c.name;
            continue;
        }
        EXPECT_EQ(driver.sent(), c.address) << c.name;
    }
}
