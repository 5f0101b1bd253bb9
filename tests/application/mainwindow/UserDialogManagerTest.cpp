/*
 * Exercises the menus and dialog frames that a description adds to the main window. The fixture
 * fills the global MTConfigData, creates a real MainFrame and sends menu events to it; the manager
 * then opens frames, which the tests look up by menu id. Dialogs are also reached by name, through
 * showDialogByName() and the next and previous steps. A rebuild closes the frames, removes the
 * menus, builds and updates new ones and then restores the dialogs by name, because the ids
 * change. Several effects come from timers or pending events, so the tests pump events before
 * checking them.
 */
#include "shell/gui/UserDialogManager.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "formats/description/EditorEntry.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "tuning/editors/StaticViewersController.h"
#include "formats/expressions/RPNParser.h"
#include "application/mainwindow/MainFrame.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredEcuPort.h"
#include "support/TestPaths.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
// The description of these tests, in navigation order:
//   "Fuel" (new, position 2): fuelDlg, ghostDlg (no dialog, condition 1), ignDlg, separator,
//       nanDlg (condition that is not a number)
//   "File" (the main window's own): hiddenDlg - skipped
//   "Extras" (new, position 4): ignDlg again, lastDlg, zeroDlg (condition 0), missingDlg (no dialog)
void describe(MTConfigData& data, bool withLast = true)
{
    // May be called again on the same data: the menus are listed afresh, while dialogs already
    // present keep their title and fields.
    data.m_userMenus.clear();
    data.m_userMenus.addItem("Fuel", "fuelDlg", "Fuel settings");
    data.m_userMenus.addItem("Fuel", "ghostDlg", "Ghost", 0, "1");
    data.m_userMenus.addItem("Fuel", "ignDlg", "Ignition settings");
    data.m_userMenus.addItem("Fuel", "std_separator", "");
    // exp(1000) overflows to infinity, and infinity minus infinity is not a number.
    data.m_userMenus.addItem("Fuel", "nanDlg", "Not a number", 0, "exp(1000)-exp(1000)");
    data.m_userMenus.addItem("File", "hiddenDlg", "Hidden");
    data.m_userMenus.addItem("Extras", "ignDlg", "Ignition again");
    if (withLast)
        data.m_userMenus.addItem("Extras", "lastDlg", "Last one");
    data.m_userMenus.addItem("Extras", "zeroDlg", "Zero", 0, "0");
    data.m_userMenus.addItem("Extras", "missingDlg", "Missing");
    // ghostDlg and missingDlg are left out of this list, which is what makes them items without a
    // dialog.
    for (const char* name : {"fuelDlg", "ignDlg", "nanDlg", "hiddenDlg", "lastDlg", "zeroDlg"})
    {
        if (!data.m_userDialogs.findDialog(name))
            data.m_userDialogs.addDialog(name, wxString(name) + " title", 1);
        UserDialog* dialog = data.m_userDialogs.findDialog(name);
        if (dialog->m_fields.empty())
            dialog->addField("Value", wxString(name) + "_sym", wxString());
        // The index is replaced even for a dialog that was kept, so the entry points to the one
        // now in m_userDialogs.
        data.m_editorIndex[name].reset(new EditorEntry("dialog", dialog));
    }
    // The loop above has added lastDlg in either case; without its index entry and menu item it
    // counts as gone from the description.
    if (!withLast)
        data.m_editorIndex.erase("lastDlg");
}

class UserDialogManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings, icon, description and theme are prepared before the main frame is created.
        SettingsDir::writeFile(0, withStoredEcuPort("\n[gps]\nenabled=0\n"));
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(TestPaths::program("/graphics/icons/quorlogo-icon-16.png"), icons + "quorlogo-icon-16.png");
        describe(*MTConfigData::createGlobal());
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
        manager = frame->getUserDialogManager();
        manager->setFrameFactory(new UserDialogFrameFactory(dir.configDir() + "dialogLayout.db"));
        bar = frame->GetMenuBar();
        // Sets the items' enabled states; the user menus are already in the bar, with no
        // buildMenus() call needed here.
        manager->updateMenuItems(bar);
    }
    void TearDown() override
    {
        destroyMainFrame(frame);
        // Open dialog frames were made from the description's dialogs, so the windows go before
        // the description does.
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }

    // Gives wxNOT_FOUND when the menu or the item is missing. Ids change with a rebuild, so look
    // them up again after one.
    int idOf(const wxString& menu, const wxString& label) const { return bar->FindMenuItem(menu, label); }
    void choose(int id)
    {
        // The event goes straight to the frame, so a disabled item can be "chosen" too, which a
        // real menu would prevent.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(30);
    }
    // Null also when the open frame is of another type. Tests that expect no frame therefore ask
    // the manager directly.
    UserDialogFrame* openFrame(int id) const { return dynamic_cast<UserDialogFrame*>(manager->getOpenFrame(id)); }
    // Frames on screen with that title.
    static int framesTitled(const wxString& title)
    {
        int count = 0;
        // A closed top-level window can stay in this list until its delayed deletion, so windows
        // on their way out are not counted.
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetLabel() == title && !w->IsBeingDeleted())
                ++count;
        return count;
    }
    static int warningsShown(const wxString& text)
    {
        // Tells whether such a warning is open, as 1 or 0; several at once still give 1.
        return InfoWindow::findOpen(text, INFO_WINDOW_WARNING_NOTICE) ? 1 : 0;
    }

    SettingsDir dir;
    MainFrame* frame = nullptr;
    UserDialogManager* manager = nullptr;
    wxMenuBar* bar = nullptr;
};
}

TEST_F(UserDialogManagerTest, MenusGoInFromPositionTwoSkippingTheWindowsOwn)
{
    EXPECT_EQ(bar->GetMenuLabelText(2), "Fuel");
    // Position 3, between the two, belongs to a menu that is not the manager's, as the title list
    // below shows.
    EXPECT_EQ(bar->GetMenuLabelText(4), "Extras");
    EXPECT_EQ(manager->getMenuTitles(), wxArrayString(2, std::vector<wxString>{"Fuel", "Extras"}.data()));
    // The window's own File menu got no item and no table entry.
    EXPECT_EQ(idOf("File", "Hidden"), wxNOT_FOUND);
    EXPECT_EQ(manager->getMenuId("hiddenDlg"), wxNOT_FOUND);
    // Four items under Fuel and four under Extras. The separator and the skipped File item have no
    // id here, and ignDlg counts twice.
    EXPECT_EQ(manager->getMenuIds().size(), 8u);

    // Removal must take out the added menus and leave the window's own File menu with as many
    // items as before.
    const size_t fileItems = bar->GetMenu(bar->FindMenu("File"))->GetMenuItemCount();
    manager->removeMenus(bar);
    EXPECT_EQ(bar->FindMenu("Fuel"), wxNOT_FOUND);
    EXPECT_EQ(bar->FindMenu("Extras"), wxNOT_FOUND);
    ASSERT_NE(bar->FindMenu("File"), wxNOT_FOUND);
    EXPECT_EQ(bar->GetMenu(bar->FindMenu("File"))->GetMenuItemCount(), fileItems);
}

TEST_F(UserDialogManagerTest, ItemsFollowTheirDialogsAndConditions)
{
    // Where there is a condition it decides: Ghost is enabled without a dialog, Zero is disabled
    // despite having one. Without a condition the dialog decides, so Missing is disabled.
    const struct
    {
        const char* menu;
        const char* label;
        bool enabled;
    } rows[] = {{"Fuel", "Fuel settings", true}, {"Fuel", "Ghost", true},   {"Fuel", "Ignition settings", true},
                {"Fuel", "Not a number", true},  {"Extras", "Last one", true}, {"Extras", "Zero", false},
                {"Extras", "Missing", false}};
    // Not a number, and still an enabling value.
    ASSERT_TRUE(std::isnan(RPNParser().calculateValue("exp(1000)-exp(1000)")));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        wxMenuItem* item = bar->FindItem(idOf(row.menu, row.label));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsEnabled(), row.enabled);
    }
    // The value controls post this after each change; the conditions count again.
    bar->Enable(idOf("Extras", "Zero"), true);
    // Both items are set against their conditions, so the refresh has to turn one off and the
    // other on.
    bar->Enable(idOf("Fuel", "Not a number"), false);
    wxCommandEvent refresh(wxEVT_REFRESH_USER_MENU);
    frame->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_FALSE(bar->IsEnabled(idOf("Extras", "Zero")));
    EXPECT_TRUE(bar->IsEnabled(idOf("Fuel", "Not a number")));
    // Chosen anyway, an item without a dialog opens nothing.
    choose(idOf("Extras", "Missing"));
    EXPECT_EQ(manager->getOpenFrame(idOf("Extras", "Missing")), nullptr);
}

TEST_F(UserDialogManagerTest, OneFramePerItemBroughtBackWhenChosenAgain)
{
    const int id = idOf("Fuel", "Fuel settings");
    choose(id);
    UserDialogFrame* first = openFrame(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMenuId(), id);
    first->Iconize(true);
    // Started after the first opening, so a showDialog() line in it could come from the second
    // choice alone.
    LogCapture log;
    choose(id);
    EXPECT_EQ(openFrame(id), first);
    EXPECT_EQ(framesTitled("fuelDlg title"), 1);
    EXPECT_EQ(log.countContaining("UserDialogManager::showDialog()"), 0u);
    EXPECT_EQ(manager->getRestoreNames().count("fuelDlg"), 1u);
}

TEST_F(UserDialogManagerTest, DialogUnderTwoItemsOpensByNameUnderTheLaterOne)
{
    // The name stands under two items but leads to a single id, here that of "Ignition again" in
    // Extras.
    manager->showDialogByName("ignDlg", "");
    EXPECT_EQ(manager->getOpenFrame(idOf("Fuel", "Ignition settings")), nullptr);
    ASSERT_NE(openFrame(idOf("Extras", "Ignition again")), nullptr);
}

TEST_F(UserDialogManagerTest, ParametersGoToTheFrameThatTakesThemOnly)
{
    // An empty part between commas is kept as an empty parameter, whereas an empty text means no
    // parameters rather than one empty one.
    const struct
    {
        const char* text;
        std::vector<wxString> params;
    } rows[] = {{"a,,b", {"a", "", "b"}}, {"", {}}, {"x", {"x"}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        manager->showDialogByName("fuelDlg", row.text);
        UserDialogFrame* frame = openFrame(idOf("Fuel", "Fuel settings"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(std::vector<wxString>(frame->m_dialogParams.begin(), frame->m_dialogParams.end()), row.params);
        // Closing the frame makes the next row open a new one, which has to take its own
        // parameters.
        manager->closeDialog(idOf("Fuel", "Fuel settings"), false);
        EventPump::forMs(20);
    }
    // Parameters for a name without a menu item are not left for the next frame.
    manager->showDialogByName("noSuchDialog", "p,q");
    choose(idOf("Extras", "Last one"));
    ASSERT_NE(openFrame(idOf("Extras", "Last one")), nullptr);
    EXPECT_TRUE(openFrame(idOf("Extras", "Last one"))->m_dialogParams.empty());
    EXPECT_TRUE(manager->getPendingParams().empty());
}

TEST_F(UserDialogManagerTest, NextStepsOverAnItemWithoutDialogWithOneWarning)
{
    // Between these two lies ghostDlg, which is enabled by its condition but has no dialog. The
    // step from fuelDlg meets it first, warns, and goes on to ignDlg.
    const int fuel = idOf("Fuel", "Fuel settings");
    const int ign = idOf("Fuel", "Ignition settings");
    choose(fuel);
    ASSERT_NE(openFrame(fuel), nullptr);
    const wxString warning = "Could not find dialog after the fuelDlg dialog";
    // Taken before the step. The check below asks for 180 of the 200 ms, which leaves slack for a
    // timer that fires slightly early.
    const auto start = std::chrono::steady_clock::now();
    // What ">" and Page Down of the dialog do.
    openFrame(fuel)->m_stViewersCtrl->nextDialog();
    // At this point the old frame is closed and the new one is still waiting for the timer, so
    // neither is open.
    EXPECT_EQ(manager->getOpenFrame(fuel), nullptr);
    EXPECT_EQ(manager->getOpenFrame(ign), nullptr);
    EXPECT_EQ(warningsShown(warning), 1);
    ASSERT_TRUE(EventPump::until([&] { return manager->getOpenFrame(ign) != nullptr; }, 3000));
    // The next dialog opens on a timer of 200 ms, started after this clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
    // The names to restore follow the step: the dialog left behind is dropped and the new one is
    // added.
    EXPECT_EQ(manager->getRestoreNames().count("fuelDlg"), 0u);
    EXPECT_EQ(manager->getRestoreNames().count("ignDlg"), 1u);
}

TEST_F(UserDialogManagerTest, NextWithOnlyDisabledItemsAfterItDoesNothing)
{
    // After lastDlg come zeroDlg and missingDlg, both disabled. Disabled items are passed over
    // silently, so missingDlg causes no warning although it lacks a dialog as ghostDlg does.
    const int last = idOf("Extras", "Last one");
    choose(last);
    ASSERT_NE(openFrame(last), nullptr);
    manager->changeToNextDialog("lastDlg");
    // Longer than the 200 ms timer, so a step started by mistake would have taken effect by now.
    EventPump::forMs(300);
    EXPECT_NE(openFrame(last), nullptr);
    EXPECT_EQ(warningsShown("Could not find dialog after the lastDlg dialog"), 0);
}

TEST_F(UserDialogManagerTest, PreviousOpensTheNeighbourAfterTheTimer)
{
    // The separator lies between these two items and is stepped over.
    const int nan = idOf("Fuel", "Not a number");
    const int ign = idOf("Fuel", "Ignition settings");
    choose(nan);
    manager->changeToPreviousDialog("nanDlg");
    EXPECT_EQ(manager->getOpenFrame(nan), nullptr);
    EXPECT_TRUE(EventPump::until([&] { return manager->getOpenFrame(ign) != nullptr; }, 3000));
}

TEST_F(UserDialogManagerTest, EndsOfTheOrderAlsoAfterARebuild)
{
    // The first round looks at the menus as SetUp() left them, the second at the rebuilt ones.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_FALSE(manager->hasPreviousDialog("fuelDlg"));
        EXPECT_TRUE(manager->hasNextDialog("fuelDlg"));
        EXPECT_FALSE(manager->hasNextDialog("missingDlg"));
        EXPECT_TRUE(manager->hasPreviousDialog("missingDlg"));
        // Enabled or not, a later item counts.
        EXPECT_TRUE(manager->hasNextDialog("lastDlg"));
        // hiddenDlg was skipped with the File menu and has no place in the order, so it has no
        // neighbour on either side.
        EXPECT_FALSE(manager->hasNextDialog("hiddenDlg"));
        EXPECT_FALSE(manager->hasPreviousDialog("hiddenDlg"));
        // The order matters: frames close while their ids still belong to menus, and dialogs are
        // restored last, once the new ids exist.
        manager->closeAllDialog();
        manager->removeMenus(bar);
        manager->buildMenus(bar, -1);
        manager->updateMenuItems(bar);
        manager->restoreDialogs();
    }
}

TEST_F(UserDialogManagerTest, RebuildReopensUnderNewIdsAndDropsVanishedNames)
{
    choose(idOf("Fuel", "Fuel settings"));
    choose(idOf("Extras", "Last one"));
    const int oldFuel = idOf("Fuel", "Fuel settings");
    LogCapture log;
    manager->closeAllDialog();
    EventPump::forMs(30);
    EXPECT_EQ(manager->getOpenFrame(oldFuel), nullptr);
    // closeAllDialog() closes the frames but keeps their names, which restoreDialogs() needs
    // later. A frame closed by the user loses its name instead.
    EXPECT_EQ(manager->getRestoreNames().size(), 2u);
    manager->removeMenus(bar);
    // The description changes while no user menus stand, so the new ones are built without
    // lastDlg.
    describe(*MTConfigData::getGlobal(), false);
    manager->buildMenus(bar, -1);
    manager->updateMenuItems(bar);
    manager->restoreDialogs();
    const int newFuel = idOf("Fuel", "Fuel settings");
    EXPECT_NE(newFuel, oldFuel);
    EXPECT_NE(openFrame(newFuel), nullptr);
    EXPECT_EQ(manager->getRestoreNames().count("lastDlg"), 0u);
    // The vanished name is logged once and dropped, so a later restore does not try it again.
    EXPECT_EQ(log.count("UserDialogManager::restoreDialogs() - dialog removed: lastDlg"), 1u);
    EXPECT_EQ(framesTitled("fuelDlg title"), 1);
}

TEST_F(UserDialogManagerTest, FrameClosedByTheUserIsForgotten)
{
    const int fuel = idOf("Fuel", "Fuel settings");
    choose(fuel);
    UserDialogFrame* f = openFrame(fuel);
    ASSERT_NE(f, nullptr);
    // The weak reference turns null when the window is destroyed; the plain pointer f would dangle
    // and must not be used after the close.
    wxWeakRef<wxWindow> ref(f);
    // An unforced close passes through the frame's close handling, as a click on its close button
    // would.
    f->Close(false);
    EventPump::until([&] { return !ref; }, 3000);
    EXPECT_EQ(manager->getOpenFrame(fuel), nullptr);
    EXPECT_EQ(manager->getRestoreNames().count("fuelDlg"), 0u);
    choose(fuel);
    EXPECT_NE(openFrame(fuel), nullptr);
}

// Opening a log reads the description again before the menus are built anew: an item chosen
// in between opens the dialog of the description read, never one of the description before.
TEST_F(UserDialogManagerTest, AnItemChosenBeforeTheMenusAreRebuiltOpensTheDescriptionReadAgain)
{
    const int fuel = idOf("Fuel", "Fuel settings");
    const int last = idOf("Extras", "Last one");
    MTConfigData& data = *MTConfigData::getGlobal();
    // Index entries were created with pointers to the dialogs, so they are cleared before the
    // dialogs themselves.
    data.m_editorIndex.clear();
    data.m_userDialogs.clear();
    // Added ahead of describe(), which keeps a dialog it finds. The new title is what tells the
    // description read again from the one before.
    data.m_userDialogs.addDialog("fuelDlg", "fuelDlg read again", 1);
    // The menu bar is deliberately not rebuilt, so both ids taken above still belong to items in
    // it.
    describe(data, false);
    choose(fuel);
    ASSERT_NE(openFrame(fuel), nullptr);
    EXPECT_EQ(framesTitled("fuelDlg read again"), 1);
    EXPECT_EQ(framesTitled("fuelDlg title"), 0);
    // Gone from the description read: the item opens nothing until the menus follow.
    choose(last);
    EXPECT_EQ(manager->getOpenFrame(last), nullptr);
    EXPECT_EQ(framesTitled("lastDlg title"), 0);
}
