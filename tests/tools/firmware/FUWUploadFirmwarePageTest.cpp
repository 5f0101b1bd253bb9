/*
 * Drives the firmware upload page against a simulated ECU and checks the text, icon, progress line
 * and wizard buttons it ends with. Most cases go through showAlone, which puts the page in a plain
 * wizard with the ECU already in boot mode; the full run instead enters it from the download page
 * of the real upgrade wizard. Both routes leave link, wizard and page set in the fixture, and the
 * waiting and checking helpers use these without a null check, so a page must be shown first.
 * Failures are scripted into the boot loader persona, written into the image, or sent as
 * communication events.
 */
#include "tools/firmware/FUWUploadFirmwarePage.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "tools/firmware/FUWDownloadFirmwarePage.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"

#include "FirmwarePagesBench.h"
#include "FirmwareWizardTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace FirmwarePagesBench;

namespace
{
// The two icon files get different widths so that the bitmap's width alone tells which one the
// page loaded.
const int kUploadOkWidth = 6;
const int kUploadErrorWidth = 7;
const int kUploadRunMs = 60000;

// Every progress report that reaches a page, seen before the page handles it.
class ProgressRecorder : public wxEventFilter
{
public:
    struct Report
    {
        // 'U' marks an upload event and 'V' a verify event. The code is the event's id and its
        // meaning depends on the kind, so the two must be compared together.
        char kind;
        int code;
        int index;
        int count;
    };
    // wxWidgets keeps a bare pointer to the filter, so the destructor has to take it out again
    // before the object goes.
    ProgressRecorder() { wxEvtHandler::AddFilter(this); }
    ~ProgressRecorder() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_FIRMWARE_UPLOAD)
        {
            auto& upload = static_cast<FirmwareUploadEvent&>(event);
            reports.push_back({'U', upload.GetId(), upload.getPageIndex(), upload.getPageCount()});
        }
        else if (event.GetEventType() == wxEVT_FIRMWARE_VERIFY)
        {
            auto& verify = static_cast<FirmwareVerifyEvent&>(event);
            reports.push_back({'V', verify.GetId(), verify.getPageIndex(), verify.getPageCount()});
        }
        // Event_Skip lets the event go on to its handlers, so recording does not change what the
        // page sees.
        return Event_Skip;
    }
    std::vector<Report> reports;
};

class UploadPageTest : public ::testing::Test
{
protected:
    UploadPageTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        prepareUpdateTree(server.baseUrl(), 8, 9, true);
        writeIcon("ul-ok-m.png", kUploadOkWidth);
        writeIcon("ul-error-m.png", kUploadErrorWidth);
        // The frame stands in for the main window and keeps the id of each uploaded event that
        // reaches it.
        frame->Bind(wxEVT_FIRMWARE_UPLOADED, [this](FirmwareUploadedEvent& event) { uploaded.push_back(event.GetId()); });
        frame->Show();
    }
    ~UploadPageTest() override
    {
        // The link is stopped first, so that it is no longer working while the page it reports to
        // is deleted. The page was handed the addresses of link->device and firmwareFile; both are
        // members and outlive this body, so the wizard has to be deleted here.
        if (link)
            link->device.stopLink();
        if (wizard)
        {
            wizard->Hide();
            delete wizard;
        }
        frame->Destroy();
        // Destroy() on a top-level window only schedules the deletion; pumping events lets it
        // happen before the next test.
        EventPump::forMs(20);
    }

    // The upload page alone in a plain wizard, the ECU waiting in its boot loader.
    FUWUploadFirmwarePage* showAlone(const wxString& path, const BootLoaderPagePersona::Script& script)
    {
        link = std::make_unique<Link>(SessionPersona::Answers{session(), {}}, std::vector<std::string>{}, script,
                                      EcuSimulator::MODE_BOOT);
        EXPECT_TRUE(link->ecu.started);
        // The page gets the address of this member and not a copy, so the path is set before the
        // page is made and must not be a local.
        firmwareFile = path;
        wizard = new wxWizard(frame, wxID_ANY, "wizard");
        page = new FUWUploadFirmwarePage(wizard, &link->device, &firmwareFile);
        wizard->GetPageAreaSizer()->Add(page);
        // The wizard is shown without RunWizard, which would block in a modal loop. The upload
        // therefore goes on while the test pumps events, whereas a refused image has already shown
        // its box when this method returns.
        wizard->Show();
        wizard->ShowPage(page);
        return page;
    }
    wxString writeImage(unsigned pages)
    {
        // The session becomes the first line of the image, ahead of the hex records. An empty
        // string means that srec_cat gave no image; EXPECT is used because ASSERT cannot return
        // from a function with a result.
        const std::string image = hexImage(pages, "#" + session(), files.path().ToStdString());
        EXPECT_FALSE(image.empty()) << "srec_cat";
        const wxString path = files.path() + "/quor.hex";
        PackageZip::write(path, image);
        return path;
    }
    // Waits for a final state and also for the device to stop running, so that the flash and the
    // start counts are read at rest. Gives false when the time runs out first.
    bool waitForOutcome(int ms = kUploadRunMs)
    {
        return EventPump::until(
            [this] {
                const int state = page->getState();
                return (state == FUWUploadFirmwarePage::STATE_SUCCEEDED ||
                        state == FUWUploadFirmwarePage::STATE_FAILED) &&
                       !link->device.isRunning();
            },
            ms);
    }
    // The forward button is the one that reads Finish on the last page. Once the outcome is known,
    // there is no way back and nothing left to cancel.
    void expectOnlyFinish() const
    {
        EXPECT_TRUE(button(wizard, wxID_FORWARD)->IsEnabled());
        EXPECT_FALSE(button(wizard, wxID_BACKWARD)->IsEnabled());
        EXPECT_FALSE(button(wizard, wxID_CANCEL)->IsEnabled());
    }
    void expectFailed(const wxString& lastProgress) const
    {
        EXPECT_EQ(page->getState(), FUWUploadFirmwarePage::STATE_FAILED);
        EXPECT_EQ(page->getStatusText()->GetLabel(), "Upload firmware failed.");
        EXPECT_EQ(page->getStatusText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_TRUE(page->getStatusIcon()->IsShown());
        EXPECT_EQ(page->getStatusIcon()->GetBitmap().GetWidth(), kUploadErrorWidth);
        EXPECT_EQ(page->getHintText()->GetLabel(), "Click Finish");
        EXPECT_FALSE(page->getProgressBar()->isShown());
        EXPECT_TRUE(page->getPageIndexText()->IsShown()) << "the last progress line stays";
        // An empty argument means that the text is not compared here, not that the line must be
        // empty.
        if (!lastProgress.empty())
        {
            EXPECT_EQ(page->getPageIndexText()->GetLabel(), lastProgress);
        }
        expectOnlyFinish();
    }

    // Members are built in this order and destroyed in reverse: the settings folder exists before
    // the server and the frame are made, and the link goes before the server and the folders.
    SettingsDir settings;
    TempDir files;
    HttpTestServer server;
    wxString firmwareFile;
    std::vector<int> uploaded;
    std::unique_ptr<Link> link;
    // The frame and the wizard are released by the destructor's body. The page belongs to its
    // wizard and is never deleted on its own.
    wxFrame* frame;
    wxWizard* wizard = nullptr;
    FUWUploadFirmwarePage* page = nullptr;
};
}

TEST_F(UploadPageTest, FullRunFromTheSessionToAVerifiedUploadAndFinish)
{
    const unsigned pages = 4;
    const std::string image = hexImage(pages, "#" + session(), files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    // The route has to be in place before the download page is shown and asks for the package.
    server.route(kScript, packageAnswer("k5_fw.zip", PackageZip::bytesOf({{"quor.hex", image}})));
    link = std::make_unique<Link>(SessionPersona::Answers{session(), {}});
    ASSERT_TRUE(link->ecu.started);
    ProgressRecorder progress;
    auto* upgrade = new FirmwareUpgradeWizard(frame, &link->device);
    wizard = upgrade;
    auto* download = dynamic_cast<FUWDownloadFirmwarePage*>(upgrade->getPage(3));
    page = dynamic_cast<FUWUploadFirmwarePage*>(upgrade->getPage(4));
    ASSERT_NE(download, nullptr);
    ASSERT_NE(page, nullptr);
    // Building the wizard has already stopped the device once, before any page is shown.
    EXPECT_EQ(link->device.stops, std::vector<bool>{true});
    wizard->Show();
    wizard->ShowPage(download);
    // The link must be idle as well as the image verified, because the upload page runs its own
    // client on the same device.
    ASSERT_TRUE(EventPump::until([&] { return download->isVerified() && !link->device.isRunning(); }, kUploadRunMs));
    click(wizard, wxID_FORWARD);
    ASSERT_EQ(wizard->GetCurrentPage(), page);
    ASSERT_TRUE(waitForOutcome());

    EXPECT_EQ(page->getState(), FUWUploadFirmwarePage::STATE_SUCCEEDED);
    EXPECT_EQ(page->getStatusText()->GetLabel(), "Upload firmware succeeded.");
    EXPECT_EQ(page->getStatusText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(page->getStatusIcon()->GetBitmap().GetWidth(), kUploadOkWidth);
    EXPECT_TRUE(page->getStatusIcon()->IsShown());
    EXPECT_EQ(page->getHintText()->GetLabel(), "Click Finish");
    EXPECT_FALSE(page->getPageIndexText()->IsShown());
    EXPECT_FALSE(page->getProgressBar()->isShown());
    expectOnlyFinish();
    EXPECT_TRUE(upgrade->isFirmwareUploaded());

    // The upload counts up to the page count, then the verify runs over the same image.
    std::vector<int> written;
    bool sawAllWritten = false;
    bool verifyAfterUpload = false;
    for (const ProgressRecorder::Report& report : progress.reports)
    {
        EXPECT_EQ(report.count, static_cast<int>(pages));
        // For four pages, the code 6 reports carry the indexes 0, 1, 2 and 3, and the code 7
        // report carries 4, which equals the count.
        if (report.kind == 'U' && report.code == 6)
            written.push_back(report.index);
        if (report.kind == 'U' && report.code == 7)
        {
            sawAllWritten = true;
            EXPECT_EQ(report.index, static_cast<int>(pages));
        }
        // A verify report counts only after the code 7 report, so a verify that ran before the
        // last page was written would leave the flag false.
        if (report.kind == 'V' && sawAllWritten)
            verifyAfterUpload = true;
    }
    EXPECT_EQ(written, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(verifyAfterUpload);
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports.back().kind, 'V');
    EXPECT_EQ(progress.reports.back().code, 4);
    EXPECT_EQ(link->pages->flashPages().size(), pages);

    // The wizard does not run modally here, so the finish event is built and sent by hand. The
    // checks after it expect one uploaded event with id 0, one device start with flags 6 and no
    // restart.
    wxWizardEvent finished(wxEVT_WIZARD_FINISHED, wizard->GetId(), false, page);
    finished.SetEventObject(wizard);
    wizard->GetEventHandler()->ProcessEvent(finished);
    EventPump::forMs(20);
    EXPECT_EQ(uploaded, std::vector<int>{0});
    EXPECT_EQ(link->device.starts, std::vector<int>{6});
    EXPECT_EQ(link->device.restarts, 0);
}

TEST_F(UploadPageTest, EmptyImagePathShowsTheBoxAndStartsNoClient)
{
    // The recorder must exist before the page is shown: the box opens inside showAlone, where a
    // real one would wait for a click.
    ModalRecorder boxes;
    showAlone(wxString(), BootLoaderPagePersona::Script());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "File not found!\n");
    EXPECT_EQ(boxes.shown[0].caption, "Upload bootloader");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    expectFailed(wxString());
    EXPECT_EQ(page->getPageIndexText()->GetLabel(), "");
    EXPECT_EQ(link->device.getCommunicationClient(), nullptr);
    // Pumping for a moment gives a wrongly started client the time to send something before the
    // check for silence.
    EventPump::forMs(50);
    EXPECT_TRUE(link->ecu.sent().empty());
}

TEST_F(UploadPageTest, ADamagedImageIsRefusedWholeNamingItsFirstBadLine)
{
    // Line 4 (after the session line) cut short: the records after it would flash around a hole.
    std::string image = hexImage(3, "#" + session(), files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    size_t start = 0;
    for (int line = 1; line < 4; ++line)
        start = image.find('\n', start) + 1;
    // Keeps the first 20 characters of the line and its newline. With the newline 43 characters
    // after start, 23 are erased. The line must be longer than 20 characters, or the unsigned
    // count wraps and the rest of the image goes too.
    image.erase(start + 20, image.find('\n', start) - start - 20);
    const wxString path = files.path() + "/quor.hex";
    PackageZip::write(path, image);
    ModalRecorder boxes;
    showAlone(path, BootLoaderPagePersona::Script());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "The firmware file is damaged at line 4 (truncated):\n" + path +
                                          "\n\nNothing was sent to the ECU. Install the firmware package again, "
                                          "or choose another file.");
    EXPECT_EQ(boxes.shown[0].caption, "Upload bootloader");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    expectFailed(wxString());
    EXPECT_EQ(link->device.getCommunicationClient(), nullptr);
    EventPump::forMs(50);
    EXPECT_TRUE(link->ecu.sent().empty());
    EXPECT_TRUE(link->pages->flashPages().empty());
}

struct DifferenceRow
{
    unsigned differing;
    bool succeeds;
};

// gtest finds PrintTo through the argument's namespace, so it has to stay in the same one as the
// row type.
void PrintTo(const DifferenceRow& row, std::ostream* out)
{
    *out << row.differing << " differing pages";
}

class DifferenceCase : public UploadPageTest, public ::testing::WithParamInterface<DifferenceRow>
{
};

// A verify that passed differing pages over is no successful upload (the verifier goes on
// past 14 of them, and stops at the fifteenth): the page names them.
TEST_P(DifferenceCase, AnyDifferingPageFailsTheVerifyAndIsNamed)
{
    const DifferenceRow row = GetParam();
    const unsigned pages = 18;
    BootLoaderPagePersona::Script script;
    // The last pages answer with a checksum the image does not have.
    for (unsigned i = 0; i < row.differing; ++i)
        script.checksumAnswers[(pages - 1 - i) * 128] = 0xDEADBEEFu;
    showAlone(writeImage(pages), script);
    ASSERT_TRUE(waitForOutcome());
    if (row.succeeds)
    {
        EXPECT_EQ(page->getState(), FUWUploadFirmwarePage::STATE_SUCCEEDED);
        EXPECT_EQ(page->getStatusText()->GetLabel(), "Upload firmware succeeded.");
        expectOnlyFinish();
        return;
    }
    wxString differing;
    // Lists the pages upwards, as in "4, 5, ... 17" for 14 of them. With 15, the fifteenth
    // differing page is page 17, the last of the image, so the list is complete although the
    // verifier stops there.
    for (unsigned p = pages - row.differing; p < pages; ++p)
        differing += (differing.empty() ? "" : ", ") + wxString::Format("%u", p);
    expectFailed("Pages that differ from the file: " + differing);
}

// The rows take no difference, the smallest one, and both sides of the verifier's limit.
INSTANTIATE_TEST_SUITE_P(Verify, DifferenceCase,
                         ::testing::Values(DifferenceRow{0, true}, DifferenceRow{1, false}, DifferenceRow{14, false},
                                           DifferenceRow{15, false}));

TEST_F(UploadPageTest, RejectedPageWriteFailsKeepingTheLastProgressLine)
{
    BootLoaderPagePersona::Script script;
    // The third write is for page index 2. Its refusal leaves the line at index 1, the last page
    // that was accepted.
    script.rejectWrite = 3;
    showAlone(writeImage(6), script);
    ASSERT_TRUE(waitForOutcome());
    expectFailed("Page index: 1 / 6");
}

struct PortFailureRow
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the rows.
    const char* name;
    int code;
    // Through the device controller, as the exchange driver reports; else to the page.
    bool viaController;
};

void PrintTo(const PortFailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class PortFailureCase : public UploadPageTest, public ::testing::WithParamInterface<PortFailureRow>
{
};

TEST_P(PortFailureCase, AnyCommunicationEventDuringTheUploadEndsInTheFailedState)
{
    const PortFailureRow row = GetParam();
    // The ECU holds its answer to the fifth page until the failure is in, so a slow test
    // loop cannot find the upload already done.
    struct Release
    {
        std::promise<void> promise;
        bool given = false;
        void give()
        {
            // A second set_value on the same promise would throw, and give() runs both in the test
            // and in the destructor.
            if (!given)
                promise.set_value();
            given = true;
        }
        // Lets the ECU go on when a failed ASSERT leaves the test early.
        ~Release() { give(); }
    } release;
    // A plain future can only be moved and would make the lambda that captures it impossible to
    // copy. The future and the flag are captured by value, so the callback does not depend on the
    // test's locals.
    std::shared_future<void> released = release.promise.get_future().share();
    auto held = std::make_shared<std::atomic<bool>>(false);
    BootLoaderPagePersona::Script script;
    script.beforeWriteAnswer = [released, held](int write) {
        if (write != 5)
            return;
        *held = true;
        // The limit keeps the ECU from waiting forever if the release never comes.
        released.wait_for(std::chrono::seconds(20));
    };
    showAlone(writeImage(30), script);
    // The held fifth write is for page index 4, so the line stops at index 3, the last one
    // answered. Waiting for both conditions puts the failure in the middle of the upload, with
    // most of the 30 pages still to come.
    ASSERT_TRUE(EventPump::until(
        [&] { return *held && page->getPageIndexText()->GetLabel() == "Page index: 3 / 30"; }, kUploadRunMs))
        << page->getPageIndexText()->GetLabel();
    CommunicationEvent failure(row.code);
    if (row.viaController)
        link->device.ProcessEvent(failure);
    else
        page->GetEventHandler()->ProcessEvent(failure);
    EventPump::until([this] { return page->getState() == FUWUploadFirmwarePage::STATE_FAILED; }, 2000);
    release.give();
    link->device.stopLink();
    // Looked at after the release and the stop, so an answer that comes late must not take the
    // page out of its failed state.
    EXPECT_EQ(page->getState(), FUWUploadFirmwarePage::STATE_FAILED);
    EXPECT_FALSE(page->getPageIndexText()->GetLabel().empty());
    expectFailed(wxString());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PortFailureCase,
    ::testing::Values(PortFailureRow{"CommunicationErrorAtTheController", CommunicationEvent::COMMUNICATION_ERROR, true},
                      PortFailureRow{"TimeoutAtTheController", CommunicationEvent::TIMEOUT, true},
                      PortFailureRow{"CannotOpenPortAtThePage", CommunicationEvent::CANNOT_OPEN_PORT, false},
                      PortFailureRow{"PortClosedAtThePage", CommunicationEvent::PORT_CLOSED, false},
                      PortFailureRow{"RemoveUsbAtThePage", CommunicationEvent::REMOVE_USB, false}),
    [](const ::testing::TestParamInfo<PortFailureRow>& info) { return std::string(info.param.name); });
