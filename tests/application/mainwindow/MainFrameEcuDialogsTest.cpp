/*
 * Drives the main window's ECU dialogs and checks what each answer leaves behind: dispatched
 * events, the simulated device's mode, the stored ECU, its folder and the menu line. An answer is
 * set up before the step that opens its dialog, because the code that opens a modal dialog gets
 * control back only after the dialog ends. The handler therefore runs inside the dialog's own loop
 * and passes its findings out through captured variables. One test connects to a simulated K5 over
 * a pty; the others build the window with comm_enabled=0 and use hand-made events or menu
 * commands.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "tools/ecuconnect/AddECUDirDialog.h"
#include "tools/ecuconnect/AddECUDirScrolled.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "tools/ecuconnect/SelectECUFromDbDialog.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "ecusim/EcuSimulator.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/WatchedMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// Answers only the message boxes; the dialogs under test run their own modal loops.
class BoxRecorder : public ModalRecorder
{
protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE lets a dialog open as usual, while another value ends ShowModal with that
        // result before the dialog appears. Answering everything here would keep the handlers for
        // the dialogs under test from running.
        return dynamic_cast<wxMessageDialog*>(dialog) ? ModalRecorder::Enter(dialog) : wxID_NONE;
    }
};

class MainFrameEcuDialogsTest : public WatchedMainFrameTest
{
protected:
    void build(const std::string& settings = "")
    {
        // The caller's settings go ahead of the [gps] header, since keys written after it would
        // belong to that section. The leading newline keeps the header on its own line even if the
        // settings end without one.
        show(settings + "\n[gps]\nenabled=0\n");
    }
};

TEST_F(MainFrameEcuDialogsTest, BootLoaderAsksAndLeaveReachesMegatuneMode)
{
    SimulatedK5::installFirmwareHeader();
    SimulatedK5 k5;
    // Set before the port opens and the window is built, so that the first contact already finds
    // boot mode.
    k5.ecu.setMode(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    LogCapture log;
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    std::vector<wxString> texts;
    DialogTestSupport::WhenModal<BootModeDialog> leave([&](BootModeDialog* dialog) {
        texts = DialogTestSupport::staticTextsOf(dialog);
        // No progress window stands over the question.
        EXPECT_EQ(frame->getProgressBarManager()->getProgressDialog(), nullptr);
        DialogTestSupport::press(*dialog, BootModeDialog::ID_LEAVE);
    });
    build(k5.portLines() + SimulatedK5::serialSection());
    ASSERT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) > 0; }, 60000));
    EXPECT_EQ(k5.ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    // Also proves that the question was asked: without the dialog, texts stays empty and find
    // returns end().
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Device: K5"), texts.end());
    EXPECT_EQ(count(Code::QDC_EVENT_LEAVING_BOOT_MODE), 1);
    EXPECT_TRUE(log.contains("DeviceControllerProgressBarManager shows: Leaving Boot mode..."));
    EXPECT_EQ(frame->getProgressBarManager()->getProgressDialog(), nullptr);
    k5.server.stop();
}

TEST_F(MainFrameEcuDialogsTest, StayAndTheCloseBoxLeaveTheDeviceInBootMode)
{
    build("comm_enabled=0\n");
    // The event count runs on across both passes, so zero after the second covers pressing Stay as
    // well as closing the dialog.
    for (bool stay : {true, false})
    {
        DialogTestSupport::WhenModal<BootModeDialog> answer([stay](BootModeDialog* dialog) {
            if (stay)
                DialogTestSupport::press(*dialog, BootModeDialog::ID_STAY);
            else
                dialog->Close();
        });
        QuorDeviceControllerEvent found(Code::QDC_EVENT_DEVICE_FOUND);
        found.setDeviceMode(ECUInfo::Boot);
        frame->getEventDispatcher()->dispatch(found);
        // Gives queued events time to arrive, as a zero count taken at once could simply be too
        // early.
        EventPump::forMs(50);
        EXPECT_EQ(count(Code::QDC_EVENT_LEAVING_BOOT_MODE), 0) << stay;
    }
    // Outside boot mode no question comes.
    ModalRecorder none;
    QuorDeviceControllerEvent found(Code::QDC_EVENT_DEVICE_FOUND);
    found.setDeviceMode(ECUInfo::Megatune);
    frame->getEventDispatcher()->dispatch(found);
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(MainFrameEcuDialogsTest, SelectingAnEcuMakesItsFolderTheCurrentOne)
{
    build("comm_enabled=0\n");
    ASSERT_TRUE(WorkingDirDb::addECU("9", "mike", 100));
    ASSERT_TRUE(WorkingDirDb::addECU("8", "alpha", 50));
    DialogTestSupport::WhenModal<SelectECUFromDbDialog> choose([](SelectECUFromDbDialog* dialog) {
        // Entries read name-number: addECU("8", "alpha", 50) is listed as "alpha-8".
        dialog->getComboBox()->SetStringSelection("alpha-8");
        DialogTestSupport::press(*dialog, wxID_OK);
    });
    command(MF_SELECT_ECU_FROM_DATABASE);
    EXPECT_EQ(WorkingDirDb::getLastECU(), "alpha-8");
    const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + "alpha-8";
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU), folder);
    wxMenuItem* line = frame->GetMenuBar()->FindItem(MF_CURRENT_ECU);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetItemLabelText(), "Current ECU: alpha-8");
    EXPECT_FALSE(line->IsEnabled());

    // Cancel changes nothing.
    DialogTestSupport::WhenModal<SelectECUFromDbDialog> cancel([](SelectECUFromDbDialog* dialog) {
        // Picks an entry other than the current one, so a Cancel that stored the selection would
        // show up as "mike-9".
        dialog->getComboBox()->SetStringSelection("mike-9");
        DialogTestSupport::press(*dialog, wxID_CANCEL);
    });
    command(MF_SELECT_ECU_FROM_DATABASE);
    EXPECT_EQ(WorkingDirDb::getLastECU(), "alpha-8");
}

TEST_F(MainFrameEcuDialogsTest, AddingDirectoriesRegistersTheCheckedOnes)
{
    build("comm_enabled=0\n");
    const wxString root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    // The folder name carries both parts of the entry: "found-77" is registered as number "77"
    // with the name "found".
    wxFileName::Mkdir(root + "found-77", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    BoxRecorder boxes;
    DialogTestSupport::WhenModal<AddECUDirDialog> apply([](AddECUDirDialog* dialog) {
        for (wxCheckBox* box : dialog->getPanel()->getCheckBoxes())
            box->SetValue(true);
        DialogTestSupport::press(*dialog, wxID_OK);
    });
    command(MF_ADD_ECUS_FROM_DIRECTORIES);
    // Must stop the test on failure, because the next check indexes shown[0].
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("1 directory added, 0 directory removed")) << boxes.shown[0].message;
    EXPECT_EQ(WorkingDirDb::getECUName("77"), "found");
}

TEST_F(MainFrameEcuDialogsTest, EcuCommunicationCommandRunsTheDialogModally)
{
    build("comm_enabled=0\n");
    DialogTestSupport::WhenModal<ECUConfigPanel> close([](ECUConfigPanel* dialog) { dialog->Close(); });
    command(MF_ECU_COMMUNICATION);
    EventPump::forMs(20);
    // Destroying a top-level window is deferred, so a panel still listed here counts as gone once
    // it is in wxPendingDelete.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<ECUConfigPanel*>(window) && !wxPendingDelete.Member(window));
}
}
