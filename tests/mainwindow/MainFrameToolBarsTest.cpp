/*
 * Builds a main window on a temporary settings directory and checks which tools its bars hold,
 * which objects are handed to them and which pictures and help texts they show. Each test calls
 * build() first, because it writes the settings the window reads and creates the frame the helpers
 * work on. State is then changed by raised device events, a log file of another device type, or a
 * simulated K5 on a pseudo terminal. Tools update later than their cause, so the tests mostly poll
 * through EventPump instead of looking once.
 */
#include "mainwindow/MainFrame.h"

#include "app/QuorTuneController.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/DirHelper.h"
#include "gui/BootModeDialog.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/TbTbDevices.h"
#include "gui/TbTbECUState.h"
#include "gui/TbTbInputSource.h"
#include "gui/WorkingDirDb.h"
#include "parsers/MTConfigData.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimPasswordLock.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Expected kinds in the order they are sent, as left over after sentSince() has dropped its five
// ignored kinds.
const std::vector<int> kHandOvers = {0, 13, 18, 21, 22, 24, 23, 15};
// The same sequence with 27 added after 13, for a rebuild on a window that already exists.
const std::vector<int> kRebuildHandOvers = {0, 13, 27, 18, 21, 22, 24, 23, 15};

// A recorded log whose header names the serial number: the fixture's records behind it.
void writeLogOf(const wxString& path, const std::string& serial)
{
    std::ifstream in(std::string(TB_TEST_DATA_DIR) + "/device/v2_40_blocks.quorlog", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An ASSERT here leaves only this helper, not the calling test. The fixture must be longer
    // than the 512 bytes cut off below, or there would be no records to copy.
    ASSERT_GT(fixture.size(), 512u);
    std::string header = "# Quor Log Header, 512 byte\nBlockSize=512\nLogVersion=2\nSerialNumber=" + serial + "\n";
    // Fills up with zero bytes so that the records start at offset 512 again. For the serial
    // "r3100_a" the text is 76 bytes long and 436 zeros follow.
    header.resize(512, '\0');
    std::ofstream out(path.ToStdString(), std::ios::binary);
    out << header << fixture.substr(512);
}

// Gives the picture a tool is expected to show, at the bar's bitmap size. A file that cannot be
// loaded gives an image that is not OK, without a log message, and shows() then answers false.
wxImage iconAt(const char* name, int size)
{
    wxLogNull quiet;
    wxImage image(DirHelper::getDir(DirHelper::DIR_ICONS, true) + name, wxBITMAP_TYPE_PNG);
    // shows() compares byte for byte, so both the size and the scaling quality influence whether a
    // picture matches.
    if (image.IsOk() && image.GetWidth() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_BICUBIC);
    return image;
}

class MainFrameToolBarsTest : public ::testing::Test
{
protected:
    // The members are constructed before this body runs, so the settings directory object exists
    // when the paths are asked for. The icons and layout databases are copied here because build()
    // needs them in place before it creates the window.
    MainFrameToolBarsTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxArrayString files;
        // Without wxDIR_DIRS the search stays in this one folder, so the plain file names used for
        // the copies cannot collide.
        wxDir::GetAllFiles(wxString(TB_PROGRAM_DIR) + "/graphics/icons", &files, "tb*.png", wxDIR_FILES);
        for (const wxString& file : files)
            wxCopyFile(file, icons + wxFileName(file).GetFullName());
        const wxString config = SettingsDir::configDir();
        wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"ToolbarLayout-k5.s3db", "ToolbarLayout-orbel.s3db"})
            wxCopyFile(wxString(TB_PROGRAM_DIR) + "/config/" + name, config + name);
    }
    // Runs before any fixture member is destroyed, so the window goes while its directories, and
    // the simulated K5 of the derived fixtures, still exist. The global configuration data is
    // dropped last, after every window.
    void TearDown() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    void build(const std::string& extra = "")
    {
        // The extra text lands before the first section header, so its leading plain lines belong
        // to the same unnamed part as layoutFile. It need not end in a newline, because the text
        // after it starts with one.
        SettingsDir::writeFile(0, "layoutFile=ToolbarLayout-k5.s3db\n" + extra +
                                      "\n[gps]\nenabled=0\n"
                                      "[devices/k5]\nlayoutFile=ToolbarLayout-k5.s3db\n"
                                      "[devices/orbel]\nlayoutFile=ToolbarLayout-orbel.s3db\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(900, 400), wxStringToStringHashMap());
        frame->Show();
    }
    FrameLayoutHandler* layout() const { return frame->getFrameLayoutHandler(); }
    // Returns the first placed tool of the wanted class, or null. Tests ask again each time
    // instead of keeping the pointer, since a rebuild replaces the tools.
    template <class Tool>
    Tool* tool() const
    {
        for (QuorToolBarToolBase* placed : layout()->getTools())
            if (auto* wanted = dynamic_cast<Tool*>(placed))
                return wanted;
        return nullptr;
    }
    // Compares the tool's bitmap with the icon file pixel by pixel. A null tool gives false
    // instead of a crash, so this can be polled while the bars are being rebuilt.
    bool shows(QuorToolBarToolBase* placed, const char* picture) const
    {
        if (placed == nullptr)
            return false;
        wxToolBar* bar = placed->getToolBar();
        const wxImage shown = bar->FindById(placed->getToolId())->GetNormalBitmap().ConvertToImage();
        const wxImage expected = iconAt(picture, bar->GetToolBitmapSize().GetWidth());
        // The sizes are compared before memcmp, which makes the length valid for both buffers.
        // wxImage keeps three bytes per pixel, so 48 by 48 is 6912 bytes; transparency is stored
        // apart and is not compared.
        return shown.IsOk() && expected.IsOk() && shown.GetSize() == expected.GetSize() &&
               std::memcmp(shown.GetData(), expected.GetData(), size_t(shown.GetWidth()) * shown.GetHeight() * 3) == 0;
    }
    // Lists the kinds sent from the given index on, leaving out 9, 16, 17, 10 and 3. Sent kinds 0,
    // 9, 13 thus become 0, 13. Pass 0 for everything since start-up, or an earlier size of the
    // list for what came after it.
    std::vector<int> sentSince(size_t from) const
    {
        std::vector<int> kinds;
        const auto& sent = layout()->getSentObjects();
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].kind != 9 && sent[i].kind != 16 && sent[i].kind != 17 && sent[i].kind != 10 &&
                sent[i].kind != 3)
                kinds.push_back(sent[i].kind);
        return kinds;
    }
    // What the main window's own handlers pass on, as a device controller would raise it.
    void deviceEvent(int code, int type, int mode)
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(mode);
        // ProcessEvent runs the handlers before it returns; only the tools' pictures may lag
        // behind.
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // Raises the tool's event directly on its bar, with no mouse involved. As a command event it
    // can travel on to the parent windows if the bar does not handle it.
    void click(QuorToolBarToolBase* placed)
    {
        wxCommandEvent event(wxEVT_TOOL, placed->getToolId());
        event.SetEventObject(placed->getToolBar());
        placed->getToolBar()->ProcessWindowEvent(event);
    }
    wxString devicesHelp() const
    {
        QuorToolBarToolBase* devices = tool<TbTbDevices>();
        // An empty string stands for a missing tool, so a poll for a certain text simply goes on.
        return devices ? devices->getToolBar()->GetToolShortHelp(devices->getToolId()) : wxString();
    }
    wxString devicesLongHelp() const
    {
        QuorToolBarToolBase* devices = tool<TbTbDevices>();
        return devices ? devices->getToolBar()->GetToolLongHelp(devices->getToolId()) : wxString();
    }
    void checkHandedOver()
    {
        auto* devices = tool<TbTbDevices>();
        auto* input = tool<TbTbInputSource>();
        // A failure ends only this helper; the calling test continues.
        ASSERT_TRUE(devices && input && tool<TbTbECUState>());
        // The cast brings the frame's controller to the interface type, so that both sides compare
        // as the same kind of pointer.
        EXPECT_EQ(devices->getController(), static_cast<QuorTuneControllerIF*>(frame->getController()));
        EXPECT_EQ(input->getInputMenu(), frame->getInputSourceMenu());
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ToolkitColourAssertsIgnored colourAsserts;
    SettingsDir dir;
    TempDir logs;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameToolBarsTest, StartUpPlacesTheStoredToolsAndHandsThemTheirObjects)
{
    build();
    wxToolBar* main = layout()->getToolBar("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(layout()->getToolBar("Gauge Groups"), nullptr);
    std::vector<wxString> placed;
    for (QuorToolBarToolBase* t : layout()->getTools())
        placed.push_back(t->getToolBar()->FindById(t->getToolId())->GetLabel());
    EXPECT_EQ(placed, (std::vector<wxString>{"ECUState", "Devices", "InputSource"})) << "the stored order";
    EXPECT_EQ(main->GetToolByPos(0)->GetLabel(), "ECUState");

    // Index 0 includes everything sent while the window was being constructed.
    EXPECT_EQ(sentSince(0), kHandOvers);
    checkHandedOver();
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-offline.png"));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png"));
    EXPECT_TRUE(shows(tool<TbTbInputSource>(), "tbInputEcu48.png"));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Devices");
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbInputSource>()->getToolId()), "Set the Input Source");
    EXPECT_EQ(main->GetToolLongHelp(tool<TbTbECUState>()->getToolId()), "EcuState");

    // The main window passes its device events on; the tools show them a little later.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PROTECTED, 1, 12);
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"); }, 3000));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Device: K5");
    // A found event outside boot mode is not passed on.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND, 2, 12);
    // That nothing changes cannot be polled for, so events are pumped for a fixed time before
    // looking. Had type 2 been passed on, the checks below would see a picture or help text other
    // than those of the locked K5.
    EventPump::forMs(100);
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Device: K5");
}

TEST_F(MainFrameToolBarsTest, ADeviceTypeRebuildPlacesNewToolsAndHandsEverythingOverAgain)
{
    build();
    const wxString orbelLog = logs.file("orbel.quorlog");
    writeLogOf(orbelLog, "r3100_a");
    const std::vector<QuorToolBarToolBase*> before = layout()->getTools();
    // Read before the rebuild, since the old tool must not be touched afterwards.
    const int oldId = before.front()->getToolId();
    // Marks the end of the start-up hand-overs, so that only those of the rebuild are compared.
    const size_t sent = layout()->getSentObjects().size();
    LogCapture log;

    bool done = false;
    frame->getController()->selectInputFile(orbelLog, [&](bool) { done = true; });
    ASSERT_TRUE(EventPump::until([&] { return done; }, 20000));
    MTConfigData::getGlobal()->setLoaded(true);
    frame->RebuildGUI();
    // Type 2 is the device of the selected log; stopping here avoids judging a rebuild that did
    // not change the type.
    ASSERT_EQ(frame->getPrevDevice(), 2);

    // The capture began after build(), so the one removal counted belongs to this rebuild.
    EXPECT_EQ(log.count(wxString::Format("remove item: %d", oldId)), 1u);
    EXPECT_EQ(layout()->getTool(oldId), nullptr);
    EXPECT_EQ(layout()->getTools().size(), 3u);
    EXPECT_EQ(sentSince(sent), kRebuildHandOvers);
    checkHandedOver();
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png")) << "a new tool starts over";
}

namespace
{
class MainFrameToolBarsWithEcuTest : public MainFrameToolBarsTest
{
protected:
    MainFrameToolBarsWithEcuTest() { SimulatedK5::installFirmwareHeader(); }

    // These hooks cancel the dialogs that may come up during the connection; a modal dialog left
    // open would hold up the test.
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    SimulatedK5 k5;
};
} // namespace

TEST_F(MainFrameToolBarsWithEcuTest, TheStateToolsFollowTheSimulatedK5AndTheDevicesToolSwitchesTheLink)
{
    // The pseudo terminal must be open before build(), which writes the port into the settings.
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    ASSERT_TRUE(tool<TbTbECUState>() && tool<TbTbDevices>());
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-offline.png")) << "offline at start";
    EXPECT_EQ(devicesHelp(), "Devices");

    // The connection rebuilds the bars for the K5; the new tools show it.
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "Device: K5"; }, 5000));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceK5_48.png"));
    // The long help keeps its text while the short help follows the device.
    EXPECT_EQ(devicesLongHelp(), "Devices");

    // A left click stops the link, the next one starts it again.
    click(tool<TbTbDevices>());
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "ECU Disabled!"; }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-offline.png"); }, 2000));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png"));
    EXPECT_FALSE(frame->getController()->isDeviceRunning());
    click(tool<TbTbDevices>());
    // The controller counts as running right after the click, while the help text and picture need
    // the connection and are polled for.
    EXPECT_TRUE(frame->getController()->isDeviceRunning());
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "Device: K5"; }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 5000));
    EXPECT_EQ(devicesLongHelp(), "Devices");
}

namespace
{
// The K5 in its boot loader, or locked by its access password.
class MainFrameToolBarsPersonaTest : public MainFrameToolBarsTest
{
protected:
    MainFrameToolBarsPersonaTest() { SimulatedK5::installFirmwareHeader(); }

    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    // Neither staying nor leaving: the device waits in its boot loader.
    DialogTestSupport::WhenModal<BootModeDialog> bootQuestion{[](BootModeDialog* d) {
        ++bootQuestions;
        d->EndModal(wxID_CANCEL);
    }};
    // Static, so the hook's lambda can count without capturing anything. The value therefore
    // outlives a single test and has to be reset before use.
    static inline int bootQuestions = 0;
    // Declared before k5 and so destroyed after it: the simulated ECU never outlives the lock
    // installed on it.
    EcuSimPasswordLock lock{ConnectionPersona::kBootSerial, 0x1234};
    SimulatedK5 k5;
};
} // namespace

TEST_F(MainFrameToolBarsPersonaTest, TheBootLoaderShowsTheBootPicture)
{
    bootQuestions = 0;
    // Set before the window exists, so the first contact already meets the boot loader.
    k5.ecu.setMode(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-boot.png"); }, 30000));
    // Exactly one question, although the wait above may span several exchanges with the device.
    EXPECT_EQ(bootQuestions, 1);
}

TEST_F(MainFrameToolBarsPersonaTest, ThePasswordLockShowsLockedAndTheDeviceByItsType)
{
    lock.installOn(k5.ecu);
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"); }, 30000));
    EXPECT_EQ(devicesHelp(), "Device: K5");
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceK5_48.png"));
}
