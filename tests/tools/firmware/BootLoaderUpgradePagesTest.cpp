#include "tools/firmware/BootLoaderUpgradeWizard.h"

#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "tools/firmware/CheckDevicePage.h"
#include "tools/firmware/SessionPage.h"
#include "tools/firmware/UploadBootLoaderPage.h"
#include "foundation/platform/BrowserLauncher.h"
#include "foundation/web/WebUpdateRequest.h"

#include "FirmwarePagesBench.h"
#include "FirmwareWizardTestSupport.h"
#include "ecusim/BootLoaderPersona.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace FirmwarePagesBench;

namespace
{
const char* const kBootScript = "/k5update/bootloaderupgrade.php";
const int kStepMs = 60000;

std::string lockedSession()
{
    return SessionPersona::sessionOf("123456", 'L');
}

std::string unlockedSession()
{
    return SessionPersona::sessionOf("123456", 'U');
}

// An Intel HEX image made by srec_cat of whole 256-byte pages from firstPage to lastPage,
// behind the first line given; written rising, as a maker's tool writes it.
std::string bootImage(unsigned firstPage, unsigned lastPage, const std::string& firstLine, const std::string& folder)
{
    const std::string binary = folder + "/boot.bin";
    const std::string hex = folder + "/boot.hex";
    {
        std::ofstream out(binary, std::ios::binary);
        for (unsigned i = 0; i < (lastPage - firstPage + 1) * 256; ++i)
            out.put(static_cast<char>((i * 11 + i / 256) & 0xff));
    }
    const std::string command = "srec_cat '" + binary + "' -binary -offset " + std::to_string(firstPage * 256) + " -o '" +
                                hex + "' -intel -output_block_size=16";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return firstLine + "\n" + readFile(hex);
}

HttpTestServer::Response shexAnswer(const std::string& body)
{
    HttpTestServer::Response response;
    response.headers.push_back({"Content-Type", "application/octet-stream"});
    response.headers.push_back({"Content-Disposition", "attachment; filename=\"k5boot.shex\""});
    response.body = body;
    return response;
}

std::string percentEncoded(const std::string& text)
{
    return encodeUrlComponent(wxString::FromUTF8(text)).ToStdString();
}

// The labels of the page's static texts in the order of its sizer.
std::vector<wxString> labelsOf(wxWindow* page)
{
    std::vector<wxString> labels;
    for (wxSizerItem* item : page->GetSizer()->GetChildren())
        if (auto* text = wxDynamicCast(item->GetWindow(), wxStaticText))
            labels.push_back(text->GetLabelText());
    return labels;
}

bool hasLabel(wxWindow* page, const wxString& label)
{
    for (const wxString& shown : labelsOf(page))
        if (shown == label)
            return true;
    return false;
}

wxStaticText* textById(wxWindow* page, int id)
{
    return wxDynamicCast(page->FindWindow(id), wxStaticText);
}

// Every mode-selection time-out that reaches a check page, seen before the page handles it.
class SelectionTimeoutCounter : public wxEventFilter
{
public:
    SelectionTimeoutCounter() { wxEvtHandler::AddFilter(this); }
    ~SelectionTimeoutCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_GENERAL && event.GetId() != CheckDevicePage::ID_CHECK_RESULT &&
            static_cast<GeneralEvent&>(event).getText() == "RESULT_TIMEOUT")
        {
            if (++timeouts == speakAfter)
                onSpeak();
        }
        return Event_Skip;
    }
    int timeouts = 0;
    int speakAfter = -1;
    std::function<void()> onSpeak;
};

class BootLoaderPagesTest : public ::testing::Test
{
protected:
    BootLoaderPagesTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        wxInitAllImageHandlers();
        getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(server.baseUrl()));
        allowHttpTestServer();
        wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_WEBCACHE, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame->Show();
        testCatalogue().put(new QuorMessage(QuorMessage::MSG_INFO, "bluw_welcome_page", "Boot loader", "Intro"));
        testCatalogue().put(
            new QuorMessage(QuorMessage::MSG_ERROR, "ecu_not_locked", "Not locked", "The ECU is not locked."));
        BrowserLauncher::setHook([this](const wxString& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~BootLoaderPagesTest() override
    {
        BrowserLauncher::setHook({});
        if (link)
            link->device.stopLink();
        if (wizard)
            wizard->Hide();
        wizard.reset();
        if (plain)
        {
            plain->Hide();
            delete plain;
        }
        link.reset();
        frame->Destroy();
        EventPump::forMs(20);
    }

    // The K5 behind the pty in the mode, its boot loader answering "S" as the loader says.
    void connect(const SessionPersona::Answers& answers, int mode,
                 const BootLoaderPagePersona::Script& script = BootLoaderPagePersona::Script(),
                 BootLoaderPersona::Bytes identity = BootLoaderPersona::ecuIdentity('P', "v1.2_s123456"))
    {
        link = std::make_unique<Link>(answers, std::vector<std::string>{}, script, mode);
        BootLoaderPersona::Answers loader;
        loader.identity = identity;
        if (identity.empty())
            loader.answerLimit = 0;
        BootLoaderPersona::install(link->ecu.ecu, loader);
        ASSERT_TRUE(link->ecu.started);
    }

    template <typename Page>
    Page* openAt(unsigned index)
    {
        wizard = std::make_unique<BootLoaderUpgradeWizard>(frame, &link->device);
        wizard->Show();
        auto* page = dynamic_cast<Page*>(wizard->getPage(index));
        wizard->ShowPage(page);
        return page;
    }

    bool enabled(int id) const { return button(wizard ? wizard.get() : plain, id)->IsEnabled(); }
    wxString label(int id) const { return button(wizard ? wizard.get() : plain, id)->GetLabel(); }

    SettingsDir settings;
    TempDir files;
    HttpTestServer server;
    std::vector<wxString> opened;
    std::unique_ptr<Link> link;
    wxFrame* frame;
    std::unique_ptr<BootLoaderUpgradeWizard> wizard;
    wxWizard* plain = nullptr;
};

// ---- device check

struct CheckRow
{
    const char* name;
    char loader;
    bool capable;
};

void PrintTo(const CheckRow& row, std::ostream* out)
{
    *out << row.name;
}

class CheckAnswer : public BootLoaderPagesTest, public ::testing::WithParamInterface<CheckRow>
{
};
}

TEST_P(CheckAnswer, ManModeThenTheBootLoaderDecides)
{
    const CheckRow& row = GetParam();
    connect({"", ""}, EcuSimulator::MODE_MEGATUNE, BootLoaderPagePersona::Script(),
            row.loader ? BootLoaderPersona::ecuIdentity(row.loader, "v1.2_s123456") : BootLoaderPersona::Bytes());
    auto* page = openAt<CheckDevicePage>(1);
    ASSERT_NE(page, nullptr);
    bool pressable = false;
    ASSERT_TRUE(EventPump::until(
        [&] {
            const bool decided = page->getStatusText()->GetLabel() != "Checking Firmware Version...";
            if (!decided)
                pressable = pressable || enabled(wxID_BACKWARD) || enabled(wxID_FORWARD) || enabled(wxID_CANCEL);
            return decided && !link->device.isRunning();
        },
        kStepMs));
    EXPECT_FALSE(pressable) << "a button could be pressed while the check ran";
    EXPECT_EQ(link->sessions->mx2.load(), 1);
    EXPECT_EQ(link->ecu.ecu.mode(), EcuSimulator::MODE_BOOT);
    EXPECT_EQ(page->getRetryCount(), 0u);
    EXPECT_FALSE(enabled(wxID_BACKWARD));
    EXPECT_TRUE(enabled(wxID_CANCEL));
    if (row.capable)
    {
        EXPECT_EQ(page->getStatusText()->GetLabel(), "Firmware is capable for bootloader upgrade: OK");
        EXPECT_EQ(page->getStatusText()->GetForegroundColour(), wxColour(0, 128, 64));
        EXPECT_TRUE(hasLabel(page, "Click Next to continue"));
        EXPECT_TRUE(enabled(wxID_FORWARD));
        EXPECT_NE(label(wxID_CANCEL), "Finish");
    }
    else
    {
        EXPECT_EQ(page->getStatusText()->GetLabel(), "Firmware is capable for bootloader upgrade: NO");
        EXPECT_EQ(page->getStatusText()->GetForegroundColour(), wxColour(128, 0, 0));
        EXPECT_TRUE(hasLabel(page, "You have to download newer firmware via web tool\nand go back again."));
        EXPECT_TRUE(hasLabel(page, "Click Finish to exit"));
        EXPECT_FALSE(enabled(wxID_FORWARD));
        EXPECT_EQ(label(wxID_CANCEL), "Finish");
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, CheckAnswer,
                         ::testing::Values(CheckRow{"page loader, version 80", 'P', true},
                                           CheckRow{"another version", '5', false},
                                           CheckRow{"no answer to the check", 0, false}));

TEST_F(BootLoaderPagesTest, ASilentEcuIsAskedFourTimesThenCancelIsOffered)
{
    BootLoaderPagePersona::Script script;
    // The run-time firmware hears nothing.
    script.otherModes = [](EcuSimulator&, uint8_t) { return true; };
    connect({"", ""}, EcuSimulator::MODE_MEGATUNE, script);
    LogCapture log;
    SelectionTimeoutCounter counter;
    auto* page = openAt<CheckDevicePage>(1);
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_CANCEL) && !link->device.isRunning(); }, 4 * kStepMs));
    EXPECT_EQ(counter.timeouts, 4);
    EXPECT_EQ(page->getRetryCount(), 4u);
    EXPECT_EQ(log.countContaining("CheckDevicePage::OnTimeout()"), 1u);
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_FALSE(enabled(wxID_BACKWARD));
    EXPECT_EQ(page->getStatusText()->GetLabel(), "Checking Firmware Version...");
    EXPECT_EQ(link->sessions->mx2.load(), 0);
    EventPump::forMs(500);
    EXPECT_EQ(counter.timeouts, 4) << "no fifth try";
}

TEST_F(BootLoaderPagesTest, TwoTimeOutsThenManModeRunTheCheckOnTheThirdTry)
{
    auto silent = std::make_shared<std::atomic<bool>>(true);
    BootLoaderPagePersona::Script script;
    script.otherModes = [silent](EcuSimulator&, uint8_t) { return silent->load(); };
    connect({"", ""}, EcuSimulator::MODE_MEGATUNE, script);
    SelectionTimeoutCounter counter;
    counter.speakAfter = 2;
    counter.onSpeak = [silent] { silent->store(false); };
    auto* page = openAt<CheckDevicePage>(1);
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_FORWARD) && !link->device.isRunning(); }, 4 * kStepMs));
    EXPECT_EQ(counter.timeouts, 2);
    EXPECT_EQ(page->getRetryCount(), 2u) << "the count is not reset";
    EXPECT_EQ(link->sessions->mx2.load(), 1);
    EXPECT_EQ(page->getStatusText()->GetLabel(), "Firmware is capable for bootloader upgrade: OK");
}

namespace
{
struct RetryRow
{
    const char* outcomes;
    unsigned retries;
    const char* givenUpBy;
};

void PrintTo(const RetryRow& row, std::ostream* out)
{
    *out << row.outcomes;
}

class SelectionRetries : public BootLoaderPagesTest, public ::testing::WithParamInterface<RetryRow>
{
};
}

// T a time-out, W another mode than Man, M Man mode.
TEST_P(SelectionRetries, TimeOutsAndWrongModesShareTheFourTries)
{
    const RetryRow& row = GetParam();
    plain = new wxWizard(frame, wxID_ANY, "wizard");
    auto* page = new CheckDevicePage(plain, nullptr);
    plain->GetPageAreaSizer()->Add(page);
    plain->Show();
    plain->ShowPage(page);
    ASSERT_FALSE(enabled(wxID_CANCEL));
    LogCapture log;
    for (const char* outcome = row.outcomes; *outcome; ++outcome)
    {
        if (*outcome == 'T')
            page->OnTimeout();
        else
            page->OnDeviceModeSelected(*outcome == 'M' ? ECUInfo::Man : ECUInfo::Megatune);
        EventPump::forMs(5);
    }
    EXPECT_EQ(page->getRetryCount(), row.retries);
    const bool gaveUp = row.givenUpBy[0] != '\0';
    EXPECT_EQ(enabled(wxID_CANCEL), gaveUp);
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_EQ(log.countContaining("CheckDevicePage::OnTimeout()"), std::string(row.givenUpBy) == "T" ? 1u : 0u);
    EXPECT_EQ(log.countContaining("CheckDevicePage::OnDeviceModeSelected"), std::string(row.givenUpBy) == "W" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SelectionRetries,
                         ::testing::Values(RetryRow{"TTT", 3, ""}, RetryRow{"TTTT", 4, "T"}, RetryRow{"WWWW", 4, "W"},
                                           RetryRow{"TWTW", 4, "W"}, RetryRow{"WWWT", 4, "T"},
                                           RetryRow{"TTM", 2, ""}));

// ---- session

TEST_F(BootLoaderPagesTest, ALockedEcuDownloadsTheImageOfItsSession)
{
    const std::string image = bootImage(504, 511, "#" + lockedSession(), files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    server.route(kBootScript, shexAnswer(image));
    // No entry for the serial: a locked ECU does not need one.
    TempDir::writeText(SettingsDir::configDir() + "password_upgrade.txt", "654321=other\n");
    connect({lockedSession(), ""}, EcuSimulator::MODE_MAN);
    auto* page = openAt<SessionPage>(2);
    EXPECT_FALSE(enabled(wxID_BACKWARD));
    EXPECT_FALSE(enabled(wxID_FORWARD));
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_FORWARD); }, kStepMs));

    EXPECT_EQ(page->getSession(), lockedSession());
    EXPECT_EQ(textById(page, SessionPage::ID_TITLE_TEXT)->GetLabel(), "Generate Session: OK");
    EXPECT_EQ(textById(page, SessionPage::ID_TITLE_TEXT)->GetForegroundColour(), wxColour(0, 128, 64));
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetLabel(), "Download Bootloader: OK");
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetForegroundColour(), wxColour(0, 128, 64));
    EXPECT_TRUE(hasLabel(page, "Next step will upload bootloader.\nPlease don't turn off the ECU."));
    EXPECT_TRUE(hasLabel(page, "Click Next to continue"));
    EXPECT_FALSE(page->getProgressBar()->isTimerRunning());
    EXPECT_EQ(wizard->getBootloaderFile(), DirHelper::getDir(DirHelper::DIR_WEBCACHE, true) + "k5boot.shex");
    ASSERT_EQ(server.requestCount(), 1u);
    // The session goes out percent-encoded: its "#" and "!" would cut the request.
    EXPECT_EQ(server.requests()[0].target,
              std::string(kBootScript) + "?sessionstr=" + percentEncoded(lockedSession()));
    EXPECT_NE(server.requests()[0].target.find("%23"), std::string::npos);
    EXPECT_EQ(link->sessions->sessionRequests.load(), 1);
}

namespace
{
struct PasswordRow
{
    const char* name;
    const char* file;
    bool allowed;
    const char* value;
};

void PrintTo(const PasswordRow& row, std::ostream* out)
{
    *out << row.name;
}

class UpgradePasswordFile : public ::testing::TestWithParam<PasswordRow>
{
};
}

// A line is split at every "=": an empty field between two of them counts, the "=" signs that
// end the line add none; only a line of exactly two fields is an entry.
TEST_P(UpgradePasswordFile, OnlyAnExactTwoFieldLineOfTheSerialIsAnEntry)
{
    const PasswordRow& row = GetParam();
    wxArrayString lines = wxSplit(wxString::FromUTF8(row.file), '\n', '\0');
    wxString value = "untouched";
    EXPECT_EQ(SessionPage::findUpgradePassword(lines, "123456", value), row.allowed);
    EXPECT_EQ(value, wxString::FromUTF8(row.allowed ? row.value : "untouched"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UpgradePasswordFile,
    ::testing::Values(PasswordRow{"plain entry", "123456=pw1", true, "pw1"},
                      PasswordRow{"blanks around the equals sign", "  123456 \t=  pw1  ", true, "pw1"},
                      PasswordRow{"first match wins", "999999=x\n123456=pw1\n123456=pw2", true, "pw1"},
                      PasswordRow{"comment lines skipped", "#123456=x\n;123456=y\n123456=pw1", true, "pw1"},
                      PasswordRow{"equals sign at the line end", "123456=", false, ""},
                      PasswordRow{"two equals signs at the line end", "123456==", false, ""},
                      PasswordRow{"three equals signs at the line end", "123456===", false, ""},
                      PasswordRow{"blank before the equals sign at the end", "123456 =", false, ""},
                      PasswordRow{"only blanks after the equals sign", "123456= \t", true, ""},
                      PasswordRow{"equals signs after the value", "123456=pw1==", true, "pw1"},
                      PasswordRow{"a field-less line does not stop the search", "123456==\n123456=pw1", true, "pw1"},
                      PasswordRow{"only comments", "#123456=pw1\n;123456=pw1", false, ""},
                      PasswordRow{"a second equals sign", "123456=pw1=more", false, ""},
                      PasswordRow{"two equals signs in a row", "123456==pw1", false, ""},
                      PasswordRow{"empty key", "=pw1", false, ""},
                      PasswordRow{"only an equals sign", "=", false, ""},
                      PasswordRow{"no equals sign", "123456", false, ""},
                      PasswordRow{"blank and white-space lines", "\n   \n\t", false, ""},
                      PasswordRow{"another letter case", "123456A=pw1\n12345a=pw1", false, ""},
                      PasswordRow{"another serial", "654321=pw1", false, ""},
                      PasswordRow{"empty file", "", false, ""}));

TEST_F(BootLoaderPagesTest, AnUnlockedEcuWithAnEntryDownloadsAndThePasswordStaysUnlogged)
{
    TempDir::writeText(SettingsDir::configDir() + "password_upgrade.txt", "# serial=password\n123456 = s3cr3tPW\n");
    const std::string image = bootImage(504, 511, "#" + unlockedSession(), files.path().ToStdString());
    server.route(kBootScript, shexAnswer(image));
    connect({unlockedSession(), ""}, EcuSimulator::MODE_MAN);
    LogCapture log;
    auto* page = openAt<SessionPage>(2);
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_FORWARD); }, kStepMs));
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetLabel(), "Download Bootloader: OK");
    EXPECT_EQ(server.requestCount(), 1u);
    wxLog::FlushActive();
    EXPECT_EQ(log.countContaining("s3cr3tPW"), 0u);
    EXPECT_EQ(log.countContaining("serial: 123456"), 1u);
    EXPECT_EQ(log.countContaining("locked: 0"), 1u);
}

TEST_F(BootLoaderPagesTest, AnUnlockedEcuWithoutAnEntryOnlyOffersFinishAndTheInfoLink)
{
    TempDir::writeText(SettingsDir::configDir() + "password_upgrade.txt", "123456=\n123456==\n#123456=x\n123456=a=b\n");
    connect({unlockedSession(), ""}, EcuSimulator::MODE_MAN);
    auto* page = openAt<SessionPage>(2);
    ASSERT_TRUE(EventPump::until([&] { return page->getMoreInfoLink() != nullptr; }, kStepMs));
    EXPECT_EQ(textById(page, SessionPage::ID_TITLE_TEXT)->GetLabel(), "Generate Session: OK");
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetLabel(), "The ECU is not locked.");
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetForegroundColour(), wxColour(192, 0, 0));
    EXPECT_TRUE(hasLabel(page, "ECU must be locked for bootloader upgrade. You need to do it manualy."));
    EXPECT_FALSE(page->getProgressBar()->isShown());
    EXPECT_FALSE(page->getProgressBar()->isTimerRunning());
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_FALSE(enabled(wxID_BACKWARD));
    EXPECT_TRUE(enabled(wxID_CANCEL));
    EXPECT_EQ(label(wxID_CANCEL), "Finish");
    EXPECT_EQ(server.requestCount(), 0u);

    bcLinkLabel* more = page->getMoreInfoLink();
    EXPECT_EQ(more->getLinkInfo().m_text, "More info...");
    EXPECT_EQ(more->getLinkInfo().m_toolTip, "Open with default browser");
    wxMouseEvent up(wxEVT_LEFT_UP);
    more->ProcessEvent(up);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], SessionPage::moreInfoAddress());

    wxWizardEvent cancel(wxEVT_WIZARD_CANCEL, wizard->GetId(), false, page);
    page->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_TRUE(cancel.IsAllowed());
    EXPECT_EQ(link->device.restarts, 1);
}

TEST_F(BootLoaderPagesTest, NoSessionAnswerShowsTheFailedTitleAndLeavesOnlyCancel)
{
    connect({"", ""}, EcuSimulator::MODE_MAN);
    auto* page = openAt<SessionPage>(2);
    ASSERT_TRUE(EventPump::until(
        [&] { return textById(page, SessionPage::ID_TITLE_TEXT)->GetLabel() != "Generate Session..."; }, kStepMs));
    EXPECT_EQ(textById(page, SessionPage::ID_TITLE_TEXT)->GetLabel(), "Generate Session: FAILED");
    EXPECT_EQ(textById(page, SessionPage::ID_TITLE_TEXT)->GetForegroundColour(), wxColour(192, 0, 0));
    EXPECT_TRUE(page->getProgressBar()->isTimerRunning());
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_TRUE(enabled(wxID_CANCEL));
    EXPECT_EQ(server.requestCount(), 0u);
}

namespace
{
struct RefusalRow
{
    const char* body;
    const char* shown;
};

void PrintTo(const RefusalRow& row, std::ostream* out)
{
    *out << row.body;
}

class ServerRefusal : public BootLoaderPagesTest, public ::testing::WithParamInterface<RefusalRow>
{
};
}

TEST_P(ServerRefusal, ShowsTheMessageAfterItsFirstLineAndNoManualOffer)
{
    server.route(kBootScript, HttpTestServer::text(500, GetParam().body));
    connect({lockedSession(), ""}, EcuSimulator::MODE_MAN);
    auto* page = openAt<SessionPage>(2);
    ASSERT_TRUE(EventPump::until([&] { return textById(page, SessionPage::ID_HINT_TEXT) != nullptr; }, kStepMs));
    EXPECT_EQ(labelsOf(page), (std::vector<wxString>{"Generate Session: OK", "Download Bootloader: Failed",
                                                     GetParam().shown, "Click Cancel to quit"}));
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetForegroundColour(), wxColour(128, 0, 0));
    EXPECT_EQ(page->FindWindow(SessionPage::ID_URL_TEXT), nullptr);
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_TRUE(wizard->getBootloaderFile().empty());
}

INSTANTIATE_TEST_SUITE_P(Bodies, ServerRefusal,
                         ::testing::Values(RefusalRow{"a\nb", "b"},
                                           RefusalRow{"BLU_ECU_NOT_LOCKED\nNot locked\nSee the manual",
                                                      "Not locked\nSee the manual"},
                                           RefusalRow{"BLU_CHECK_FAIL", ""}));

TEST(SessionPageRefusal, TheTextAfterTheFirstLineBreak)
{
    EXPECT_EQ(SessionPage::refusalMessage("a\nb"), "b");
    EXPECT_EQ(SessionPage::refusalMessage("ab"), "");
    EXPECT_EQ(SessionPage::refusalMessage("a\n"), "");
    EXPECT_EQ(SessionPage::refusalMessage("\n\nc"), "\nc");
}

namespace
{
class ManualOffer : public BootLoaderPagesTest, public ::testing::WithParamInterface<int>
{
protected:
    void reachManualState()
    {
        const int code = GetParam();
        if (code == WEB_RESULT_NO_RESPONSE)
            server.stop();
        else if (code == WEB_RESULT_EMPTY)
            server.route(kBootScript, HttpTestServer::text(200, ""));
        else
            server.route(kBootScript, HttpTestServer::text(200, ":00000001FF"));
        connect({lockedSession(), ""}, EcuSimulator::MODE_MAN);
        page = openAt<SessionPage>(2);
        ASSERT_TRUE(EventPump::until([&] { return page->FindWindow(SessionPage::ID_URL_TEXT) != nullptr; }, kStepMs));
    }
    wxString writeShex(const std::string& name, const std::string& text)
    {
        const wxString path = files.path() + "/" + name;
        TempDir::writeText(path, text);
        return path;
    }
    SessionPage* page = nullptr;
};
}

TEST_P(ManualOffer, ShowsTheLinkAndAcceptsOnlyAFileOfThisSession)
{
    reachManualState();
    const int code = GetParam();
    const wxString url = textById(page, SessionPage::ID_URL_TEXT)->GetLabelText();
    EXPECT_EQ(url, wxString::FromUTF8(server.baseUrl()) + kBootScript + "?sessionstr=" + percentEncoded(lockedSession()));
    const std::vector<wxString> labels = labelsOf(page);
    ASSERT_GE(labels.size(), 5u);
    EXPECT_EQ(labels[1], "Download Bootloader: Failed");
    EXPECT_EQ(labels[2], getResponseText(code));
    EXPECT_EQ(labels[3], "You can download the new bootloader manually with this link.");
    EXPECT_EQ(labels[4], url);
    EXPECT_NE(page->FindWindow(SessionPage::ID_OPEN_BUTTON), nullptr);
    EXPECT_FALSE(enabled(wxID_FORWARD));

    clickButton(wxDynamicCast(page->FindWindow(SessionPage::ID_COPY_BUTTON), wxButton));
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        EXPECT_TRUE(wxTheClipboard->GetData(data));
        EXPECT_EQ(data.GetText(), url);
        wxTheClipboard->Close();
    }

    const std::string session = lockedSession();
    const char* const invalid =
        "You have an invalid bootloader.\nPlease select the right one or start the process again";
    page->openBootloaderFile(writeShex("longer.shex", "#" + session + "x\n:00000001FF\n"));
    EXPECT_EQ(textById(page, SessionPage::ID_VERDICT_TEXT)->GetLabel(), invalid);
    EXPECT_EQ(textById(page, SessionPage::ID_VERDICT_TEXT)->GetForegroundColour(), wxColour(192, 0, 0));
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_TRUE(wizard->getBootloaderFile().empty());

    const wxString good = writeShex("good.shex", "#" + session + "\n:00000001FF\n");
    page->openBootloaderFile(good);
    EXPECT_EQ(textById(page, SessionPage::ID_VERDICT_TEXT)->GetLabel(), "You have a valid bootloader.");
    EXPECT_EQ(textById(page, SessionPage::ID_VERDICT_TEXT)->GetForegroundColour(), wxColour(0, 128, 64));
    EXPECT_EQ(textById(page, SessionPage::ID_NEXT_STEP_TEXT)->GetLabel(),
              "Next step will upload bootloader.\nPlease don't turn off the ECU.");
    EXPECT_EQ(textById(page, SessionPage::ID_HINT_TEXT)->GetLabel(), "Click Next to continue");
    EXPECT_TRUE(enabled(wxID_FORWARD));
    EXPECT_EQ(wizard->getBootloaderFile(), good);

    // Later bad files keep the accepted one.
    for (const wxString& bad :
         {writeShex("earlier.shex", "#" + SessionPersona::sessionOf("123456", 'X') + "\n"),
          writeShex("nohash.shex", session + "\n"), writeShex("empty.shex", ""), files.path() + "/missing.shex"})
    {
        page->openBootloaderFile(bad);
        EXPECT_EQ(textById(page, SessionPage::ID_VERDICT_TEXT)->GetLabel(), invalid) << bad;
        EXPECT_EQ(textById(page, SessionPage::ID_NEXT_STEP_TEXT)->GetLabel(), "") << bad;
        EXPECT_EQ(textById(page, SessionPage::ID_HINT_TEXT)->GetLabel(), "") << bad;
        EXPECT_TRUE(enabled(wxID_FORWARD)) << bad;
        EXPECT_EQ(wizard->getBootloaderFile(), good) << bad;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ManualOffer,
                         ::testing::Values(int(WEB_RESULT_NO_RESPONSE), int(WEB_RESULT_EMPTY),
                                           int(WEB_RESULT_BAD_HEADER)));

TEST_F(BootLoaderPagesTest, AResultCodeOutsideTheKnownOnesShowsAnEmptyTextAboveTheManualOffer)
{
    wizard = std::make_unique<BootLoaderUpgradeWizard>(frame, nullptr);
    wizard->Show();
    auto* page = dynamic_cast<SessionPage*>(wizard->getPage(2));
    wizard->ShowPage(page);
    GeneralEvent result(SessionPage::ID_DOWNLOAD_RESULT);
    result.setIntValue(9);
    page->GetEventHandler()->ProcessEvent(result);
    // No session asked here, so no status line: the code's text comes right under the title.
    const std::vector<wxString> labels = labelsOf(page);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[1], "");
    EXPECT_EQ(labels[2], "You can download the new bootloader manually with this link.");
    EXPECT_NE(page->FindWindow(SessionPage::ID_URL_TEXT), nullptr);
    EXPECT_NE(page->FindWindow(SessionPage::ID_COPY_BUTTON), nullptr);
    EXPECT_FALSE(enabled(wxID_FORWARD));
}

TEST_F(BootLoaderPagesTest, ADownloadedImageOfAnotherSessionIsNotTaken)
{
    server.route(kBootScript, shexAnswer("#" + unlockedSession() + "\n:00000001FF\n"));
    connect({lockedSession(), ""}, EcuSimulator::MODE_MAN);
    auto* page = openAt<SessionPage>(2);
    ASSERT_TRUE(EventPump::until([&] { return textById(page, SessionPage::ID_HINT_TEXT) != nullptr; }, kStepMs));
    EXPECT_EQ(textById(page, SessionPage::ID_STATUS_TEXT)->GetLabel(), "Download Bootloader: Failed");
    EXPECT_EQ(textById(page, SessionPage::ID_HINT_TEXT)->GetLabel(), "Click Cancel to quit");
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_TRUE(wizard->getBootloaderFile().empty());
}

// ---- upload

TEST(UploadBootLoaderPageRange, PagesFrom504UpToAndIncluding512FromTheTopDown)
{
    FirmwareData image(1);
    UploadBootLoaderPage::prepareImage(image);
    EXPECT_FALSE(image.isAscending());
    EXPECT_FALSE(image.hasErasePreamble());
    EXPECT_EQ(image.getFirstPage(), 504);
    EXPECT_EQ(image.getLastPage(), 512);
    for (const auto& row : {std::make_pair(0, false), std::make_pair(503, false), std::make_pair(504, true),
                            std::make_pair(511, true), std::make_pair(512, true), std::make_pair(513, false)})
        EXPECT_EQ(image.isPageInRange(row.first), row.second) << row.first;
}

namespace
{
class UploadPage : public BootLoaderPagesTest
{
protected:
    UploadBootLoaderPage* showAlone(const wxString& path, const BootLoaderPagePersona::Script& script)
    {
        connect({"", ""}, EcuSimulator::MODE_BOOT, script);
        bootloaderFile = path;
        plain = new wxWizard(frame, wxID_ANY, "wizard");
        auto* page = new UploadBootLoaderPage(plain, &link->device, &bootloaderFile);
        plain->GetPageAreaSizer()->Add(page);
        plain->Show();
        // The session page leaves Cancel as it is; off here, it is seen to come back.
        if (cancelOff)
            button(plain, wxID_CANCEL)->Disable();
        plain->ShowPage(page);
        return page;
    }
    wxString writeImage(unsigned first, unsigned last)
    {
        const std::string image = bootImage(first, last, "#" + lockedSession(), files.path().ToStdString());
        EXPECT_FALSE(image.empty()) << "srec_cat";
        const wxString path = files.path() + "/k5boot.shex";
        TempDir::writeText(path, image);
        return path;
    }
    bool waitForEnd(UploadBootLoaderPage* page)
    {
        return EventPump::until(
            [&] {
                return (page->getState() == UploadBootLoaderPage::STATE_DONE ||
                        page->getState() == UploadBootLoaderPage::STATE_FAILED) &&
                       !link->device.isRunning();
            },
            kStepMs);
    }
    static std::vector<std::string> addressCommands(const std::vector<std::string>& commands)
    {
        std::vector<std::string> addresses;
        for (const std::string& command : commands)
            if (command[0] == 'A')
                addresses.push_back(command);
        return addresses;
    }
    wxString bootloaderFile;
    bool cancelOff = false;
};

std::string addressOf(unsigned page)
{
    char text[8];
    std::snprintf(text, sizeof text, "A%04X", page * 128);
    return text;
}
}

TEST_F(UploadPage, PagesBelow504AreOnlyLoggedAndTheRestGoesFromTheTopDown)
{
    LogCapture log;
    auto* page = showAlone(writeImage(500, 511), BootLoaderPagePersona::Script());
    EXPECT_FALSE(enabled(wxID_BACKWARD));
    EXPECT_FALSE(enabled(wxID_FORWARD));
    ASSERT_TRUE(waitForEnd(page));
    ASSERT_EQ(page->getState(), UploadBootLoaderPage::STATE_DONE);

    const std::vector<std::string> commands = link->pages->commandList();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], "DzP");
    std::vector<std::string> expected;
    for (unsigned p = 511; p >= 504; --p)
        expected.push_back(addressOf(p));
    EXPECT_EQ(addressCommands(commands), expected);
    EXPECT_EQ(commands.back(), "Dkk") << "the last write is page 504's";
    std::vector<unsigned> flashed;
    for (const auto& entry : link->pages->flashPages())
        flashed.push_back(entry.first);
    EXPECT_EQ(flashed, (std::vector<unsigned>{504, 505, 506, 507, 508, 509, 510, 511}));
    // The worker's lines reach the log through the GUI thread.
    wxLog::FlushActive();
    for (unsigned p = 500; p <= 503; ++p)
        EXPECT_EQ(log.countContaining(wxString::Format("Page out of bounds error(504,512), idx:%u", p)), 1u) << p;

    EXPECT_EQ(page->getStatusText()->GetLabel(), "Uploading bootloader - OK");
    EXPECT_EQ(page->getStatusText()->GetForegroundColour(), wxColour(0, 128, 64));
    EXPECT_TRUE(hasLabel(page, "Click Finish..."));
    EXPECT_FALSE(page->getProgressBar()->isTimerRunning());
    EXPECT_TRUE(enabled(wxID_FORWARD));
    EXPECT_FALSE(enabled(wxID_BACKWARD));
}

namespace
{
struct FailureRow
{
    const char* name;
    // 'L' zero page answered with LF, 'S' silent zero page, 'U' page address unanswered,
    // 'N' an image without pages, 'E' no path.
    char fault;
};

void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

class UploadFailure : public UploadPage, public ::testing::WithParamInterface<FailureRow>
{
};
}

TEST_P(UploadFailure, EndsInAFailedLineWithCancelEnabled)
{
    const char fault = GetParam().fault;
    BootLoaderPagePersona::Script script;
    if (fault == 'L')
        script.zeroPageAnswer = {'\n'};
    if (fault == 'S')
        script.zeroPageAnswer.clear();
    if (fault == 'U')
        script.addressAnswers[511 * 128] = {};
    wxString path = writeImage(504, 511);
    if (fault == 'N')
    {
        path = files.path() + "/nopages.shex";
        TempDir::writeText(path, "#" + lockedSession() + "\n:00000001FF\n");
    }
    if (fault == 'E')
        path.clear();
    if (fault == 'D')
    {
        // A data record whose checksum is off by one.
        path = files.path() + "/damaged.shex";
        TempDir::writeText(path, "#" + lockedSession() + "\n:0400000001020304F1\n:00000001FF\n");
    }
    ModalRecorder boxes;
    cancelOff = true;
    auto* page = showAlone(path, script);
    ASSERT_TRUE(waitForEnd(page));
    EXPECT_EQ(page->getState(), UploadBootLoaderPage::STATE_FAILED);
    EXPECT_EQ(page->getStatusText()->GetLabel(), "Uploading bootloader - FAILED");
    EXPECT_TRUE(hasLabel(page, "Click Cancel to quit"));
    EXPECT_FALSE(page->getProgressBar()->isTimerRunning());
    EXPECT_TRUE(enabled(wxID_CANCEL));
    EXPECT_FALSE(enabled(wxID_FORWARD));
    EXPECT_TRUE(link->pages->flashPages().empty());
    if (fault == 'E')
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "File not found!\n");
        EXPECT_EQ(boxes.shown[0].caption, "Upload bootloader");
        EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    }
    else if (fault == 'D')
    {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "The boot loader file is damaged at line 2 (checksum error):\n" + path +
                                              "\n\nNothing was sent to the ECU. Install the firmware package "
                                              "again, or choose another file.");
        EXPECT_EQ(boxes.shown[0].caption, "Upload bootloader");
        EXPECT_TRUE(link->pages->commandList().empty()) << "refused before the ECU heard anything";
    }
    else
    {
        EXPECT_TRUE(boxes.shown.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, UploadFailure,
                         ::testing::Values(FailureRow{"zero page answered with LF", 'L'},
                                           FailureRow{"zero page unanswered", 'S'},
                                           FailureRow{"page address unanswered", 'U'},
                                           FailureRow{"image without pages", 'N'}, FailureRow{"no path", 'E'},
                                           FailureRow{"damaged image", 'D'}));

TEST_F(UploadPage, AnImageWithPage512IsRefusedBeforeTheEcuHearsAnythingAndOneUpTo511IsWritten)
{
    struct Row
    {
        unsigned lastPage;
        bool written;
    };
    // Page 512 is word address 65536: the 16-bit command would write it over page 0.
    for (const Row& row : {Row{511, true}, Row{512, false}})
    {
        SCOPED_TRACE(row.lastPage);
        ModalRecorder boxes;
        auto* page = showAlone(writeImage(504, row.lastPage), BootLoaderPagePersona::Script());
        ASSERT_TRUE(waitForEnd(page));
        const std::vector<std::string> commands = link->pages->commandList();
        if (row.written)
        {
            EXPECT_EQ(page->getState(), UploadBootLoaderPage::STATE_DONE);
            EXPECT_EQ(link->pages->flashPages().size(), 8u);
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ(commands[0], "DzP");
            EXPECT_TRUE(boxes.shown.empty());
        }
        else
        {
            EXPECT_EQ(page->getState(), UploadBootLoaderPage::STATE_FAILED);
            EXPECT_EQ(page->getStatusText()->GetLabel(), "Uploading bootloader - FAILED");
            EXPECT_TRUE(enabled(wxID_CANCEL));
            EXPECT_FALSE(enabled(wxID_FORWARD));
            EXPECT_TRUE(commands.empty()) << "not even the zero-page step";
            EXPECT_TRUE(link->pages->flashPages().empty());
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.shown[0].message.StartsWith(
                "Page 512 of the boot loader image lies beyond the addresses the boot loader's page command can "
                "reach.\nThe image was not written; nothing was sent to the ECU.\n"))
                << boxes.shown[0].message;
            EXPECT_TRUE(boxes.shown[0].message.EndsWith("k5boot.shex"));
            EXPECT_EQ(boxes.shown[0].caption, "Upload bootloader");
            EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
        }
        // As the fixture ends, before the next row connects anew.
        link->device.stopLink();
        plain->Hide();
        delete plain;
        plain = nullptr;
        link.reset();
    }
}

TEST_F(UploadPage, ClosingWhileThePagesGoStopsTheUploaderFirst)
{
    BootLoaderPagePersona::Script script;
    // Page 511's address is never acknowledged: the uploader waits while the wizard goes.
    script.addressAnswers[511 * 128] = {};
    auto* page = showAlone(writeImage(504, 511), script);
    ASSERT_TRUE(EventPump::until([&] { return page->getState() == UploadBootLoaderPage::STATE_UPLOADING &&
                                              link->device.getCommunicationClient() != nullptr &&
                                              link->device.isRunning(); },
                                 kStepMs));
    plain->Hide();
    delete plain;
    plain = nullptr;
    EXPECT_FALSE(link->device.isRunning());
    EXPECT_EQ(link->device.getCommunicationClient(), nullptr);
    EventPump::forMs(100);
    EXPECT_TRUE(link->pages->flashPages().empty());
}

// ---- the whole road

TEST_F(BootLoaderPagesTest, CheckSessionDownloadAndUploadThenFinishStartsTheDeviceWithSix)
{
    const std::string image = bootImage(504, 511, "#" + lockedSession(), files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    server.route(kBootScript, shexAnswer(image));
    connect({lockedSession(), ""}, EcuSimulator::MODE_MEGATUNE);
    auto* check = openAt<CheckDevicePage>(1);
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_FORWARD) && !link->device.isRunning(); }, kStepMs));
    click(wizard.get(), wxID_FORWARD);
    auto* session = dynamic_cast<SessionPage*>(wizard->getPage(2));
    ASSERT_EQ(wizard->GetCurrentPage(), session);
    ASSERT_TRUE(EventPump::until([&] { return enabled(wxID_FORWARD) && !link->device.isRunning(); }, kStepMs));
    click(wizard.get(), wxID_FORWARD);
    auto* upload = dynamic_cast<UploadBootLoaderPage*>(wizard->getPage(3));
    ASSERT_EQ(wizard->GetCurrentPage(), upload);
    ASSERT_TRUE(EventPump::until([&] { return upload->getState() == UploadBootLoaderPage::STATE_DONE; }, kStepMs));
    EXPECT_TRUE(wizard->isRestartDevice());
    EXPECT_EQ(link->pages->flashPages().size(), 8u);
    EXPECT_NE(check, nullptr);
    EXPECT_EQ(link->device.restarts, 0);
    EXPECT_TRUE(link->device.starts.empty());

    wxWizardEvent finished(wxEVT_WIZARD_FINISHED, wizard->GetId(), false, upload);
    finished.SetEventObject(wizard.get());
    wizard->GetEventHandler()->ProcessEvent(finished);
    EXPECT_EQ(link->device.starts, std::vector<int>{6});
    EXPECT_EQ(link->device.restarts, 0);
}
