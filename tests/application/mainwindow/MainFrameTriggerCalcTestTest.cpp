/*
 * Opens Triggercalc Test windows from the Dev menu, edits their lines, presses Ok and reads the
 * outcome back from the labels and the log window. The fixture sets the global console variant
 * before a test calls start() and puts the old value back once the windows are closed. An open
 * test window also takes part in the chain of wxLog targets, so the tests that inspect the chain
 * create their LogCapture before opening one. Results are compared as strings in the order of
 * kResults.
 */
#include "foundation/common/BuildVariant.h"
#include "tuning/ecusetup/TriggerTestFrame.h"
#include "tuning/ecusetup/TriggerTestPanel.h"

#include "support/LogCapture.h"
#include "support/SampleK5Window.h"

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// The console build's main window on the shipped tree; the capture stands for the log file
// that the test windows pass every line on to.
class MainFrameTriggerCalcTestTest : public SampleK5Window
{
protected:
    // The old variant is saved in the initialiser list, which runs before the body overwrites it.
    MainFrameTriggerCalcTestTest() : wasConsole(BuildVariant::isConsole())
    {
        BuildVariant::setConsole(true);
    }
    ~MainFrameTriggerCalcTestTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // Finds the new window by comparing the open test windows before and after the command, so it
    // also works while another is open. On failure it records the error and returns null, since
    // ASSERT macros cannot be used in a function that returns a value; callers assert on the
    // pointer.
    TriggerTestFrame* openTestWindow()
    {
        const int item = menuItem("&Dev", "Triggercalc Test");
        EXPECT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame.get());
        if (item == wxNOT_FOUND)
            return nullptr;
        std::vector<TriggerTestFrame*> before = testWindows();
        command(item);
        for (TriggerTestFrame* window : testWindows())
            if (std::find(before.begin(), before.end(), window) == before.end())
            {
                EXPECT_EQ("Trigger frame", window->GetTitle());
                EXPECT_TRUE(window->IsShown());
                return window;
            }
        ADD_FAILURE() << "no new test window";
        return nullptr;
    }
    static std::vector<TriggerTestFrame*> testWindows()
    {
        std::vector<TriggerTestFrame*> found;
        // A closed top-level window can stay in wxTopLevelWindows until its deferred deletion, so
        // those already being deleted are passed over.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* test = dynamic_cast<TriggerTestFrame*>(window))
                if (!test->IsBeingDeleted())
                    found.push_back(test);
        return found;
    }
    // Counts the combo boxes in the order collect() delivers them; an index past the end gives
    // null, which a test can use to check how many lines there are.
    static wxComboBox* line(TriggerTestFrame* window, size_t index)
    {
        std::vector<wxComboBox*> combos;
        WindowLookup::collect(window, combos);
        return index < combos.size() ? combos[index] : nullptr;
    }
    static bool showsLabel(TriggerTestFrame* window, const wxString& text)
    {
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(window, labels);
        for (wxStaticText* label : labels)
            if (label->GetLabel() == text)
                return true;
        return false;
    }
    // A failed ASSERT here leaves this helper but not the calling test.
    static void pressOk(TriggerTestFrame* window)
    {
        wxButton* ok = WindowLookup::buttonLabelled(window, "&Ok");
        ASSERT_NE(nullptr, ok);
        WindowLookup::press(ok);
    }
    static wxString logOf(TriggerTestFrame* window) { return window->getPanel()->getLogWindow()->GetValue(); }
    static void closeAndWait(TriggerTestFrame* window)
    {
        window->Close(true);
        // Deletion happens later in the event loop, so events are pumped for up to 5 seconds. The
        // pointer is only compared, never dereferenced, as the window may be gone by then.
        EventPump::until(
            [&] {
                const std::vector<TriggerTestFrame*> open = testWindows();
                return std::find(open.begin(), open.end(), window) == open.end();
            },
            5000);
    }

    bool wasConsole;
};

const char* const kResults[] = {
    "Result: engine.proposed_spark_phase: ", "Result: engine.proposed_trig2spark: ", "Result: engine.dwell: ",
    "Result: engine.proposed_dwell_phase: ", "Result: engine.proposed_trig2dwell: ",
};

// The five result lines in order, as the log window holds them after the last Ok.
std::vector<wxString> lastResults(const wxString& log)
{
    std::vector<wxString> values;
    for (const char* result : kResults)
    {
        // The log keeps the lines of earlier presses, so the search runs from the end. A failed
        // rfind gives npos, which as an int equals wxNOT_FOUND.
        const int at = log.rfind(result);
        if (at == wxNOT_FOUND)
        {
            // The placeholder keeps the later values in their positions, so a comparison shows
            // which line is absent.
            values.push_back("(missing)");
            continue;
        }
        // Takes the rest of the line after the prefix: "Result: engine.dwell: 1000" gives "1000".
        values.push_back(log.Mid(size_t(at) + strlen(result)).BeforeFirst('\n'));
    }
    return values;
}
}

TEST_F(MainFrameTriggerCalcTestTest, OkOnTheStandardValuesLogsTheFirmwaresTiming)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    LogCapture file;
    TriggerTestFrame* window = openTestWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(logOf(window).StartsWith("This is the log window.\n"));
    // Index 11 exists and 12 does not, so the window has exactly twelve lines.
    ASSERT_NE(nullptr, line(window, 11));
    EXPECT_EQ(nullptr, line(window, 12));
    // Absent before Ok, so finding this label afterwards proves that the press produced it.
    EXPECT_FALSE(showsLabel(window, "356.000000"));

    pressOk(window);
    EXPECT_TRUE(showsLabel(window, "356.000000"));
    EXPECT_TRUE(showsLabel(window, "2500.000000"));
    const std::vector<wxString> expected = {"0", "485", "1000", "2", "1983"};
    EXPECT_EQ(expected, lastResults(logOf(window)));
    // The typed text stays as it was.
    EXPECT_EQ("25", line(window, 0)->GetValue());
    // Every line also reached the target behind the window.
    EXPECT_EQ(1u, file.count("Result: engine.proposed_spark_phase: 0"));
    EXPECT_EQ(1u, file.count("Result: engine.proposed_trig2dwell: 1983"));

    // The same again, without changes: the same lines once more.
    pressOk(window);
    // The capture accumulates, so a second identical press raises the count from 1 to 2.
    EXPECT_EQ(2u, file.count("Result: engine.proposed_trig2dwell: 1983"));
    EXPECT_EQ(expected, lastResults(logOf(window)));
}

TEST_F(MainFrameTriggerCalcTestTest, TypedValuesAreReadMappedAndCutToTheirFields)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    TriggerTestFrame* window = openTestWindow();
    ASSERT_NE(nullptr, window);

    struct Case
    {
        const char* what;
        size_t index;
        const char* typed;
        const char* shown;  // beside the line, when mapped
        std::vector<wxString> results;
    };
    // The adv cases fit shown = 256 + 4 x typed: 25 gives 356, 25.5 gives 358, and the choice
    // "c040" counts as 0 and gives 256. Spark and dwell times move together there, 1498 apart: 485
    // and 1983, 478 and 1976, 833 and 2331. At RPM 0 the last value is 0 - 1000 wrapped to 16
    // bits, 65536 - 1000 = 64536.
    const Case cases[] = {
        {"25.5 on adv", 0, "25.5", "358.000000", {"0", "478", "1000", "2", "1976"}},
        {"a choice on adv", 0, "c040", "256.000000", {"0", "833", "1000", "2", "2331"}},
        // P = 256 wraps to 0: the step back from 0 reaches 255, a gap, so 254.
        {"-1 on tooth_wheel", 5, "-1", nullptr, {"0", "485", "1000", "254", "1983"}},
        // config11 0: K = 2; the dwell walks back round to the spark tooth and starts there.
        {"a choice on an unmapped line", 1, "c040", nullptr, {"0", "121", "1000", "0", "0"}},
        // Nothing to divide by: the period reads 0 and every time with it.
        {"RPM 0", 9, "0", "0.000000", {"0", "0", "1000", "0", "64536"}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        wxComboBox* edited = line(window, testCase.index);
        ASSERT_NE(nullptr, edited);
        // The standard text is put back at the end of the pass, so a case differs from the
        // standard values in one line only.
        const wxString was = edited->GetValue();
        edited->SetValue(testCase.typed);
        pressOk(window);
        if (testCase.shown)
        {
            EXPECT_TRUE(showsLabel(window, testCase.shown));
        }
        EXPECT_EQ(testCase.results, lastResults(logOf(window)));
        EXPECT_EQ(testCase.typed, edited->GetValue());
        edited->SetValue(was);
    }
}

TEST_F(MainFrameTriggerCalcTestTest, ClosedWindowsGiveTheLogBackInEitherOrder)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    LogCapture file;
    for (bool firstOpenedClosesFirst : {true, false})
    {
        // The suffix makes the messages of the two rounds distinct; the capture outlives both, and
        // without it the counts of 1 would fail in the second round.
        const wxString round = firstOpenedClosesFirst ? " (1)" : " (2)";
        SCOPED_TRACE(firstOpenedClosesFirst ? "first closes first" : "last closes first");
        TriggerTestFrame* first = openTestWindow();
        TriggerTestFrame* second = openTestWindow();
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        wxLogMessage("while both are open" + round);
        EXPECT_TRUE(logOf(second).Contains("while both are open" + round));
        // With two windows open the line still reaches the capture once, not once per window.
        EXPECT_EQ(1u, file.countContaining("while both are open" + round));

        TriggerTestFrame* closing = firstOpenedClosesFirst ? first : second;
        TriggerTestFrame* staying = firstOpenedClosesFirst ? second : first;
        // The first round removes the window opened earlier, from behind the other; the second
        // removes the one opened last.
        closeAndWait(closing);
        wxLogMessage("with one open" + round);
        EXPECT_TRUE(logOf(staying).Contains("with one open" + round));
        EXPECT_EQ(1u, file.countContaining("with one open" + round));
        pressOk(staying);
        EXPECT_EQ(lastResults(logOf(staying)).back(), "1983");

        closeAndWait(staying);
        EXPECT_TRUE(testWindows().empty());
        wxLogMessage("with none open" + round);
        EXPECT_EQ(1u, file.countContaining("with none open" + round));
        // The capture must be the active target again, both for the next round and for its own
        // end.
        EXPECT_EQ(&file, wxLog::GetActiveTarget());
    }
}
