/*
 * Drives the grid the way a user does, by menu choices, clicks and mouse moves. createWidgetMenu
 * fills a menu and getMenuGrids pairs each id with a grid name, so a test looks up the id by name
 * and sends it to the grid as a command event. Clicks go to the centre of a cell's rectangle,
 * after a paint. The effects are read from a RecordingDialogs registered as "UserDialogBase", from
 * LogCapture, and from m_groups, which records changes of the grid and holds the edit mode.
 */
#include "ExpressionGridFixture.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"

#include "support/LogCapture.h"

#include <wx/menu.h>

#include <algorithm>

namespace
{
using ExpressionGridMenuTest = ExpressionGridFixture;

// The labels of the "Change To" submenu, null when the item is missing.
wxMenu* changeToMenu(wxMenu& menu)
{
    // GetItemLabelText leaves out mnemonics and accelerators, so the match does not depend on
    // them. The submenu still belongs to the menu passed in and must not outlive it.
    for (wxMenuItem* item : menu.GetMenuItems())
        if (item->GetItemLabelText() == "Change To")
            return item->GetSubMenu();
    return nullptr;
}

// Keeps the menu's order, so comparing the result checks the order too. The pointer must not be
// null, which callers assert beforehand.
std::vector<wxString> labels(wxMenu* menu)
{
    std::vector<wxString> result;
    for (wxMenuItem* item : menu->GetMenuItems())
        result.push_back(item->GetItemLabelText());
    return result;
}
} // namespace

TEST_F(ExpressionGridMenuTest, ChangeToListsTheOtherGridsOnly)
{
    QuorExpressionGridWidget* grid = makeGrid("second");
    wxMenu menu;
    grid->createWidgetMenu(&menu);
    wxMenu* grids = changeToMenu(menu);
    ASSERT_NE(grids, nullptr);
    // The current grid "second" is left out and the other four keep their order.
    EXPECT_EQ(labels(grids), (std::vector<wxString>{"status", "lines", "empty", "dropped"}));
    EXPECT_EQ(grid->getMenuGrids().size(), 4u);

    // The whole context menu: the live-symbol chooser is not offered for a grid name.
    std::unique_ptr<wxMenu> context(grid->createContextMenu());
    for (wxMenuItem* item : context->GetMenuItems())
        EXPECT_NE(item->GetItemLabelText(), "Change Gauge Data To");
    EXPECT_NE(changeToMenu(*context), nullptr);
    grid->releaseMenuIds();
}

TEST_F(ExpressionGridMenuTest, WithOneGridChangeToIsPresentButEmpty)
{
    // Remembers the descriptor pointers after the first. Cutting the list to one entry drops
    // pointers but deletes no descriptor, so they can be put back at the end.
    std::vector<ExpressionGridDescriptor*> others(m_description->m_expressionGrids.begin() + 1,
                                                  m_description->m_expressionGrids.end());
    m_description->m_expressionGrids.resize(1);
    QuorExpressionGridWidget* grid = makeGrid("status");
    wxMenu menu;
    grid->createWidgetMenu(&menu);
    wxMenu* grids = changeToMenu(menu);
    ASSERT_NE(grids, nullptr);
    EXPECT_EQ(grids->GetMenuItemCount(), 0u);
    // Appending after the one entry that was kept restores the old order.
    m_description->m_expressionGrids.insert(m_description->m_expressionGrids.end(), others.begin(), others.end());
}

TEST_F(ExpressionGridMenuTest, ChangingTheGridRebuildsResizesAndStoresIt)
{
    auto* holder = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(400, 300), 33, holder);
    // Makes the grid request its names, so that "map" stands at 1 and its later fall to 0 means
    // something.
    m_live.purgeViewers();
    ASSERT_EQ(m_live.getUseCount("map"), 1);
    const int updates = grid->getUpdateCount();
    wxMenu menu;
    grid->createWidgetMenu(&menu);
    int secondId = -1;
    // Ids are handed out when the menu is built, so the right one is found by name. -1 marks a
    // name that was not in the menu.
    for (const auto& entry : grid->getMenuGrids())
        if (entry.second == "second")
            secondId = entry.first;
    ASSERT_NE(secondId, -1);

    wxCommandEvent chosen(wxEVT_COMMAND_MENU_SELECTED, secondId);
    // ProcessEvent runs the handler before it returns, so the results can be checked at once
    // without pumping events.
    grid->GetEventHandler()->ProcessEvent(chosen);

    EXPECT_EQ(grid->getSymbolName(), "second");
    // One entry with the stored id 33: the new name is reported once, for the right gauge.
    EXPECT_EQ(m_groups.symbols, (std::vector<std::pair<int, wxString>>{{33, "second"}}));
    ASSERT_EQ(grid->getRows(), 2u);
    EXPECT_EQ(grid->getColumns(), 3u);
    // The 400 by 300 given at creation is replaced by the natural size of the new grid.
    EXPECT_EQ(grid->GetSize(), wxSize(grid->getTotalWidth(), grid->getTotalHeight()));
    EXPECT_DOUBLE_EQ(grid->getSideRatio(), static_cast<double>(grid->getTotalWidth()) / grid->getTotalHeight());
    // The mark has to be cleared, because registerSymbols does nothing while it is set and the new
    // names would not be requested.
    EXPECT_FALSE(grid->areSymbolsRegistered());
    EXPECT_GT(grid->getUpdateCount(), updates);
    EXPECT_TRUE(grid->needsFullRedraw());
    // The old names are released; the next live update asks for the new ones.
    EXPECT_EQ(m_live.getUseCount("map"), 0);
    m_live.purgeViewers();
    EXPECT_TRUE(grid->areSymbolsRegistered());
    // Both grids use "rpm". A count of 1 and not 2 shows that the old request was given back
    // before the new one was made.
    EXPECT_EQ(m_live.getUseCount("rpm"), 1);
    EXPECT_EQ(m_live.getUseCount("map"), 0);
    EXPECT_EQ(m_live.getUseCount("clt"), 1);

    // A menu id of an earlier menu does nothing.
    wxMenu again;
    grid->createWidgetMenu(&again);
    wxCommandEvent stale(wxEVT_COMMAND_MENU_SELECTED, secondId);
    grid->GetEventHandler()->ProcessEvent(stale);
    EXPECT_EQ(grid->getSymbolName(), "second");
    // The name alone would read "second" even if the choice had been carried out again, so the
    // number of reports is checked as well.
    EXPECT_EQ(m_groups.symbols.size(), 1u);
}

TEST_F(ExpressionGridMenuTest, AnUnstoredGridResizesItsParentOnChange)
{
    auto* holder = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(400, 300), -1, holder);
    wxMenu menu;
    grid->createWidgetMenu(&menu);
    int linesId = -1;
    for (const auto& entry : grid->getMenuGrids())
        if (entry.second == "lines")
            linesId = entry.first;
    wxCommandEvent chosen(wxEVT_COMMAND_MENU_SELECTED, linesId);
    grid->GetEventHandler()->ProcessEvent(chosen);
    // With the id -1 the parent follows the grid, so the 400 by 300 holder takes on the new
    // totals.
    EXPECT_EQ(holder->GetClientSize(), wxSize(grid->getTotalWidth(), grid->getTotalHeight()));
    // The change is reported for an unstored grid too, with -1 as its id.
    EXPECT_EQ(m_groups.symbols, (std::vector<std::pair<int, wxString>>{{-1, "lines"}}));
}

TEST_F(ExpressionGridMenuTest, LinksOpenTheirDialogWithTheIdentifiers)
{
    RecordingDialogs dialogs;
    QuorContextHelper::setObject("UserDialogBase", &dialogs);
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    setConfig("flag", 1);
    setConfig("mode", 1);
    grid->update();
    paint(grid);
    click(grid, centre(grid->getCell(1, 0)));
    // Changing the mode makes another link of the same cell hold. The second click therefore has
    // to reach a different dialog, although the place is the same.
    setConfig("mode", 0);
    grid->update();
    click(grid, centre(grid->getCell(1, 0)));
    // The link's symbols arrive as one string joined by commas, and a link without symbols passes
    // an empty one.
    const std::vector<std::pair<wxString, wxString>> expected = {{"fixtureDialog", "a,b"}, {"otherDialog", ""}};
    EXPECT_EQ(dialogs.shown, expected);

    // Cells without links, the title and the gaps open nothing.
    click(grid, centre(grid->getCell(0, 0)));
    click(grid, wxPoint(5, 5));
    // The separator's x lies between two cells, so the point belongs to neither although its y is
    // inside row 0.
    click(grid, wxPoint(grid->getColSeparators()[0], centre(grid->getCell(0, 0)).y));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ExpressionGridMenuTest, AnInactiveLinkKeepsItsLookButOnlyLogs)
{
    RecordingDialogs dialogs;
    QuorContextHelper::setObject("UserDialogBase", &dialogs);
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    paint(grid);
    const ExpressionGridCell& locked = grid->getCell(2, 0);
    // The test is about a link whose condition does not hold, so it stops here if the link is
    // active.
    ASSERT_FALSE(locked.linkActive);
    LogCapture log;
    click(grid, centre(locked));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(log.countContaining("void QuorExpressionGridWidget::showLink() in line:"), 1u);
    EXPECT_EQ(log.countContaining(" Link is disabled!"), 1u);

    struct Case
    {
        wxPoint at;
        bool hand;
    };
    // Outside every cell the cursor goes back to the default too.
    const Case cases[] = {{centre(locked), true},
                          {centre(grid->getCell(0, 0)), false},
                          {centre(grid->getCell(1, 0)), true},
                          {wxPoint(5, 5), false}};
    for (const Case& c : cases)
    {
        click(grid, c.at, wxEVT_MOTION);
        // The default is an unset cursor, for which IsOk is false, so a valid cursor stands for
        // the hand.
        EXPECT_EQ(grid->GetCursor().IsOk(), c.hand) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ExpressionGridMenuTest, WithoutADialogManagerALinkOpensNothingAndIsLogged)
{
    QuorContextHelper::setObject("UserDialogBase", nullptr);
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    paint(grid);
    // Lets pending window events settle first, so that the count taken next is a steady base.
    EventPump::forMs(20);
    const size_t windows = wxTopLevelWindows.GetCount();
    LogCapture log;
    click(grid, centre(grid->getCell(1, 0)));
    EventPump::forMs(20);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(log.count("QuorExpressionGridWidget::OnLeftDown() - UserDialogManager Object not found in QuorContext!"),
              1u);

    // Something else registered under the name is not asked, even with a method of that name.
    struct Stranger : public wxObject
    {
        virtual void showDialogByName(const wxString&, const wxString&) { ++calls; }
        int calls = 0;
    } stranger;
    QuorContextHelper::setObject("UserDialogBase", &stranger);
    click(grid, centre(grid->getCell(1, 0)));
    EventPump::forMs(20);
    EXPECT_EQ(stranger.calls, 0);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    // Still 1 from the first click: meeting the stranger adds no second message of this kind.
    EXPECT_EQ(log.countContaining("UserDialogManager Object not found"), 1u);

    // Once a manager is there, the same link reaches it.
    RecordingDialogs dialogs;
    QuorContextHelper::setObject("UserDialogBase", &dialogs);
    click(grid, centre(grid->getCell(1, 0)));
    EXPECT_EQ(dialogs.shown, (std::vector<std::pair<wxString, wxString>>{{"otherDialog", ""}}));
    // The recorder lives on the stack, so its registration is taken back before it goes.
    QuorContextHelper::setObject("UserDialogBase", nullptr);
}

TEST_F(ExpressionGridMenuTest, ANoteShowsUntilItsTimeOrASecondClick)
{
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(400, 160));
    paint(grid);
    WindowTipper* tip = grid->getNoteTip();
    ASSERT_NE(tip, nullptr);
    const wxPoint note = centre(grid->getCell(0, 2));
    click(grid, note);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->getText(), "Note text");
    // The second click on the same note works as a switch and hides it, without waiting for the
    // time to run out.
    click(grid, note);
    EXPECT_FALSE(tip->IsShown());

    click(grid, note);
    ASSERT_TRUE(tip->IsShown());
    // A click outside every cell leaves it; another cell hides it.
    click(grid, wxPoint(5, 5));
    EXPECT_TRUE(tip->IsShown());
    click(grid, centre(grid->getCell(0, 0)));
    EXPECT_FALSE(tip->IsShown());

    click(grid, note);
    ASSERT_TRUE(tip->IsShown());
    // Timers fire only while events are handled, so the wait pumps them for up to 4000 ms and
    // yields false if the note is still up by then.
    EXPECT_TRUE(EventPump::until([&] { return !tip->IsShown(); }, 4000));
}

TEST_F(ExpressionGridMenuTest, InEditModeClicksGoToTheCarrier)
{
    RecordingDialogs dialogs;
    QuorContextHelper::setObject("UserDialogBase", &dialogs);
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    paint(grid);
    m_groups.setEditMode(true);
    LogCapture log;
    // One click on a note and one on a link: both must be turned away, which gives the two log
    // lines expected below.
    click(grid, centre(grid->getCell(0, 2)));
    click(grid, centre(grid->getCell(1, 0)));
    EXPECT_EQ(log.countContaining("void QuorExpressionGridWidget::OnLeftDown() in line:"), 2u);
    EXPECT_EQ(log.countContaining(" It does not work in EDIT MODE!"), 2u);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(grid->getNoteTip()->IsShown());
    // Outside edit mode this cell shows the hand, so an unset cursor proves that moves are held
    // back as well.
    click(grid, centre(grid->getCell(1, 0)), wxEVT_MOTION);
    EXPECT_FALSE(grid->GetCursor().IsOk());
    // No check follows: the release merely has to be handled without trouble in edit mode.
    click(grid, centre(grid->getCell(1, 0)), wxEVT_LEFT_UP);
    m_groups.setEditMode(false);
}
