// Escape typed through the X server, under a window manager, in every window the main window's
// menus open, in both programs: a modal box ends as Cancel or No (or as its close box), and a
// tool window either closes or keeps the focus; the key never sends the focus to another
// window, so a following Right key leaves the main window's tab where it was.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/BuildVariant.h"
#include "formats/description/UserMenuList.h"
#include "shell/gui/HelpHelper.h"

#include "support/DialogTestSupport.h"
#include "support/MenuRows.h"
#include "support/SampleK5Window.h"
#include "support/WindowsOpenedSince.h"

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool stillOpen(wxWindow* w)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end() &&
           w->IsShown() && !w->IsBeingDeleted();
}

// Names the ECU and says Yes to the question of an online ECU, so the window behind it opens;
// the toolkit's own boxes and file choosers are cancelled. Every other modal dialog runs for
// real, and the code it ended with is remembered.
class RunTheProgramsDialogs : public wxModalDialogHook
{
public:
    RunTheProgramsDialogs() { Register(); }
    ~RunTheProgramsDialogs() override { Unregister(); }

    struct Ended
    {
        std::string title;
        int code;
        // Escape presses a button of the dialog's own, labelled Close or Cancel.
        bool escapeIsClose;
        // An information box: OK is its only button, and the only way out.
        bool onlyOk;
    };
    std::vector<Ended> ended;
    int answered = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = answerOf(dialog);
        answered += answer != wxID_NONE;
        return answer;
    }
    static int answerOf(wxDialog* dialog)
    {
        if (NameTheEcuHook::nameTheEcu(dialog))
            return wxID_OK;
        if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog) ||
            dynamic_cast<wxDirDialog*>(dialog))
            return wxID_CANCEL;
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            if (box->getMessage().StartsWith("ECU is online!"))
                return wxYES;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        const int escapeId = dialog->GetEscapeId();
        auto* escapeButton = escapeId != wxID_ANY && escapeId != wxID_NONE
                                 ? wxDynamicCast(dialog->FindWindow(escapeId), wxButton)
                                 : nullptr;
        const wxString label = escapeButton != nullptr ? escapeButton->GetLabelText().Lower() : wxString();
        std::vector<wxButton*> buttons;
        buttonsWithin(dialog, buttons);
        const bool onlyOk = !buttons.empty() && std::all_of(buttons.begin(), buttons.end(), [](wxButton* b) {
            return b->GetId() == wxID_OK;
        });
        ended.push_back({dialog->GetTitle().ToStdString(), dialog->GetReturnCode(),
                         label == "close" || label == "cancel", onlyOk});
    }
    static void buttonsWithin(wxWindow* w, std::vector<wxButton*>& found)
    {
        for (wxWindow* child : w->GetChildren())
        {
            if (auto* b = wxDynamicCast(child, wxButton))
                found.push_back(b);
            if (!child->IsTopLevel())
                buttonsWithin(child, found);
        }
    }
};

// Types Escape into each modal dialog once the window manager has given it the focus. A dialog
// that never gets the focus, or that Escape does not end within 3 s, is ended here and named.
class ModalEscaper : public wxTimer
{
public:
    ModalEscaper() { Start(50); }
    ~ModalEscaper() override { Stop(); }

    std::string step;
    std::vector<std::string> failures;
    int escaped = 0;

    void Notify() override
    {
        if (DialogTestSupport::insideAYield())
            return;
        wxDialog* modal = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w))
                if (d->IsModal() && !d->IsBeingDeleted())
                    modal = d;
        if (modal == nullptr)
            return;
        if (modal != m_current.get())
        {
            m_current = modal;
            m_seen = Clock::now();
            m_pressed = false;
            return;
        }
        const std::string title = modal->GetTitle().ToStdString();
        if (!m_pressed)
        {
            if (modal->IsShownOnScreen() && modal->IsActive() && msSince(m_seen) > 300)
            {
                m_pressed = true;
                m_pressedAt = Clock::now();
                ++escaped;
                wxUIActionSimulator().Char(WXK_ESCAPE);
            }
            else if (msSince(m_seen) > 5000)
            {
                failures.push_back(step + ": the modal \"" + title + "\" never had the focus");
                modal->EndModal(wxID_CANCEL);
            }
            return;
        }
        if (msSince(m_pressedAt) > 3000)
        {
            failures.push_back(step + ": Escape did not end the modal \"" + title + "\"");
            modal->EndModal(wxID_CANCEL);
        }
    }

private:
    wxWeakRef<wxDialog> m_current;
    Clock::time_point m_seen, m_pressedAt;
    bool m_pressed = false;
};

class MenuWindowsEscapeTest : public SampleK5Window
{
protected:
    MenuWindowsEscapeTest() : wasConsole(BuildVariant::isConsole()) {}
    ~MenuWindowsEscapeTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    void startOnline(bool console)
    {
        // The help book the program adds at its start; once a process, its controller outlives
        // the tests.
        static const bool added = [] {
            HelpHelper::addBookWhenUsed(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
            return true;
        }();
        (void)added;
        BuildVariant::setConsole(console);
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        EventPump::forMs(500);
        ASSERT_TRUE(EventPump::until([&] { return frame->IsActive(); }, 5000)) << "the main window has no focus";
    }

    // The page the main window shows.
    int mainTab() const
    {
        wxAuiMDIClientWindow* pages = frame->GetClientWindow();
        return pages != nullptr ? pages->GetSelection() : wxNOT_FOUND;
    }

    // Chooses the row, lets the escaper answer what comes up modally, then types Escape into the
    // tool window it opened.
    void escapeFrom(int item, const std::string& what)
    {
        SCOPED_TRACE(what);
        escaper.step = what;
        const WindowsOpenedSince before;
        const size_t modalsBefore = dialogs.ended.size();
        const int answeredBefore = dialogs.answered;
        const int tabBefore = mainTab();
        command(item);
        std::vector<wxTopLevelWindow*> shown;
        const auto newWindows = [&] {
            shown.clear();
            for (wxWindow* w : wxTopLevelWindows)
                if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted())
                    if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
                        shown.push_back(tlw);
            return !shown.empty();
        };
        const bool opened = EventPump::until([&] { return newWindows() || dialogs.ended.size() > modalsBefore || dialogs.answered > answeredBefore; }, 5000);
        EventPump::forMs(400);
        newWindows();
        EXPECT_TRUE(opened) << what << " opened no window";
        ++rowsTried;

        // A notice slides in and takes no keys; the window a user types into is the active one.
        wxTopLevelWindow* target = nullptr;
        const bool tools = std::any_of(shown.begin(), shown.end(), [](wxTopLevelWindow* w) {
            return dynamic_cast<InfoWindow*>(w) == nullptr;
        });
        if (tools)
        {
            EventPump::until(
                [&] {
                    for (wxTopLevelWindow* w : shown)
                        if (stillOpen(w) && w->IsActive())
                            target = w;
                    return target != nullptr;
                },
                3000);
            if (target == nullptr)
                ADD_FAILURE() << what << ": the window it opened did not get the focus";
        }
        if (target != nullptr)
        {
            ++toolWindows;
            const std::string title = target->GetTitle().ToStdString();
            EventPump::forMs(200);
            wxWindow* focusBefore = wxWindow::FindFocus();
            const wxString focusedBefore =
                focusBefore != nullptr ? wxString(focusBefore->GetClassInfo()->GetClassName()) : wxString("nothing");
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
            EventPump::forMs(700);
            if (stillOpen(target))
            {
                ++keptOpen;
                // Open still: the focus must be inside it, and stay there for the next key. A
                // window with no control that takes the focus keeps it by staying active.
                const auto focusWindow = [&]() -> wxWindow* {
                    wxWindow* focus = wxWindow::FindFocus();
                    if (focus != nullptr)
                        return wxGetTopLevelParent(focus);
                    return target->IsActive() ? target : nullptr;
                };
                wxWindow* focusTop = focusWindow();
                EXPECT_EQ(focusTop, target) << what << ": after Escape in \"" << title << "\" the focus is in \""
                                            << (focusTop != nullptr ? focusTop->GetLabel() : wxString("no window"))
                                            << "\" (before it, in " << focusedBefore << ")";
                keys.Char(WXK_RIGHT);
                EventPump::forMs(300);
                EXPECT_EQ(mainTab(), tabBefore) << what << ": Right after Escape in \"" << title
                                                << "\" turned the main window's page";
                if (stillOpen(target))
                {
                    EXPECT_EQ(focusWindow(), target) << what << ": the focus left \"" << title << "\" on Right";
                }
                if (focusedBefore == "nothing")
                    unfocused.insert(title);
            }
        }
        for (size_t i = modalsBefore; i < dialogs.ended.size(); ++i)
        {
            const RunTheProgramsDialogs::Ended& e = dialogs.ended[i];
            ++modals;
            EXPECT_TRUE(e.code == wxID_CANCEL || e.code == wxID_NO || e.code == wxNO || e.code == wxCANCEL ||
                        e.code == wxID_CLOSE || e.escapeIsClose || (e.onlyOk && e.code == wxID_OK))
                << what << ": Escape ended the modal \"" << e.title << "\" with " << e.code;
        }
        for (wxTopLevelWindow* w : shown)
            if (stillOpen(w))
                w->Close(true);
        EventPump::until(
            [&] { return std::none_of(shown.begin(), shown.end(), [](wxTopLevelWindow* w) { return stillOpen(w); }); },
            5000);
        // The next row starts from the main window, as a user's next choice does.
        frame->Raise();
        EventPump::until([&] { return frame->IsActive(); }, 3000);
    }

    // The rows of the main window's own menus; a row the program's menus lack fails only when
    // the program must have it.
    void everyOwnRow(bool console)
    {
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        for (const MenuRows::MenuRow& row : MenuRows::kRows)
        {
            const bool devRow = std::string(row.menu) == "Dev";
            const int item = MenuRows::rowId(bar, row);
            if (devRow && !console)
            {
                EXPECT_EQ(item, wxNOT_FOUND) << MenuRows::pathOf(row) << " in the tuner's program";
                continue;
            }
            EXPECT_NE(item, wxNOT_FOUND) << MenuRows::pathOf(row) << ", the menu holds:"
                                         << MenuRows::rowsOf(bar, row.menu);
            if (item != wxNOT_FOUND)
                escapeFrom(item, MenuRows::pathOf(row));
        }
    }

    void expectEveryModalEnded()
    {
        // For the log: the windows no control of which had the focus.
        for (const std::string& title : unfocused)
            std::printf("no control focused in \"%s\"\n", title.c_str());
        for (const std::string& failure : escaper.failures)
            ADD_FAILURE() << failure;
    }

    bool wasConsole;
    RunTheProgramsDialogs dialogs;
    ModalEscaper escaper;
    int rowsTried = 0, toolWindows = 0, keptOpen = 0, modals = 0;
    std::set<std::string> unfocused;
};
} // namespace

TEST_F(MenuWindowsEscapeTest, EscapeInTheConsoleProgramsMenuWindowsEndsOrKeepsTheFocusInside)
{
    ASSERT_TRUE(loaded && opened);
    startOnline(true);
    everyOwnRow(true);
    expectEveryModalEnded();
    EXPECT_GE(rowsTried, 56);
    EXPECT_GE(toolWindows + modals, 50);
}

TEST_F(MenuWindowsEscapeTest, EscapeInTheTunersProgramsMenuWindowsEndsOrKeepsTheFocusInside)
{
    ASSERT_TRUE(loaded && opened);
    startOnline(false);
    everyOwnRow(false);
    expectEveryModalEnded();
    EXPECT_GE(rowsTried, 44);
}

TEST_F(MenuWindowsEscapeTest, EscapeInTheDescriptionsMenuWindowsEndsOrKeepsTheFocusInside)
{
    ASSERT_TRUE(loaded && opened);
    startOnline(false);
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
                escapeFrom(item, (menu->name + " > " + entry.label).ToStdString());
        }
    }
    expectEveryModalEnded();
    EXPECT_GE(rowsTried, 10);
    EXPECT_GE(toolWindows, 10);
}
