#include "application/mainwindow/MainFrame.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "viewers/rtdatastat/ExpressionEditDialog.h"
#include "viewers/rtdatastat/ExpressionPage.h"
#include "viewers/rtdatastat/ExpressionPanel.h"
#include "viewers/rtdatastat/FilterPage.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "viewers/rtdatastat/RTDataStatTable.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"
#include "viewers/rtdatastat/TablePanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>

namespace
{
// What the simulated engine reports: the speed and load the test sets, everything else as
// the sample engine runs. Read on the simulator's thread.
std::atomic<int> g_engineRpm{1500};
std::atomic<int> g_engineKpa{100};
// Where on page 1 the engine's VE comes from (-1: the sample engine's own), and its mixture.
std::atomic<int> g_veOffset{-1};
std::atomic<int> g_afrRaw{0};
// The VE byte the engine runs on in its cell (-1: any). Its mixture does not follow the fuel,
// so once the ECU holds another value there it drives off (to 20000 rpm), as a tuner does
// when a cell is done: kept there, it would ask for the same tenth on every round of samples.
std::atomic<int> g_leavesWhenVeIsNot{-1};

// Names the ECU, says yes to AutoTune and takes note of the store's boxes.
class AnalyzerAnswers : public NameTheEcuHook
{
public:
    std::vector<wxString> boxes;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr)
            return wxID_NONE;
        boxes.push_back(box->GetTitle() + ": " + box->GetMessage());
        return box->GetTitle() == "AutoTune" ? wxID_YES : wxID_OK;
    }
};

class LiveVeAnalyzerK5Test : public SampleK5Window
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        const int rpmAt = firmware.channelOffset("rpm");
        const int mapAt = firmware.channelOffset("map");
        ASSERT_GE(rpmAt, 0);
        ASSERT_GE(mapAt, 0);
        const SampleFirmwareEcu* engine = &firmware;
        persona->megatune().setRealtimeSource([engine, rpmAt](uint32_t number) {
            SampleFirmwareEcu::Bytes data = engine->realtimeData(number);
            const int rpm = g_engineRpm;
            data[static_cast<size_t>(rpmAt)] = static_cast<uint8_t>(rpm >> 8);
            data[static_cast<size_t>(rpmAt + 1)] = static_cast<uint8_t>(rpm & 0xFF);
            engine->putChannel(data, "map", g_engineKpa.load());
            return data;
        });
    }

    // The sample description names its fuel table "v" and has no load switch: the analyser's
    // names are given to the same bytes, the switch to a bit that reads 0 (speed-density).
    void describeTheVeTable()
    {
        MTConfigData* description = MTConfigData::getGlobal();
        const Symbol* v = description->getSymbol("v");
        const Symbol* fourStroke = description->getSymbol("twoStroke");
        ASSERT_NE(v, nullptr);
        ASSERT_NE(fourStroke, nullptr);
        ASSERT_EQ(double(data()->getValue(*fourStroke, 0, 0)), 0.0);
        auto* ve = new Symbol(*v);
        ve->setDefinition("veTable", v->m_units, v->m_isConst, v->m_pageNo, v->m_offset);
        description->addSymbol(ve);
        auto* alphan = new Symbol(*fourStroke);
        alphan->setDefinition("alphan", "", fourStroke->m_isConst, fourStroke->m_pageNo, fourStroke->m_offset);
        description->addSymbol(alphan);
    }

    RTLiveAnalyzer* openAnalyzer()
    {
        const int item = menuItem("Tools", "Live VE analyzer");
        EXPECT_NE(item, wxNOT_FOUND);
        command(item);
        wxTopLevelWindow* window = nullptr;
        EventPump::until([&] { return (window = windowTitled(RTLiveAnalyzer::kWindowName)) != nullptr; }, 10000);
        return dynamic_cast<RTLiveAnalyzer*>(window);
    }

    // A left click on the tab of `page` in its notebook's tab strip, as the mouse gives it.
    static ::testing::AssertionResult clickTab(wxAuiNotebook* book, wxWindow* page)
    {
        // The strip knows where its tabs are once it has drawn them.
        wxAuiTabCtrl* strip = nullptr;
        wxPoint at;
        const auto findTab = [&] {
            for (wxWindow* child : book->GetChildren())
            {
                auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child);
                if (tabs == nullptr || !tabs->IsShown())
                    continue;
                const wxSize size = tabs->GetClientSize();
                for (int x = 1; x < size.GetWidth(); x += 2)
                {
                    wxWindow* hit = nullptr;
                    if (tabs->TabHitTest(x, size.GetHeight() / 2, &hit) && hit == page)
                    {
                        strip = tabs;
                        at = wxPoint(x + 4, size.GetHeight() / 2);
                        return true;
                    }
                }
                tabs->Refresh();
                tabs->Update();
            }
            return false;
        };
        if (!EventPump::until(findTab, 5000))
            return ::testing::AssertionFailure() << "no tab of the notebook shows the page";
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent mouse(type);
            mouse.m_x = at.x;
            mouse.m_y = at.y;
            mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
            mouse.SetEventObject(strip);
            strip->GetEventHandler()->ProcessEvent(mouse);
            wxTheApp->Yield(true);
        }
        return ::testing::AssertionSuccess();
    }

    static void press(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    static void toggle(wxToggleButton* button)
    {
        button->SetValue(true);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(1);
        button->GetEventHandler()->ProcessEvent(event);
    }
};
} // namespace

TEST_F(LiveVeAnalyzerK5Test, AnAcceptedProposalReachesTheEcuAsAPageWriteAndNothingIsBurned)
{
    AnalyzerAnswers answers;
    ASSERT_TRUE(startedOnline());
    describeTheVeTable();
    if (HasFatalFailure())
        return;

    // A filter and an expression saved in the store's editor are there for the analyser.
    {
        auto* editor = new ExpressionEditDialog();
        editor->Show();
        auto* filters = WindowLookup::childOf<FilterPage>(editor);
        auto* expressions = WindowLookup::childOf<ExpressionPage>(editor);
        auto* pages = WindowLookup::childOf<wxNotebook>(editor);
        ASSERT_TRUE(filters && expressions && pages);
        filters->getNameCombo()->SetValue("fast");
        filters->getEditor()->SetValue("rpm > 2000");
        press(editor, ID_EXPRESSION_SAVE);
        pages->SetSelection(1);
        expressions->getNameCombo()->SetValue("default_expression");
        expressions->getEditor()->SetValue("veCurr");
        press(editor, ID_EXPRESSION_SAVE);
        editor->Destroy();
    }
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[0], "Information: Filter has been saved as fast");

    RTLiveAnalyzer* analyzer = openAnalyzer();
    ASSERT_NE(analyzer, nullptr);
    // Asked again, it is the same window, brought forward.
    EXPECT_EQ(openAnalyzer(), analyzer);
    int open = 0;
    for (wxWindow* w : wxTopLevelWindows)
        open += dynamic_cast<RTLiveAnalyzer*>(w) != nullptr && !w->IsBeingDeleted();
    EXPECT_EQ(open, 1);
    EXPECT_EQ(analyzer->getVeTable()->name, "veTableTbl");
    // The program's logo, from the shipped tree.
    EXPECT_TRUE(analyzer->GetIcon().IsOk());
    ASSERT_TRUE(analyzer->isUsable());
    ASSERT_EQ(analyzer->m_tableRows, 12u);
    ASSERT_EQ(analyzer->m_tableCols, 12u);

    RTLiveAnalyzerControlPanel& control = *analyzer->m_controlPanel;
    EXPECT_EQ(control.m_expressionCombo->GetValue(), "veCurr");
    ASSERT_NE(control.m_filterCombo->FindString("rpm > 2000"), wxNOT_FOUND);
    control.m_filterCombo->SetValue("rpm > 2000");
    RTLiveAnalyzerSettings& settings = *analyzer->m_settings;
    settings.m_minData = 3;
    settings.m_maxChangePos = 150;
    settings.m_maxChangeNeg = 150;
    toggle(control.m_autoTuneToggle);
    EXPECT_TRUE(control.m_autoTuneToggle->GetValue());

    // Display cell (row 4, column 9): the load of table row 7 and a speed the filter admits.
    const unsigned row = 4;
    const unsigned column = 9;
    const int speed = analyzer->m_colBins[column];
    ASSERT_GT(speed, 2000);
    g_engineKpa = analyzer->m_rowBins[row];
    // Slow at first: the filter holds every sample back.
    g_engineRpm = 1500;
    toggle(control.m_liveAnalyzerToggle);
    ASSERT_TRUE(EventPump::until([&] { return analyzer->m_filteredCount >= 2; }, 15000));
    EXPECT_EQ(analyzer->m_hitCounts->getValue(row, column), 0);
    EXPECT_EQ(persona->megatune().writes().size(), 0u);

    g_engineRpm = speed;
    ASSERT_TRUE(EventPump::until([&] { return analyzer->m_hitCounts->getValue(row, column) >= 3; }, 15000));
    const int proposal = analyzer->m_previousProposal->getValue(row, column);
    ASSERT_NE(proposal, -100);
    const Symbol* v = MTConfigData::getGlobal()->getSymbol("v");
    const int tableRow = 12 - 1 - static_cast<int>(row);
    const int offset = v->m_offset + tableRow * 12 + static_cast<int>(column);
    // Later proposals may follow; each goes out as a write of this one byte.
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (const MegatunePersona::Write& w : persona->megatune().writes())
                if (w.offset == offset && w.value == analyzer->m_previousProposal->getValue(row, column))
                    return true;
            return false;
        },
        10000));
    for (const MegatunePersona::Write& w : persona->megatune().writes())
    {
        EXPECT_EQ(w.offset, offset);
        EXPECT_GE(w.value, 0);
        EXPECT_LE(w.value, 150);
    }
    EXPECT_EQ(double(data()->getValue(*v, tableRow, static_cast<int>(column))),
              double(analyzer->m_previousProposal->getValue(row, column)));
    EXPECT_EQ(persona->megatune().burns(), 0);
    EXPECT_TRUE(answers.unexpected.empty());
    closeWindows();
}

// A fresh tree with the shipped store alone: the analyser starts with the VE correction the
// store ships, collects it from the simulated engine and fills the cell the engine runs in.
TEST_F(LiveVeAnalyzerK5Test, TheShippedCorrectionFillsTheCellTheEngineRunsIn)
{
    AnalyzerAnswers answers;
    ASSERT_TRUE(startedOnline());
    describeTheVeTable();
    if (HasFatalFailure())
        return;
    RTLiveAnalyzer* analyzer = openAnalyzer();
    ASSERT_NE(analyzer, nullptr);
    ASSERT_TRUE(analyzer->isUsable());
    RTLiveAnalyzerControlPanel& control = *analyzer->m_controlPanel;
    EXPECT_EQ(control.m_expressionCombo->GetValue(), "veCurr * lambda / 1.0");
    EXPECT_EQ(control.m_filterCombo->GetValue(), "") << "no filter holds samples back";
    RTLiveAnalyzerSettings& settings = *analyzer->m_settings;
    settings.m_minData = 3;
    settings.m_maxChangePos = 150;
    settings.m_maxChangeNeg = 150;

    const unsigned row = 5;
    const unsigned column = 4;
    g_engineRpm = analyzer->m_colBins[column];
    g_engineKpa = analyzer->m_rowBins[row];
    toggle(control.m_liveAnalyzerToggle);
    ASSERT_TRUE(EventPump::until([&] { return analyzer->m_hitCounts->getValue(row, column) >= 3; }, 15000))
        << control.m_messageText->GetLabel();
    const int proposal = analyzer->m_previousProposal->getValue(row, column);
    // The sample engine's VE (40 % to 95 %) times its lambda (a little under 1).
    EXPECT_GE(proposal, 35);
    EXPECT_LE(proposal, 96);
    EXPECT_EQ(analyzer->m_vePanel->getValues()->getValue(row, column), proposal) << "the cell shows it";
    EXPECT_NE(control.m_messageText->GetLabel(), "Expression failed!");
    EXPECT_EQ(persona->megatune().writes().size(), 0u) << "AutoTune is off";
    EXPECT_TRUE(answers.unexpected.empty());
    closeWindows();
}

// The main window closing while the analysis runs on live frames: an analyser still open goes
// before the data it watches, one already destroyed has left it and goes afterwards.
TEST_F(LiveVeAnalyzerK5Test, TheMainWindowClosesWhileTheAnalysisRuns)
{
    for (const bool destroyedFirst : {false, true})
    {
        SCOPED_TRACE(destroyedFirst ? "analyser destroyed first" : "analyser open");
        AnalyzerAnswers answers;
        ASSERT_TRUE(startedOnline());
        describeTheVeTable();
        if (HasFatalFailure())
            return;
        RTLiveAnalyzer* analyzer = openAnalyzer();
        ASSERT_NE(analyzer, nullptr);
        g_engineRpm = analyzer->m_colBins[3];
        g_engineKpa = analyzer->m_rowBins[3];
        toggle(analyzer->m_controlPanel->m_liveAnalyzerToggle);
        ASSERT_TRUE(EventPump::until([&] { return analyzer->m_totalCount >= 3; }, 15000));
        if (destroyedFirst)
            analyzer->Destroy();
        closeWindows();
        EXPECT_EQ(windowTitled(RTLiveAnalyzer::kWindowName), nullptr);
        EXPECT_TRUE(answers.unexpected.empty());
    }
}

// Every tab of the analyser answers a click, and the main window's own tabs keep their page:
// the analyser's page events stay with the analyser.
TEST_F(LiveVeAnalyzerK5Test, EachTabClickedStaysWithTheAnalyser)
{
    AnalyzerAnswers answers;
    ASSERT_TRUE(startedOnline());
    describeTheVeTable();
    if (HasFatalFailure())
        return;
    wxAuiMDIClientWindow* mainTabs = frame->GetClientWindow();
    ASSERT_NE(mainTabs, nullptr);
    ASSERT_GE(mainTabs->GetPageCount(), 2u) << "the shipped layout opens several tabs";
    // The last tab: any of the analyser's four indices taken as the main window's moves it.
    const int mainPage = static_cast<int>(mainTabs->GetPageCount()) - 1;
    mainTabs->SetSelection(static_cast<size_t>(mainPage));
    wxTheApp->Yield(true);
    ASSERT_EQ(mainTabs->GetSelection(), mainPage);
    wxAuiMDIChildFrame* mainChild = frame->GetActiveChild();

    RTLiveAnalyzer* analyzer = openAnalyzer();
    ASSERT_NE(analyzer, nullptr);
    wxAuiNotebook* book = analyzer->m_notebook;
    ASSERT_EQ(book->GetPageCount(), 4u);
    const struct
    {
        const char* title;
        wxWindow* page;
    } tabs[] = {
        {"Statistics", analyzer->m_statPanel}, {"Settings", analyzer->m_settings},
        {"Help", analyzer->m_helpPanel},       {"Control", analyzer->m_controlPanel},
    };
    for (const auto& tab : tabs)
    {
        SCOPED_TRACE(tab.title);
        const int index = book->GetPageIndex(tab.page);
        ASSERT_NE(index, wxNOT_FOUND);
        EXPECT_EQ(book->GetPageText(static_cast<size_t>(index)), tab.title);
        ASSERT_TRUE(clickTab(book, tab.page));
        EXPECT_EQ(book->GetSelection(), index);
        EXPECT_TRUE(tab.page->IsShown());
        EXPECT_EQ(mainTabs->GetSelection(), mainPage);
        EXPECT_EQ(frame->GetActiveChild(), mainChild);
        EXPECT_FALSE(analyzer->IsBeingDeleted());
    }

    // The main window's own tab strip still moves its pages.
    ASSERT_TRUE(clickTab(mainTabs, mainTabs->GetPage(0)));
    EXPECT_EQ(mainTabs->GetSelection(), 0);
    EXPECT_EQ(frame->GetActiveChild(), dynamic_cast<wxAuiMDIChildFrame*>(mainTabs->GetPage(0)));
    EXPECT_EQ(book->GetSelection(), book->GetPageIndex(analyzer->m_controlPanel));
    EXPECT_TRUE(answers.unexpected.empty());
    closeWindows();
}

// Both VE tools on the one fuel table, AutoTune on. The engine runs in three cells on target
// (lambda 1) and reports the VE the ECU takes from its table there; the analyser collects and
// proposes what the table holds. VE Tune by statistics then sets the three cells one higher
// and the engine, back in them, runs a tenth lean until the analyser's correction is in: its
// next writes are the new values times that lambda, against the new values, and never its old
// ones.
TEST_F(LiveVeAnalyzerK5Test, TheAnalyserTunesOnFromCellsTheStatisticsToolSet)
{
    AnalyzerAnswers answers;
    ASSERT_TRUE(startedOnline());
    describeTheVeTable();
    if (HasFatalFailure())
        return;
    MTConfigData* description = MTConfigData::getGlobal();
    const Symbol* ve = description->getSymbol("veTable");
    const Symbol* stoich = description->getSymbol("stoichAfr");
    ASSERT_TRUE(ve && stoich);
    const int stoichRaw = static_cast<int>(std::lround(double(data()->getValue(*stoich, 0, 0)) * 10.0));
    ASSERT_GT(stoichRaw, 100);
    const int leanRaw = stoichRaw * 11 / 10;
    const int veAt = firmware.channelOffset("veCurr");
    const int afrAt = firmware.channelOffset("afr");
    ASSERT_GE(veAt, 0);
    ASSERT_GE(afrAt, 0);

    // The ECU's VE at a bin is the table's byte there; the engine's mixture is the test's.
    g_veOffset = -1;
    g_leavesWhenVeIsNot = -1;
    g_afrRaw = stoichRaw;
    g_engineRpm = 20000;
    const SampleFirmwareEcu* engine = &firmware;
    const int rpmAt = firmware.channelOffset("rpm");
    persona->megatune().setRealtimeSource(MegatunePersona::PagedRealtimeSource(
        [engine, rpmAt, veAt, afrAt](uint32_t number, const std::map<int, MegatunePersona::Bytes>& images) {
            SampleFirmwareEcu::Bytes data = engine->realtimeData(number, &images);
            int rpm = g_engineRpm;
            const int at = g_veOffset;
            const int runsOn = g_leavesWhenVeIsNot;
            const auto page = images.find(1);
            if (at >= 0 && page != images.end() && static_cast<size_t>(at) < page->second.size())
            {
                const uint8_t inEcu = page->second[static_cast<size_t>(at)];
                data[static_cast<size_t>(veAt)] = inEcu;
                if (runsOn >= 0 && inEcu != runsOn)
                    rpm = 20000;
            }
            data[static_cast<size_t>(rpmAt)] = static_cast<uint8_t>(rpm >> 8);
            data[static_cast<size_t>(rpmAt + 1)] = static_cast<uint8_t>(rpm & 0xFF);
            engine->putChannel(data, "map", g_engineKpa.load());
            data[static_cast<size_t>(afrAt)] = static_cast<uint8_t>(g_afrRaw.load());
            return data;
        }));

    RTLiveAnalyzer* analyzer = openAnalyzer();
    ASSERT_NE(analyzer, nullptr);
    ASSERT_TRUE(analyzer->isUsable());
    RTLiveAnalyzerControlPanel& control = *analyzer->m_controlPanel;
    EXPECT_EQ(control.m_expressionCombo->GetValue(), "veCurr * lambda / 1.0");
    RTLiveAnalyzerSettings& settings = *analyzer->m_settings;
    settings.m_minData = 3;
    settings.m_maxChangePos = 20;
    settings.m_maxChangeNeg = 20;
    settings.m_tuneAhead = 0;
    toggle(control.m_autoTuneToggle);
    toggle(control.m_liveAnalyzerToggle);

    struct Cell
    {
        unsigned row;
        unsigned column;
        int offset;
        int shipped;
    };
    std::vector<Cell> cells;
    for (const unsigned column : {3u, 4u, 5u})
    {
        const unsigned row = 4;
        const int tableRow = 11 - static_cast<int>(row);
        const int shipped = static_cast<int>(data()->getValue(*ve, tableRow, static_cast<int>(column)));
        ASSERT_GT(shipped, 20);
        ASSERT_LT(shipped, 120);
        cells.push_back({row, column, ve->m_offset + tableRow * 12 + static_cast<int>(column), shipped});
    }
    // Set before the speed: a sample at the cell's speed carries the cell's VE byte.
    const auto runIn = [&](const Cell& cell, int runsOn) {
        g_leavesWhenVeIsNot = runsOn;
        g_veOffset = cell.offset;
        g_engineKpa = analyzer->m_rowBins[cell.row];
        g_engineRpm = analyzer->m_colBins[cell.column];
    };
    const auto park = [&] {
        g_engineRpm = 20000;
        // Whatever was on its way when the engine left.
        EventPump::forMs(600);
    };
    for (const Cell& cell : cells)
    {
        SCOPED_TRACE(cell.column);
        runIn(cell, -1);
        const auto counted = [&] { return analyzer->m_hitCounts->getValue(cell.row, cell.column) >= 3; };
        ASSERT_TRUE(EventPump::until(counted, 15000)) << control.m_messageText->GetLabel();
        EXPECT_EQ(analyzer->m_previousProposal->getValue(cell.row, cell.column), cell.shipped) << "on target";
    }
    park();

    // The statistics tool's cells: 20 values around each shipped VE plus one.
    command(menuItem("Tools", "VE Tune by statistics"));
    RTDataStat* statistics = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* window = dynamic_cast<RTDataStat*>(w))
                    if (!window->IsBeingDeleted() && window->GetTitle() == "VE Tune by statistics")
                        statistics = window;
            return statistics != nullptr;
        },
        10000));
    ASSERT_TRUE(statistics->isVeTuneMode());
    ASSERT_TRUE(EventPump::until([&] { return !statistics->isCollecting(); }, 20000));
    for (const Cell& cell : cells)
        for (int i = 0; i < 20; ++i)
            statistics->collectPoint(analyzer->m_colBins[cell.column], analyzer->m_rowBins[cell.row],
                                     cell.shipped + 1 + (i % 2 ? 0.5 : -0.5), true);
    statistics->computeStatistics();
    statistics->getGridPanel()->setStatGrid(statistics->getStatGrid());
    statistics->m_valueExpression = "veCurr";
    const int columns = statistics->getColumns();
    const int all = statistics->getRows() * columns;
    statistics->notify(STATTABLE_RANGE_SELECTED, (4 * columns + 3) * all + (4 * columns + 5));
    const size_t mark = persona->megatune().writes().size();
    WindowLookup::press(statistics->getTuneButton());
    ASSERT_FALSE(answers.boxes.empty());
    EXPECT_EQ(answers.boxes.back(), "Information: 3 cells have been fixed");
    const auto pageHolds = [&](const std::function<int(const Cell&)>& value) {
        const MegatunePersona::Bytes page = persona->megatune().pageImage(1);
        for (const Cell& cell : cells)
            if (page[static_cast<size_t>(cell.offset)] != value(cell))
                return false;
        return true;
    };
    ASSERT_TRUE(EventPump::until([&] { return pageHolds([](const Cell& c) { return c.shipped + 1; }); }, 10000));

    // Back in the cells, a tenth lean: what the analyser proposes now is the new VE times lambda.
    g_afrRaw = leanRaw;
    const double lambda = (leanRaw * 0.1) / (stoichRaw * 0.1);
    const auto expected = [&](const Cell& cell) { return static_cast<int>((cell.shipped + 1) * lambda / 1.0); };
    for (const Cell& cell : cells)
    {
        SCOPED_TRACE(cell.column);
        ASSERT_GT(expected(cell), cell.shipped + 2);
        runIn(cell, cell.shipped + 1);
        const auto written = [&] {
            const auto writes = persona->megatune().writes();
            for (size_t i = mark; i < writes.size(); ++i)
                if (writes[i].offset == cell.offset && writes[i].value != cell.shipped + 1)
                    return true;
            return false;
        };
        EXPECT_TRUE(EventPump::until(written, 15000)) << control.m_messageText->GetLabel();
        park();
        EXPECT_EQ(analyzer->m_modelVe->getValue(cell.row, cell.column), cell.shipped + 1) << "the new base";
        EXPECT_EQ(analyzer->m_differences->getValue(cell.row, cell.column), expected(cell) - (cell.shipped + 1));
        EXPECT_EQ(double(data()->getValue(*ve, 11 - static_cast<int>(cell.row), static_cast<int>(cell.column))),
                  expected(cell));
    }
    // Every write into the three cells since: the statistics tool's, then the analyser's own.
    std::map<int, std::vector<int>> since;
    const auto writes = persona->megatune().writes();
    for (size_t i = mark; i < writes.size(); ++i)
        since[writes[i].offset].push_back(writes[i].value);
    for (const Cell& cell : cells)
    {
        SCOPED_TRACE(cell.column);
        EXPECT_EQ(since[cell.offset], (std::vector<int>{cell.shipped + 1, expected(cell)}));
    }
    EXPECT_TRUE(pageHolds(expected));
    EXPECT_EQ(persona->megatune().burns(), 0);
    EXPECT_TRUE(answers.unexpected.empty());
    closeWindows();
}
