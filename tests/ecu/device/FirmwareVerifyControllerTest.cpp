#include "ecu/device/FirmwareVerifyController.h"

#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareUploader.h"

#include "BootLinkTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "ecu/flashclients/FirmwareImages.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using BootLinkTestSupport::LinkController;
using BootLinkTestSupport::Posted;
using BootLinkTestSupport::Window;

std::unique_ptr<FirmwareData> imageOf(unsigned pages)
{
    return FirmwareImages::imageOfFirst(1, FirmwareData::FORMAT_INTEL_HEX, pages);
}

// The simulator behind a pseudo-terminal with the page protocol, and a controller on it.
struct Bench
{
    Bench(int mode, const BootLoaderPagePersona::Script& script = BootLoaderPagePersona::Script())
        : link(mode, 0, 115200), controller(link.port.get(), mode), verifyController(&controller, &window)
    {
        state = BootLoaderPagePersona::install(link.ecu, script);
    }
    ~Bench() { controller.stopLink(); }

    void presetFlash(const FirmwareData& image)
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        for (unsigned page : image.getPageNumbers())
            state->flash[page] = *image.getPage(page);
    }

    // Until the window got an event of the kind and id, and the link is idle.
    bool waitFor(char kind, int id, int ms = 20000)
    {
        return EventPump::until(
            [&] {
                for (const Posted& p : window.all())
                    if (p.kind == kind && p.id == id)
                        return !controller.isRunning();
                return false;
            },
            ms);
    }

    SelectorTestSupport::EcuLink link;
    LinkController controller;
    Window window;
    FirmwareVerifyController verifyController;
    std::shared_ptr<BootLoaderPagePersona::State> state;
};
} // namespace

class FirmwareVerifyControllerTest : public ::testing::Test
{
protected:
    SettingsDir m_settings;
};

TEST_F(FirmwareVerifyControllerTest, VerifyFromMegatuneSwitchesToBootFirst)
{
    Bench bench(EcuSimulator::MODE_MEGATUNE);
    ASSERT_TRUE(bench.link.started);
    auto image = imageOf(5);
    bench.presetFlash(*image);
    bench.verifyController.verify(image.get());
    ASSERT_TRUE(bench.waitFor('V', 4));
    EXPECT_EQ(bench.window.sequence(), "V1 V1 V1 V1 V1 V4");
    const std::vector<Posted> posted = bench.window.all();
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(posted[i].pageIndex, static_cast<int>(i));
        EXPECT_EQ(posted[i].pageCount, 5);
    }
    EXPECT_EQ(bench.link.ecu.mode(), EcuSimulator::MODE_BOOT);
    EXPECT_EQ(bench.link.sent().rfind("Man" + SelectorTestSupport::bootEntry(), 0), 0u) << bench.link.sent();
    EXPECT_FALSE(bench.verifyController.isUpload());
}

TEST_F(FirmwareVerifyControllerTest, UploadInBootStartsTheUploaderAtOnce)
{
    Bench bench(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(bench.link.started);
    auto image = imageOf(3);
    bench.verifyController.upload(image.get());
    ASSERT_TRUE(bench.waitFor('U', 7));
    EXPECT_EQ(bench.window.sequence("U2"), "U1 U3 U5 U6 U6 U6 U7");
    EXPECT_EQ(bench.link.sent().substr(0, 4), std::string("eA\x00\x00", 4)) << "no selector before the erase";
    std::vector<int> indexes;
    for (const Posted& p : bench.window.all())
    {
        EXPECT_EQ(p.pageCount, 3);
        if (p.id == 6)
            indexes.push_back(p.pageIndex);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bench.window.all().back().pageIndex, 3);
    EXPECT_EQ(bench.state->flashPages().size(), 3u);
    EXPECT_TRUE(bench.verifyController.isUpload());
}

TEST_F(FirmwareVerifyControllerTest, FailedUploadArrivesAsTimeoutFromTheController)
{
    BootLoaderPagePersona::Script script;
    script.rejectWrite = 4;
    Bench bench(EcuSimulator::MODE_BOOT, script);
    ASSERT_TRUE(bench.link.started);
    auto image = imageOf(6);
    bench.verifyController.upload(image.get());
    ASSERT_TRUE(bench.waitFor('C', CommunicationEvent::TIMEOUT));
    EXPECT_EQ(bench.window.sequence("U2"), "U1 U3 U5 U6 U6 U6 C2");
    const Posted last = bench.window.all().back();
    EXPECT_EQ(last.text, "TIMEOUT");
    EXPECT_EQ(last.object, static_cast<const void*>(&bench.verifyController));
}

TEST_F(FirmwareVerifyControllerTest, BootNeverReachedArrivesAsTimeout)
{
    Bench bench(EcuSimulator::MODE_MEGATUNE);
    ASSERT_TRUE(bench.link.started);
    // The device hears the switch and stays where it is.
    bench.link.ecu.onText("Man" + SelectorTestSupport::bootEntry(), [](EcuSimulator&) {});
    auto image = imageOf(2);
    bench.verifyController.verify(image.get());
    ASSERT_TRUE(bench.waitFor('C', CommunicationEvent::TIMEOUT, 30000));
    EXPECT_EQ(bench.window.sequence(), "C2");
    EXPECT_TRUE(bench.state->commandList().empty()) << "no verifier ran";
}

TEST_F(FirmwareVerifyControllerTest, AnotherModeReachedEndsTheJobWithTimeout)
{
    Window window;
    LinkController controller(nullptr, ECUInfo::Megatune);
    FirmwareVerifyController verifyController(&controller, &window);
    verifyController.OnDeviceModeSelected(ECUInfo::Man);
    EXPECT_TRUE(EventPump::until([&] { return !window.all().empty(); }, 2000));
    EXPECT_EQ(window.sequence(), "C2");
    EXPECT_EQ(controller.getCommunicationClient(), nullptr) << "no client for the job";
}

TEST_F(FirmwareVerifyControllerTest, EventsAreCopiedUnchangedAndTheClassIsCreatedByName)
{
    Window window;
    FirmwareVerifyController verifyController(nullptr, &window);
    FirmwareVerifyEvent verify(2);
    verify.setPageCount(9);
    verify.setPageIndex(2);
    verify.setMessage("clt-bosch");
    verifyController.OnFirmwareVerifyEvent(verify);
    for (int code = 1; code <= 7; ++code)
    {
        FirmwareUploadEvent upload(code);
        upload.setPageCount(40 + code);
        upload.setPageIndex(code * 3);
        verifyController.OnFirmwareUploaderEvent(upload);
    }
    ASSERT_TRUE(EventPump::until([&] { return window.all().size() == 8; }, 2000));
    const std::vector<Posted> posted = window.all();
    EXPECT_EQ(posted[0].text, "clt-bosch");
    EXPECT_EQ(posted[0].pageIndex, 2);
    EXPECT_EQ(posted[0].pageCount, 9);
    for (int code = 1; code <= 7; ++code)
    {
        EXPECT_EQ(posted[code].id, code);
        EXPECT_EQ(posted[code].pageCount, 40 + code);
        EXPECT_EQ(posted[code].pageIndex, code * 3);
    }

    wxObject* made = wxCreateDynamicObject("FirmwareVerifyController");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<FirmwareVerifyController*>(made), nullptr);
    delete made;
}
