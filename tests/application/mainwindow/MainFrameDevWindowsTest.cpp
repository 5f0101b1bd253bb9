// The console build's Dev rows that open a tester's tool, chosen with the pointer on the running
// window over the sample firmware's simulated K5, on a 1280 x 800 screen: each shows what it is
// for, or says what it lacks, with its texts whole and apart and the window on the screen.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/BuildVariant.h"
#include "tuning/ecusetup/TriggerTestFrame.h"
#include "tuning/ecusetup/TriggerTestPanel.h"
#include "shell/gui/GeneralConfigFrame.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "tuning/sparktest/SoundPanel.h"

#include "support/ControlsApart.h"
#include "support/LogCapture.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ShownNotices.h"
#include "support/StderrToFile.h"
#include "support/ToolkitComplaints.h"
#include "support/UserLogLines.h"
#include "support/WindowsOpenedSince.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class MainFrameDevWindowsTest : public SampleK5Window
{
protected:
    MainFrameDevWindowsTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    // The toolkit had nothing to complain of from the start to the windows' closing.
    ~MainFrameDevWindowsTest() override
    {
        closeWindows();
        err.reset();
        EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
        BuildVariant::setConsole(wasConsole);
    }

    // The Dev row chosen with the pointer; the window of that kind it opened, else null.
    template <class Window>
    Window* openFromDev(const char* row)
    {
        const WindowsOpenedSince before;
        const std::string missed = MenuClicks::choose(frame.get(), {"Dev", row});
        EXPECT_EQ(missed, "") << row;
        Window* opened = nullptr;
        EventPump::until(
            [&] {
                for (Window* w : WindowLookup::topLevelsOf<Window>())
                    if (!before.wasThere(w) && w->IsShownOnScreen())
                        opened = w;
                return opened != nullptr;
            },
            5000);
        EXPECT_NE(opened, nullptr) << row << " opened no window";
        // The window manager places and frames it.
        EventPump::forMs(400);
        return opened;
    }

    // Where the window stands with its frame, against the work area; empty when inside.
    static std::string offTheWorkArea(wxTopLevelWindow* w)
    {
        const XWindows::ShapeRect area = XWindows::workArea();
        XWindows::ShapeRect outer{};
        if (!XWindows::outerRect(xWindowOf(w), outer))
            return "its frame cannot be read";
        if (wxRect(area.x, area.y, area.width, area.height).Contains(wxRect(outer.x, outer.y, outer.width, outer.height)))
            return std::string();
        return "framed at " + std::to_string(outer.x) + "," + std::to_string(outer.y) + " " +
               std::to_string(outer.width) + "x" + std::to_string(outer.height) + " in the work area " +
               std::to_string(area.width) + "x" + std::to_string(area.height);
    }

    static bool showsText(wxWindow* w, const wxString& text)
    {
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(w, labels);
        for (wxStaticText* label : labels)
            if (label->GetLabel() == text && label->IsShownOnScreen())
                return true;
        return false;
    }

    // Every modal dialog a row brings up, looked at as the user sees it and then cancelled; the
    // question for a new ECU's name is left to the fixture's hook. A toolkit's own box, file or
    // folder chooser is read, not shown: the toolkit lays those out itself.
    class DevDialogs : public wxModalDialogHook
    {
    public:
        struct Seen
        {
            wxString title;
            std::string problems;
        };
        DevDialogs() { Register(); }
        ~DevDialogs() override { Unregister(); }
        std::vector<Seen> seen;

    protected:
        int Enter(wxDialog* dialog) override
        {
            if (dynamic_cast<wxTextEntryDialog*>(dialog) != nullptr && dialog->GetTitle() == "ECU name")
                return wxID_NONE;
            if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            {
                seen.push_back({chooser->GetMessage(), std::string()});
                return wxID_CANCEL;
            }
            if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
            {
                seen.push_back({chooser->GetMessage(), std::string()});
                return wxID_CANCEL;
            }
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            {
                seen.push_back({box->GetMessage(), std::string()});
                return wxID_CANCEL;
            }
            dialog->Show();
            EventPump::until([dialog] { return dialog->IsShownOnScreen(); }, 3000);
            EventPump::forMs(400);
            seen.push_back({dialog->GetTitle(), ControlsApart::problems(dialog) + offTheWorkArea(dialog)});
            dialog->Hide();
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    };

    bool wasConsole;
    NameTheEcuHook dialogs;
    TempDir scratch;
    std::unique_ptr<StderrToFile> err = std::make_unique<StderrToFile>(scratch.file("stderr.txt"));
};
}

TEST_F(MainFrameDevWindowsTest, GaugeGroupTestSaysWhatItDid)
{
    ASSERT_TRUE(startedOnline());
    LogCapture log;
    ShownNotices notices;
    const std::string missed = MenuClicks::choose(frame.get(), {"Dev", "gauge group test"});
    ASSERT_EQ(missed, "");
    const wxString said = "The line \"MainFrame::OnGaugeGroupTest()\" was written to the program log.\n"
                          "The gauge group test does nothing else.";
    EXPECT_TRUE(EventPump::until([&] { return notices.count(said) == 1; }, 5000)) << notices.messages();
    const ShownNotices::Notice* notice = notices.find(said);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title, "gauge group test");
    EXPECT_EQ(notice->kind, InfoWindow::KIND_INFORMATION);
    // What it says is so: the line is in the program log, once.
    EXPECT_EQ(log.count("MainFrame::OnGaugeGroupTest()"), 1u);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The layout goes to the program log, a line for each pane with its place and size, and the
// notice says so with the count of lines written.
TEST_F(MainFrameDevWindowsTest, PrintToolbarLayoutSaysWhereTheLayoutWent)
{
    ASSERT_TRUE(startedOnline());
    const std::vector<wxToolBar*>& bars = frame->getFrameLayoutHandler()->getToolBars();
    ASSERT_FALSE(bars.empty());
    LogCapture log;
    ShownNotices notices;
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Dev", "Print Toolbar Layout"}), "");
    EXPECT_TRUE(EventPump::until([&] { return !notices.seen.empty(); }, 5000));
    const size_t written = log.countContaining("auipane(");
    // The tool bars at least, each a pane of the window.
    EXPECT_GE(written, bars.size());
    const wxString said = wxString::Format(
        "The place and size of each of the window's %u panes and tool bars were written to the program log.",
        static_cast<unsigned>(written));
    EXPECT_EQ(notices.count(said), 1u) << notices.messages();
    const ShownNotices::Notice* notice = notices.find(said);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title, "Print Toolbar Layout");
    EXPECT_EQ(notice->kind, InfoWindow::KIND_INFORMATION);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The standard values say what Ok does before it is pressed; pressed, the mapped values stand
// in their own cells, a value of many digits too, and the window stays on the screen.
TEST_F(MainFrameDevWindowsTest, TriggercalcTestSaysWhatOkDoesAndShowsEachResultApart)
{
    ASSERT_TRUE(startedOnline());
    auto* window = openFromDev<TriggerTestFrame>("Triggercalc Test");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Trigger frame");
    const wxString log = window->getPanel()->getLogWindow()->GetValue();
    EXPECT_TRUE(log.Contains("Press Ok to work out the spark and dwell timing of the values above")) << log;
    std::vector<wxStaticText*> labels;
    WindowLookup::collect(window, labels);
    int waiting = 0;
    for (wxStaticText* label : labels)
        waiting += label->GetLabel() == "press Ok";
    // The cells beside "crankdeg: " and "rpm_period: ".
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(ControlsApart::problems(window), "");
    EXPECT_EQ(offTheWorkArea(window), "");

    std::vector<wxComboBox*> lines;
    WindowLookup::collect(window, lines);
    ASSERT_EQ(lines.size(), 12u);
    struct Case
    {
        const char* what;
        const char* adv;
        const char* rpm;
        const char* crankdeg;  // 4 adv + 256
        const char* period;    // 7500000 / rpm
    };
    const Case cases[] = {
        {"the standard values", "25", "3000", "356.000000", "2500.000000"},
        {"half a degree", "25.5", "3000", "358.000000", "2500.000000"},
        {"a slow engine", "25", "1", "356.000000", "7500000.000000"},
        // Wider than the room the cells keep: the cell and the window widen.
        {"an advance of many digits", "123456789012", "3000", "493827156304.000000", "2500.000000"},
    };
    wxButton* ok = WindowLookup::buttonLabelled(window, "&Ok");
    ASSERT_NE(ok, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        lines[0]->SetValue(c.adv);
        lines[9]->SetValue(c.rpm);
        ASSERT_TRUE(ScreenInput::clickOn(ok));
        EXPECT_TRUE(EventPump::until([&] { return showsText(window, c.crankdeg); }, 3000));
        EXPECT_TRUE(showsText(window, c.period));
        EventPump::forMs(200);
        EXPECT_EQ(ControlsApart::problems(window), "");
        EXPECT_EQ(offTheWorkArea(window), "");
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// Its SignalGen page: every parameter's name whole, and Generate File whole inside the page;
// the texts of its other pages whole too.
TEST_F(MainFrameDevWindowsTest, SoundPlayerShowsItsParametersAndGenerateFileWhole)
{
    ASSERT_TRUE(startedOnline());
    wxFrame* window = nullptr;
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Dev", "Sound player"}), "");
    EventPump::until([&] { return (window = dynamic_cast<wxFrame*>(windowTitled("Sound player"))) != nullptr; }, 5000);
    ASSERT_NE(window, nullptr) << WindowLookup::windowTitles();
    EventPump::forMs(400);
    auto* panel = WindowLookup::childOf<SoundPanel>(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->notebook()->GetSelection(), 0);
    for (const char* name : {"Trigger type", "RPM", "Seconds", "Second Trigger position", "Amplitude",
                             "normal_tooth_relative_amplitude"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(showsText(panel->notebook()->GetPage(0), name));
    }
    wxButton* generate = WindowLookup::buttonLabelled(window, "&Generate File");
    ASSERT_NE(generate, nullptr);
    EXPECT_TRUE(generate->IsShownOnScreen());
    // Whole inside its page, not only inside the window.
    const wxRect page = panel->notebook()->GetPage(0)->GetScreenRect();
    EXPECT_TRUE(page.Contains(generate->GetScreenRect()));
    EXPECT_EQ(ControlsApart::problems(window), "");
    EXPECT_EQ(offTheWorkArea(window), "");
    // The other pages as well, each in the window's size of now.
    for (size_t page = 1; page < panel->notebook()->GetPageCount(); ++page)
    {
        SCOPED_TRACE(panel->notebook()->GetPageText(page).ToStdString());
        panel->notebook()->SetSelection(page);
        EventPump::until([&] { return panel->notebook()->GetPage(page)->IsShownOnScreen(); }, 2000);
        EventPump::forMs(300);
        EXPECT_EQ(ControlsApart::problems(window), "");
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// A fresh tree's settings hold car data and gear ratios but no drive-train values: that box
// says so instead of standing empty.
TEST_F(MainFrameDevWindowsTest, TorqueConfigSaysItsDrivetrainHasNoValues)
{
    ASSERT_TRUE(startedOnline());
    const wxString settings = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
    const std::string before = TempDir::readText(settings);
    auto* window = openFromDev<GeneralConfigFrame>("Torque config");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Torque Config");
    std::vector<wxStaticBox*> boxes;
    WindowLookup::collect(window, boxes);
    wxStaticBox* drivetrain = nullptr;
    wxStaticBox* torque = nullptr;
    for (wxStaticBox* box : boxes)
    {
        if (box->GetLabelText() == "TorqueConfig / DrivetTrain")
            drivetrain = box;
        if (box->GetLabelText() == "TorqueConfig")
            torque = box;
    }
    ASSERT_NE(drivetrain, nullptr);
    ASSERT_NE(torque, nullptr);
    EXPECT_TRUE(showsText(drivetrain, "Nothing to set here: the program settings hold no values under "
                                      "/defaultTorqueConfig/drivetrain/."));
    EXPECT_FALSE(showsText(torque, "Nothing to set here: the program settings hold no values under "
                                   "/defaultTorqueConfig/."));
    EXPECT_TRUE(showsText(torque, "wheelRadius"));
    EXPECT_EQ(ControlsApart::problems(window), "");
    EXPECT_EQ(offTheWorkArea(window), "");
    // Looking writes nothing.
    EXPECT_EQ(TempDir::readText(settings), before);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// Every Dev row of the commands table that the menu shows, chosen with the pointer: it opens a
// window or a dialog, or tells the user something, never nothing; what it opens has its texts
// whole and apart and lies inside the work area, and is closed again before the next row.
TEST_F(MainFrameDevWindowsTest, EveryDevRowOpensOrTellsSomethingWholeOnTheScreen)
{
    ASSERT_TRUE(startedOnline());
    // Rows whose window is not whole yet, with why.
    const std::map<std::string, std::string> notYet = {
    };
    UserLogLines userLog;
    size_t swept = 0;
    for (const MainFrameCommand* row = MainFrameCommands::begin(); row != MainFrameCommands::end(); ++row)
    {
        if (!row->isCommand() || std::string(row->menu) != "Dev" || !MainFrame::isRowShown(*row))
            continue;
        const std::string label = wxMenuItem::GetLabelText(wxString(row->label).BeforeFirst('\t')).ToStdString();
        SCOPED_TRACE(label);
        ++swept;
        // The notices of the row before are not this row's.
        ShownNotices notices;
        EventPump::forMs(50);
        notices.seen.clear();
        userLog.lines.clear();
        DevDialogs modal;
        const WindowsOpenedSince before;
        const auto opened = [&] {
            std::vector<wxTopLevelWindow*> windows;
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* window = dynamic_cast<wxTopLevelWindow*>(w))
                    if (!before.wasThere(w) &&
                        dynamic_cast<InfoWindow*>(w) == nullptr && !w->IsBeingDeleted() && w->IsShownOnScreen())
                        windows.push_back(window);
            return windows;
        };
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Dev", label.c_str()}), "");
        EventPump::until(
            [&] { return !opened().empty() || !modal.seen.empty() || !notices.seen.empty() || !userLog.lines.empty(); },
            5000);
        // The window manager places and frames what opened.
        EventPump::forMs(500);
        const std::vector<wxTopLevelWindow*> windows = opened();
        const auto mended = notYet.find(label);
        if (mended == notYet.end())
        {
            EXPECT_TRUE(!windows.empty() || !modal.seen.empty() || !notices.seen.empty() || !userLog.lines.empty())
                << "it opened nothing and told nothing";
            for (const DevDialogs::Seen& dialog : modal.seen)
                EXPECT_EQ(dialog.problems, "") << dialog.title;
            for (wxTopLevelWindow* window : windows)
            {
                EXPECT_EQ(ControlsApart::problems(window), "") << window->GetTitle();
                EXPECT_EQ(offTheWorkArea(window), "") << window->GetTitle();
            }
        }
        std::vector<wxWeakRef<wxTopLevelWindow>> closing(windows.begin(), windows.end());
        for (wxTopLevelWindow* window : windows)
            window->Close(true);
        EventPump::until(
            [&] { return std::all_of(closing.begin(), closing.end(), [](const auto& w) { return !w || !w->IsShown(); }); },
            3000);
        for (const auto& window : closing)
            if (window)
                window->Destroy();
        EventPump::forMs(200);
    }
    // The rows the menu shows on the console build; a table row that falls off it shows here.
    EXPECT_GE(swept, 15u);
    EXPECT_TRUE(dialogs.unexpected.empty());
}
