/*
 * Drives the toolbar icons by presses, releases and menu commands and checks what follows in
 * windows, settings file, log and controller. CommandIconsTest fills a picture folder with plain
 * colours, so the colour or layer an icon shows tells which picture it took. IconController notes
 * the calls made to it and is also the source of the events the icons listen to. Configuration
 * frames are found by searching the top-level windows, and the event loop has to run before a
 * closed one is gone. SelectInputTest adds a data manager whose input reports an id the tests
 * change at will.
 */
#include "ToolIconTestSupport.h"

#include "foundation/common/DirHelper.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/ECUEvent.h"
#include "foundation/events/ECUCommEvent.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/gui/GeneralConfigFrame.h"
#include "shell/gui/IConfigCtrl.h"
#include "shell/gui/QuorAboutDialog.h"
#include "shell/gui/WindowReg.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/ExitIcon.h"
#include "shell/toolbars/FileIcon.h"
#include "shell/toolbars/HideIcon.h"
#include "shell/toolbars/ScreenIcon.h"
#include "shell/toolbars/SelectInputIcon.h"

#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filefn.h>

#include <memory>
#include <vector>

using namespace ToolIconTest;

namespace
{
// Two blues far enough apart to tell the normal picture from the pressed one by its colour.
const wxColour kNormal(0, 0, 200), kPressed(0, 0, 90);

// Notes each call as a word in the order it comes, so one comparison checks both which calls were
// made and their sequence.
class IconController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    void startDevice(bool start) override { calls.push_back(start ? "start" : "stop"); }
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    void selectInputECU() override { calls.push_back("ecu"); }
    void selectInputFile(const wxString& path) override { calls.push_back("file " + path); }
    // Points into the controller itself, so it is valid only as long as the controller lives; the
    // fixture's controller outlives the icons, which are local to the tests.
    const FirmwareInfo* getFirmwareIdentity() const override { return &identity; }

    template <typename Event>
    void post(int state)
    {
        // The event is queued as a copy and the queue is worked off at once, so the handlers have
        // run by the time post() returns and a test can check the icon on the next line.
        Event event;
        event.setState(state);
        AddPendingEvent(event);
        ProcessPendingEvents();
    }

    FirmwareInfo identity;
    std::vector<wxString> calls;
};

// A frame whose close handling refuses.
class RefusingFrame : public wxFrame
{
public:
    RefusingFrame() : wxFrame(nullptr, wxID_ANY, "refusing")
    {
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // Counts the request and then refuses it. wxWidgets accepts a veto only for a close
            // that is not forced, and without Skip() the default handling, which would destroy the
            // frame, does not run.
            ++asked;
            event.Veto();
        });
        Show();
    }
    int asked = 0;
};

// A frame counts as gone as soon as it is being deleted or waits for deletion, so the tests can
// wait for a close by watching this list shrink. The title sets these frames apart from others of
// the same class.
std::vector<GeneralConfigFrame*> protocolFrames()
{
    std::vector<GeneralConfigFrame*> frames;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<GeneralConfigFrame*>(w))
            if (frame->GetTitle() == "Default Protocol" && !frame->IsBeingDeleted() && !wxPendingDelete.Member(frame))
                frames.push_back(frame);
    return frames;
}

// Compares only the part after the last slash, so a key such as "devices/protocol" is found as
// "protocol", and a key without a slash is compared whole. Gives the first match, or null.
IConfigCtrl* controlFor(GeneralConfigFrame* frame, const wxString& key)
{
    for (IConfigCtrl* control : frame->getControls())
        if (control->m_key.AfterLast('/') == key)
            return control;
    return nullptr;
}

// Searches the children depth first, as the button may sit inside a panel. The label is compared
// without its mnemonic mark, so "&Save" matches too. Null when no button fits.
wxButton* saveButtonOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* button = wxDynamicCast(child, wxButton))
            if (button->GetLabelText() == "Save")
                return button;
        if (wxButton* below = saveButtonOf(child))
            return below;
    }
    return nullptr;
}

class CommandIconsTest : public ::testing::Test
{
protected:
    CommandIconsTest()
    {
        for (const char* name : {"file", "input", "officon", "hide", "screen"})
        {
            // The size is given because the file icon is expected to take on the 20 by 20 of its
            // picture.
            pictures.add(wxString(name) + ".png", kNormal, 20, 20);
            pictures.add(wxString(name) + "-down.png", kPressed, 20, 20);
        }
        // The input pictures each get a colour of their own and no pressed version.
        pictures.add("inputFile.png", wxColour(10, 10, 10));
        pictures.add("inputECU.png", wxColour(20, 20, 20));
        pictures.add("inputNone.png", wxColour(30, 30, 30));
        pictures.add("ECUconn.png", wxColour(0, 200, 0));
        pictures.add("ECUnotconn.png", wxColour(200, 0, 0));
        pictures.add("ECUonlog.png", wxColour(200, 200, 0));
    }
    ~CommandIconsTest() override
    {
        // Takes away frames that a test left open, for instance after a failed check.
        for (GeneralConfigFrame* frame : protocolFrames())
            frame->Destroy();
        EventPump::forMs(10);
    }

    // Declared first and so destroyed last: the settings folder outlasts the window and the
    // controller.
    SettingsDir settings;
    PictureDir pictures;
    IconFrame window;
    IconController controller;
};
}

TEST_F(CommandIconsTest, FileIconMenuHasItsEntriesInOrderAndPopsUpOnRelease)
{
    // Recording keeps the menus the icon pops up in its popped list, where the test can compare
    // them.
    Recording<FileIcon> icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
    icon.Show();
    // Loads the pictures; the size checked next comes from them.
    icon.initBitmap();
    EXPECT_EQ(icon.GetSize(), wxSize(20, 20));
    EXPECT_EQ(menuLabels(icon.getMenu()),
              (std::vector<wxString>{"Firmware Info", "About", "Default protocol", "-", "Minimize", "-", "Exit",
                                     "Userdialog test"}));
    // Positions count from 0 and include the separators, so 7 is the eighth entry, "Userdialog
    // test".
    const wxMenuItem* last = icon.getMenu()->FindItemByPosition(7);
    ASSERT_TRUE(last->IsSubMenu());
    EXPECT_EQ(last->GetSubMenu()->GetMenuItemCount(), 0u);
    for (const wxMenuItem* item : icon.getMenu()->GetMenuItems())
        EXPECT_TRUE(item->GetHelp().empty());

    // A press released elsewhere keeps the pressed look and pops nothing up.
    press(&icon);
    EXPECT_EQ(shownColour(icon), kPressed);
    EXPECT_TRUE(icon.popped.empty());
    release(&icon);
    EXPECT_EQ(shownColour(icon), kNormal);
    // Exactly one entry: the release popped the menu up and the press before it did not.
    EXPECT_EQ(icon.popped, (std::vector<wxMenu*>{icon.getMenu()}));
}

TEST_F(CommandIconsTest, DefaultProtocolOpensANewFrameEachTimeAndOnlySaveWrites)
{
    FileIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
    command(&icon, FileIcon::ID_DEFAULT_PROTOCOL);
    command(&icon, FileIcon::ID_DEFAULT_PROTOCOL);
    std::vector<GeneralConfigFrame*> frames = protocolFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0], frames[1]);
    for (GeneralConfigFrame* frame : frames)
        EXPECT_EQ(frame->GetParent(), &icon);

    // Closed without Save: nothing is written.
    frames[0]->Close();
    // The close takes effect through the event loop, so the test waits until one frame is left
    // before it looks at the file.
    EventPump::until([] { return protocolFrames().size() == 1; });
    // A missing file and an empty one both count as nothing written.
    EXPECT_FALSE(wxFileExists(getConfigFilePath(0)) && !SettingsDir::fileText(0).empty());

    // Only the first frame was closed, so the second pointer is still good.
    IConfigCtrl* readRealtime = controlFor(frames[1], "read_realtime");
    ASSERT_NE(readRealtime, nullptr);
    readRealtime->setValue("VORU_RT_MT_NORMAL");
    wxButton* save = saveButtonOf(frames[1]);
    ASSERT_NE(save, nullptr);
    DialogTestSupport::click(save);
    // Save also closes the frame, which is the sign that the writing is done.
    EventPump::until([] { return protocolFrames().empty(); });
    EXPECT_TRUE(protocolFrames().empty());
    const std::string text = SettingsDir::fileText(0);
    EXPECT_NE(text.find("[devices]"), std::string::npos) << text;
    EXPECT_NE(text.find("read_realtime=VORU_RT_MT_NORMAL"), std::string::npos) << text;
}

TEST_F(CommandIconsTest, DefaultProtocolStartsAtARootLevelValueAndSavesItUnderDevices)
{
    // No group heading stands above the line, so the value lies at the root of the file and not
    // under [devices].
    SettingsDir::writeFile(0, "protocol=MEGATUNE\n");
    FileIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
    GeneralConfigFrame* frame = icon.openDefaultProtocol();
    IConfigCtrl* protocol = controlFor(frame, "protocol");
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->getValue(), "MEGATUNE");
    DialogTestSupport::click(saveButtonOf(frame));
    EventPump::until([] { return protocolFrames().empty(); });
    const std::string text = SettingsDir::fileText(0);
    // The search for the value starts at the heading, so the line that stood at the root before
    // does not pass for the saved one.
    const size_t group = text.find("[devices]");
    ASSERT_NE(group, std::string::npos) << text;
    EXPECT_NE(text.find("protocol=MEGATUNE", group), std::string::npos) << text;
}

TEST_F(CommandIconsTest, ExitAsksTheParentWithoutForcingIt)
{
    auto* parent = new RefusingFrame();
    // The icons are created with new because the frame, as their parent, deletes them along with
    // itself.
    auto* fileIcon = new FileIcon(parent, wxID_ANY, pictures.path(), wxPoint(0, 0));
    auto* exitIcon = new ExitIcon(parent, wxID_ANY, pictures.path(), wxPoint(30, 0));
    exitIcon->initBitmap();
    command(fileIcon, FileIcon::ID_EXIT);
    press(exitIcon);
    EXPECT_EQ(shownColour(*exitIcon), kPressed);
    release(exitIcon);
    EXPECT_EQ(shownColour(*exitIcon), kNormal);
    EventPump::forMs(10);
    // One request from the menu's Exit and one from the exit icon's release; the press adds none.
    EXPECT_EQ(parent->asked, 2);
    EXPECT_TRUE(parent->IsShown());
    EXPECT_FALSE(wxPendingDelete.Member(parent));
    // Destroy() sends no close event, so the frame's veto does not hold it back.
    parent->Destroy();

    // A parent that agrees goes.
    auto* agreeing = new wxFrame(nullptr, wxID_ANY, "agreeing");
    agreeing->Show();
    auto* icon = new ExitIcon(agreeing, wxID_ANY, pictures.path(), wxPoint(0, 0));
    // A release is enough to act, even without a press before it.
    release(icon);
    // Depending on how far the close has come, the frame is either queued for deletion or already
    // being deleted.
    EXPECT_TRUE(wxPendingDelete.Member(agreeing) || agreeing->IsBeingDeleted());
    EventPump::forMs(10);
}

TEST_F(CommandIconsTest, MinimizeHidesEveryWindowAndMaximizeShowsThoseShown)
{
    // Never shown, so that the test can check at the end that maximizing does not bring up a
    // window that was hidden before.
    auto* hiddenChild = new wxFrame(window.frame, wxID_ANY, "hidden child");
    auto* shownChild = new wxFrame(window.frame, wxID_ANY, "shown child");
    shownChild->Show();
    WindowReg registry(window.frame);
    FileIcon fileIcon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
    HideIcon hideIcon(window.frame, wxID_ANY, pictures.path(), wxPoint(30, 0));
    // Shown explicitly, unlike the file icon, whose hidden state must survive the round trip.
    hideIcon.Show();
    hideIcon.initBitmap();

    // Without a registry nothing is hidden.
    command(&fileIcon, FileIcon::ID_MINIMIZE);
    {
        LogCapture log;
        press(&hideIcon);
        EXPECT_EQ(shownColour(hideIcon), kPressed);
        release(&hideIcon);
        EXPECT_EQ(shownColour(hideIcon), kNormal);
        std::vector<wxString> lines;
        // Keeps only the icon's own lines, since others may log in between.
        for (const auto& line : log.lines())
            if (line.text.Contains("HideIcon::"))
                lines.push_back(line.text);
        EXPECT_EQ(lines, (std::vector<wxString>{"HideIcon::OnLeftDown", "HideIcon::OnLeftUp"}));
    }
    EXPECT_TRUE(window.frame->IsShown());
    EXPECT_TRUE(shownChild->IsShown());

    struct Case
    {
        const char* how;
        std::function<void()> minimise;
    };
    fileIcon.setWindowReg(&registry);
    hideIcon.setWindowReg(&registry);
    const Case cases[] = {
        {"file icon", [&] { command(&fileIcon, FileIcon::ID_MINIMIZE); }},
        {"hide icon",
         [&] {
             press(&hideIcon);
             release(&hideIcon);
         }},
    };
    // Maximize() at the end of a round puts the windows back, so the second way of minimizing
    // starts from the same state as the first.
    for (const Case& c : cases)
    {
        c.minimise();
        EXPECT_FALSE(window.frame->IsShown()) << c.how;
        EXPECT_FALSE(shownChild->IsShown()) << c.how;
        // The icon that gave the command is hidden together with the frame it sits in.
        EXPECT_FALSE(hideIcon.IsShown()) << c.how;
        registry.Maximize();
        EXPECT_TRUE(window.frame->IsShown()) << c.how;
        EXPECT_TRUE(shownChild->IsShown()) << c.how;
        EXPECT_TRUE(hideIcon.IsShown()) << c.how;
        EXPECT_FALSE(hiddenChild->IsShown()) << c.how;
        // The file icon was never shown, so it stays hidden.
        EXPECT_FALSE(fileIcon.IsShown()) << c.how;
    }
}

TEST_F(CommandIconsTest, FirmwareInfoNeedsAControllerAndAboutShowsItselfModally)
{
    FileIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
    {
        // Each block has its own recorder, so the dialogs of one are not counted in the other.
        ModalRecorder answer;
        // No controller is set yet, so the command has to end without a dialog; the same command
        // shows one after setController().
        command(&icon, FileIcon::ID_FIRMWARE_INFO);
        EXPECT_TRUE(answer.shown.empty());
        icon.setController(&controller);
        command(&icon, FileIcon::ID_FIRMWARE_INFO);
        ASSERT_EQ(answer.shown.size(), 1u);
        EXPECT_EQ(answer.shown[0].caption, "Firmware Info");
    }
    {
        ModalRecorder answer;
        command(&icon, FileIcon::ID_ABOUT);
        ASSERT_EQ(answer.shown.size(), 1u);
        EXPECT_EQ(answer.shown[0].caption, "About");
    }
    EXPECT_TRUE(QuorAboutDialog::makeText().Contains("K5"));
}

TEST_F(CommandIconsTest, ScreenIconPopsUpOnlyAMenuItWasGivenAndLeavesItToTheCaller)
{
    // Lives on the stack and outside the icon's block. An icon that deleted the menu it was given
    // would break here, and the check after the block reads the menu when the icon is already
    // gone.
    wxMenu menu;
    menu.Append(wxID_ANY, "Full screen");
    {
        Recording<ScreenIcon> icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0));
        icon.initBitmap();
        press(&icon);
        EXPECT_EQ(shownColour(icon), kPressed);
        release(&icon);
        EXPECT_EQ(shownColour(icon), kNormal);
        // The first press and release come before setMenu(), so there is nothing to pop up, yet
        // the picture still changes.
        EXPECT_TRUE(icon.popped.empty());
        icon.setMenu(&menu);
        press(&icon);
        release(&icon);
        EXPECT_EQ(icon.popped, (std::vector<wxMenu*>{&menu}));
    }
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
}

namespace
{
class SelectInputTest : public CommandIconsTest
{
protected:
    SelectInputTest()
    {
        // Filed under an id of its own; the id it reports can change afterwards.
        input.id = 99;
        manager.setInput(&input);
        input.id = 0;
    }
    // The input is declared after the manager and is destroyed before it, so the manager has to
    // let go of its pointer first.
    ~SelectInputTest() override { manager.setInput(nullptr); }

    bool checked(const SelectInputIcon& icon, int id) { return icon.getMenu()->IsChecked(id); }

    RTDataMgrFacade manager;
    InputOfId input;
};
}

TEST_F(SelectInputTest, ConstructorLogsInOrderAndWithoutManagerLeavesNoneChecked)
{
    LogCapture log;
    Recording<SelectInputIcon> icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), nullptr);
    std::vector<wxString> lines;
    for (const auto& line : log.lines())
        if (line.text.StartsWith("SelectInputIcon::SelectInputIcon"))
            lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<wxString>{"SelectInputIcon::SelectInputIcon CTOR start",
                                            "SelectInputIcon::SelectInputIcon CTOR bef set",
                                            "SelectInputIcon::SelectInputIcon CTOR END"}));
    EXPECT_EQ(menuLabels(icon.getMenu()), (std::vector<wxString>{"None", "ECU", "File"}));
    EXPECT_TRUE(checked(icon, SelectInputIcon::ID_NONE));
    // No picture is on the layer yet, because without a manager there is no input to choose one
    // for.
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), nullptr);
    EXPECT_EQ(icon.getInputId(), 0);
    // Setting no manager again is allowed and leaves the id at 0.
    icon.setRTDataMgr(nullptr);
    EXPECT_EQ(icon.getInputId(), 0);

    // Without a manager the menu's commands are ignored.
    icon.setEventSource(&controller);
    // The controller is connected by now, so the empty call list shows that it is the missing
    // manager that stops the command.
    command(&icon, SelectInputIcon::ID_ECU);
    EXPECT_TRUE(controller.calls.empty());
    icon.initBitmap();
    press(&icon);
    EXPECT_EQ(shownColour(icon), kPressed);
    release(&icon);
    EXPECT_EQ(shownColour(icon), kNormal);
    EXPECT_EQ(icon.popped.size(), 1u);
}

TEST_F(SelectInputTest, CurrentInputChecksItsEntryAndShowsItsPicture)
{
    SelectInputIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &manager);
    struct Case
    {
        int id;
        int checkedId;
        // Compared as a pointer: the layer must be the icon's own bitmap object and not one that
        // looks the same.
        wxBitmapLayer* shown;
    };
    // From a known start, each id in turn; -1: the check marks stay as they were.
    const Case cases[] = {
        {0, SelectInputIcon::ID_NONE, icon.getNoneBitmap()}, {2, SelectInputIcon::ID_FILE, icon.getFileBitmap()},
        {1, SelectInputIcon::ID_FILE, icon.getEcuBitmap()},  {4, SelectInputIcon::ID_ECU, icon.getEcuBitmap()},
        {7, SelectInputIcon::ID_FILE, icon.getFileBitmap()}, {12, SelectInputIcon::ID_ECU, icon.getEcuBitmap()},
        {11, SelectInputIcon::ID_ECU, icon.getEcuBitmap()},  {5, SelectInputIcon::ID_ECU, icon.getEcuBitmap()},
    };
    // One icon goes through all rows, so their order counts: id 2 checks File, id 1 after it shows
    // the ECU picture while File stays checked, and id 4 then moves the check to ECU.
    for (const Case& c : cases)
    {
        input.id = c.id;
        icon.refreshInput();
        EXPECT_TRUE(checked(icon, c.checkedId)) << c.id;
        EXPECT_EQ(icon.getLayerHandler()->getLayer(0), c.shown) << c.id;
    }
    // An id the icon does not know leaves "input.png" on show after a release.
    Recording<SelectInputIcon> unknown(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &manager);
    input.id = 11;
    release(&unknown);
    EXPECT_EQ(unknown.getLayerHandler()->getLayer(0), unknown.getNormalBitmap());
}

TEST_F(SelectInputTest, EcuEventsShowTheConnectionUntilTheNextRefresh)
{
    SelectInputIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &manager);
    icon.setEventSource(&controller);
    // Both events report state 1 before the connected picture is expected; the steps below take
    // one of them back at a time.
    controller.post<ECUCommEvent>(1);
    controller.post<ECUEvent>(1);
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getEcuConnectedBitmap());
    controller.post<ECUEvent>(2);
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getEcuNotConnectedBitmap());
    // Returns the ECU event to 1, so that it is the communication event's 0 that ends the
    // connection this time.
    controller.post<ECUEvent>(1);
    controller.post<ECUCommEvent>(0);
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getEcuNotConnectedBitmap());
    input.id = 0;
    // The refresh goes by the input's id again, and 0 replaces the connection picture with the one
    // for no input.
    icon.refreshInput();
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getNoneBitmap());

    // The controller's other handlers still see the events.
    int after = 0;
    // A source of its own keeps the first icon out of the count. It is declared before the second
    // icon and so outlives it.
    IconController source;
    SelectInputIcon second(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &manager);
    // Bound before the icon is connected, because wxWidgets calls the handler bound last first.
    // The icon's handlers thus come ahead of these, and the count reaches 3, one for each kind of
    // event, only if they pass the event on.
    source.Bind(wxEVT_ECU, [&](ECUEvent& event) { ++after; event.Skip(); });
    source.Bind(wxEVT_GPS, [&](GPSEvent& event) { ++after; event.Skip(); });
    source.Bind(wxEVT_ECU_LOG, [&](ECULogEvent& event) { ++after; event.Skip(); });
    second.setEventSource(&source);
    source.post<ECUEvent>(1);
    source.post<GPSEvent>(1);
    source.post<ECULogEvent>(1);
    EXPECT_EQ(after, 3);
}

TEST_F(SelectInputTest, ChoicesActOnTheControllerAndACancelledFileDialogCallsNothing)
{
    SelectInputIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &manager);
    // Without a controller the choices only refresh.
    input.id = 2;
    // ECU is chosen but the file picture appears: the refresh shows what the input reports, here
    // id 2, and not the entry picked.
    command(&icon, SelectInputIcon::ID_ECU);
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getFileBitmap());

    icon.setEventSource(&controller);
    const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU, false);
    // Removed so that the check further down can tell that choosing File creates it. wxRmdir takes
    // away only an empty folder.
    if (wxDirExists(folder))
        wxRmdir(folder);
    {
        ModalRecorder answer(wxID_CANCEL);
        command(&icon, SelectInputIcon::ID_FILE);
        ASSERT_EQ(answer.shown.size(), 1u);
        EXPECT_EQ(answer.shown[0].caption, "Open file");
    }
    // The folder is made even though the dialog was cancelled.
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_TRUE(controller.calls.empty());

    // Choosing None makes no call to the controller, although one is connected.
    command(&icon, SelectInputIcon::ID_NONE);
    EXPECT_TRUE(controller.calls.empty());
    // This controller only notes calls and changes no input, so the id of the ECU input is set by
    // hand before the command; the refresh then finds 12 and checks ECU.
    input.id = 12;
    command(&icon, SelectInputIcon::ID_ECU);
    // The device is started before the ECU is selected as input, and the comparison holds that
    // order fast.
    EXPECT_EQ(controller.calls, (std::vector<wxString>{"start", "ecu"}));
    EXPECT_TRUE(checked(icon, SelectInputIcon::ID_ECU));
}
