// The main tool bar's link and input tools in the running window, against the simulated K5 of
// the shipped sample firmware: they follow the ECU as it falls silent and comes back, as the
// user switches the link with the online/offline button and its menu, and the input tool
// follows the input whoever selected it.
#include "application/mainwindow/MainFrameCommands.h"

#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/TbTbDevices.h"
#include "shell/toolbars/TbTbECUState.h"
#include "shell/toolbars/TbTbInputSource.h"
#include "shell/toolbars/TbTbSerialMode.h"

#include "support/SampleK5Window.h"
#include "support/ToolIcons.h"

#include <wx/toolbar.h>

#include <cstring>
#include <iterator>
#include <ostream>

namespace
{
// What the link's tools show at one moment.
struct LinkLook
{
    wxString serialPicture;
    wxString serialHelp;
    bool onlineChecked = false;
    bool offlineChecked = false;
    wxString ecuStatePicture;
    wxString devicesHelp;

    bool operator==(const LinkLook& other) const
    {
        return serialPicture == other.serialPicture && serialHelp == other.serialHelp &&
               onlineChecked == other.onlineChecked && offlineChecked == other.offlineChecked &&
               ecuStatePicture == other.ecuStatePicture && devicesHelp == other.devicesHelp;
    }
};

std::ostream& operator<<(std::ostream& out, const LinkLook& look)
{
    return out << "{" << look.serialPicture << ", \"" << look.serialHelp << "\", online " << look.onlineChecked
               << ", offline " << look.offlineChecked << ", " << look.ecuStatePicture << ", \"" << look.devicesHelp
               << "\"}";
}

const LinkLook kOnline{"tbSerialModeOn48.png", "Set offline", true, false, "tbEcuState48-rt.png", "Device: K5"};
const LinkLook kLost{"tbSerialModeOff48.png", "Set online", false, true, "tbEcuState48-false.png",
                     "Device: not found"};
const LinkLook kStopped{"tbSerialModeOff48.png", "Set online", false, true, "tbEcuState48-offline.png",
                        "ECU Disabled!"};

class ToolBarLinkTest : public SampleK5Window
{
protected:
    // The tools of the bars as they stand: a rebuild for the connected ECU places new ones.
    template <class Tool>
    Tool* tool() const
    {
        for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
            if (auto* wanted = dynamic_cast<Tool*>(placed))
                return wanted;
        return nullptr;
    }
    // The picture of the named file the tool bar shows for the tool, or empty.
    static wxString pictureOf(QuorToolBarToolBase* placed, std::initializer_list<const char*> candidates)
    {
        if (placed == nullptr)
            return wxString();
        wxToolBar* bar = placed->getToolBar();
        const wxImage shown = bar->FindById(placed->getToolId())->GetNormalBitmap().ConvertToImage();
        for (const char* name : candidates)
        {
            const wxImage expected = toolIconAt(name, bar->GetToolBitmapSize().GetWidth());
            if (shown.IsOk() && expected.IsOk() && shown.GetSize() == expected.GetSize() &&
                std::memcmp(shown.GetData(), expected.GetData(), size_t(shown.GetWidth()) * shown.GetHeight() * 3) ==
                    0)
                return name;
        }
        return "another picture";
    }
    static wxString helpOf(QuorToolBarToolBase* placed)
    {
        return placed ? placed->getToolBar()->GetToolShortHelp(placed->getToolId()) : wxString();
    }
    LinkLook look() const
    {
        LinkLook now;
        now.serialPicture = pictureOf(tool<TbTbSerialMode>(), {"tbSerialModeOn48.png", "tbSerialModeOff48.png"});
        now.serialHelp = helpOf(tool<TbTbSerialMode>());
        wxMenu* menu = frame->getLinkMenu();
        now.onlineChecked = menu->IsChecked(menu->FindItem("Online"));
        now.offlineChecked = menu->IsChecked(menu->FindItem("Offline"));
        now.ecuStatePicture = pictureOf(tool<TbTbECUState>(), {"tbEcuState48-rt.png", "tbEcuState48-false.png",
                                                               "tbEcuState48-offline.png", "tbEcuState48-boot.png",
                                                               "tbEcuState48-locked.png"});
        now.devicesHelp = helpOf(tool<TbTbDevices>());
        return now;
    }
    bool looks(const LinkLook& expected, int ms)
    {
        return EventPump::until([&] { return look() == expected; }, ms);
    }
    // A click on the tool as the tool bar reports it.
    void click(QuorToolBarToolBase* placed, wxEventType type = wxEVT_TOOL)
    {
        ASSERT_NE(placed, nullptr);
        wxCommandEvent event(type, placed->getToolId());
        event.SetEventObject(placed->getToolBar());
        placed->getToolBar()->ProcessWindowEvent(event);
    }
    // An item of the link menu chosen where the button pops it up, over its tool bar: the
    // toolkit turns the check mark over before it reports the choice.
    void chooseLinkItem(const wxString& label)
    {
        auto* button = tool<TbTbSerialMode>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->getMenu(), frame->getLinkMenu());
        wxMenuItem* item = frame->getLinkMenu()->FindItem(frame->getLinkMenu()->FindItem(label));
        ASSERT_NE(item, nullptr);
        item->Check(!item->IsChecked());
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetInt(item->IsChecked() ? 1 : 0);
        event.SetEventObject(button->getToolBar());
        button->getToolBar()->ProcessWindowEvent(event);
    }
    wxString inputPicture() const
    {
        return pictureOf(tool<TbTbInputSource>(),
                         {"tbInputEcu48.png", "tbInputRawFile48.png", "tbInputNone48.png", "tbInputHighFile48.png"});
    }
};
} // namespace

TEST_F(ToolBarLinkTest, TheLinkToolsFollowTheK5FallingSilentAndComingBack)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    NameTheEcuHook dialogs;
    start();
    ASSERT_NE(tool<TbTbSerialMode>(), nullptr) << "the shipped main tool bar has the online/offline button";
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(looks(kOnline, 5000)) << look();

    struct Phase
    {
        const char* name;
        int baudRate;
        const LinkLook& expected;
        int ms;
    } phases[] = {
        {"the K5 falls silent", 1, kLost, 30000},
        {"the K5 answers again", 0, kOnline, 60000},
        {"silent once more", 1, kLost, 30000},
        {"and back", 0, kOnline, 60000},
    };
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.name);
        ecu.setBaudRate(phase.baudRate);
        EXPECT_TRUE(looks(phase.expected, phase.ms)) << look();
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(ToolBarLinkTest, TheButtonAndItsMenuSwitchTheLink)
{
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(looks(kOnline, 5000)) << look();
    QuorTuneController* controller = frame->getController();

    // The button: online it stops the link, offline it starts it.
    click(tool<TbTbSerialMode>());
    EXPECT_TRUE(looks(kStopped, 10000)) << look();
    EXPECT_FALSE(controller->isDeviceRunning());
    click(tool<TbTbSerialMode>());
    EXPECT_TRUE(controller->isDeviceRunning());
    EXPECT_TRUE(looks(kOnline, 30000)) << look();

    // Its menu: the marks show the link, not the last choice.
    chooseLinkItem("Online");
    EXPECT_TRUE(look() == kOnline) << "online already: " << look();
    chooseLinkItem("Offline");
    EXPECT_TRUE(looks(kStopped, 10000)) << look();
    EXPECT_FALSE(controller->isDeviceRunning());
    chooseLinkItem("Offline");
    EXPECT_TRUE(looks(kStopped, 300)) << "offline stays offline: " << look();
    chooseLinkItem("Online");
    EXPECT_TRUE(looks(kOnline, 30000)) << look();

    // While the K5 is silent the button shows offline; a click looks for it afresh.
    ecu.setBaudRate(1);
    ASSERT_TRUE(looks(kLost, 30000)) << look();
    click(tool<TbTbSerialMode>());
    EXPECT_TRUE(controller->isDeviceRunning()) << "still looking for the ECU";
    ecu.setBaudRate(0);
    EXPECT_TRUE(looks(kOnline, 60000)) << look();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(ToolBarLinkTest, TheInputToolFollowsTheInputWhoeverSelectedIt)
{
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    EXPECT_EQ(inputPicture(), "tbInputEcu48.png");
    QuorTuneController* controller = frame->getController();
    wxMenu* inputs = frame->getInputSourceMenu();
    const wxString log = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";

    // Not through the window's commands: the controller is asked straight, as the input icon
    // and the project tools ask it.
    struct Selection
    {
        const char* name;
        wxString file;
        const char* picture;
        int checkedItem;
    } selections[] = {
        {"a log file", log, "tbInputRawFile48.png", MF_OPEN_LOG},
        {"a log that cannot be read keeps the input", log + ".missing", "tbInputRawFile48.png", MF_OPEN_LOG},
        {"the ECU", wxString(), "tbInputEcu48.png", MF_INPUT_ECU},
        {"a log again", log, "tbInputRawFile48.png", MF_OPEN_LOG},
        {"and the ECU", wxString(), "tbInputEcu48.png", MF_INPUT_ECU},
    };
    const LinkLook* linkAfter[] = {&kStopped, &kStopped, &kOnline, &kStopped, &kOnline};
    for (size_t i = 0; i < std::size(selections); ++i)
    {
        const Selection& selection = selections[i];
        SCOPED_TRACE(selection.name);
        if (selection.file.empty())
            controller->selectInputECU();
        else
            controller->selectInputFile(selection.file);
        EXPECT_TRUE(EventPump::until([&] { return inputPicture() == selection.picture; }, 15000)) << inputPicture();
        EXPECT_TRUE(EventPump::until([&] { return inputs->IsChecked(selection.checkedItem); }, 3000));
        EXPECT_TRUE(looks(*linkAfter[i], 30000)) << look();
    }

    // The ECU as input when a log cannot be read: the input stays, the link was stopped to
    // read it, and the tools say so.
    controller->selectInputFile(log + ".missing");
    EXPECT_TRUE(looks(kStopped, 10000)) << look();
    EXPECT_EQ(inputPicture(), "tbInputEcu48.png");
    EXPECT_TRUE(inputs->IsChecked(MF_INPUT_ECU));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
