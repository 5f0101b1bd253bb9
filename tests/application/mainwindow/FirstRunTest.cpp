// The first run of a new user: the program tree as it ships, a fresh writable tree and the
// standalone simulator on a pty, as the run command starts them. The window connects, shows
// the firmware description's menus, opens a dialog from them, and what is changed there and
// burned is still in the ECU after the program and the simulator both restart.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/Symbol.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/InterpolationWidget.h"
#include "tuning/curves/InterpolationWidgetTextCtrl.h"
#include "formats/description/MTConfigData.h"
#include "tuning/editors/STViewerComboBox.h"
#include "tuning/editors/STViewerTextCtrl.h"
#include "toolkit/gaugestores/QuorFlagDesc.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/UserLogWindow.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/ChildProcess.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/SimulatorProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A dialog of the sample firmware and one of its values.
const wxString kMenu = "Settings";
const wxString kItem = "Idle and fan";
const wxString kDialogTitle = "Idle and fan";
const wxString kSymbol = "idleRpm";
// The field's window name is its label in the description.
const wxString kFieldLabel = "Idle speed";
constexpr double kChanged = 950;

// Names the ECU when the window asks, as a user does on the first connection, and refuses
// every other modal dialog, remembering its title: a first run asks nothing else.
class FirstRunDialogs : public wxModalDialogHook
{
public:
    FirstRunDialogs() { Register(); }
    ~FirstRunDialogs() override { Unregister(); }

    std::vector<wxString> unexpected;
    int namePrompts = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* name = dynamic_cast<wxTextEntryDialog*>(dialog))
        {
            ++namePrompts;
            name->SetValue("bench");
            return wxID_OK;
        }
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};


class FirstRunTest : public ::testing::Test
{
protected:
    FirstRunTest()
    {
        // The shipped program tree, read only; everything written goes to a fresh tree.
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TestPaths::programDir());
        ConfigBase::registerConfigFiles();
    }
    ~FirstRunTest() override
    {
        closeFrame();
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
        wxUnsetEnv("QUORDIR_RW");
    }

    void start(const std::string& pty)
    {
        // What the run command writes into a tree without a port.
        TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg",
                           "port=" + pty + "\ntimeout=200\n[gps]\nenabled=0\n");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(1000, 700), wxStringToStringHashMap());
        // As the application object does.
        frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory());
        frame->Show();
    }
    void closeFrame()
    {
        destroyMainFrame(frame);
        frame = nullptr;
        wxTheApp->Yield(true);
    }

    wxString logText() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane && pane->getLogWindow() ? pane->getLogWindow()->ToText() : wxString();
    }
    bool connected() const
    {
        return frame->getController()->isEcuConnected() && logText().Find("has been connected on port") != wxNOT_FOUND;
    }
    // The window started on the simulator's pty and connected to it.
    void connectTo(SimulatorProgram& simulator)
    {
        const std::string pty = simulator.waitForPty();
        ASSERT_FALSE(pty.empty()) << simulator.output();
        start(pty);
        ASSERT_TRUE(EventPump::until([&] { return connected(); }, 30000)) << logText();
    }
    // The menu's row chosen once it is in the bar, and the window of its title it opens.
    void openFromMenu(const wxString& menuTitle, const wxString& label, wxTopLevelWindow*& window)
    {
        int item = wxNOT_FOUND;
        ASSERT_TRUE(EventPump::until([&] { return (item = menuItem(menuTitle, label)) != wxNOT_FOUND; }, 10000))
            << menuTitles();
        wxCommandEvent click(wxEVT_MENU, item);
        frame->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(EventPump::until([&] { return (window = windowTitled(label)) != nullptr; }, 10000))
            << windowTitles();
    }
    int menuItem(const wxString& menuTitle, const wxString& label) const
    {
        return WindowLookup::menuItem(frame, menuTitle, label);
    }
    std::string menuTitles() const { return WindowLookup::menuTitles(frame); }
    static std::string windowTitles() { return WindowLookup::windowTitles(); }
    static wxTopLevelWindow* windowTitled(const wxString& title) { return WindowLookup::windowTitled(title); }
    static TableEditor* tableEditorIn(wxWindow* window) { return WindowLookup::childOf<TableEditor>(window); }
    static wxButton* buttonLabelled(wxWindow* window, const wxString& label)
    {
        return WindowLookup::buttonLabelled(window, label);
    }

    TempDir writable;
    TempDir scratch;
    MainFrame* frame = nullptr;
};
}

TEST_F(FirstRunTest, ConnectsShowsTheMenusAndKeepsABurnedValueAcrossRestarts)
{
    const wxString state = scratch.file("k5-state.bin");
    const Symbol* symbol = nullptr;
    double before = 0;
    {
        FirstRunDialogs dialogs;
        SimulatorProgram simulator(state.ToStdString(), scratch.file("sim1.out").ToStdString());
        ASSERT_NO_FATAL_FAILURE(connectTo(simulator));
        EXPECT_EQ(dialogs.namePrompts, 1);

        // The description's menus are in the bar, and one of them opens its dialog.
        int item = wxNOT_FOUND;
        ASSERT_TRUE(EventPump::until([&] { return (item = menuItem(kMenu, kItem)) != wxNOT_FOUND; }, 10000))
            << menuTitles();

        // The gauge descriptors came from the shipped files, copied into the fresh tree, and
        // none of the stores complained.
        GaugeDescManager* descriptors = GaugeDescManager::getInstance();
        ASSERT_NE(descriptors, nullptr);
        EXPECT_FALSE(descriptors->getDescriptors()->empty());
        EXPECT_EQ(descriptors->getSymbolTitle("rpm"), "Engine speed");
        EXPECT_EQ(descriptors->getFlagDescManager()->getFlagDesc("isRunning")->properties["title"].GetString(), "Engine");
        for (const char* name : {"GaugeDesc.s3db", "QuorFlags.s3db", "MultiGraphDesc.db", "DiffGaugeDesc.db"})
            EXPECT_TRUE(wxFileExists(writable.file(wxString("config/") + name))) << name;
        for (const char* complaint : {"cannot be loaded", "cannot be opened", "could not be read",
                                      "Database opening failed", "cannot be used"})
            EXPECT_EQ(logText().Find(complaint), wxNOT_FOUND) << complaint << "\n" << logText();

        wxCommandEvent click(wxEVT_MENU, item);
        frame->GetEventHandler()->ProcessEvent(click);
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(EventPump::until([&] { return (dialog = windowTitled(kDialogTitle)) != nullptr; }, 10000))
            << windowTitles();

        // A value changed in the dialog goes to the ECU and is burned there.
        STDataMgrFacade* data = frame->getUserDialogManager()->getDataMgr();
        symbol = MTConfigData::getGlobal()->getSymbol(kSymbol);
        ASSERT_NE(symbol, nullptr);
        before = static_cast<double>(data->getEcuValue(*symbol, 0, 0));
        // Typed into the dialog's field and applied with Enter, as a user does.
        auto* field = dynamic_cast<STViewerTextCtrl*>(dialog->FindWindow(kFieldLabel));
        ASSERT_NE(field, nullptr);
        field->SetFocus();
        field->ChangeValue(wxString::Format("%g", kChanged));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        ASSERT_TRUE(EventPump::until([&] { return data->getValue(*symbol, 0, 0) == kChanged; }, 5000))
            << static_cast<double>(data->getValue(*symbol, 0, 0));
        wxButton* burn = buttonLabelled(dialog, "Burn");
        ASSERT_NE(burn, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, burn->GetId());
        press.SetEventObject(burn);
        burn->GetEventHandler()->ProcessEvent(press);
        ASSERT_TRUE(EventPump::until([&] { return simulator.output().find("burn") != std::string::npos; }, 15000))
            << simulator.output();

        // A choice in another dialog has the main window refresh the description's menus.
        wxTopLevelWindow* sensorDialog = nullptr;
        ASSERT_NO_FATAL_FAILURE(openFromMenu(kMenu, "Sensors", sensorDialog));
        STViewerComboBox* choice = nullptr;
        for (wxWindow* child : sensorDialog->GetChildren())
            for (wxWindow* inner : child->GetChildren())
                if (!choice)
                    choice = dynamic_cast<STViewerComboBox*>(inner);
        ASSERT_NE(choice, nullptr);
        {
            LogCapture log;
            const wxString shown = choice->GetValue();
            wxCommandEvent pick(wxEVT_COMBOBOX, choice->GetId());
            pick.SetEventObject(choice);
            pick.SetString(shown);
            choice->GetEventHandler()->ProcessEvent(pick);
            EXPECT_TRUE(EventPump::until(
                [&] { return log.countContaining("-----MainFrame::OnRefreshUserMenu") > 0; }, 5000));
        }
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        closeFrame();
        MTConfigData::destroyGlobal();
    }
    ASSERT_NE(before, kChanged);

    // Both start again: the ECU keeps its name and the burned value.
    FirstRunDialogs dialogs;
    SimulatorProgram simulator(state.ToStdString(), scratch.file("sim2.out").ToStdString());
    ASSERT_NO_FATAL_FAILURE(connectTo(simulator));
    EXPECT_EQ(dialogs.namePrompts, 0);
    symbol = MTConfigData::getGlobal()->getSymbol(kSymbol);
    ASSERT_NE(symbol, nullptr);
    STDataMgrFacade* data = frame->getUserDialogManager()->getDataMgr();
    ASSERT_TRUE(EventPump::until([&] { return data->getEcuValue(*symbol, 0, 0) == kChanged; }, 15000))
        << static_cast<double>(data->getEcuValue(*symbol, 0, 0));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(FirstRunTest, ChoosingATableFromTheMenusOpensItsEditorOnTheEcusTable)
{
    FirstRunDialogs dialogs;
    SimulatorProgram simulator(scratch.file("k5-state.bin").ToStdString(), scratch.file("sim.out").ToStdString());
    ASSERT_NO_FATAL_FAILURE(connectTo(simulator));

    wxTopLevelWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Tuning", "Fuel table (VE)", window));
    TableEditor* editor = tableEditorIn(window);
    ASSERT_NE(editor, nullptr);
    auto* grid = dynamic_cast<QUORTableEditor*>(editor->getTableControl());
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(buttonLabelled(window, "Burn"), nullptr);

    // The ECU's table, its last row at the top.
    STDataMgrFacade* data = frame->getUserDialogManager()->getDataMgr();
    const Symbol* cells = MTConfigData::getGlobal()->getSymbol("v");
    ASSERT_NE(cells, nullptr);
    const int rows = cells->m_shape[1];
    const int columns = cells->m_shape[0];
    ASSERT_EQ(grid->getRowCount(), rows);
    ASSERT_EQ(grid->getColumnCount(), columns);
    const auto showsTheEcu = [&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (grid->getCellValue(rows - 1 - r, c) != double(data->getEcuValue(*cells, r, c)))
                    return false;
        return true;
    };
    EXPECT_TRUE(EventPump::until(showsTheEcu, 10000));
    // It follows the engine: its live names are asked for.
    RTDataMgrFacade* live = frame->getUserDialogManager()->getRTDataMgr();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(EventPump::until([&] { return live->getUseCount("rpm") > 0 && live->getUseCount("map") > 0; }, 10000));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(FirstRunTest, ChoosingTheThrottleLineFromTheMenusShowsTheEcusCalibration)
{
    FirstRunDialogs dialogs;
    SimulatorProgram simulator(scratch.file("k5-state.bin").ToStdString(), scratch.file("sim.out").ToStdString());
    ASSERT_NO_FATAL_FAILURE(connectTo(simulator));

    wxTopLevelWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFromMenu("Settings", "Throttle calibration line", window));
    InterpolationWidget* widget = nullptr;
    for (wxWindow* child : window->GetChildren())
        if (auto* found = dynamic_cast<InterpolationWidget*>(child))
            widget = found;
    ASSERT_NE(widget, nullptr);

    // The closed and open readings are the ECU's, editable; the percentages fixed.
    STDataMgrFacade* data = frame->getUserDialogManager()->getDataMgr();
    const Symbol* closed = MTConfigData::getGlobal()->getSymbol("tpsMin");
    const Symbol* open = MTConfigData::getGlobal()->getSymbol("tpsMax");
    ASSERT_TRUE(closed && open);
    const wxString closedText = wxString::Format("%.0f", double(data->getEcuValue(*closed, 0, 0)));
    const wxString openText = wxString::Format("%.0f", double(data->getEcuValue(*open, 0, 0)));
    EXPECT_TRUE(EventPump::until(
        [&] { return widget->getField(0)->GetValue() == closedText && widget->getField(1)->GetValue() == openText; },
        10000))
        << widget->getField(0)->GetValue() << " " << widget->getField(1)->GetValue();
    EXPECT_TRUE(widget->getField(0)->IsEnabled());
    EXPECT_EQ(widget->getField(2)->GetValue(), "0");
    EXPECT_EQ(widget->getField(3)->GetValue(), "100");
    EXPECT_FALSE(widget->getField(3)->IsEnabled());
    EXPECT_EQ(widget->getGraph()->m_points.size(), 2u);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
