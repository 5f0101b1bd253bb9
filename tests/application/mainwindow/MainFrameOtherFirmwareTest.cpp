// The running main window against the simulated K5 over TCP when, after a drop, the unit on
// the link answers with another firmware (reflashed elsewhere, swapped on the cable, a relay
// that answers for another ECU), and then with the known one again. Without an installed
// description of the other firmware nothing of it is read or decoded, and the user is told
// which firmware it is and what to do; with one, its description is loaded and shown. Either
// way the known firmware is taken back as soon as it answers, with live data.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/UserLog.h"

#include "ecusim/FirmwareIdentityPersona.h"
#include "support/SampleK5Window.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/ShownNotices.h"
#include "support/TempDir.h"
#include "support/UserLogLines.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// What the K5 answers "Q" with: 26 characters.
FirmwareIdentityPersona::Bytes signatureAnswer(const std::string& text)
{
    std::string padded = text;
    padded.resize(26, ' ');
    return FirmwareIdentityPersona::bytes(padded);
}

// The shipped gauge groups are on the screen, as in an installed program.
class MainFrameOtherFirmwareTest : public ShippedGroupsK5Window
{
protected:
    // The window on the simulator over TCP, online with its pages read.
    ::testing::AssertionResult startedOnlineOverTcp()
    {
        if (!loaded)
            return ::testing::AssertionFailure() << firmware.error();
        if (!server.listenTcp())
            return ::testing::AssertionFailure() << server.error();
        address = "127.0.0.1:" + std::to_string(server.tcpPort());
        startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=" +
                          address + "\ntimeout=200\n");
        userLog = std::make_unique<UserLogLines>();
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "the window did not come online on " << address;
        return ::testing::AssertionSuccess();
    }

    // The sample unit's identity with another version (as the K5 spells it, the build in two
    // digits) and signature.
    FirmwareIdentityPersona identityOf(const std::string& reportedVersion, const std::string& signature) const
    {
        FirmwareIdentityPersona identity = persona->identity();
        identity.setReply("mdV", FirmwareIdentityPersona::bytes("V" + reportedVersion + "\r\n"));
        identity.setReply("Q", signatureAnswer(signature));
        return identity;
    }

    // The link drops and the unit answers as the identity from then on: its run-time answers
    // stay away until the window has seen the loss.
    ::testing::AssertionResult droppedAndBackAs(const FirmwareIdentityPersona& identity)
    {
        identity.install(ecu);
        persona->megatune().silencePolls(MegatunePersona::kAlways);
        const bool lost = EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000);
        persona->megatune().silencePolls(0);
        if (!lost)
            return ::testing::AssertionFailure() << "the drop was not seen";
        return ::testing::AssertionSuccess();
    }

    // Counts the asks of the command from now on, answered as the identity answers it; the
    // count outlives the test's body, as the simulator's thread may still answer then.
    std::shared_ptr<std::atomic<int>> countAsks(const std::string& command, const FirmwareIdentityPersona& identity)
    {
        auto asks = std::make_shared<std::atomic<int>>(0);
        ecu.onText(command, [asks, reply = identity.reply(command)](EcuSimulator& device) {
            ++*asks;
            device.sendBytes(reply);
        });
        return asks;
    }

    QuorDeviceController* device() const { return frame->getController()->getDevice(); }
    unsigned liveFrames() const { return device()->getRealtimeStatistics()->getPackets(); }
    int pageReads() const
    {
        int reads = 0;
        for (const MegatunePersona::Page& page : firmware.description().pages)
            reads += persona->megatune().pageReads(page.pageNo);
        return reads;
    }
    // The notices that hold every one of the texts.
    std::vector<ShownNotices::Notice> noticesWith(const std::vector<wxString>& parts) const
    {
        std::vector<ShownNotices::Notice> found;
        for (const ShownNotices::Notice& notice : notices.seen)
        {
            bool all = true;
            for (const wxString& part : parts)
                all = all && notice.message.Contains(part);
            if (all)
                found.push_back(notice);
        }
        return found;
    }
    int userLogLinesWith(const wxString& part) const
    {
        int count = 0;
        for (const wxString& line : userLog->lines)
            count += line.Contains(part) ? 1 : 0;
        return count;
    }
    std::string userLogText() const
    {
        std::string text;
        for (const wxString& line : userLog->lines)
            text += " [" + line.ToStdString() + "]";
        return text;
    }

    NameTheEcuHook dialogs;
    ShownNotices notices;
    std::unique_ptr<UserLogLines> userLog;
    std::string address;
};
} // namespace

// How the other firmware's description stands: none installed, or one that does not read.
struct UndescribedCase
{
    const char* name;
    // The text of its installed description; none when null.
    const char* installed;
    // What the notice says of it.
    const char* said;
};

void PrintTo(const UndescribedCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainFrameUndescribedFirmwareTest : public MainFrameOtherFirmwareTest,
                                         public ::testing::WithParamInterface<UndescribedCase>
{
};

TEST_P(MainFrameUndescribedFirmwareTest, TheFirmwareIsNamedNeverReadAndTheKnownOneIsTakenBackAtOnce)
{
    const UndescribedCase& c = GetParam();
    const wxString installed = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-9.9.9.ini";
    if (c.installed)
        TempDir::writeText(installed, c.installed);
    ASSERT_TRUE(startedOnlineOverTcp());
    ASSERT_TRUE(liveFramesResume());
    const Symbol* revLimit = MTConfigData::getGlobal()->getSymbol("revLimit");
    ASSERT_NE(revLimit, nullptr);
    const int shownRevLimit = data()->getEcuModel()->getRawData(revLimit->m_pageNo, revLimit->m_offset);
    const FirmwareIdentityPersona other = identityOf("9.9.09", "Relay firmware 9.9.9");
    ASSERT_TRUE(droppedAndBackAs(other));
    const auto identityAsks = countAsks("mdV", other);
    const int readsBefore = pageReads();
    const unsigned framesBefore = liveFrames();

    // The user hears which firmware answers, what stands in the way, and where to get it.
    std::vector<wxString> named = {"9.9.9", address, c.said, "Firmware web tool"};
    if (c.installed)
        named.push_back(installed);
    ASSERT_TRUE(EventPump::until([&] { return !noticesWith(named).empty(); }, 20000)) << notices.messages();
    EXPECT_NE(noticesWith(named).front().kind, InfoWindow::KIND_INFORMATION);
    EXPECT_EQ(userLogLinesWith("9.9.9"), 1) << userLogText();

    // Meanwhile the program keeps asking, and never takes the unit for the known firmware: no
    // page is read with its description, no live value comes, the window stays offline with
    // the description and the configuration it had, and the notice is not repeated at every try.
    const int asked = *identityAsks;
    EventPump::forMs(6000);
    EXPECT_GE(*identityAsks, asked + 2) << "the link is checked again and again";
    EXPECT_EQ(pageReads(), readsBefore);
    EXPECT_EQ(liveFrames(), framesBefore);
    EXPECT_FALSE(frame->getController()->isConnected());
    EXPECT_FALSE(online());
    EXPECT_TRUE(MTConfigData::getGlobal()->isLoaded());
    EXPECT_EQ(MTConfigData::getGlobal()->getVersion(), SampleFirmwareEcu::kVersion);
    ASSERT_EQ(MTConfigData::getGlobal()->getSymbol("revLimit"), revLimit);
    EXPECT_EQ(data()->getEcuModel()->getRawData(revLimit->m_pageNo, revLimit->m_offset), shownRevLimit);
    EXPECT_TRUE(frame->getGaugeGroupManager()->isGroupShown("Engine"));
    EXPECT_EQ(noticesWith(named).size(), 1u) << notices.messages();
    EXPECT_EQ(userLogLinesWith("9.9.9"), 1) << userLogText();

    // The known firmware answers again: the same unit is back at once, with live data.
    const auto back = std::chrono::steady_clock::now();
    persona->identity().install(ecu);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 10000)) << "not back within 10 s";
    EXPECT_LT(std::chrono::steady_clock::now() - back, std::chrono::seconds(8));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(frame->getController()->getFirmwareInfo().getVersionString(), SampleFirmwareEcu::kReportedVersion);
    EXPECT_EQ(MTConfigData::getGlobal()->getVersion(), SampleFirmwareEcu::kVersion);
    EXPECT_TRUE(frame->getGaugeGroupManager()->isGroupShown("Engine"));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, MainFrameUndescribedFirmwareTest,
    ::testing::Values(UndescribedCase{"NoneInstalled", nullptr, "no description of that firmware is installed"},
                      // An #endif without its #if stops the reader.
                      UndescribedCase{"OneThatDoesNotRead", "[Constants]\n#endif\npage = 1\n", "cannot be read"}),
    [](const ::testing::TestParamInfo<UndescribedCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameOtherFirmwareTest, AnotherFirmwareWithItsDescriptionInstalledIsLoadedAndShownThenTheFirstAgain)
{
    // The user installed the package of firmware 2.0.0, description and header: the sample's
    // layout under its name.
    const wxString program = TestPaths::programDir();
    ASSERT_TRUE(wxCopyFile(program + "/config/quorTune-k5-1.4.0.ini",
                           DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-2.0.0.ini"));
    const wxString headerFolder = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_2.0.0";
    ASSERT_TRUE(wxFileName::Mkdir(headerFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(program + "/config/fw_desc/firmware_1.4.0/global.h", headerFolder + "/global.h"));
    ASSERT_TRUE(startedOnlineOverTcp());

    ASSERT_TRUE(droppedAndBackAs(identityOf("2.0.00", "K5 sample firmware 2.0.0")));
    ASSERT_TRUE(EventPump::until(
        [&] { return online() && frame->getController()->getFirmwareInfo().getVersionString() == "2.0.00"; }, 30000))
        << "firmware " << frame->getController()->getFirmwareInfo().getVersionString();
    EXPECT_EQ(MTConfigData::getGlobal()->getVersion(), "2.0.0");
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(fuelGridShowsTheEcu() || windowTitled("Fuel table (VE)") == nullptr);

    ASSERT_TRUE(droppedAndBackAs(persona->identity()));
    ASSERT_TRUE(EventPump::until(
        [&] {
            return online() && frame->getController()->getFirmwareInfo().getVersionString() ==
                                   SampleFirmwareEcu::kReportedVersion;
        },
        30000))
        << "firmware " << frame->getController()->getFirmwareInfo().getVersionString();
    EXPECT_EQ(MTConfigData::getGlobal()->getVersion(), SampleFirmwareEcu::kVersion);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(noticesWith({"no description"}).empty()) << notices.messages();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
