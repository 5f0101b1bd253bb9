// Every top-level window the running window opens, from its own menus and from the sample
// description's, on a 1280 x 800 screen: it lies on the screen, its sizer's content fits in
// it, no child reaches past its parent and no label or button is narrower than its text; and
// the toolkit has nothing to complain about meanwhile.
#include "bitmapcanvas/bcMessageDialog.h"
#include "common/BuildVariant.h"
#include "drawing/TitleBarWidth.h"
#include "parsers/UserMenuList.h"
#include "settings/SerialConfigDialog.h"
#include "triggerlog/TriggerLog.h"
#include "triggerlog/TriggerLogGraph.h"
#include "triggerlog/TriggerLogResults.h"
#include "triggerlog/TriggerLogSelector.h"

#include "support/SampleK5Window.h"
#include "support/StderrToFile.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Where a user finds each window: its menu, the submenu when there is one, and its row.
struct MenuRow
{
    const char* menu;
    const char* row;
};

const MenuRow kRows[] = {
    {"File", "Firmware Parameters"},
    {"File", "Password Protection"},
    {"File", "Open Quor files advanced"},
    {"File", "Select ECU from database..."},
    {"File", "Firmware Info"},
    {"View", "Gauge Groups Editor"},
    {"View", "Add new symbol descriptor"},
    {"View", "Multi Graph profiles"},
    {"View", "Quor Flags descriptor editor"},
    {"Tools", "VE Tune by statistics"},
    {"Tools", "Live VE analyzer"},
    {"Tools", "WBO2 Calibration"},
    {"Tools", "WBO2 Calibration (new)"},
    {"Tools", "TPS Calibration"},
    {"Tools", "TPS Calibration Wizard"},
    {"Tools", "Ignition Lock"},
    {"Tools", "IAC Lock"},
    {"Tools", "IAC Control"},
    {"Tools", "Tachometer Lock"},
    {"Tools", "Play Trigger"},
    {"Tools", "Analyze/record trigger log"},
    {"Tools", "Firmware web tool"},
    {"Tools", "QuorLog to csv Converter"},
    {"Tools", "New project..."},
    {"Tools", "Choose project..."},
    {"Preferences", "ECU Communication"},
    {"Preferences", "GPS Communication"},
    {"Preferences", "Environment Config"},
    {"Preferences", "TableEditor3D Preferences"},
    {"Preferences", "Automatic updates settings"},
    {"Preferences", "GPS detection"},
    {"Dev", "Triggerframe creator"},
    {"Dev", "Triggercalc Test"},
    {"Dev", "Mixture Table Test"},
    {"Dev", "wince test 2"},
    {"Dev", "Output channels config"},
    {"Dev", "Trigger Settings Visual"},
    {"Dev", "RealTime data statistics"},
    {"Dev", "AIM test"},
    {"Dev", "Torque config"},
    {"Dev", "Race Analizer"},
    {"Dev", "Spark tester"},
    {"Dev", "Session chooser"},
    {"Help", "Help Topics"},
    {"Help", "Error reporting"},
    {"Help", "Quor Sharing Center"},
    {"Help", "Previously sent reports"},
    {"Help", "About"},
};

int findRow(wxMenu* menu, const wxString& row)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetSubMenu() != nullptr)
        {
            const int inner = findRow(item->GetSubMenu(), row);
            if (inner != wxNOT_FOUND)
                return inner;
        }
        else if (item->GetItemLabelText().Trim() == row)
            return item->GetId();
    }
    return wxNOT_FOUND;
}

std::string rowsOf(wxMenuBar* bar, const char* title)
{
    const int menu = bar->FindMenu(title);
    std::string rows;
    if (menu != wxNOT_FOUND)
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems())
            rows += " \"" + item->GetItemLabelText().ToStdString() + "\"";
    return rows;
}

std::string describe(wxWindow* w)
{
    std::string name = wxString(w->GetClassInfo()->GetClassName()).ToStdString();
    const wxString label = w->GetLabel();
    if (!label.empty())
        name += " \"" + label.Left(40).ToStdString() + "\"";
    return name;
}

// The window's parents up to its top-level one, with their sizes and minimums.
std::string chainOf(wxWindow* w)
{
    std::string chain;
    for (wxWindow* p = w->GetParent(); p != nullptr; p = p->GetParent())
    {
        const wxSize least = p->GetMinSize();
        chain += " < " + wxString(p->GetClassInfo()->GetClassName()).ToStdString() + "(" +
                 std::to_string(p->GetSize().x) + "x" + std::to_string(p->GetSize().y) + " min " +
                 std::to_string(least.x) + "x" + std::to_string(least.y) + ")";
        if (p->IsTopLevel())
            break;
    }
    return chain;
}

std::string rectText(const wxRect& r)
{
    std::ostringstream out;
    out << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

// What of the window's content does not fit: children past their parent's client area (a
// scrolled area's children excepted), labels and buttons narrower or lower than their text,
// sizers that need more than their window gives them.
void clippedContent(wxWindow* w, std::string& out)
{
    const wxSize client = w->GetClientSize();
    // A scrolled area shows the rest of its content a scroll away.
    const bool scrolls = dynamic_cast<wxScrollHelperBase*>(w) != nullptr;
    wxSizer* sizer = scrolls ? nullptr : w->GetSizer();
    if (sizer != nullptr)
    {
        const wxSize need = sizer->GetMinSize();
        if (need.x > client.x + 1 || need.y > client.y + 1)
            out += "\n  " + describe(w) + chainOf(w) + " holds " + std::to_string(need.x) + "x" +
                   std::to_string(need.y) + " in " +
                   std::to_string(client.x) + "x" + std::to_string(client.y);
    }
    auto* frame = dynamic_cast<wxFrame*>(w);
    for (wxWindow* child : w->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect r = child->GetRect();
        // A frame's status and tool bars stand beside its client area.
        const bool frameBar = frame != nullptr && (child == frame->GetStatusBar() || child == frame->GetToolBar());
        if (!scrolls && !frameBar && (r.x < 0 || r.y < 0 || r.GetRight() > client.x || r.GetBottom() > client.y))
            out += "\n  " + describe(child) + " at " + rectText(r) + " in " + describe(w) + " of " +
                   std::to_string(client.x) + "x" + std::to_string(client.y);
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
            dynamic_cast<wxRadioButton*>(child))
        {
            const wxSize best = child->GetBestSize();
            if (!child->GetLabel().empty() && (r.width + 1 < best.x || r.height + 1 < best.y))
                out += "\n  " + describe(child) + " is " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                       " for its " + std::to_string(best.x) + "x" + std::to_string(best.y);
        }
        clippedContent(child, out);
    }
}

// The screen, the window's rectangle on it and what of its content is cut; empty when it fits.
std::string misfit(wxTopLevelWindow* w)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    std::string out;
    const wxRect r = w->GetScreenRect();
    if (!screen.Contains(r))
        out += "\n  at " + rectText(r) + " on the screen " + rectText(screen);
    clippedContent(w, out);
    return out;
}

// Names the ECU; answers the questions of a command that opens a window with No or Cancel;
// a dialog of its own is shown as it would be, measured, and closed.
class MeasuringHook : public NameTheEcuHook
{
public:
    std::function<void(wxTopLevelWindow*)> measure;
    // The trigger log's source chooser answers with this source; cancelled when none.
    int triggerSource = TriggerLogSelector::SOURCE_NONE;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            return box->getMessage().StartsWith("ECU is online!") ? wxYES : wxID_CANCEL;
        if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog) ||
            dynamic_cast<wxDirDialog*>(dialog))
            return wxID_CANCEL;
        dialog->Show();
        EventPump::forMs(400);
        if (measure)
            measure(dialog);
        dialog->Hide();
        if (dynamic_cast<TriggerLogSelector*>(dialog) && triggerSource != TriggerLogSelector::SOURCE_NONE)
            return triggerSource;
        return wxID_CANCEL;
    }
};

class EveryWindowFitsTheScreenTest : public SampleK5Window
{
protected:
    EveryWindowFitsTheScreenTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~EveryWindowFitsTheScreenTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // Chooses the row and measures every window it opens, the modal ones through the hook.
    void open(int item, const std::string& what)
    {
        SCOPED_TRACE(what);
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        bool measured = false;
        hook.measure = [&](wxTopLevelWindow* w) {
            measured = true;
            ++windowsMeasured;
            const std::string cut = misfit(w);
            EXPECT_TRUE(cut.empty()) << what << " opens \"" << w->GetTitle() << "\"" << cut;
        };
        command(item);
        std::vector<wxTopLevelWindow*> shown;
        EventPump::until(
            [&] {
                shown.clear();
                for (wxWindow* w : wxTopLevelWindows)
                    if (!before.count(w) && w->IsShown() && !w->IsBeingDeleted())
                        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
                            shown.push_back(tlw);
                return measured || !shown.empty();
            },
            5000);
        EventPump::forMs(400);
        for (wxTopLevelWindow* w : shown)
            if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                hook.measure(w);
        EXPECT_TRUE(measured) << what << " opened no window";
        hook.measure = nullptr;
        for (wxTopLevelWindow* w : shown)
            if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                w->Close(true);
        EventPump::until(
            [&] {
                for (wxTopLevelWindow* w : shown)
                    if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                        return false;
                return true;
            },
            5000);
    }

    bool wasConsole;
    MeasuringHook hook;
    int windowsMeasured = 0;
};
} // namespace

TEST_F(EveryWindowFitsTheScreenTest, EveryWindowOpensOnTheScreenWithItsContentUncutAndNoToolkitComplaint)
{
    ASSERT_TRUE(loaded && opened);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        EventPump::forMs(500);
        EXPECT_EQ(misfit(frame.get()), "") << "the main window";
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        for (const MenuRow& row : kRows)
        {
            const int menu = bar->FindMenu(row.menu);
            const int item = menu == wxNOT_FOUND ? wxNOT_FOUND : findRow(bar->GetMenu(menu), row.row);
            EXPECT_NE(item, wxNOT_FOUND) << row.menu << " > " << row.row << ", the menu holds:"
                                         << rowsOf(bar, row.menu);
            if (item != wxNOT_FOUND)
                open(item, std::string(row.menu) + " > " + row.row);
        }
        // The windows of the description's menus.
        const UserMenuList& menus = MTConfigData::getGlobal()->m_userMenus;
        for (size_t m = 0; m < menus.getCount(); ++m)
        {
            const UserMenu* menu = menus.getMenu(m);
            for (const UserMenuItem& entry : menu->items)
            {
                if (entry.name == "std_separator")
                    continue;
                const int item = menuItem(menu->name, entry.label);
                EXPECT_NE(item, wxNOT_FOUND) << menu->name << " > " << entry.label;
                if (item != wxNOT_FOUND)
                    open(item, (menu->name + " > " + entry.label).ToStdString());
            }
        }
        closeWindows();
    }
    EXPECT_GE(windowsMeasured, 40);
    std::istringstream lines(TempDir::readText(scratch.file("stderr.txt")));
    std::string line, complaints;
    int count = 0;
    while (std::getline(lines, line))
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
        {
            ++count;
            complaints += line + "\n";
        }
    EXPECT_EQ(count, 0) << complaints;
    EXPECT_TRUE(hook.unexpected.empty());
}

// The port question of a first start without a stored port, on the same screen: whole, its
// content uncut and its title bar wide enough for the whole title.
TEST_F(EveryWindowFitsTheScreenTest, ThePortQuestionOfAFirstStartFitsWithItsWholeTitle)
{
    ASSERT_TRUE(loaded && opened);
    int asked = 0;
    hook.measure = [&](wxTopLevelWindow* w) {
        auto* setup = dynamic_cast<SerialConfigDialog*>(w);
        if (setup == nullptr)
            return;
        ++asked;
        EXPECT_EQ(w->GetTitle(), "Serial Port Setup");
        EXPECT_EQ(misfit(w), "");
        EXPECT_GE(w->GetSize().x, titleBarWidth(*setup)) << "the title bar cuts the title";
    };
    startWithSettings("timeout=200\n[gps]\nenabled=0\n");
    hook.measure = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hook.unexpected.empty());
}

// The trigger log from the ECU, as a user opens it: the source chooser shows its whole title
// and the graph window opens on the screen at a size its drawn controls fit in.
TEST_F(EveryWindowFitsTheScreenTest, TheTriggerLogWindowsOpenWholeOnTheScreen)
{
    ASSERT_TRUE(loaded && opened);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        int chooser = 0;
        hook.triggerSource = TriggerLogSelector::SOURCE_K5;
        hook.measure = [&](wxTopLevelWindow* w) {
            auto* selector = dynamic_cast<TriggerLogSelector*>(w);
            if (selector == nullptr)
                return;
            ++chooser;
            EXPECT_EQ(w->GetTitle(), "Trigger log source");
            EXPECT_EQ(misfit(w), "");
            EXPECT_GE(w->GetSize().x, titleBarWidth(*selector)) << "the title bar cuts the title";
        };
        const int item = menuItem("Tools", "Analyze/record trigger log");
        ASSERT_NE(item, wxNOT_FOUND);
        command(item);
        ASSERT_TRUE(EventPump::until([&] { return frame->getTriggerLogGraph() != nullptr; }, 5000));
        EventPump::forMs(600);
        hook.measure = nullptr;
        EXPECT_EQ(chooser, 1);
        TriggerLogGraph* graph = frame->getTriggerLogGraph();
        ASSERT_TRUE(graph->IsShown());
        EXPECT_EQ(graph->GetTitle(), "Triggers");
        const wxRect r = graph->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r)) << rectText(r);
        // Its buttons stand in two rows under the chart, the widest reaching past 600 px.
        const wxSize least = graph->GetMinSize();
        EXPECT_GE(least.x, 600);
        EXPECT_GE(least.y, 300);
        EXPECT_GE(r.width, least.x);
        EXPECT_GE(r.height, least.y);
        EXPECT_EQ(misfit(graph), "");
        graph->Close(true);
        EventPump::until([&] { return frame->getTriggerLogGraph() == nullptr; }, 5000);
        closeWindows();
    }
    const std::string complaints = TempDir::readText(scratch.file("stderr.txt"));
    EXPECT_EQ(complaints.find("Gtk-CRITICAL"), std::string::npos) << complaints;
    EXPECT_EQ(complaints.find("Gtk-WARNING"), std::string::npos) << complaints;
    EXPECT_TRUE(hook.unexpected.empty());
}

// The results of a long log, a short one and an empty one: each window lies within the
// screen, its content uncut; the long table scrolls inside it.
TEST_F(EveryWindowFitsTheScreenTest, TriggerLogResultsStayOnTheScreenAndScrollALongTable)
{
    ASSERT_TRUE(loaded && opened);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
    struct Case
    {
        const char* what;
        int teeth;
    };
    for (const Case& c : {Case{"a long log", 3000}, Case{"a short log", 6}, Case{"an empty log", 0}})
    {
        SCOPED_TRACE(c.what);
        TriggerLog log;
        for (int i = 0; i < c.teeth; ++i)
        {
            log.m_eventTimes[1].Add(2.0 * i);
            if (i % 12 == 0)
                log.m_eventTimes[2].Add(2.0 * i + 0.5);
        }
        auto* results = new TriggerLogResults(frame.get(), &log);
        results->Show();
        EventPump::forMs(400);
        const wxRect r = results->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r)) << rectText(r);
        EXPECT_EQ(misfit(results), "");
        // Every event has its row, however many there are.
        ASSERT_NE(results->getGrid(), nullptr);
        EXPECT_GE(results->getGrid()->GetNumberRows(), c.teeth);
        EXPECT_GE(r.height, 200) << "the window shrank to nothing";
        results->Destroy();
        EventPump::forMs(100);
    }
}
