/*
 * Tests the panel on which a user picks a symbol from a popup menu of groups and flags. A fake
 * catalogue supplies the symbols, and a probe subclass opens up the menu building, so menus are
 * built and read without being shown. Building a menu also fills the table from menu ids to names.
 * A pick is a menu event sent to the chooser with such an id: it looks up the name, changes the
 * value and the label, and sends a notice that the fixture counts on the parent panel. The ids
 * answer until they are dropped.
 */
#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/SymbolCatalogIF.h"
#include "toolkit/drawing/DrawHelper.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace
{
// The descriptor manager's calls as their contract states them, over a plain table.
class FakeCatalog : public SymbolCatalogIF
{
public:
    void add(const wxString& name, const wxString& title, const wxString& group)
    {
        m_records.push_back({"int", name, title, group});
    }

    int getSymbolGroups(wxArrayString& groups) const override
    {
        // The search respects case, so "fuel" and "Fuel" are two groups. Groups are listed in the
        // order first met, which leaves the sorting to the panel.
        for (const SymbolRecord& r : m_records)
            if (groups.Index(r.groupName, true) == wxNOT_FOUND)
                groups.Add(r.groupName);
        return static_cast<int>(groups.size());
    }
    int getSymbolsOfGroup(const wxString& group, std::vector<const SymbolRecord*>& records) const override
    {
        for (const SymbolRecord& r : m_records)
            if (r.groupName == group)
                records.push_back(&r);
        // Sorts by title without regard to case, so "manifold pressure" comes after "Engine
        // speed". Symbols with equal titles keep the order in which they were added.
        std::stable_sort(records.begin(), records.end(), [](const SymbolRecord* a, const SymbolRecord* b) {
            return a->title.CmpNoCase(b->title) < 0;
        });
        return static_cast<int>(records.size());
    }
    wxString getSymbolTitle(const wxString& name) const override
    {
        for (const SymbolRecord& r : m_records)
            if (r.name == name)
                return r.title;
        // An empty title stands for an unknown name; the panel then shows the name itself.
        return wxString();
    }
    wxArrayString getFlagGroupTitles() const override { return m_flagGroups; }
    std::map<wxString, wxString> getFlagGroupTitleByName() const override { return m_flags; }

    wxArrayString m_flagGroups;
    std::map<wxString, wxString> m_flags;

private:
    // Groups are handed out as pointers to these records. A deque leaves its elements in place
    // when more are added at the end, so those pointers stay valid, which a vector would not
    // promise.
    std::deque<SymbolRecord> m_records;
};

// Opens the popup without showing it, and records where columns start.
class ProbedChooser : public SymbolChooserPanel
{
public:
    using SymbolChooserPanel::SymbolChooserPanel;
    using SymbolChooserPanel::buildPopupMenu;
    using SymbolChooserPanel::dropPopupIds;
    using SymbolChooserPanel::m_idToName;
    using SymbolChooserPanel::m_label;

    // For each menu, the number of entries it held at each column start, which is also the index
    // of the column's first entry.
    std::map<wxMenu*, std::vector<size_t>> breaks;

protected:
    void addColumnBreak(wxMenu* menu) override
    {
        // Noted before the base class acts, so that nothing it adds to the menu can shift the
        // count.
        breaks[menu].push_back(menu->GetMenuItemCount());
        SymbolChooserPanel::addColumnBreak(menu);
    }
};

std::vector<wxString> labelsOf(wxMenu* menu)
{
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    return labels;
}

wxMenu* submenu(wxMenu* menu, const wxString& label)
{
    // Looks at this level only; a nested menu needs one call for each level. Null comes back for a
    // missing label and also for an entry that opens no submenu.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == label)
            return item->GetSubMenu();
    return nullptr;
}

// Collects the checked labels of the whole tree in menu order. An entry with a submenu is entered
// and not asked for its own mark.
std::vector<wxString> checkedIn(wxMenu* menu)
{
    std::vector<wxString> checked;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetSubMenu())
        {
            const std::vector<wxString> inner = checkedIn(item->GetSubMenu());
            checked.insert(checked.end(), inner.begin(), inner.end());
        }
        else if (item->IsCheckable() && item->IsChecked())
        {
            checked.push_back(item->GetItemLabelText());
        }
    }
    return checked;
}

int idOf(wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == label)
            return item->GetId();
    // A missing label gives an id that belongs to no entry.
    return wxID_NONE;
}

class ChooserFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_catalog.add("rpm", "Engine speed", "Engine");
        m_catalog.add("map", "manifold pressure", "Engine");
        m_catalog.add("clt", "Coolant", "Engine");
        // Two groups that differ only in case, to pin down both their separation and their order.
        m_catalog.add("afr", "AFR", "fuel");
        m_catalog.add("ego", "EGO correction", "Fuel");
        m_catalog.add("tps", "Throttle", "Air");
        m_catalog.m_flagGroups.Add("Status");
        m_catalog.m_flagGroups.Add("Errors");
        // The map is ordered by flag name, so "cranking" comes before "running" whatever the order
        // here. The last flag names a group that is not in the list above and must get no entry.
        m_catalog.m_flags = {{"running", "Status"}, {"cranking", "Status"}, {"lostSync", "Errors"},
                             {"orphan", "No such group"}};
        // The catalogue is passed by address: some tests add symbols later and expect the next
        // menu to contain them.
        m_chooser = new ProbedChooser(m_panel, &m_catalog);
        // Bound on the parent, so a notice counts only if it travels up from the chooser.
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent&) { ++m_notices; });
        show();
    }

    // Stands in for a click on a menu entry. No popup needs to be open, but the id must come from
    // a menu built before.
    void pick(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_chooser->GetEventHandler()->ProcessEvent(event);
    }

    FakeCatalog m_catalog;
    ProbedChooser* m_chooser = nullptr;
    int m_notices = 0;
};
}

TEST_F(ChooserFixture, ConstructionBuildsANormalLabelAndTheSettingsButton)
{
    ASSERT_NE(m_chooser->m_label, nullptr);
    EXPECT_EQ(m_chooser->m_control, m_chooser->m_label);
    EXPECT_EQ(m_chooser->m_nullText, "NULL");
    EXPECT_FALSE(m_chooser->m_label->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(m_chooser->m_label->HasFlag(wxBORDER_SIMPLE));
    // The button is found by its window id, which is 0.
    auto* button = wxDynamicCast(m_chooser->FindWindow(0), wxBitmapButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "");
    EXPECT_EQ(m_notices, 0);
}

TEST_F(ChooserFixture, GroupsAreSortedCaseSensitivelyAndFlagsComeLast)
{
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    EXPECT_EQ(labelsOf(menu.get()), (std::vector<wxString>{"Air", "Engine", "Fuel", "fuel", "Flags"}));
    EXPECT_EQ(labelsOf(submenu(menu.get(), "Engine")),
              (std::vector<wxString>{"Coolant", "Engine speed", "manifold pressure"}));
    // The flag groups in stored order, their flags by name; a flag of no group is left out.
    wxMenu* flags = submenu(menu.get(), "Flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(labelsOf(flags), (std::vector<wxString>{"Status", "Errors"}));
    EXPECT_EQ(labelsOf(submenu(flags, "Status")), (std::vector<wxString>{"cranking", "running"}));
    EXPECT_EQ(labelsOf(submenu(flags, "Errors")), (std::vector<wxString>{"lostSync"}));
    // Six symbols and three flags have an id. The flag without a group has none, and neither have
    // the group entries.
    EXPECT_EQ(m_chooser->m_idToName.size(), 9u);
    // No symbol is set yet, so no entry may carry a mark.
    EXPECT_TRUE(checkedIn(menu.get()).empty());
}

TEST_F(ChooserFixture, ColumnsHoldTwentyEntries)
{
    // The two-digit numbers make the order by title the same as the order of adding.
    for (int i = 0; i < 45; ++i)
        m_catalog.add(wxString::Format("s%02d", i), wxString::Format("Sensor %02d", i), "Many");
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    wxMenu* many = submenu(menu.get(), "Many");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetMenuItemCount(), 45u);
    // Columns start before entries 0, 20 and 40: 20, 20 and 5 entries.
    EXPECT_EQ(m_chooser->breaks[many], (std::vector<size_t>{0, 20, 40}));
    // The first column is announced as well, so even a group with a single entry has one break, at
    // 0.
    EXPECT_EQ(m_chooser->breaks[submenu(menu.get(), "Air")], (std::vector<size_t>{0}));
}

TEST_F(ChooserFixture, TheEntryOfTheShownTitleIsChecked)
{
    // With false as second argument the value and the label change, but no notice is sent; the
    // count at the end confirms it.
    m_chooser->setSymbol("rpm", false);
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "Engine speed");
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    EXPECT_EQ(checkedIn(menu.get()), std::vector<wxString>{"Engine speed"});

    // A flag has no title in the catalogue, so the label falls back to its name. Flag entries are
    // labelled by name too, so the mark still finds its entry.
    m_chooser->setSymbol("running", false);
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "running") << "a name without a title shows as itself";
    menu = m_chooser->buildPopupMenu();
    EXPECT_EQ(checkedIn(menu.get()), std::vector<wxString>{"running"});
    EXPECT_EQ(m_notices, 0);
}

TEST_F(ChooserFixture, PickingTheCurrentValueSendsNothingAndAnotherPickOneNotice)
{
    m_chooser->setSymbol("rpm", false);
    const wxColour before = m_chooser->m_label->GetBackgroundColour();
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    wxMenu* engine = submenu(menu.get(), "Engine");
    // The picked symbol is already the current one: there is no notice, no changed mark and no new
    // background.
    pick(idOf(engine, "Engine speed"));
    EXPECT_EQ(m_notices, 0);
    EXPECT_FALSE(m_chooser->m_changed);
    EXPECT_EQ(m_chooser->m_label->GetBackgroundColour(), before);

    // Uses the menu built before the first pick, so a pick must leave the ids of the other entries
    // valid.
    pick(idOf(engine, "Coolant"));
    EXPECT_EQ(m_notices, 1);
    EXPECT_TRUE(m_chooser->m_changed);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "clt");
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "Coolant");
    EXPECT_EQ(m_chooser->m_label->GetBackgroundColour(), wxColour(255, 130, 130));

    pick(idOf(submenu(submenu(menu.get(), "Flags"), "Errors"), "lostSync"));
    EXPECT_EQ(m_notices, 2);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "lostSync");
    // The number is meant to lie outside the ids in the table; the lookup must fail without
    // changing the value.
    pick(123456);
    EXPECT_EQ(m_notices, 2) << "an id of no entry is ignored";
}

TEST_F(ChooserFixture, AClosedPopupsIdsNoLongerAnswer)
{
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    const int coolant = idOf(submenu(menu.get(), "Engine"), "Coolant");
    menu.reset();
    // Destroying the menu does not by itself empty the table; this call does, and an event that
    // arrives late then finds no name.
    m_chooser->dropPopupIds();
    EXPECT_TRUE(m_chooser->m_idToName.empty());
    pick(coolant);
    EXPECT_EQ(m_notices, 0);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "");
}

TEST_F(ChooserFixture, VariantWritesAlwaysNotifyAndQuietSetsNever)
{
    m_chooser->setSymbol("unknown_sym", false);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "unknown_sym");
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "unknown_sym");
    EXPECT_EQ(m_notices, 0);
    // The variant path skips the comparison with the current value that a pick makes, so writing
    // the same name again still sends a notice and marks the panel as changed.
    m_chooser->setVariantValue(wxVariant("unknown_sym"));
    EXPECT_EQ(m_notices, 1) << "the same value set through the variant still counts";
    EXPECT_TRUE(m_chooser->m_changed);
    EXPECT_EQ(m_chooser->getVariantValue().GetName(), "");
}

TEST_F(ChooserFixture, TheLabelsMinimumFollowsItsTextAndThePanelGrowsToFit)
{
    m_catalog.add("long", "A rather long title for one symbol", "Engine");
    m_chooser->setSymbol("long", false);
    // The size is read only after this call, which fits the panel to the new label.
    m_chooser->adjustSize();
    const wxSize extent = DrawHelper::getTextExtent("A rather long title for one symbol",
                                                    m_chooser->m_label->GetFont(), false);
    // The label asks for its text plus 10 pixels in width and 3 in height: a text of 200 by 15
    // gives a minimum of 210 by 18.
    EXPECT_EQ(m_chooser->m_label->GetMinSize(), wxSize(extent.x + 10, extent.y + 3));
    const wxSize grown = m_chooser->GetSize();
    EXPECT_GE(grown.x, extent.x + 10);
    EXPECT_EQ(m_chooser->GetMinSize(), m_chooser->GetSizer()->ComputeFittingWindowSize(m_chooser));

    m_chooser->setSymbol("afr", false);
    m_chooser->adjustSize();
    const wxSize shortExtent = DrawHelper::getTextExtent("AFR", m_chooser->m_label->GetFont(), false);
    EXPECT_EQ(m_chooser->m_label->GetMinSize(), wxSize(shortExtent.x + 10, shortExtent.y + 3));
    // The minimum may shrink with the text while the actual size stays, so the panel keeps the
    // room it once took.
    EXPECT_LT(m_chooser->GetMinSize().x, grown.x);
    EXPECT_EQ(m_chooser->GetSize(), grown) << "a shorter title does not shrink the panel";
}

TEST_F(ChooserFixture, AnEmptyCatalogueOffersOnlyAnEmptyFlagsMenu)
{
    FakeCatalog empty;
    auto* chooser = new ProbedChooser(m_panel, &empty);
    std::unique_ptr<wxMenu> menu = chooser->buildPopupMenu();
    EXPECT_EQ(labelsOf(menu.get()), std::vector<wxString>{"Flags"});
    // The flags menu is added even when there are no flag groups, so code that looks it up always
    // finds one.
    EXPECT_EQ(submenu(menu.get(), "Flags")->GetMenuItemCount(), 0u);
}

TEST(SymbolChooserRegistry, IsCreatableByNameWithoutAWindow)
{
    const wxClassInfo* info = wxClassInfo::FindClass("SymbolChooserPanel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxPanelWithCtrlExBase");
    // Made by the default constructor alone, the panel has no native window, no parent and no
    // catalogue. The unique_ptr therefore owns it, unlike the choosers above, which their parent
    // destroys.
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* chooser = wxDynamicCast(made.get(), SymbolChooserPanel);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetHandle(), nullptr);
    // Resizing and setting a symbol must cope without a window; the value is stored even though
    // there is no label to show it.
    chooser->adjustSize();
    chooser->setSymbol("rpm", true);
    EXPECT_EQ(chooser->getVariantValue().GetString(), "rpm");
}
