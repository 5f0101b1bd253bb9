/*
 * Drives the log search dialog against a small generated log and checks its widgets, stored
 * expressions, found ranges, return codes, help window and name completion. A test makes a dialog
 * through the fixture, sends it button events by hand and pumps the event loop until the filter
 * pass, which runs on a worker thread, has ended. To look at the dialog in the middle of a pass,
 * an observer on the log history blocks that worker at a chosen percentage until the test opens
 * the gate. Message boxes are answered by a recorder, so a search without a result does not stall
 * a test. The last fixture types real keys through X, which needs the dialog's window to hold the
 * focus.
 */
#include "viewers/loggraph/SearchDialog.h"

#include "ecudata/realtime/LogHistoryTestSupport.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "foundation/common/DirHelper.h"
#include "viewers/loggraph/SearchDialogHelp.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"

#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
// A pass whose start returns only once its worker has ended it: what a short log on a busy
// machine gives, the pass over and its end told before the starter looks again.
class PassOverBeforeItsStartReturns : public LogHistoryProcessFilterThread
{
public:
    using LogHistoryProcessFilterThread::LogHistoryProcessFilterThread;
    // Runs on the starter's thread and blocks it until finished() has been called or five seconds
    // have gone by. The limit turns a pass that never ends into a failed check instead of a hung
    // test.
    void start(int priority) override
    {
        LogHistoryProcessFilterThread::start(priority);
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before any waiting, so a worker that was done before the lock
        // was taken is not missed. On a timeout the result is false, which the test sees in ended.
        ended = m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_over; });
    }
    // The base call comes first, so whatever it tells the dialog is already told when start() is
    // let go. Setting m_over before it would let start() return too early and lose the case this
    // class is for.
    void finished() override
    {
        LogHistoryProcessFilterThread::finished();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_over = true;
        m_changed.notify_all();
    }
    // Written by start() alone, and true only when the pass was over before start() returned. The
    // test reads it after the search, so the pass object has to live at least that long.
    bool ended = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_over = false;
};

// Opens the dialog's inner widgets to the tests, sends it the events a user's clicks would cause,
// and can swap in the pass that ends early. The tests touch the real dialog code; only newPass()
// is replaced, and only on request.
class ProbedSearchDialog : public SearchDialog
{
public:
    using SearchDialog::SearchDialog;
    using SearchDialog::m_caretPos;
    using SearchDialog::m_endIndexText;
    using SearchDialog::m_expressionBox;
    using SearchDialog::m_helpWindow;
    using SearchDialog::m_progressBox;
    using SearchDialog::m_progressGauge;
    using SearchDialog::m_rangeCheck;
    using SearchDialog::m_startIndexText;
    using SearchDialog::m_symbolList;
    using SearchDialog::m_symbolPopup;

    // Handles the click synchronously, so the dialog's handler has returned when press() does. The
    // event goes straight to the dialog, so a disabled button would not hold it back; the tests
    // check the enabled state separately.
    void press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(FindWindow(id));
        ProcessWindowEvent(click);
    }
    void tick(bool on)
    {
        // SetValue() changes the box without sending an event, so the click is built by hand
        // below. SetInt() carries the new state for a handler that asks the event instead of the
        // box.
        m_rangeCheck->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, SEARCH_DLG_ID_RANGE);
        click.SetEventObject(m_rangeCheck);
        click.SetInt(on ? 1 : 0);
        ProcessWindowEvent(click);
    }
    wxString startText() const { return m_startIndexText->GetValue(); }
    wxString endText() const { return m_endIndexText->GetValue(); }
    bool helpShown() const { return m_helpWindow != nullptr && m_helpWindow->IsShown(); }

    // The dialog asks here for the pass of a search. The flag has to be set before the Search
    // button is pressed, since it is read when the pass is made.
    LogHistoryProcessFilterThread* newPass(int first, int last) override
    {
        if (!passesEndBeforeTheirStartReturns)
            return SearchDialog::newPass(first, last);
        lastPass = new PassOverBeforeItsStartReturns(m_passHistory, first, last);
        return lastPass;
    }
    bool passesEndBeforeTheirStartReturns = false;
    // Stays null until a search ran with the flag set, and then points at the newest such pass. It
    // is a plain pointer that nothing here deletes.
    PassOverBeforeItsStartReturns* lastPass = nullptr;
};

// A log history whose filter pass stops at a percentage until the test lets it go on: an
// observer registered first, so it hears the progress before anybody else.
class GatedHistory : public ObserverBase
{
public:
    explicit GatedHistory(int records)
    {
        const wxString path = m_dir.file("log.quorlog");
        // rpm = 1000 + 10 i.
        writeLog(path, evenLog(records, 10));
        rig.request({"rpm", "map"});
        loaded = rig.history.loadFromFile(path);
        // Added after the load, so the gate hears nothing of the loading and can only stop what
        // comes later.
        rig.history.addObserver(this);
    }
    ~GatedHistory() override
    {
        // The gate opens before the observer is taken off: a worker still waiting in notify()
        // would otherwise stay blocked on a mutex and condition that are about to be destroyed.
        open();
        rig.history.removeObserver(this);
    }
    // Set before the search starts. The value is atomic because the worker reads it in notify()
    // without the lock. The default of -1 matches no percentage, so nothing is held.
    void holdAt(int percent) { m_holdAt = percent; }
    // Blocks the thread that reports the progress, which is the filter's worker during a search.
    // With holdAt(50), the values up to 49 pass straight through and 50 waits here, before the
    // observers registered later have heard it.
    void notify(int value) override
    {
        if (value != m_holdAt)
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        // The wait releases the mutex, which lets held() and open() take it from the test's thread
        // while the worker stands here.
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    // Opens for good: nothing sets m_open back to false, so a later pass runs through even if it
    // meets the held percentage. A test that needs to hold a second pass needs a new GatedHistory.
    // Calling it again does no harm.
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    LogHistoryMgr* history() { return &rig.history; }

    bool loaded = false;
    // Declared before rig, and so destroyed after it: the directory with the log file outlasts the
    // history that loaded it.
    TempDir m_dir;
    HistoryRig rig;

private:
    std::atomic<int> m_holdAt{-1};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
};

wxArrayString strings(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(item);
    return out;
}

// Takes the base class that combo boxes and list boxes share, so one helper reads both, in the
// order shown.
std::vector<wxString> listed(wxItemContainerImmutable* items)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < items->GetCount(); ++i)
        out.push_back(items->GetString(i));
    return out;
}

class SearchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "search parent", wxPoint(40, 40), wxSize(300, 200));
        m_frame->Show();
        // A fatal failure here makes gtest skip the test body, while TearDown() still runs.
        ASSERT_TRUE(m_log.loaded);
    }
    void TearDown() override
    {
        // A test that broke off at an ASSERT may leave a pass held. The gate is opened first so
        // that its worker can end while the dialog is being deleted.
        m_log.open();
        for (ProbedSearchDialog* dialog : m_dialogs)
            delete dialog;
        // Destroying a frame only queues its deletion, so the events are pumped for a moment to
        // let it happen before the next test. The dialogs are children of the frame and were
        // deleted before it, which also removed them from its list of children.
        m_frame->Destroy();
        EventPump::forMs(20);
    }

    // Shown, not modal: the box "Not found" brings up is answered by the recorder.
    ProbedSearchDialog* make(LogHistoryBase* history, const wxArrayString& expressions = wxArrayString(),
                             const wxArrayString& names = strings({"throttle", "rpmStep", "rpm", "map", "boost"}))
    {
        auto* dialog = new ProbedSearchDialog(m_frame, history, "Search in log with expression...", expressions, names);
        m_dialogs.push_back(dialog);
        dialog->Show();
        EventPump::forMs(30);
        return dialog;
    }
    ProbedSearchDialog* make(const wxArrayString& expressions = wxArrayString())
    {
        return make(m_log.history(), expressions);
    }
    // Searches and waits for the pass to end.
    static bool searchAndWait(ProbedSearchDialog* dialog)
    {
        dialog->press(SearchDialog::SEARCH_DLG_ID_SEARCH);
        return EventPump::until([dialog] { return !dialog->isSearching(); }, 5000);
    }
    // The enabled non-top-level children, by their kind and label.
    static std::vector<wxString> enabledChildren(wxDialog* dialog)
    {
        std::vector<wxString> out;
        for (wxWindow* child : dialog->GetChildren())
            if (!child->IsTopLevel() && child->IsThisEnabled())
                out.push_back(child->GetLabel());
        return out;
    }

    SettingsDir m_settings;
    ProjectPictures m_pictures{DirHelper::DIR_ICONS, "icons/", {"ul-info-m.png"}};
    // Records 0 to 99 with rpm from 1000 to 1990 in steps of 10. The ranges expected in the tests
    // are worked out from this, so another count or step changes nearly all of them.
    GatedHistory m_log{100};
    ModalRecorder m_modals;
    wxFrame* m_frame = nullptr;
    // Owns the dialogs until TearDown(). A test that deletes one itself has to take it out of
    // here, or it would be deleted twice.
    std::vector<ProbedSearchDialog*> m_dialogs;
};
}

TEST_F(SearchDialogTest, AnEmptyHistoryShowsOnlyItsNoticeAndClosesAsClosed)
{
    GatedHistory empty(0);
    ProbedSearchDialog* dialog = make(empty.history());
    std::vector<wxString> children;
    for (wxWindow* child : dialog->GetChildren())
        children.push_back(wxString(child->GetClassInfo()->GetClassName()) + ":" + child->GetLabel());
    EXPECT_EQ(children, std::vector<wxString>{"wxStaticText:Loghistory is empty!"});
    EXPECT_EQ(dialog->GetSizer(), nullptr);
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_CLOSED);

    // Run modally, Escape ends it the same way.
    auto* modal = new ProbedSearchDialog(m_frame, empty.history(), "empty", wxArrayString(), wxArrayString());
    m_dialogs.push_back(modal);
    // Queued before ShowModal(), because that call does not return until the dialog ends; its own
    // event loop then runs the lambda and delivers the Escape.
    wxTheApp->CallAfter([modal] {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(modal);
        modal->ProcessWindowEvent(escape);
    });
    // The recorder answers modal dialogs in place of the user, so it is taken off while this one
    // has to run for real, and put back for the rest of the test.
    m_modals.Unregister();
    EXPECT_EQ(modal->ShowModal(), SearchDialog::SEARCH_DLG_CLOSED);
    m_modals.Register();
}

TEST_F(SearchDialogTest, BoxesTextsAndIdsAreThoseOfTheDialog)
{
    ProbedSearchDialog* dialog = make(strings({"rpm > 50", "map < 3"}));
    std::vector<wxString> boxes;
    std::vector<wxString> texts;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* box = wxDynamicCast(child, wxStaticBox))
            boxes.push_back(box->GetLabelText());
        else if (auto* text = wxDynamicCast(child, wxStaticText))
            texts.push_back(text->GetLabelText());
    }
    EXPECT_EQ(boxes, (std::vector<wxString>{"Expression to search for", "Options", "Searching progress"}));
    EXPECT_EQ(texts, (std::vector<wxString>{"Start index:", "End index:"}));
    EXPECT_EQ(dialog->m_progressBox->GetLabelText(), "Searching progress");

    const struct
    {
        int id;
        const char* label;
    } buttons[] = {{SearchDialog::SEARCH_DLG_ID_SEARCH, "Search"},
                   {SearchDialog::SEARCH_DLG_ID_CANCEL, "Cancel"},
                   {SearchDialog::SEARCH_DLG_ID_CLOSE, "Close"}};
    for (const auto& b : buttons)
    {
        auto* button = wxDynamicCast(dialog->FindWindow(b.id), wxButton);
        ASSERT_NE(button, nullptr) << b.label;
        EXPECT_EQ(button->GetLabel(), b.label);
    }
    EXPECT_NE(wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_HELP), wxBitmapButton), nullptr);
    EXPECT_TRUE(m_pictures.samePixels(
        wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_HELP), wxBitmapButton)->GetBitmap().ConvertToImage(),
        "ul-info-m.png"));
    EXPECT_EQ(dialog->m_expressionBox->GetId(), SearchDialog::SEARCH_DLG_ID_EXPRESSION);
    EXPECT_EQ(dialog->m_rangeCheck->GetId(), SearchDialog::SEARCH_DLG_ID_RANGE);
    EXPECT_EQ(dialog->m_rangeCheck->GetLabel(), "Search between...");
    EXPECT_FALSE(dialog->m_rangeCheck->GetValue());
    EXPECT_EQ(dialog->m_expressionBox->GetSize().GetWidth(), 300);
    EXPECT_EQ(listed(dialog->m_expressionBox), (std::vector<wxString>{"rpm > 50", "map < 3"}));
    // The box starts with the last of the stored expressions, which is the one most recently
    // searched for.
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "map < 3");
    EXPECT_EQ(dialog->startText(), "0");
    // The end index is inclusive: 100 records give 0 to 99.
    EXPECT_EQ(dialog->endText(), "99");
    EXPECT_FALSE(dialog->m_startIndexText->IsEnabled());
    EXPECT_FALSE(dialog->m_endIndexText->IsEnabled());
    EXPECT_EQ(dialog->m_progressGauge->GetRange(), 100);

    // Ticking the check box enables both fields, unticking disables them.
    dialog->tick(true);
    EXPECT_TRUE(dialog->m_startIndexText->IsEnabled() && dialog->m_endIndexText->IsEnabled());
    dialog->tick(false);
    EXPECT_FALSE(dialog->m_startIndexText->IsEnabled() || dialog->m_endIndexText->IsEnabled());

    // The completion popup: hidden, 200 x 150, the names sorted by character code.
    EXPECT_FALSE(dialog->m_symbolPopup->IsShown());
    EXPECT_EQ(dialog->m_symbolPopup->GetSize(), wxSize(200, 150));
    EXPECT_EQ(dialog->m_symbolList->GetId(), SearchDialog::SEARCH_DLG_ID_SYMBOL_LIST);
    EXPECT_EQ(listed(dialog->m_symbolList), (std::vector<wxString>{"boost", "map", "rpm", "rpmStep", "throttle"}));

    // Without stored expressions the box starts empty.
    EXPECT_EQ(make()->m_expressionBox->GetValue(), "");
}

TEST_F(SearchDialogTest, ASearchStoresItsExpressionLastAndOnceAndEndsWithTheRanges)
{
    const struct
    {
        const char* name;
        const char* expression;
        std::vector<wxString> stored;
        // The found ranges are half-open. With rpm = 1000 + 10 i, "rpm > 1950" needs i > 95, so
        // records 96 to 99 match and the range is {96, 100}. Likewise "(rpm > 1020) & (rpm <
        // 1050)" matches records 3 and 4, giving {3, 5}.
        Ranges ranges;
    } rows[] = {
        {"reused moves to the end", "rpm > 1950", {"a > 1", "map < 3", "rpm > 1950"}, {{96, 100}}},
        {"new goes to the end", "(rpm > 1020) & (rpm < 1050)", {"a > 1", "rpm > 1950", "map < 3", "(rpm > 1020) & (rpm < 1050)"},
         {{3, 5}}},
        // Searched all the same, but it would come back as two entries.
        {"a ';' is not stored", "rpm > 1980;", {"a > 1", "rpm > 1950", "map < 3"}, {{99, 100}}},
        {"nothing found", "rpm > 5000", {"a > 1", "rpm > 1950", "map < 3", "rpm > 5000"}, {}},
        {"empty matches all", "", {"a > 1", "rpm > 1950", "map < 3", ""}, {{0, 100}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The recorder keeps adding to its list, so it is emptied for each row; the count of one
        // below would otherwise include the boxes of earlier rows.
        m_modals.shown.clear();
        ProbedSearchDialog* dialog = make(strings({"a > 1", "rpm > 1950", "map < 3"}));
        dialog->m_expressionBox->ChangeValue(row.expression);
        ASSERT_TRUE(searchAndWait(dialog));
        EXPECT_EQ(std::vector<wxString>(dialog->m_expressions.begin(), dialog->m_expressions.end()), row.stored);
        EXPECT_EQ(listed(dialog->m_expressionBox), row.stored);
        // The searched text stays in the box even when it was not stored, as in the row with the
        // ';'.
        EXPECT_EQ(dialog->m_expressionBox->GetValue(), row.expression);
        EXPECT_EQ(rangesOf(dialog->m_foundRanges), row.ranges);
        if (row.ranges.empty())
        {
            // Nothing found: the message, and the dialog stays.
            ASSERT_EQ(m_modals.shown.size(), 1u);
            EXPECT_EQ(m_modals.shown[0].message, "Not found any data for this expression");
            EXPECT_EQ(m_modals.shown[0].caption, "Message");
            EXPECT_TRUE(dialog->IsShown());
        }
        else
        {
            EXPECT_TRUE(m_modals.shown.empty());
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_FOUND);
        }
    }
}

TEST_F(SearchDialogTest, APresetRangeIsSearchedAndTypedIndexesAreHeldToTheLog)
{
    ProbedSearchDialog* preset = make();
    // The fields show both ends as given, 80 and 90, but the result is half-open, so the last
    // record searched, 90, makes the found range end at 91.
    preset->setRange(RangeList::Range(80, 90));
    EXPECT_TRUE(preset->m_rangeCheck->GetValue());
    EXPECT_EQ(preset->startText(), "80");
    EXPECT_EQ(preset->endText(), "90");
    EXPECT_TRUE(preset->m_startIndexText->IsEnabled() && preset->m_endIndexText->IsEnabled());
    // The lowest rpm is 1000, so this matches each record and the found range shows exactly which
    // records were searched.
    preset->m_expressionBox->ChangeValue("rpm > 0");
    ASSERT_TRUE(searchAndWait(preset));
    // The end field's record counts too.
    EXPECT_EQ(rangesOf(preset->m_foundRanges), (Ranges{{80, 91}}));

    // An empty, a negative and a reversed range are each ignored: the check box stays off and the
    // fields keep the whole log. A range of (5, 5) set from code counts as none, while equal
    // indexes typed by the user, as in the first row further down, mean one record.
    for (const RangeList::Range& invalid : {RangeList::Range(5, 5), RangeList::Range(-1, 4), RangeList::Range(9, 2)})
    {
        ProbedSearchDialog* dialog = make();
        dialog->setRange(invalid);
        EXPECT_FALSE(dialog->m_rangeCheck->GetValue());
        EXPECT_EQ(dialog->startText(), "0");
        EXPECT_EQ(dialog->endText(), "99");
        EXPECT_FALSE(dialog->m_startIndexText->IsEnabled() || dialog->m_endIndexText->IsEnabled());
    }

    const struct
    {
        const char* start;
        const char* end;
        Ranges ranges;
    } typed[] = {
        {"0", "0", {{0, 1}}},        // record 0 alone, not the whole log
        {"97", "5000", {{97, 100}}}, // the end held to the last record
        {"", "2", {{0, 3}}},         // no digits: 0
        {"50", "40", {}},            // first past last: no records
    };
    // The last row finds nothing and so brings up the message box, which the recorder answers;
    // only its empty ranges are checked here.
    for (const auto& row : typed)
    {
        SCOPED_TRACE(std::string(row.start) + ".." + row.end);
        ProbedSearchDialog* dialog = make();
        dialog->tick(true);
        dialog->m_startIndexText->ChangeValue(row.start);
        dialog->m_endIndexText->ChangeValue(row.end);
        dialog->m_expressionBox->ChangeValue("rpm > 0");
        ASSERT_TRUE(searchAndWait(dialog));
        EXPECT_EQ(rangesOf(dialog->m_foundRanges), row.ranges);
    }
}

TEST_F(SearchDialogTest, WhileAPassRunsOnlyCancelAndTheProgressBoxAreEnabledAndCancelStopsSilently)
{
    m_log.holdAt(50);
    ProbedSearchDialog* dialog = make();
    dialog->m_expressionBox->ChangeValue("(rpm > 1050) & (rpm < 1100)");
    dialog->press(SearchDialog::SEARCH_DLG_ID_SEARCH);
    // The worker has to be standing at the gate before the state is looked at; without this wait
    // the pass might not have begun or might be over.
    ASSERT_TRUE(EventPump::until([this] { return m_log.held(); }, 5000));
    EXPECT_TRUE(dialog->isSearching());
    EXPECT_EQ(enabledChildren(dialog), (std::vector<wxString>{"Searching progress", "Cancel"}));
    // The progress so far reaches the gauge through the event queue.
    EXPECT_TRUE(EventPump::until([dialog] { return dialog->m_progressGauge->GetValue() == 49; }, 2000));

    // Cancel only asks for a stop. The worker is still blocked at the gate, so the search must
    // count as running until the gate opens and the pass ends.
    dialog->press(SearchDialog::SEARCH_DLG_ID_CANCEL);
    EXPECT_TRUE(dialog->isSearching()) << "the pass ends in its own time";
    m_log.open();
    ASSERT_TRUE(EventPump::until([dialog] { return !dialog->isSearching(); }, 5000));
    // Gives a wrongly queued message box time to appear before the list of boxes is checked to be
    // empty.
    EventPump::forMs(50);
    EXPECT_TRUE(m_modals.shown.empty());
    EXPECT_TRUE(dialog->IsShown());
    // The matches are records 6 to 9, with rpm 1060 to 1090. They lie well before the held half,
    // so they were found before the cancel.
    EXPECT_EQ(rangesOf(dialog->m_foundRanges), (Ranges{{6, 10}})) << "what was found before the stop stays";
    EXPECT_EQ(dialog->m_progressGauge->GetValue(), 0);
    EXPECT_FALSE(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_CANCEL)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_SEARCH)->IsEnabled());
    EXPECT_TRUE(dialog->m_expressionBox->IsEnabled());
    EXPECT_FALSE(dialog->m_startIndexText->IsEnabled()) << "the range is not ticked";
    // The stop request must be cleared when the pass ends, or it could cut short the next search,
    // which the second half of this test runs on the same history.
    EXPECT_FALSE(m_log.history()->m_stopFilter);

    // Search again starts afresh and runs to the end.
    m_log.holdAt(-1);
    dialog->m_expressionBox->ChangeValue("rpm > 1980");
    ASSERT_TRUE(searchAndWait(dialog));
    EXPECT_EQ(rangesOf(dialog->m_foundRanges), (Ranges{{99, 100}}));
    EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_FOUND);
}

TEST_F(SearchDialogTest, CloseDuringAPassEndsClosedWithRangesAndOtherwiseSaysNotFoundAndStays)
{
    const struct
    {
        const char* expression;
        bool found;
    } rows[] = {{"(rpm > 1050) & (rpm < 1100)", true}, {"rpm > 1900", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        // A new history for each row, since a gate once opened does not hold again.
        GatedHistory log(100);
        log.holdAt(50);
        m_modals.shown.clear();
        ProbedSearchDialog* dialog = make(log.history());
        dialog->m_expressionBox->ChangeValue(row.expression);
        dialog->press(SearchDialog::SEARCH_DLG_ID_SEARCH);
        ASSERT_TRUE(EventPump::until([&log] { return log.held(); }, 5000));
        // Closing the window is Close.
        dialog->Close();
        // The close is put off, not refused: the dialog remains on the screen until the worker has
        // stopped.
        EXPECT_TRUE(dialog->IsShown());
        log.open();
        ASSERT_TRUE(EventPump::until([dialog] { return !dialog->isSearching(); }, 5000));
        EventPump::forMs(30);
        if (row.found)
        {
            EXPECT_FALSE(dialog->IsShown());
            // Ranges were found, yet the code is CLOSED and not FOUND, because the user asked to
            // leave.
            EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_CLOSED);
            EXPECT_TRUE(m_modals.shown.empty());
        }
        else
        {
            EXPECT_TRUE(dialog->IsShown());
            ASSERT_EQ(m_modals.shown.size(), 1u);
            EXPECT_EQ(m_modals.shown[0].message, "Not found any data for this expression");
            EXPECT_EQ(m_modals.shown[0].caption, "Message");
        }
        // The dialog uses this row's own log, which goes away at the end of the loop body, so it
        // is deleted here and taken off the list that TearDown() deletes.
        m_dialogs.pop_back();
        delete dialog;
    }
}

TEST_F(SearchDialogTest, APassOverBeforeItsStartReturnsStillEndsTheSearch)
{
    // Once taken for a pass that never started: the dialog gave up the search and stayed.
    const struct
    {
        const char* expression;
        Ranges ranges;
    } rows[] = {{"map < 3", {{0, 3}}}, {"rpm > 5000", {}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        m_modals.shown.clear();
        ProbedSearchDialog* dialog = make();
        dialog->passesEndBeforeTheirStartReturns = true;
        dialog->m_expressionBox->ChangeValue(row.expression);
        ASSERT_TRUE(searchAndWait(dialog));
        ASSERT_NE(dialog->lastPass, nullptr);
        // Shows that the wait in start() did not time out, so the row really met the case of a
        // pass that was over before its start returned.
        EXPECT_TRUE(dialog->lastPass->ended);
        EXPECT_EQ(rangesOf(dialog->m_foundRanges), row.ranges);
        if (row.ranges.empty())
        {
            ASSERT_EQ(m_modals.shown.size(), 1u);
            EXPECT_EQ(m_modals.shown[0].message, "Not found any data for this expression");
            EXPECT_TRUE(dialog->IsShown());
        }
        else
        {
            EXPECT_TRUE(m_modals.shown.empty());
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_FOUND);
        }
    }
}

TEST_F(SearchDialogTest, TheCurrentWordAndItsCompletionStayWithinTheText)
{
    const struct
    {
        const char* text;
        int caret;
        const char* word;
        const char* completed;
        int insertion;
    } rows[] = {
        {"rpm", 3, "rpm", "rpmStep", 7},
        {"rp", 2, "", "rprpmStep", 9},            // too short: the name goes in at the caret
        {"a & rpm > 5", 7, "rpm", "a & rpmStep > 5", 11},
        {"(rpm", 4, "(rpm", "rpmStep", 7},        // brackets belong to the word
        {"x rpm", 1, "", "xrpmStep rpm", 8},
        {"map < 3 rp", 50, "rp", "map < 3 rpmStep", 15}, // a caret past the end is held to it
        {"rpm", -4, "", "rpmSteprpm", 7},
        {"", 3, "", "rpmStep", 7},
        {"a  ", 3, "", "a  rpmStep", 10},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SearchDialog::currentWord(row.text, row.caret), row.word);
        // An out parameter; -1 is no valid position, so the check fails if the call leaves it
        // alone.
        int insertion = -1;
        EXPECT_EQ(SearchDialog::completedText(row.text, row.caret, "rpmStep", insertion), row.completed);
        EXPECT_EQ(insertion, row.insertion);
    }

    // On the dialog: a chosen name before any key release goes to the start of the text.
    ProbedSearchDialog* dialog = make();
    dialog->m_expressionBox->ChangeValue("> 5");
    // No key was released, so the remembered caret is 0 and the name lands before "> 5". The
    // insertion point moves to 3, but the remembered caret is still 0 afterwards.
    dialog->insertCompletion("rpm");
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "rpm> 5");
    EXPECT_EQ(dialog->m_expressionBox->GetInsertionPoint(), 3);
    EXPECT_EQ(dialog->m_caretPos, 0);
    // A remembered caret beyond a shorter text chosen with the mouse.
    dialog->m_caretPos = 40;
    dialog->m_expressionBox->ChangeValue("a > thr");
    EXPECT_EQ(dialog->getCurrentWord(), "thr");
    dialog->insertCompletion("throttle");
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "a > throttle");
}

TEST_F(SearchDialogTest, TheHelpWindowTogglesStandsRightOfTheDialogAndHandsOverNames)
{
    ProbedSearchDialog* dialog = make();
    dialog->Move(100, 100);
    EventPump::forMs(30);
    dialog->press(SearchDialog::SEARCH_DLG_ID_HELP);
    ASSERT_NE(dialog->m_helpWindow, nullptr);
    SearchDialogHelp* help = dialog->m_helpWindow;
    EXPECT_EQ(help->GetTitle(), "Search help");
    EXPECT_TRUE(help->IsShown());
    const wxRect edge = dialog->GetScreenRect();
    // GetRight() is the last column inside the dialog, so one more puts the help window directly
    // beside it without overlap.
    EXPECT_EQ(help->GetScreenRect().GetLeft(), edge.GetRight() + 1);
    EXPECT_EQ(help->GetScreenRect().GetTop(), edge.GetTop());
    EXPECT_EQ(listed(help->getSymbolList()), (std::vector<wxString>{"boost", "map", "rpm", "rpmStep", "throttle"}));
    std::vector<wxString> texts;
    std::vector<wxString> boxes;
    for (wxWindow* child : help->GetChildren())
    {
        if (auto* box = wxDynamicCast(child, wxStaticBox))
        {
            boxes.push_back(box->GetLabelText());
            // The texts are children of the static boxes and not of the window, hence the inner
            // loop.
            for (wxWindow* inner : box->GetChildren())
                if (auto* text = wxDynamicCast(inner, wxStaticText))
                    texts.push_back(text->GetLabel());
        }
    }
    EXPECT_EQ(boxes, (std::vector<wxString>{"Symbol list", "Some example"}));
    EXPECT_EQ(texts, std::vector<wxString>{"- rpm > 50\n- (rpm < 1500) & (rpm > 1000) & (map < 40)\n- etc..."});

    dialog->press(SearchDialog::SEARCH_DLG_ID_HELP);
    EXPECT_FALSE(dialog->helpShown());
    // The second press only hides the window: the same object is kept and shown again by the
    // third.
    EXPECT_EQ(dialog->m_helpWindow, help);
    dialog->press(SearchDialog::SEARCH_DLG_ID_HELP);
    EXPECT_TRUE(dialog->helpShown());

    // A double-click hands the name to the expression.
    dialog->m_expressionBox->ChangeValue("x < 3");
    // Index 4 of the sorted names is "throttle". No key was typed in the dialog, so the remembered
    // caret is 0 and the name goes before "x < 3".
    help->getSymbolList()->SetSelection(4);
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, help->getSymbolList()->GetId());
    click.SetEventObject(help->getSymbolList());
    // Sent to the list itself, so the event takes the same way up to its handler as a real
    // double-click.
    help->getSymbolList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "throttlex < 3");

    // Closed, it goes; the button makes a new one.
    help->Close();
    // The dialog has to forget the window at once, or the next press would use one that is going
    // away. The local help pointer must not be used after this either.
    EXPECT_EQ(dialog->m_helpWindow, nullptr);
    EventPump::forMs(30);
    dialog->press(SearchDialog::SEARCH_DLG_ID_HELP);
    EXPECT_TRUE(dialog->helpShown());
}

namespace
{
// The dialog focused on the display, its keys typed through X.
class SearchDialogKeysTest : public SearchDialogTest
{
protected:
    // Shows a dialog that receives real key presses. It returns a value, so it cannot use ASSERT
    // macros, which need a void function; a failure is recorded and the test goes on.
    ProbedSearchDialog* showFocused()
    {
        ProbedSearchDialog* dialog = make();
        // The title is what the X window is looked up by, together with the process id, so it
        // differs from the title the other tests use.
        dialog->SetTitle("typed search dialog");
        dialog->Move(200, 200);
        EventPump::forMs(50);
        const unsigned long id =
            XWindows::waitForWindow("typed search dialog", getpid(), std::chrono::milliseconds(2000));
        EXPECT_NE(id, 0u);
        // The X window gets the focus first and the expression box second: without the first step
        // the keys typed through X would not reach this window at all.
        CanvasProbes::xdotool("windowfocus --sync " + std::to_string(id));
        dialog->m_expressionBox->SetFocus();
        EXPECT_TRUE(EventPump::until([dialog] { return dialog->m_expressionBox->HasFocus(); }, 2000));
        return dialog;
    }
    CanvasProbes::PointerLock m_lock;
};
}

TEST_F(SearchDialogKeysTest, TheFourthCharacterOpensThePopupAndItsKeysMoveInsertAndHide)
{
    ProbedSearchDialog* dialog = showFocused();
    for (const char* key : {"r", "p", "m"})
    {
        CanvasProbes::key(key);
        EXPECT_FALSE(dialog->m_symbolPopup->IsShown()) << "after " << key;
    }
    // The caret is remembered as the keys are released, so after three letters it stands at 3.
    EXPECT_EQ(dialog->m_caretPos, 3);
    CanvasProbes::key("S");
    ASSERT_TRUE(EventPump::until([dialog] { return dialog->m_symbolPopup->IsShown(); }, 2000));
    EXPECT_EQ(dialog->m_symbolList->GetStringSelection(), "rpm") << "the first name that begins with rpm";
    EXPECT_EQ(dialog->m_symbolPopup->GetSize(), wxSize(200, 150));
    const wxRect box = dialog->m_expressionBox->GetScreenRect();
    // The popup sits directly under the box, aligned with its left edge.
    EXPECT_EQ(dialog->m_symbolPopup->GetScreenPosition(), wxPoint(box.GetLeft(), box.GetBottom() + 1));
    EXPECT_TRUE(dialog->m_expressionBox->HasFocus()) << "the typing goes on in the box";

    // The sorted names are boost, map, rpm, rpmStep and throttle. From rpm, Down goes to rpmStep,
    // then to throttle, and the third Down changes nothing; Up goes back to rpmStep, which Return
    // inserts.
    CanvasProbes::key("Down");
    EXPECT_EQ(dialog->m_symbolList->GetStringSelection(), "rpmStep");
    CanvasProbes::key("Down");
    CanvasProbes::key("Down");
    EXPECT_EQ(dialog->m_symbolList->GetStringSelection(), "throttle") << "the last stays";
    CanvasProbes::key("Up");
    CanvasProbes::key("Return");
    EXPECT_FALSE(dialog->m_symbolPopup->IsShown());
    // The whole "rpmS" is replaced, including the letter that opened the popup, and the caret is
    // left behind the name for further typing.
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "rpmStep");
    EXPECT_EQ(dialog->m_expressionBox->GetInsertionPoint(), 7);
    EXPECT_FALSE(dialog->isSearching()) << "Return in the popup starts no search";

    // Escape only hides the popup: the dialog stays.
    for (const char* key : {"space", "m", "a", "p"})
        CanvasProbes::key(key);
    // A blank is the fourth character after "map" but opens no popup; the next word begins behind
    // it and again needs four characters.
    CanvasProbes::key("space");
    for (const char* key : {"t", "h", "r"})
        CanvasProbes::key(key);
    EXPECT_FALSE(dialog->m_symbolPopup->IsShown());
    CanvasProbes::key("o");
    ASSERT_TRUE(EventPump::until([dialog] { return dialog->m_symbolPopup->IsShown(); }, 2000));
    EXPECT_EQ(dialog->m_symbolList->GetStringSelection(), "throttle");
    CanvasProbes::key("Up");
    EXPECT_EQ(dialog->m_symbolList->GetStringSelection(), "rpmStep");
    CanvasProbes::key("Escape");
    EXPECT_FALSE(dialog->m_symbolPopup->IsShown());
    EXPECT_TRUE(dialog->IsShown());
    // Escape inserts nothing even though rpmStep was selected, so the text still ends in the typed
    // "thro".
    EXPECT_EQ(dialog->m_expressionBox->GetValue(), "rpmStep map thro");

    // With the popup hidden, Escape closes the dialog.
    CanvasProbes::key("Escape");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_CLOSED);
}

TEST_F(SearchDialogKeysTest, ReturnWithoutThePopupSearches)
{
    ProbedSearchDialog* dialog = showFocused();
    // "less" is the X key name for "<", so the box holds "map<3". It matches records 0 to 2, as
    // the spaced form does in the other tests.
    for (const char* key : {"m", "a", "p", "less", "3"})
        CanvasProbes::key(key);
    EXPECT_FALSE(dialog->m_symbolPopup->IsShown()) << "no name begins with map<";
    CanvasProbes::key("Return");
    ASSERT_TRUE(EventPump::until([dialog] { return !dialog->IsShown(); }, 5000));
    EXPECT_EQ(dialog->GetReturnCode(), SearchDialog::SEARCH_DLG_FOUND);
    EXPECT_EQ(rangesOf(dialog->m_foundRanges), (Ranges{{0, 3}}));
}
