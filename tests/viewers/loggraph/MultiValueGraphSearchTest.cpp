/*
 * Checks the log graph's search from the command that opens the dialog to the marks, result
 * windows and stored history it leaves. A test starts a command through search(), which answers
 * the modal dialog from a hook and hands back what the dialog showed. The hits are then read in
 * three places: the graph's list of half-open record ranges, the red pixels of the summary bar and
 * the result windows among the graph's children. The numbers rest on the log written in SetUp, 200
 * records with rpm rising by 10 from 1000, so a change there moves the expected ranges.
 */
#include "MultiValueGraphFixture.h"

#include "ecudata/realtime/LogHistoryTestSupport.h"

#include "toolkit/bitmapcanvas/SearchResultDialog.h"
#include "foundation/config/ConfigFile.h"
#include "viewers/loggraph/SearchDialog.h"

#include "support/DialogTestSupport.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{

// What a search dialog showed when it came up.
struct Seen
{
    // Start and end stay empty unless the dialog has exactly two index fields, so a changed layout
    // shows up as a failed comparison.
    wxString expression;
    bool ranged = false;
    wxString start;
    wxString end;
    wxString title;
};

// Callers use the result at once, so the id has to belong to a wxComboBox; the cast gives null for
// another kind of window.
wxComboBox* expressionOf(wxDialog* dialog)
{
    return wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_EXPRESSION), wxComboBox);
}

// The fields come in the order of the dialog's child list, which search() relies on when it takes
// the first as the start and the second as the end.
std::vector<wxTextCtrl*> indexFieldsOf(wxDialog* dialog)
{
    std::vector<wxTextCtrl*> fields;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* field = wxDynamicCast(child, wxTextCtrl))
            if (field->GetParent() == dialog)
                fields.push_back(field);
    return fields;
}

class MultiValueGraphSearchTest : public MultiValueGraphFixture
{
protected:
    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        // rpm = 1000 + 10 i.
        const wxString path = m_tmp.file("search.quorlog");
        LogHistoryTestSupport::writeLog(path, LogHistoryTestSupport::evenLog(200, 10));
        m_rig.request({"rpm", "map"});
        // A fatal failure in SetUp keeps the test body from running, so no test searches an empty
        // history.
        ASSERT_TRUE(m_rig.history.loadFromFile(path));
        // Both symbols share one lane.
        setLanes({{valueSymbol("rpm"), valueSymbol("map")}});
    }

    // Unlike the fixture's graphs on m_log, this one reads the history loaded from the file. The
    // size and the manager are set before InitGauge, which lays the graph out. The frame is the
    // parent and frees it.
    MultiValueGraph* makeSearchGraph()
    {
        GaugeProperties properties = record();
        auto* graph = new MultiValueGraph(m_frame, wxID_ANY, &m_groups, m_store.get(), properties, &m_rig.history);
        graph->SetSize(0, 0, m_width, m_height);
        graph->m_manager = &m_manager;
        graph->InitGauge();
        EventPump::forMs(30);
        return graph;
    }

    // Runs the graph's command; the dialog that comes up is read, given the expression and
    // searched (empty: closed).
    Seen search(const std::function<void()>& command, const wxString& expression)
    {
        Seen seen;
        // The hook has to exist before command() runs, because a modal dialog returns only once it
        // is closed. It fills `seen` by reference while command() is still on the stack.
        DialogTestSupport::WhenModal<SearchDialog> answer([&](SearchDialog* dialog) {
            seen.title = dialog->GetTitle();
            seen.expression = expressionOf(dialog)->GetValue();
            seen.ranged = wxDynamicCast(dialog->FindWindow(SearchDialog::SEARCH_DLG_ID_RANGE), wxCheckBox)->GetValue();
            const std::vector<wxTextCtrl*> fields = indexFieldsOf(dialog);
            if (fields.size() == 2)
            {
                seen.start = fields[0]->GetValue();
                seen.end = fields[1]->GetValue();
            }
            if (expression.empty())
            {
                DialogTestSupport::press(*dialog, SearchDialog::SEARCH_DLG_ID_CLOSE);
                return;
            }
            // ChangeValue sends no text event, so the search button alone sets the search off.
            expressionOf(dialog)->ChangeValue(expression);
            DialogTestSupport::press(*dialog, SearchDialog::SEARCH_DLG_ID_SEARCH);
        });
        command();
        return seen;
    }

    // ProcessEvent returns after the handler has run, so the dialog opens and closes inside this
    // call, within the reach of search()'s hook.
    static void choose(MultiValueGraph* graph, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    static std::vector<SearchResultDialog*> resultWindows(MultiValueGraph* graph)
    {
        std::vector<SearchResultDialog*> windows;
        for (wxWindow* child : graph->GetChildren())
            if (auto* window = dynamic_cast<SearchResultDialog*>(child))
                windows.push_back(window);
        return windows;
    }

    // A list event is a command event and climbs from the list to its parents, so a handler in the
    // result window gets it as it would a double click.
    static void activate(SearchResultDialog* window, long row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, 0);
        event.m_itemIndex = row;
        event.SetEventObject(window->getList());
        window->getList()->GetEventHandler()->ProcessEvent(event);
    }

    // Whether the summary bar is marked red at the record.
    static bool hitAt(MultiValueGraph* graph, int index)
    {
        wxBitmap* bitmap = graph->getLayerBitmap(MultiValueGraph::LAYER_SUMMARY);
        if (bitmap == nullptr)
            return false;
        const wxImage bar = bitmap->ConvertToImage();
        // The middle of the record's share of the bar, with 200 as the log's length: on a bar 400
        // pixels wide, record 197 is looked up at 197.5 / 200 * 400 = 395.
        const int x = static_cast<int>((index + 0.5) / 200.0 * bar.GetWidth());
        const int mid = bar.GetHeight() / 2;
        return bar.HasAlpha() && bar.GetAlpha(x, mid) > 150 && bar.GetRed(x, mid) > 150 && bar.GetGreen(x, mid) < 80;
    }

    static wxString storedHistory()
    {
        // The default tells a key never written from one stored empty.
        ConfigFile* file = SettingsDir::settings();
        file->setPath("/MultiGraph");
        return file->read("history", wxString("<none>"));
    }

    LogHistoryTestSupport::HistoryRig m_rig;
};
}

TEST_F(MultiValueGraphSearchTest, PopupSearchMarksTheHitsOpensAResultWindowAndStoresTheHistory)
{
    // The expression searched below already stands in the middle of the history, so the search has
    // to move it to the end and not list it twice.
    ASSERT_TRUE(saveHistory("/MultiGraph", [] {
        wxArrayString earlier;
        for (const char* e : {"a > 1", "rpm > 2950", "map < 3"})
            earlier.Add(e);
        return earlier;
    }(), SettingsDir::settings()));
    MultiValueGraph* graph = makeSearchGraph();
    graph->m_popupSymbol = "rpm";
    // With a title that differs from the name, the preset text shows which of the two the dialog
    // was given.
    if (wxVariantHash* entry = graph->findProfileSymbol("rpm"))
        graph->m_symbolExtras[entry->find("id")->second.GetLong()]["e_title"] = wxString("Engine speed");
    // Without this the red found after the search could have been there before.
    EXPECT_FALSE(hitAt(graph, 197));

    const Seen seen = search([graph] { choose(graph, MultiValueGraph::MVG_MENU_ID_SEARCH_SYMBOL); }, "rpm > 2950");
    EXPECT_EQ(seen.title, "Search in log with expression...");
    EXPECT_EQ(seen.expression, "rpm") << "the name, not the title";
    EXPECT_FALSE(seen.ranged) << "no selection";
    EXPECT_EQ(seen.start, "0");
    EXPECT_EQ(seen.end, "199");

    // 1000 + 10 i > 2950 holds from i = 196 (2960) to the last record, 199; the end of a range is
    // one past its last record.
    EXPECT_EQ(rangesOf(graph->m_searchResults), (Ranges{{196, 200}}));
    EXPECT_TRUE(graph->needsRedraw());
    EXPECT_TRUE(hitAt(graph, 197));
    EXPECT_TRUE(hitAt(graph, 199)) << "the last record counts";
    EXPECT_FALSE(hitAt(graph, 150));
    EXPECT_EQ(storedHistory(), "a > 1;map < 3;rpm > 2950");
    EXPECT_NE(SettingsDir::fileText(0).find("rpm > 2950"), std::string::npos) << "written to the file at once";
    ASSERT_EQ(resultWindows(graph).size(), 1u);
    SearchResultDialog* first = resultWindows(graph)[0];
    EXPECT_EQ(first->GetTitle(), "Search result");
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(first->m_target, graph);

    // A second search from the tool bar: only its hits show, both windows move the cursor.
    const Seen again = search([graph] { graph->onToolbarCommand("startsearch", wxString()); },
                              "(rpm > 1020) & (rpm < 1050)");
    EXPECT_EQ(again.expression, "rpm > 2950") << "the last stored expression";
    // 1020 < 1000 + 10 i < 1050 leaves records 3 (1030) and 4 (1040).
    EXPECT_EQ(rangesOf(graph->m_searchResults), (Ranges{{3, 5}}));
    EXPECT_FALSE(hitAt(graph, 197));
    EXPECT_TRUE(hitAt(graph, 4));
    EXPECT_EQ(storedHistory(), "a > 1;map < 3;rpm > 2950;(rpm > 1020) & (rpm < 1050)");
    ASSERT_EQ(resultWindows(graph).size(), 2u);
    // Takes whichever window is not the first, so the order of the children does not matter.
    SearchResultDialog* second = resultWindows(graph)[0] == first ? resultWindows(graph)[1] : resultWindows(graph)[0];
    EXPECT_NE(second->GetId(), first->GetId());

    // Gives the jump a selection to clear; -1 below means none.
    graph->m_selectionIdx = 20;
    // The graph's own ranges now hold the second search's hits, yet row 0 of the first window
    // still leads to 196: a window keeps its own results.
    activate(first, 0);
    // The cursor may move only when later events are handled, so the test pumps them for up to two
    // seconds.
    EXPECT_TRUE(EventPump::until([graph] { return graph->m_cursorIdx == 196; }, 2000));
    EXPECT_EQ(graph->m_selectionIdx, -1);
    activate(second, 0);
    EXPECT_TRUE(EventPump::until([graph] { return graph->m_cursorIdx == 3; }, 2000));

    // The key command clears the marks; the result windows stay.
    EXPECT_TRUE(graph->runKeyCommand("MG_CLEAR_SEARCH_RESULT", false));
    EXPECT_TRUE(graph->m_searchResults.IsEmpty());
    EXPECT_FALSE(hitAt(graph, 4));
    EXPECT_EQ(resultWindows(graph).size(), 2u);
}

TEST_F(MultiValueGraphSearchTest, ASelectionPresetsTheRangeAndAClosedSearchKeepsTheEarlierHits)
{
    MultiValueGraph* graph = makeSearchGraph();
    // Hits put in by hand, to show that closing the dialog leaves them alone.
    graph->m_searchResults.Add(RangeList::Range(10, 12));
    // The cursor is one end of the selection and m_selectionIdx the other; the lower of the two
    // becomes the start.
    graph->m_cursorIdx = 120;
    graph->m_selectionIdx = 80;
    const Seen seen = search([graph] { EXPECT_TRUE(graph->runKeyCommand("MG_OPEN_SEARCH_DLG", false)); }, wxString());
    EXPECT_EQ(seen.expression, "") << "no history, nothing preset";
    EXPECT_TRUE(seen.ranged);
    EXPECT_EQ(seen.start, "80");
    EXPECT_EQ(seen.end, "120");
    EXPECT_EQ(rangesOf(graph->m_searchResults), (Ranges{{10, 12}}));
    EXPECT_TRUE(resultWindows(graph).empty());
    EXPECT_EQ(storedHistory(), "<none>") << "nothing searched, nothing written";

    // A search in the selection finds only what lies in it, its end record included.
    search([graph] { graph->onToolbarCommand("startsearch", wxString()); }, "rpm > 1000");
    // Records 1 to 199 all exceed 1000, so the bounds can come only from the selection: 80 to 120
    // with the end included, hence 121 as the half-open end.
    EXPECT_EQ(rangesOf(graph->m_searchResults), (Ranges{{80, 121}}));
}
