#include "tools/firmware/FirmwareDirector.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareConfigItem.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FwDeviceTable.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "tools/firmware/PatchManagger.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"

#include "ecusim/BootLoaderPagePersona.h"
#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/DirectorOnDevice.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;
using Bytes = EcuSimulator::Bytes;

::testing::Environment* const kFlashTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

const unsigned kPageSize = 256;
const unsigned kFirmwarePages = 6;
// The coolant patch fills pages 1 and 2, which the verify looks at for calibrations.
const unsigned kPatchAddress = 0x100;
const unsigned kPatchLength = 2 * kPageSize;
const unsigned kMarkerPage = 503;

Bytes firmwareBytes()
{
    Bytes bytes(kFirmwarePages * kPageSize);
    for (unsigned i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / kPageSize);
    return bytes;
}

Bytes patchBytes(unsigned seed)
{
    Bytes bytes(kPatchLength);
    for (unsigned i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 3);
    return bytes;
}

// srec_cat's Intel HEX of the bytes placed at the address.
std::string hexOf(const Bytes& bytes, unsigned address, const wxString& folder)
{
    const std::string binary = (folder + "/image.bin").ToStdString();
    const std::string hex = (folder + "/image.hex").ToStdString();
    {
        std::ofstream out(binary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command = "srec_cat '" + binary + "' -binary -offset " + std::to_string(address) + " -o '" +
                                hex + "' -intel -output_block_size=16";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return TempDir::readText(hex);
}

// The real device controller, counting the restarts the director asks for.
class WatchedDevice : public QuorDeviceController
{
public:
    using QuorDeviceController::QuorDeviceController;
    void restartDetection() override
    {
        ++restarts;
        QuorDeviceController::restartDetection();
    }
    void startDevice(int flags) override
    {
        starts.push_back(flags);
        QuorDeviceController::startDevice(flags);
    }
    int restarts = 0;
    std::vector<int> starts;
};

// What the director showed when each firmware or communication event reached a handler: the
// state the events before it left.
struct Sample
{
    char kind;
    int id;
    bool markerStep;
    wxString title;
    wxString message;
};

class Samples : public wxEventFilter
{
public:
    explicit Samples(const FirmwareDirector& director) : m_director(director) { wxEvtHandler::AddFilter(this); }
    ~Samples() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        char kind = 0;
        if (type == wxEVT_FIRMWARE_UPLOAD)
            kind = 'U';
        else if (type == wxEVT_FIRMWARE_VERIFY)
            kind = 'V';
        else if (type == wxEVT_COMMUNICATION)
            kind = 'C';
        if (kind)
        {
            const bcProgressDialog* window = m_director.getProgressDialog();
            all.push_back({kind, event.GetId(), m_director.isMarkerStep(), window ? window->GetTitle() : wxString(),
                           window ? window->getMessage() : wxString()});
        }
        return Event_Skip;
    }

    // The messages a window of the title showed.
    std::set<wxString> messagesUnder(const wxString& title) const
    {
        std::set<wxString> found;
        for (const Sample& s : all)
            if (s.title == title)
                found.insert(s.message);
        return found;
    }

    std::vector<Sample> all;

private:
    const FirmwareDirector& m_director;
};

// Answers every message box with OK and remembers it with whether a progress window was up.
class ReportBoxes : public wxModalDialogHook
{
public:
    struct Shown
    {
        std::string message;
        std::string caption;
        bool progressShown;
    };
    explicit ReportBoxes(const FirmwareDirector& director) : m_director(director) { Register(); }
    ~ReportBoxes() override { Unregister(); }
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        shown.push_back({box->GetMessage().ToStdString(), box->GetTitle().ToStdString(),
                         m_director.getProgressDialog() != nullptr});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    const FirmwareDirector& m_director;
};

// Calls the action on every tick until it answers false.
class Ticker : public wxTimer
{
public:
    explicit Ticker(std::function<bool()> action) : m_action(std::move(action)) {}
    void Notify() override
    {
        if (!m_action())
            Stop();
    }

private:
    std::function<bool()> m_action;
};

struct Kind
{
    const char* name;
    // The serial number the ECU tells; its letter after "_" is the boot file kind.
    const char* serial;
    BootFileType kind;
    bool markerStep;
    // The patch extension read for ".clt".
    const char* patchExtension;
};

const Kind kUhex{"uhex", "v2.1_u012345", BOOT_UHEX, true, "uclt"};
const Kind kVhex{"vhex", "v2.1_v012345", BOOT_VHEX, true, "clt"};
const Kind kHex{"hex", "v2.1_x012345", BOOT_HEX, false, "clt"};

// The simulated K5 on a pseudo-terminal with its boot loader's page protocol, the real device
// controller connected to it, and the director registered with the dispatcher as the main
// window does it.
struct Bench : DirectorOnDevice<WatchedDevice, FirmwareDirector>
{
    Bench(const Kind& kind, BootLoaderPagePersona::Script script) : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        const std::string serial = kind.serial;
        k5.ecu.onText("mci", [serial](EcuSimulator& ecu) { ecu.sendBytes(Bytes(serial.begin(), serial.end())); });
        script.otherModes = k5.persona.megatune().byteFilter();
        flash = BootLoaderPagePersona::install(k5.ecu, script);
        frame->Show();
        frame->Bind(wxEVT_FIRMWARE_UPLOADED, [this](FirmwareUploadedEvent&) { ++uploaded; });
        frame->Bind(wxEVT_FIRMWARE_UPLOAD,
                    [this](FirmwareUploadEvent& e) { notices.push_back('U' + std::to_string(e.GetId())); });
        frame->Bind(wxEVT_FIRMWARE_VERIFY,
                    [this](FirmwareVerifyEvent& e) { notices.push_back('V' + std::to_string(e.GetId())); });
    }
    ~Bench()
    {
        releaseDirector();
        k5.server.stop();
        frame->Destroy();
        EventPump::forMs(10);
    }

    void connect()
    {
        connectDirector(k5, frame);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        device->starts.clear();
    }

    std::map<unsigned, Bytes> flashPages() const { return flash->flashPages(); }

    SimulatedK5 k5;
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    wxFrame* frame;
    int uploaded = 0;
    std::vector<std::string> notices;
};

class FirmwareDirectorEndToEndTest : public ::testing::Test
{
protected:
    FirmwareDirectorEndToEndTest()
    {
        MTConfigData::createGlobal();
        FwDeviceTable::table().clear();
        const wxString sep = DirHelper::getSeparator();
        const wxString firmwareDir = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                                     FirmwareIdentityPersona::kEcuVersion + sep;
        const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
        const wxString markerDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw" + sep;
        for (const wxString& folder : {firmwareDir, program + "coolantfactor", program + "matfactor", markerDir})
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString work = scratch.path();
        // The selection offers the image the boot loader takes: ".uhex" for kinds 3 and 6.
        for (const char* image : {"quor.hex", "quor.uhex"})
            TempDir::writeText(firmwareDir + image, hexOf(firmwareBytes(), 0, work));
        // Both units' files in both forms, each with its own bytes, so that the flash tells
        // which one was read.
        unsigned seed = 11;
        for (const char* name : {"cltfactor_2k2_1k_Celsius", "cltfactor_2k2_3k"})
            for (const char* extension : {"clt", "uclt"})
            {
                const wxString path = program + "coolantfactor" + sep + name + "." + extension;
                patches[path] = patchBytes(seed);
                TempDir::writeText(path, hexOf(patchBytes(seed), kPatchAddress, work));
                seed += 40;
            }
        Bytes marker(kPageSize, 0xFF);
        marker[kPageSize - 2] = 0;
        marker[kPageSize - 1] = 0;
        markerImage = marker;
        TempDir::writeText(markerDir + "markerword_erase.uhex", hexOf(marker, kMarkerPage * kPageSize, work));
    }
    ~FirmwareDirectorEndToEndTest() override { MTConfigData::destroyGlobal(); }

    // The selection the user makes: the ECU's firmware as preselected, the first coolant
    // patch; the chosen patch's path is kept.
    std::unique_ptr<DialogTestSupport::WhenModal<SimpleFwDlg>> choose(bool upload)
    {
        return std::make_unique<DialogTestSupport::WhenModal<SimpleFwDlg>>([this, upload](SimpleFwDlg* dialog) {
            EXPECT_EQ(dialog->GetTitle(), upload ? "Firmware upload" : "Firmware verify");
            PatchManagger& set = dialog->getPanel()->getCoolantPatches();
            const int id = set.getRadioIds().at(1);
            auto* radio = dynamic_cast<wxRadioButton*>(dialog->getPanel()->FindWindow(id));
            ASSERT_NE(radio, nullptr);
            radio->SetValue(true);
            wxCommandEvent event(wxEVT_RADIOBUTTON, id);
            event.SetEventObject(radio);
            radio->GetEventHandler()->ProcessEvent(event);
            FirmwareConfigItemList items;
            dialog->getFirmwareItems(items);
            chosenPatch.clear();
            for (const auto& item : items)
                if (item->type == "firmware_patch")
                    chosenPatch = item->getAbsolutePath();
            dialog->EndModal(wxID_OK);
        });
    }

    // The flash the ECU should hold after an upload with the chosen patch read as the kind reads it.
    std::map<unsigned, Bytes> expectedFlash(const Kind& kind) const
    {
        wxFileName patch(chosenPatch);
        patch.SetExt(kind.patchExtension);
        const Bytes firmware = firmwareBytes();
        const Bytes& overlay = patches.at(patch.GetFullPath());
        std::map<unsigned, Bytes> pages;
        for (unsigned page = 0; page < kFirmwarePages; ++page)
            pages[page] = Bytes(firmware.begin() + page * kPageSize, firmware.begin() + (page + 1) * kPageSize);
        for (unsigned i = 0; i < kPatchLength; ++i)
            pages[(kPatchAddress + i) / kPageSize][(kPatchAddress + i) % kPageSize] = overlay[i];
        return pages;
    }

    wxString chosenPatchName() const { return wxFileName(chosenPatch).GetName(); }

    LogCapture log;
    SettingsDir settings;
    TempDir scratch;
    std::map<wxString, Bytes> patches;
    Bytes markerImage;
    wxString chosenPatch;
};
} // namespace

TEST_F(FirmwareDirectorEndToEndTest, UploadFlashesMarkerFirmwareAndPatchThenVerifiesAndRestarts)
{
    const wxString uploadTitle = "ECU ( K5 ) flash upload progress!";
    const wxString verifyTitle = "ECU ( K5 ) flash verify progress!";
    for (const Kind& kind : {kUhex, kVhex, kHex})
    {
        SCOPED_TRACE(kind.name);
        BootLoaderPagePersona::Script script;
        // Long enough for the uploader's "still erasing" polls.
        script.eraseDelayMs = 350;
        Bench bench(kind, script);
        ASSERT_NO_FATAL_FAILURE(bench.connect());
        ASSERT_EQ(bench.device->getFirmwareInfo()->getBootFileType(), kind.kind);
        ReportBoxes boxes(*bench.director);
        Samples samples(*bench.director);
        const size_t markerLines = log.countContaining("Marker file: ");
        // As in the program, whose main loop runs: a progress update's yield inside another one
        // runs nothing, so each page's text is set before the next page is handled. With no
        // loop active every yield makes one of its own, and pages arriving together would nest
        // until the last, their texts set only as they unwind.
        wxGUIEventLoop programLoop;
        wxEventLoopActivator running(&programLoop);
        auto selection = choose(true);
        bench.director->uploadFirmware();
        ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 60000));
        ASSERT_FALSE(chosenPatch.empty());

        // One report: the verify passed and names the patch once, though two pages hold it.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message,
                  ("Firmware verify was successful!\n\nFound patches:\n" + chosenPatchName() + "\n").ToStdString());
        EXPECT_EQ(boxes.shown[0].caption, "Firmware verify");
        EXPECT_FALSE(boxes.shown[0].progressShown);
        EXPECT_TRUE(EventPump::until([&] { return bench.uploaded == 1; }, 5000));
        EventPump::forMs(50);
        EXPECT_EQ(bench.uploaded, 1);
        EXPECT_EQ(bench.device->starts, (std::vector<int>{6}));
        EXPECT_EQ(bench.device->restarts, 0);
        EXPECT_FALSE(bench.director->isBusy());

        // What reached the flash: the marker image first when the kind has one, then the
        // firmware with the patch in the form the kind reads.
        const std::vector<std::string> commands = bench.flash->commandList();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands[0], "e");
        EXPECT_EQ(commands[1], kind.markerStep ? "AFB80" : "A0000");
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "e"), kind.markerStep ? 2 : 1);
        EXPECT_EQ(bench.flash->pageWrites, static_cast<int>(kFirmwarePages) + (kind.markerStep ? 1 : 0));
        EXPECT_EQ(bench.flashPages(), expectedFlash(kind));
        EXPECT_EQ(log.countContaining("Marker file: ") - markerLines, kind.markerStep ? 1u : 0u);

        // The marker step runs without a window; then the upload window, then the verify's.
        bool markerSeen = false;
        for (const Sample& s : samples.all)
            if (s.markerStep)
            {
                markerSeen = true;
                EXPECT_TRUE(s.title.empty()) << s.kind << s.id << " " << s.title;
            }
        EXPECT_EQ(markerSeen, kind.markerStep);
        // Updates let pending events run, so a sample may miss a text, never show a wrong one.
        std::set<wxString> pageTexts = {"Page index: "};
        for (unsigned page = 0; page < kFirmwarePages; ++page)
            pageTexts.insert(wxString::Format("Page index: %u / %u", page, kFirmwarePages));
        std::set<wxString> uploadTexts = samples.messagesUnder(uploadTitle);
        EXPECT_EQ(uploadTexts.erase("Erasing pages... "), 1u);
        EXPECT_GE(uploadTexts.size(), 2u);
        for (const wxString& text : uploadTexts)
            EXPECT_EQ(pageTexts.count(text), 1u) << text.ToStdString();
        const std::set<wxString> verifyTexts = samples.messagesUnder(verifyTitle);
        EXPECT_FALSE(verifyTexts.empty());
        for (const wxString& text : verifyTexts)
            EXPECT_EQ(pageTexts.count(text), 1u) << text.ToStdString();
        // The main window heard of each step.
        const std::vector<std::string> steps =
            kind.markerStep ? std::vector<std::string>{"U0", "U0", "V0"} : std::vector<std::string>{"U0", "V0"};
        EXPECT_EQ(bench.notices, steps);

        // The K5 leaves its boot loader and is found again.
        EXPECT_TRUE(EventPump::until([&] { return bench.seen[Code::QDC_EVENT_DEVICE_CONNECTED] >= 2; }, 30000));
    }
}

TEST_F(FirmwareDirectorEndToEndTest, VerifyOnlyComparesTheFlashAndOnlyRestartsDetection)
{
    Bench bench(kUhex, BootLoaderPagePersona::Script());
    ASSERT_NO_FATAL_FAILURE(bench.connect());
    ReportBoxes boxes(*bench.director);
    auto selection = choose(false);
    // First against the erased flash, which differs on every page.
    bench.director->verifyFirmware();
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 60000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Firmware verify was failed!\n\nThese pages of the flash differ from the "
                                      "image: 0, 1, 2, 3, 4, 5.\n\nUpload the firmware to the ECU if it should "
                                      "hold this one.");
    EXPECT_EQ(boxes.shown[0].caption, "Firmware verify");
    EXPECT_EQ(bench.flash->pageWrites, 0);
    EXPECT_EQ(bench.device->restarts, 1);
    EXPECT_TRUE(bench.device->starts.empty());

    // With the flash as the upload leaves it, the same verify passes.
    {
        std::lock_guard<std::mutex> lock(bench.flash->mutex);
        bench.flash->flash = expectedFlash(kUhex);
    }
    ASSERT_TRUE(EventPump::until([&] { return bench.director->canVerify(); }, 30000));
    EventPump::forMs(500);
    boxes.shown.clear();
    auto again = choose(false);
    bench.director->verifyFirmware();
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 60000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message,
              ("Firmware verify was successful!\n\nFound patches:\n" + chosenPatchName() + "\n").ToStdString());
    EventPump::forMs(100);
    EXPECT_EQ(bench.device->restarts, 2);
    EXPECT_TRUE(bench.device->starts.empty());
    EXPECT_EQ(bench.uploaded, 0);
    EXPECT_EQ(bench.flash->pageWrites, 0);
}

TEST_F(FirmwareDirectorEndToEndTest, SilenceDuringTheVerifyOfAnUploadIsAnUploadFailure)
{
    BootLoaderPagePersona::Script script;
    script.silentChecksum = 3;
    Bench bench(kUhex, script);
    ASSERT_NO_FATAL_FAILURE(bench.connect());
    ReportBoxes boxes(*bench.director);
    auto selection = choose(true);
    bench.director->uploadFirmware();
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 60000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Firmware upload failed.\n\nThe ECU may be left in its boot loader without a "
                                      "working firmware. Once it answers again, choose Tools > Firmware > Firmware "
                                      "upload: the same package is offered, and uploading it brings the ECU back.");
    EXPECT_EQ(boxes.shown[0].caption, "Communication Error");
    EXPECT_FALSE(boxes.shown[0].progressShown);
    EXPECT_EQ(bench.flash->checksumRequests, 3) << "the verify had begun";
    EventPump::forMs(100);
    EXPECT_EQ(bench.uploaded, 0);
    EXPECT_FALSE(bench.director->isBusy());
    EXPECT_TRUE(bench.device->starts.empty()) << "the device controller's own handling restarts it";
    EXPECT_EQ(bench.device->restarts, 0);
}

TEST_F(FirmwareDirectorEndToEndTest, VerifyWindowFollowsPagesAtMostEveryHundredMilliseconds)
{
    BootLoaderPagePersona::Script script;
    // The first page is never answered: the verify waits while the test sends its events.
    script.addressAnswers[0x0000] = Bytes();
    Bench bench(kUhex, script);
    ASSERT_NO_FATAL_FAILURE(bench.connect());
    // Longer than the test's own wait: a loaded machine once took the 8 s this was, and the
    // verify ended and closed its window while the events still came.
    bench.device->setTimeout(60000);
    // An image of 60 pages, so that the window's bar takes every page index sent.
    const wxString image = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                           FirmwareIdentityPersona::kEcuVersion + DirHelper::getSeparator() + "quor.uhex";
    TempDir::writeText(image, hexOf(Bytes(60 * kPageSize, 0x5A), 0, scratch.path()));
    ReportBoxes boxes(*bench.director);
    auto selection = choose(false);
    bench.director->verifyFirmware();
    wxWeakRef<bcProgressDialog> window(bench.director->getProgressDialog());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(window->GetTitle(), "ECU ( K5 ) flash verify progress!");

    // Each update shows its page's text; updates are told by that text changing. The events
    // come from a timer, 10 ms apart, as the verifier's would from the event queue.
    std::vector<int> updated;
    std::vector<long> times;
    wxStopWatch clock;
    // Pages 0 to 49, then page 0 again.
    const int kEvents = 51;
    int sent = 0;
    long lastSentAt = 0;
    Ticker ticker([&] {
        if (sent >= kEvents || !window)
            return false;
        const int page = sent < 50 ? sent : 0;
        const int code = page % 7 == 6 ? 2 : 1;
        FirmwareVerifyEvent event(code);
        event.setPageCount(60);
        event.setPageIndex(page);
        event.setMessage(code == 2 ? "cltfactor_2k2_3k" : "");
        ++sent;
        const wxString before = window->getMessage();
        lastSentAt = clock.Time();
        bench.director->ProcessEvent(event);
        if (window && window->getMessage() != before)
        {
            updated.push_back(page);
            times.push_back(lastSentAt);
        }
        return true;
    });
    ticker.Start(10);
    ASSERT_TRUE(EventPump::until([&] { return sent >= kEvents || !window; }, 10000));
    ticker.Stop();
    ASSERT_TRUE(window) << "the verify ended after " << sent << " events";
    ASSERT_EQ(bench.director->getProgressDialog(), window.get()) << "the verify still runs";
    ASSERT_GE(updated.size(), 2u);
    EXPECT_EQ(updated.front(), 0) << "the first page always shows";
    EXPECT_EQ(updated.back(), 0) << "page 0 shows at once, even right after another page";
    EXPECT_EQ(window->getMessage(), "Page index: 0 / 60");
    // Between the first and the last page 0: at most one update per 100 ms, and updates
    // keep coming while the pages do.
    const long span = times.back() - times.front();
    const size_t between = updated.size() - 2;
    EXPECT_LE(between, static_cast<size_t>((span + 50) / 100)) << span;
    EXPECT_GE(between, static_cast<size_t>(span / 250)) << span;
    for (size_t i = 1; i + 1 < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 90) << "update " << i << " of page " << updated[i];
    EXPECT_EQ(bench.director->getFoundPatches().size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}
