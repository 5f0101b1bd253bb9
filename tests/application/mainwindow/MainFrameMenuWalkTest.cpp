// Every item of the main window's menu bar, chosen as a user chooses it, against the simulated
// K5 playing the shipped sample firmware: once connected, once with a log open, in both
// builds. Each item must open a window or a dialog, change what the window shows or write a
// file; one that shows nothing fails with its label, and so does one whose box is an error,
// whatever its title. The K5 has its tools, SD card included, as the simulator program plays it.
#include "application/mainwindow/MainFrame.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/MainGuiConfig.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SampleEcuTools.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SampleK5Window.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The program's error boxes carry many titles ("Error", "ERROR!", "Timeout!", "TableMapper
// Error", "Can't save config!", ...): the error icon tells them, and for a box drawn without a
// standard style (the canvas box) the title does.
bool isErrorBox(wxDialog* dialog)
{
    const bool canvasBox = dynamic_cast<bcMessageDialog*>(dialog) != nullptr;
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (!canvasBox && !box)
        return false;
    if (box && (box->GetMessageDialogStyle() & wxICON_ERROR))
        return true;
    const wxString title = dialog->GetTitle().Lower();
    return title.Contains("error") || title.StartsWith("timeout");
}

// Answers every modal at once and keeps its title: the ECU gets a name on its first
// connection, a log opened while online is opened, everything else is cancelled.
class WalkDialogs : public wxModalDialogHook
{
public:
    WalkDialogs() { Register(); }
    ~WalkDialogs() override { Unregister(); }

    std::vector<wxString> titles;
    // Whether the box of the same place in titles is an error.
    std::vector<bool> errors;

protected:
    int Enter(wxDialog* dialog) override
    {
        wxString title = dialog->GetTitle();
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            title += ": " + box->getMessage();
        else if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            title += ": " + box->GetMessage();
        titles.push_back(title.empty() ? wxString(dialog->GetClassInfo()->GetClassName()) : title);
        errors.push_back(isErrorBox(dialog));
        if (auto* name = dynamic_cast<wxTextEntryDialog*>(dialog))
        {
            name->SetValue("bench");
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            if (box->getMessage().StartsWith("ECU is online!"))
                return wxYES;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// One menu item as the user finds it.
struct Item
{
    int id;
    wxString path;
};

void collect(wxMenu* menu, const wxString& path, std::vector<Item>& items)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        const wxString here = path + " > " + item->GetItemLabelText();
        if (wxMenu* submenu = item->GetSubMenu())
            collect(submenu, here, items);
        else
            items.push_back({item->GetId(), here});
    }
}

// What a chosen item may change, as the user sees it.
struct Snapshot
{
    // Known by weak references: a window that went can leave its address to a new one.
    std::vector<wxWeakRef<wxWindow>> windows;
    bool holds(const wxWindow* w) const
    {
        return std::any_of(windows.begin(), windows.end(), [w](const wxWeakRef<wxWindow>& was) { return was.get() == w; });
    }
    size_t modals = 0;
    bool fullScreen = false;
    wxRect rect;
    std::vector<wxString> status;
    // The picture of field 0, which a marker added to the running log changes.
    wxString statusIcon;
    int input = wxID_NONE;
    wxString groupMode;
    wxString groupPlacement;
    size_t markers = 0;
    bool logEmpty = false;
    int toolBarsShown = 0;
    int panes = 0;
    std::set<wxString> files;
};

class MainFrameMenuWalkTest : public SampleK5Window
{
protected:
    MainFrameMenuWalkTest()
    {
        // The program's start-up adds the help books.
        HelpHelper::addBook(DirHelper::getDir(DirHelper::DIR_HELP, true) + "../help2/quortune.hhp");
    }
    ~MainFrameMenuWalkTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    void start(bool console)
    {
        BuildVariant::setConsole(console);
        SampleK5Window::start();
    }

    UserLogWindow* logWindow() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane ? pane->getLogWindow() : nullptr;
    }

    int toolBarsShown() const
    {
        wxAuiManager* manager = frame->getFrameLayoutHandler()->getManager();
        int shown = 0;
        for (wxToolBar* bar : frame->getFrameLayoutHandler()->getToolBars())
            shown += manager && manager->GetPane(bar).IsOk() && manager->GetPane(bar).IsShown() ? 1 : 0;
        return shown;
    }

    Snapshot snapshot() const
    {
        Snapshot s;
        for (wxWindow* w : wxTopLevelWindows)
            if (w != frame.get() && w->IsShown() && !w->IsBeingDeleted())
                s.windows.emplace_back(w);
        s.modals = dialogs.titles.size();
        if (!frame)
            return s;
        s.fullScreen = frame->IsFullScreen();
        s.rect = frame->GetRect();
        // Field 4 is the live-data rate, which changes by itself.
        for (int field : {1, 2, 3})
            s.status.push_back(frame->getQuorStatusBar()->GetStatusText(field));
        s.statusIcon = frame->getQuorStatusBar()->getStatusTextDesc(0).m_iconFile;
        for (wxMenuItem* item : frame->getInputSourceMenu()->GetMenuItems())
            if (item->IsChecked())
                s.input = item->GetId();
        if (ConfigFile* config = getConfigFile(0))
        {
            s.groupMode = config->read("/environment/gauge_groups_behav", wxString());
            s.groupPlacement = config->read("/environment/gauge_groups_float_behav", wxString());
        }
        s.markers = log.countContaining("MainFrame::OnGaugeGroupTest()") + log.countContaining("auipane(");
        s.logEmpty = logWindow() && logWindow()->ToText().Trim().empty();
        s.toolBarsShown = toolBarsShown();
        if (wxAuiManager* manager = frame->getFrameLayoutHandler()->getManager())
        {
            wxAuiPaneInfoArray& all = manager->GetAllPanes();
            for (size_t i = 0; i < all.GetCount(); ++i)
                s.panes += all[i].IsShown() ? 1 : 0;
        }
        if (wxAuiMDIClientWindow* client = frame->GetClientWindow())
            s.panes += static_cast<int>(client->GetPageCount()) * 100;
        wxArrayString files;
        wxDir::GetAllFiles(writable.path(), &files);
        s.files.insert(files.begin(), files.end());
        return s;
    }

    // What changed from the snapshot, or "" when nothing the user sees did.
    static std::string changed(const Snapshot& before, const Snapshot& now)
    {
        std::string what;
        for (const wxWeakRef<wxWindow>& w : now.windows)
            if (w && !before.holds(w.get()))
                what += " window \"" + w->GetLabel().ToStdString() + "\"";
        if (now.modals > before.modals)
            what += " dialog";
        if (now.fullScreen != before.fullScreen)
            what += " full screen";
        if (now.rect != before.rect)
            what += " geometry";
        if (now.status != before.status || now.statusIcon != before.statusIcon)
            what += " status bar";
        if (now.input != before.input)
            what += " input";
        if (now.groupMode != before.groupMode || now.groupPlacement != before.groupPlacement)
            what += " gauge-group setting";
        if (now.markers > before.markers)
            what += " log lines";
        if (now.logEmpty && !before.logEmpty)
            what += " log cleared";
        if (now.toolBarsShown > before.toolBarsShown)
            what += " tool bars";
        if (now.panes != before.panes)
            what += " panes or tabs";
        for (const wxString& file : now.files)
            if (!before.files.count(file))
            {
                what += " file " + file.ToStdString();
                break;
            }
        return what;
    }

    // The state each item is chosen in: something for it to change.
    void prepare(int id)
    {
        if (id == MF_CLEAR_LOG_WINDOW)
            UserLog::log(0, "a line to clear");
        // A marker goes into a running log.
        if (id == MF_ADD_LOG_MARKER && !frame->getController()->isLogging())
            frame->getController()->toggleLogging(true);
        if (id == MF_RESET_TOOLBAR_LAYOUT)
        {
            wxAuiManager* manager = frame->getFrameLayoutHandler()->getManager();
            const std::vector<wxToolBar*>& bars = frame->getFrameLayoutHandler()->getToolBars();
            if (manager && !bars.empty())
            {
                manager->GetPane(bars.front()).Hide();
                manager->Update();
            }
        }
        EventPump::forMs(50);
    }

    // Rows whose job needs what a fresh tree or the state cannot give, and which say so.
    static bool errorExpected(const std::string& phase, const wxString& path)
    {
        // The web tool has no update server to ask on a fresh tree and names the setting it
        // lacks; with a log as the input the ECU's configuration cannot be read, and saving it
        // says to connect first.
        return path.EndsWith("Firmware web tool") ||
               (phase == "log open" && path == "File > Save Config file");
    }

    // A click on the item: the toolkit flips a check or radio item, then sends the command.
    void choose(int id)
    {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        wxMenu* menu = item ? item->GetMenu() : frame->getInputSourceMenu();
        if (!item)
            item = frame->getInputSourceMenu()->FindItem(id);
        int checked = -1;
        if (item->IsCheckable())
        {
            item->Check(item->GetKind() == wxITEM_RADIO ? true : !item->IsChecked());
            checked = item->IsChecked() ? 1 : 0;
        }
        menu->SendEvent(id, checked);
    }

    // A window that shows work in progress belongs to who does the work, which takes it
    // away when done; nobody else may close it.
    static bool isBusyWindow(wxWindow* w)
    {
        const wxString title = w->GetLabel();
        return dynamic_cast<wxGenericProgressDialog*>(w) != nullptr || title == "QuorTune init" ||
               title == "Download config in progress!";
    }

    // Closes what the item opened and puts the window back, so the next item starts alike.
    void tidy()
    {
        const auto opened = [&] {
            std::vector<wxWindow*> windows;
            for (wxWindow* w : wxTopLevelWindows)
                if (w != frame.get() && w->IsShown() && !w->IsBeingDeleted() && !before.holds(w))
                    windows.push_back(w);
            return windows;
        };
        for (wxWindow* w : opened())
            if (!isBusyWindow(w))
                // As the user closes it: its owner hears of it.
                w->Close(true);
        wxTheApp->Yield(true);
        EventPump::until(
            [&] {
                for (wxWindow* w : opened())
                    if (isBusyWindow(w))
                        return false;
                return true;
            },
            30000);
        if (frame && frame->IsFullScreen())
            frame->applyFullScreen(false);
        if (frame)
            frame->SetSize(wxRect(20, 20, 1000, 700));
        EventPump::forMs(50);
    }

    // The item at the path now, or none.
    Item current(const wxString& path) const
    {
        std::vector<Item> items;
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            collect(bar->GetMenu(i), bar->GetMenuLabelText(i), items);
        collect(frame->getInputSourceMenu(), "input source", items);
        for (const Item& item : items)
            if (item.path == path)
                return item;
        return {wxID_NONE, path};
    }

    // Chooses every enabled item and expects an effect; a disabled one must be a command that
    // cannot act now. Items chosen last change the input or end the window.
    void walk(const char* phase, bool needOnline)
    {
        std::vector<Item> items;
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            collect(bar->GetMenu(i), bar->GetMenuLabelText(i), items);
        std::vector<Item> inputs;
        collect(frame->getInputSourceMenu(), "input source", inputs);
        const int late[] = {MF_ORBEL_EMERGENCY_REVIVAL, MF_EXIT};
        std::vector<Item> order;
        for (const Item& item : items)
            if (std::find(std::begin(late), std::end(late), item.id) == std::end(late))
                order.push_back(item);
        order.insert(order.end(), inputs.begin(), inputs.end());
        for (int id : late)
            for (const Item& item : items)
                if (item.id == id)
                    order.push_back(item);

        for (const Item& item : order)
        {
            SCOPED_TRACE(std::string(phase) + ": " + item.path.ToStdString());
            if (!frame)
                break;
            if (exitHeld && item.id == MF_EXIT)
                continue;
            if (needOnline)
                EventPump::until([&] { return online(); }, 30000);
            // The description's menus are made again with new ids by a rebuild.
            const Item now = current(item.path);
            wxMenuItem* found = frame->GetMenuBar()->FindItem(now.id);
            if (!found)
                found = frame->getInputSourceMenu()->FindItem(now.id);
            ASSERT_NE(found, nullptr) << "the item went away";
            const int id = found->GetId();
            // The choice may rebuild the menu and free the item (a recent file opened).
            const bool isCheck = found->GetKind() == wxITEM_CHECK;
            const MainFrameCommand* row = MainFrameCommands::find(id);
            if (!found->IsEnabled())
            {
                // Information lines, and commands that cannot act in this state.
                if (row)
                {
                    EXPECT_FALSE(frame->isCommandAvailable(*row)) << "disabled although it can act";
                }
                disabled.push_back(item.path);
                continue;
            }
            // Items of others (tool bars, fixed tabs, gauge groups, recent files) have no row.
            if (row)
            {
                EXPECT_TRUE(MainFrame::isRowShown(*row));
            }
            if (found->GetKind() == wxITEM_RADIO && found->IsChecked())
            {
                // The current choice of a radio group is what the group already shows.
                currentChoices.push_back(item.path);
                continue;
            }
            if (item.path.Contains("Recent log files") &&
                frame->getQuorStatusBar()->GetStatusText(2) == " Log: " + wxFileName(item.path).GetName())
            {
                // The log that is open already.
                currentChoices.push_back(item.path);
                continue;
            }
            // Where a crash happened, in the test's output.
            std::cerr << "choosing " << phase << ": " << item.path << std::endl;
            prepare(id);
            before = snapshot();
            const wxWeakRef<MainFrame> window(frame.get());
            choose(id);
            std::string effect;
            const bool seen = EventPump::until(
                [&] {
                    if (!window)
                        return true;
                    effect = changed(before, snapshot());
                    return !effect.empty();
                },
                10000);
            if (!window)
            {
                // Exit in the console build: the window closed.
                EXPECT_EQ(id, MF_EXIT);
                frame.Release();
                break;
            }
            EXPECT_TRUE(seen) << "\"" << item.path << "\" shows nothing";
            // What the boxes said, and none of them an error on the shipped sample.
            for (size_t i = before.modals; i < dialogs.titles.size(); ++i)
            {
                const wxString& said = dialogs.titles[i];
                effect += " [" + said.ToStdString() + "]";
                if (dialogs.errors[i] && !errorExpected(phase, item.path))
                    ADD_FAILURE() << "\"" << item.path << "\" says " << said;
            }
            effects.push_back(item.path.ToStdString() + ":" + effect);
            // A check item is set back as it was.
            if (isCheck)
                choose(id);
            tidy();
        }
    }

    // Opens the shipped example log as the input, as the File menu does.
    // A copy of it first, so that the recent logs hold one that is not open.
    void openExampleLog()
    {
        const wxString example = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
        const wxString copy = writable.path() + "/other-example.quorlog";
        ASSERT_TRUE(wxCopyFile(example, copy));
        for (const wxString& path : {copy, example})
        {
            frame->openLog(path);
            const wxString shown = " Log: " + wxFileName(path).GetName();
            ASSERT_TRUE(EventPump::until([&] { return frame->getQuorStatusBar()->GetStatusText(2) == shown; }, 15000))
                << frame->getQuorStatusBar()->GetStatusText(2);
        }
        ASSERT_EQ(frame->getController()->getOfflineState(), 1);
        EventPump::forMs(300);
    }

    void walkBothStates(bool console)
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        start(console);
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EventPump::forMs(500);
        // Exit is chosen last, in the second walk only.
        walkWithoutExit("connected");
        openExampleLog();
        walk("log open", false);
        for (const std::string& effect : effects)
            std::cout << "  " << effect << "\n";
        for (const wxString& path : disabled)
            std::cout << "  disabled: " << path << "\n";
    }

    void walkWithoutExit(const char* phase)
    {
        // The window must outlive the first walk: Exit is left to the second.
        exitHeld = true;
        walk(phase, true);
        exitHeld = false;
    }

    WalkDialogs dialogs;
    // The K5's SD card, trigger log, output tests and configuration text, behind its pages.
    SampleEcuTools tools{ecu, firmware, persona ? &persona->megatune() : nullptr};
    LogCapture log;
    Snapshot before;
    bool exitHeld = false;
    bool wasConsole = BuildVariant::isConsole();
    std::vector<wxString> disabled;
    std::vector<wxString> currentChoices;
    std::vector<std::string> effects;
};
}

TEST_F(MainFrameMenuWalkTest, EveryItemOfTheWindowedBuildShowsSomething)
{
    walkBothStates(false);
    EXPECT_EQ(frame->GetMenuBar()->FindMenu("Dev"), wxNOT_FOUND);
}

TEST_F(MainFrameMenuWalkTest, EveryItemOfTheConsoleBuildShowsSomething)
{
    walkBothStates(true);
}

TEST_F(MainFrameMenuWalkTest, EcuCommandsFollowTheEcuAsItGoesAndComesBack)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    start(false);
    const int ecuCommands[] = {MF_CONFIG_UPLOAD, MF_FILTERED_CONFIG_UPLOAD, MF_CONFIG_VERIFY, MF_CONFIG_DOWNLOAD,
                               MF_CONFIG_DOWNLOAD_TO, MF_SD_SEARCH, MF_SD_LOG_START, MF_SD_LOG_STOP, MF_SD_LOG_ERASE};
    const auto all = [&](bool enabled) {
        for (int id : ecuCommands)
        {
            wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
            if (!item || item->IsEnabled() != enabled)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return all(true); }, 5000));
    // Commands that need no ECU stay as they are.
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(MF_FIRMWARE_UPLOAD));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(MF_SD_OPEN_IMAGE));

    // The ECU goes away (it hears nothing at a rate no host uses): the link reports it lost,
    // and the commands go grey.
    ecu.setBaudRate(1);
    EXPECT_TRUE(EventPump::until([&] { return all(false); }, 30000));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(MF_FIRMWARE_UPLOAD));

    // It comes back: the link finds it again, and so do the commands.
    ecu.setBaudRate(0);
    EXPECT_TRUE(EventPump::until([&] { return online(); }, 60000));
    EXPECT_TRUE(EventPump::until([&] { return all(true); }, 5000));
}
