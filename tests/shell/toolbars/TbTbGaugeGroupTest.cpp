/*
 * Tests the toolbar icons that show and hide gauge groups, using a real group manager, a layout
 * store in SQLite and the layout handler between them. The fixture fills both stores, build()
 * loads the bar and hands the manager to the icons with code 15, and clicks or menu choices are
 * sent to the bar as command events. The manager's notices travel back through the layout handler,
 * which is how icons of the same group change together. Tests check the effect in the icon, in the
 * manager and in the tables. The label drawn on each icon is checked pixel by pixel against the
 * plain picture.
 */
#include "shell/toolbars/TbTbGaugeGroup.h"

#include "ToolBarTestBench.h"
#include "viewers/widgets/GaugeGroupStoreFixture.h"

#include <wx/menu.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace
{
// Where an image differs from the plain picture, and in which colour.
struct LabelPixels
{
    int count = 0;
    // Stays empty while no pixel was found, so check the count before reading the box.
    wxRect box;
    bool onlyBlackOrWhite = true;
    std::vector<wxPoint> points;
    bool has(const wxPoint& point) const { return std::find(points.begin(), points.end(), point) != points.end(); }
};

// An image without an alpha channel counts as opaque everywhere.
bool opaque(const wxImage& image, int x, int y)
{
    return !image.HasAlpha() || image.GetAlpha(x, y) == 255;
}

// The pixels of one colour that the label put on a picture. The label's pixels are opaque;
// the drawing goes through premultiplied alpha, which only rounds the colours of the
// picture's soft edge.
LabelPixels labelPixels(const wxImage& drawn, const wxImage& plain, unsigned char level)
{
    LabelPixels found;
    // Start values that the first matching pixel replaces on all four sides.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
        {
            // A pixel counts as changed when a colour channel differs or when the plain picture is
            // not fully opaque there. The second part catches label pixels over transparent areas,
            // where the hidden colour may happen to be equal. A label pixel with the same colour
            // as an opaque pixel under it goes unnoticed.
            const bool changed = drawn.GetRed(x, y) != plain.GetRed(x, y) ||
                                 drawn.GetGreen(x, y) != plain.GetGreen(x, y) ||
                                 drawn.GetBlue(x, y) != plain.GetBlue(x, y) || !opaque(plain, x, y);
            if (!changed || !opaque(drawn, x, y))
                continue;
            const bool grey = drawn.GetRed(x, y) == drawn.GetGreen(x, y) && drawn.GetGreen(x, y) == drawn.GetBlue(x, y);
            const bool blackOrWhite = grey && (drawn.GetRed(x, y) == 0 || drawn.GetRed(x, y) == 255);
            // Judged before the filter by level, so it covers text and shadow in one pass. Pixels
            // on the soft edge are exempt because their colours may be rounded, so a blended,
            // antialiased text pixel is reported only over opaque ground.
            if (!blackOrWhite && opaque(plain, x, y))
                found.onlyBlackOrWhite = false;
            if (!blackOrWhite || drawn.GetRed(x, y) != level)
                continue;
            ++found.count;
            found.points.emplace_back(x, y);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    // Both corners are included in the rectangle: rows 6 to 16 give a height of 16 - 6 + 1 = 11.
    if (found.count > 0)
        found.box = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    return found;
}

// Every visible shadow pixel lies one right and one down of a text pixel.
bool shadowFallsRightAndDown(const LabelPixels& text, const LabelPixels& shadow)
{
    // Checked from the shadow to the text and not the other way round, since text drawn over the
    // shadow can hide part of it.
    for (const wxPoint& point : shadow.points)
        if (!text.has(point - wxPoint(1, 1)))
            return false;
    // With no shadow pixel the loop has nothing to refuse, so an absent shadow has to fail here.
    return shadow.count > 0;
}

// The group store's groups as icons of the "Gauge Groups" bar from a layout store, the
// manager handed over and its notices passed on by the layout handler, as in the program.
class GaugeGroupToolTest : public GroupStore::Fixture
{
protected:
    GaugeGroupToolTest()
    {
        copyProgramToolPictures();
        // The manager has to be installed before open(). It gets the view menu of this fixture,
        // which matters for the order of teardown.
        install(std::make_unique<GaugeGroupManagerSQL>(docking, &viewMenu, &description, nullptr));
        gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                  "(1, 'rpm', 'Digital', 0, 0, 40, 40, 1), (2, 'map', 'Digital', 0, 0, 40, 40, 2);");
        open();
        // The short names are the label texts. They are in the table before build() hands the
        // manager over, which is when the icons get their labels.
        groupsSql("UPDATE groups SET short_name = 'Race Day' WHERE id = 1;"
                  "UPDATE groups SET short_name = 'Streetwise' WHERE id = 2;");
        layoutFile = dir.file("layout.s3db");
        // Rows 1 and 2 are two icons of group 1, row 3 belongs to group 2, and row 4 names group
        // 7, which has no row in the groups table. The tests use them as icons[0] to icons[3]. The
        // bar's bitmap size of 24 is the size the expected pictures are scaled to.
        layoutSql("CREATE TABLE toolbars (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, bitmap_size INTEGER "
                  "NOT NULL DEFAULT 24);"
                  "CREATE TABLE items (id INTEGER PRIMARY KEY, toolbar_id INTEGER NOT NULL, type TEXT NOT NULL, "
                  "name TEXT NOT NULL DEFAULT '', param1 TEXT NOT NULL DEFAULT '', size INTEGER NOT NULL DEFAULT 0);"
                  "INSERT INTO toolbars VALUES (1, 'Main', 24), (2, 'Gauge Groups', 24);"
                  "INSERT INTO items (id, toolbar_id, type, name, param1, size) VALUES "
                  "(1, 2, 'Icon', 'GaugeGroup', '1', 0), (2, 2, 'Icon', 'GaugeGroup', '1', 0), "
                  "(3, 2, 'Icon', 'GaugeGroup', '2', 0), (4, 2, 'Icon', 'GaugeGroup', '7', 0);");
        bars = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(20, 20), wxSize(600, 120));
        layout = std::make_unique<FrameLayoutHandler>(bars, nullptr, nullptr);
        // Without this link the manager's show and hide notices would not reach the icons.
        manager->setToolbarSender(layout.get());
        bars->Show();
    }
    // The manager is a member of the base class and would outlive the view menu declared here, so
    // it is released by hand. It also holds the layout handler as its sender and therefore goes
    // before it. The frame comes last, and the short pump lets its deferred destruction finish.
    ~GaugeGroupToolTest() override
    {
        // The groups submenu belongs to the view menu, which goes first.
        manager->closeAllGroups();
        manager.reset();
        layout.reset();
        bars->Destroy();
        EventPump::forMs(20);
    }
    std::string layoutSql(const std::string& sql) const { return sqliteShell(dir, layoutFile, sql); }
    // Builds the bars; the icons in the order of their rows.
    void build(bool handOver = true)
    {
        // A fatal check that fails in here ends build() but not the calling test, which then runs
        // on with whatever was loaded so far.
        ASSERT_TRUE(layout->openLayoutStore(layoutFile));
        ASSERT_TRUE(layout->LoadFromSQL());
        bar = layout->getToolBar("Gauge Groups");
        ASSERT_NE(bar, nullptr);
        // Cleared first, so that a second build would not mix old pointers with new ones.
        icons.clear();
        for (QuorToolBarToolBase* tool : layout->getTools())
            if (auto* icon = dynamic_cast<TbTbGaugeGroup*>(tool))
                icons.push_back(icon);
        ASSERT_EQ(icons.size(), 4u);
        // Passing false leaves the icons as they are before a manager exists.
        if (handOver)
            layout->SendObject(15, manager.get(), wxEmptyString);
    }
    void click(TbTbGaugeGroup* icon)
    {
        wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, icon->getToolId());
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    }
    void choose(int id)
    {
        // A menu choice goes to the bar with nothing but its id to tell the icons apart, so the
        // ids of the icons' menus must not overlap.
        wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, id);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    }
    // The "Select a group" item of the icon for that group's name.
    int groupChoice(TbTbGaugeGroup* icon, const wxString& name) const
    {
        for (wxMenuItem* item : icon->getGroupsSubMenu()->GetMenuItems())
            if (item->GetItemLabelText() == name)
                return item->GetId();
        // Reached when no group has that name, and choosing this id then matches no menu item.
        return wxID_NONE;
    }
    // Reads the picture the bar really shows, whereas stateImage() reads the one the icon keeps
    // ready for a state. Comparing the two proves that the icon passed its picture on to the bar.
    wxImage shown(TbTbGaugeGroup* icon) const
    {
        return bar->FindById(icon->getToolId())->GetNormalBitmap().ConvertToImage();
    }
    wxImage stateImage(TbTbGaugeGroup* icon, int state) const
    {
        return icon->getStateBitmap(state)->ConvertToImage();
    }
    wxString help(TbTbGaugeGroup* icon) const { return bar->GetToolShortHelp(icon->getToolId()); }
    wxMenuItem* groupItem(const wxString& label) const
    {
        // Compares the label without mnemonics and accelerator, so a hotkey in the menu text does
        // not get in the way.
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            if (item->GetItemLabelText() == label)
                return item;
        return nullptr;
    }
    // Past the manager's guard against repeated shows.
    static void pastTheGuard() { EventPump::forMs(550); }

    wxMenu viewMenu;
    wxString layoutFile;
    wxFrame* bars = nullptr;
    std::unique_ptr<FrameLayoutHandler> layout;
    wxToolBar* bar = nullptr;
    std::vector<TbTbGaugeGroup*> icons;
};
} // namespace

TEST_F(GaugeGroupToolTest, BeforeTheManagerAnIconIsPlainDarkWithoutTextsOrMenu)
{
    build(false);
    TbTbGaugeGroup* race = icons[0];
    EXPECT_EQ(race->getGroupId(), 1);
    EXPECT_EQ(icons[3]->getGroupId(), 7);
    // The item's parameter is the group id in decimal; anything else is no group.
    const std::pair<const char*, long> params[] = {{"12", 12}, {"Main", 0}, {"", 0}, {"12x", 0}, {"0x1f", 0}};
    for (const auto& [param, id] : params)
    {
        auto* placed = dynamic_cast<TbTbGaugeGroup*>(layout->createTool(bar, "GaugeGroup", param, -1));
        ASSERT_NE(placed, nullptr) << param;
        EXPECT_EQ(placed->getGroupId(), id) << param;
        EXPECT_EQ(placed->getLayoutHandler(), layout.get());
        // Each trial icon is removed at once, so the bar is left with the four stored icons.
        layout->removeIconFromToolBar(bar, "Gauge Groups", placed->getToolId(), -1);
    }
    EXPECT_TRUE(sameImage(shown(race), toolIconAt("tbGaugeGroup48-off.png", 24)));
    EXPECT_TRUE(sameImage(bar->FindById(race->getToolId())->GetDisabledBitmap().ConvertToImage(),
                                       toolIconAt("tbGaugeGroup48-off.png", 24)));
    const wxArrayInt& needs = race->getNeeds();
    EXPECT_EQ(std::vector<int>(needs.begin(), needs.end()), (std::vector<int>{15, 17, 16}));
    EXPECT_EQ(help(race), "");
    EXPECT_EQ(race->getMenu()->GetMenuItemCount(), 0u);
    LogCapture clicks;
    click(race);
    EXPECT_EQ(clicks.count("TbTbGaugeGroup::OnTool"), 1u);
    // The second log line is written once a manager is there, even for a group that cannot be
    // shown, so its absence means that the click stopped before that.
    EXPECT_FALSE(clicks.contains("TbTbGaugeGroup::OnTool 2"));
    EXPECT_FALSE(manager->isGroupShown("Race"));
}

TEST_F(GaugeGroupToolTest, TheShortNameIsDrawnWordPerLineWhiteOnDarkAndBlackOnLit)
{
    build();
    TbTbGaugeGroup* race = icons[0];
    // The number from the layout store has been turned into a group description by now, and -1
    // marks it as used up.
    EXPECT_EQ(race->getGroupId(), -1) << "the stored id is read once";
    EXPECT_EQ(race->getGroupDesc().getName(), "Race");
    const wxImage plainDark = toolIconAt("tbGaugeGroup48-off.png", 24);
    const wxImage plainLit = toolIconAt("tbGaugeGroup48-on.png", 24);
    EXPECT_TRUE(sameImage(shown(race), stateImage(race, TbTbGaugeGroup::STATE_HIDDEN)))
        << "dark at first";

    // On the dark picture the text is white, level 255, and its shadow black, level 0. For the lit
    // picture further down the two levels change places.
    const LabelPixels text = labelPixels(stateImage(race, TbTbGaugeGroup::STATE_HIDDEN), plainDark, 255);
    const LabelPixels shadow = labelPixels(stateImage(race, TbTbGaugeGroup::STATE_HIDDEN), plainDark, 0);
    EXPECT_TRUE(text.onlyBlackOrWhite);
    ASSERT_GT(text.count, 0);
    ASSERT_GT(shadow.count, 0);
    // "RACE" over "DAY": two lines of five pixels with one between, centred on the bitmap.
    EXPECT_EQ(text.box.GetHeight(), 11);
    // Column 23 is the last of 24, so this compares the left margin with the right one. An odd
    // remainder cannot be split evenly: the 11 rows of text leave 13, that is 6 above and 7 below,
    // hence the tolerance of one.
    EXPECT_LE(std::abs(text.box.GetLeft() - (23 - text.box.GetRight())), 1) << "centred across";
    EXPECT_LE(std::abs(text.box.GetTop() - (23 - text.box.GetBottom())), 1) << "centred down";
    EXPECT_TRUE(shadowFallsRightAndDown(text, shadow));

    const LabelPixels litText = labelPixels(stateImage(race, TbTbGaugeGroup::STATE_SHOWN), plainLit, 0);
    const LabelPixels litShadow = labelPixels(stateImage(race, TbTbGaugeGroup::STATE_SHOWN), plainLit, 255);
    EXPECT_TRUE(litText.onlyBlackOrWhite);
    // Equal boxes and equal counts together show that only the colours differ between the two
    // states.
    EXPECT_EQ(litText.box, text.box) << "black text in the same place on the lit picture";
    EXPECT_TRUE(shadowFallsRightAndDown(litText, litShadow));
    EXPECT_EQ(litText.count, text.count);

    // One word wider than the bitmap starts a pixel from the left and runs off the right.
    TbTbGaugeGroup* street = icons[2];
    const LabelPixels wide = labelPixels(stateImage(street, TbTbGaugeGroup::STATE_HIDDEN), plainDark, 255);
    ASSERT_GT(wide.count, 0);
    // Centring a word that is too wide would give a negative start and cut off its first letter.
    EXPECT_EQ(wide.box.GetLeft(), 1);
    EXPECT_EQ(wide.box.GetHeight(), 5);
    // The last column may fall into the gap between two letters, so 22 is accepted as well as 23.
    EXPECT_GE(wide.box.GetRight(), 22);

    // A group id without a row: no label at all.
    EXPECT_TRUE(sameImage(stateImage(icons[3], TbTbGaugeGroup::STATE_HIDDEN), plainDark));
    EXPECT_TRUE(sameImage(stateImage(icons[3], TbTbGaugeGroup::STATE_SHOWN), plainLit));
    // The second icon of group 1 has to get its own label too, not just the first one found.
    EXPECT_FALSE(sameImage(stateImage(icons[1], TbTbGaugeGroup::STATE_HIDDEN), plainDark));
}

TEST_F(GaugeGroupToolTest, TooltipAndStatusTextNameTheGroupAndItsHotKey)
{
    build();
    struct Row
    {
        size_t icon;
        const char* tooltip;
        const char* status;
    };
    // A group without a row has an empty name, so the tooltip starts with the line break and the
    // status text ends in a blank.
    const Row rows[] = {{0, "Race\nHotkey: F2", "Show/hide Race"},
                        {2, "Street\nHotkey: None", "Show/hide Street"},
                        {3, "\nHotkey: None", "Show/hide "}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(help(icons[row.icon]), row.tooltip);
        EXPECT_EQ(bar->GetToolLongHelp(icons[row.icon]->getToolId()), row.status);
    }
}

TEST_F(GaugeGroupToolTest, IconsOfOneGroupLightAndDarkenTogetherAndARepeatWithinTheGuardChangesNothing)
{
    build();
    TbTbGaugeGroup* first = icons[0];
    TbTbGaugeGroup* second = icons[1];
    TbTbGaugeGroup* street = icons[2];
    // The capture keeps everything from here on, so each result below has to be a text that did
    // not occur before: 1 for shown, -4 for refused by the guard and -1 for hidden.
    LogCapture clicks;
    click(first);
    EXPECT_TRUE(manager->isGroupShown("Race"));
    EXPECT_TRUE(clicks.contains("res = 1"));
    for (TbTbGaugeGroup* icon : {first, second})
    {
        EXPECT_EQ(icon->getState(), TbTbGaugeGroup::STATE_SHOWN);
        EXPECT_TRUE(sameImage(shown(icon), stateImage(icon, TbTbGaugeGroup::STATE_SHOWN)));
    }
    EXPECT_EQ(street->getState(), TbTbGaugeGroup::STATE_HIDDEN);
    EXPECT_TRUE(groupItem("Race")->IsChecked());

    // This click follows at once and falls within the guard. It has to leave group, icon and menu
    // check as they are, although it comes from the other icon.
    click(second);
    EXPECT_TRUE(clicks.contains("res = -4"));
    EXPECT_TRUE(manager->isGroupShown("Race"));
    EXPECT_EQ(second->getState(), TbTbGaugeGroup::STATE_SHOWN);
    EXPECT_TRUE(groupItem("Race")->IsChecked());

    // A notice whose name differs only in case is another group's.
    layout->SendObject(17, nullptr, "race");
    EXPECT_EQ(first->getState(), TbTbGaugeGroup::STATE_SHOWN);

    // Without the wait this click would be refused like the one before and the group would stay
    // open.
    pastTheGuard();
    click(second);
    EXPECT_TRUE(clicks.contains("res = -1"));
    EXPECT_FALSE(manager->isGroupShown("Race"));
    for (TbTbGaugeGroup* icon : {first, second})
    {
        EXPECT_EQ(icon->getState(), TbTbGaugeGroup::STATE_HIDDEN);
        EXPECT_TRUE(sameImage(shown(icon), stateImage(icon, TbTbGaugeGroup::STATE_HIDDEN)));
    }
    EXPECT_FALSE(groupItem("Race")->IsChecked());

    // Shown from the manager's own menu, the icons follow as well.
    pastTheGuard();
    // No icon is clicked here, so the icons can only have learned of the change through the
    // notice.
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    EXPECT_EQ(first->getState(), TbTbGaugeGroup::STATE_SHOWN);
    EXPECT_EQ(second->getState(), TbTbGaugeGroup::STATE_SHOWN);
}

TEST_F(GaugeGroupToolTest, AnIconWhoseGroupCannotBeShownLeavesEverythingAsItWas)
{
    build();
    TbTbGaugeGroup* none = icons[3];
    LogCapture clicks;
    click(none);
    // The click gets past the check for a manager, but no result is logged because group 7 does
    // not exist.
    EXPECT_TRUE(clicks.contains("TbTbGaugeGroup::OnTool 2"));
    EXPECT_EQ(clicks.countContaining("res = "), 0u);
    EXPECT_EQ(none->getState(), TbTbGaugeGroup::STATE_HIDDEN);
    EXPECT_TRUE(manager->getOpenGroups().empty());
}

TEST_F(GaugeGroupToolTest, TheMenuListsTheGroupsInTheManagersOrderAndChecksTheBoundOne)
{
    // Written before build(), since the menu is filled when the manager is handed over and takes
    // its check mark from the table.
    groupsSql("UPDATE groups SET sticked = 1 WHERE id = 2;");
    build();
    TbTbGaugeGroup* race = icons[0];
    wxMenu* menu = race->getMenu();
    const wxMenuItemList& entries = menu->GetMenuItems();
    // Fatal, because the lines below index all six entries, separators included.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->GetItemLabel(), "Select a group");
    EXPECT_EQ(entries[0]->GetSubMenu(), race->getGroupsSubMenu());
    EXPECT_TRUE(entries[1]->IsSeparator());
    EXPECT_EQ(entries[2]->GetItemLabel(), "Stick the group");
    EXPECT_TRUE(entries[2]->IsCheckable());
    EXPECT_FALSE(entries[2]->IsChecked());
    EXPECT_TRUE(entries[3]->IsSeparator());
    EXPECT_EQ(entries[4]->GetItemLabel(), "Add new icon");
    EXPECT_EQ(entries[5]->GetItemLabel(), "Remove icon");

    std::vector<wxString> labels;
    for (wxMenuItem* item : race->getGroupsSubMenu()->GetMenuItems())
    {
        labels.push_back(item->GetItemLabelText());
        EXPECT_TRUE(item->IsRadio());
        // Exactly the bound group may be checked: true for "Race", false for "Street".
        EXPECT_EQ(item->IsChecked(), item->GetItemLabelText() == "Race");
    }
    // Street is stuck here and still comes second, so sticking does not move a group up the list.
    EXPECT_EQ(labels, (std::vector<wxString>{"Race", "Street"}));
    EXPECT_TRUE(icons[2]->getMenu()->FindItem(icons[2]->getStickId())->IsChecked()) << "Street is stuck";
}

TEST_F(GaugeGroupToolTest, StickingWritesTheGroupsTable)
{
    build();
    TbTbGaugeGroup* race = icons[0];
    for (bool stuck : {true, false, true})
    {
        // A real menu flips the check mark before it sends its command. Here the command is sent
        // directly, so the mark has to be set by hand first.
        race->getMenu()->Check(race->getStickId(), stuck);
        choose(race->getStickId());
        // Both rows are read, so a write to the wrong group shows up too: after the first round
        // the expected text is "Race|1" and "Street|0".
        EXPECT_EQ(groupsSql("SELECT name, sticked FROM groups ORDER BY id;"),
                  std::string("Race|") + (stuck ? "1" : "0") + "\nStreet|0\n");
    }
}

TEST_F(GaugeGroupToolTest, ChoosingAnotherGroupWhileShownHidesTheOldAndShowsTheNewAndStoresIt)
{
    build();
    TbTbGaugeGroup* race = icons[0];
    click(race);
    ASSERT_TRUE(manager->isGroupShown("Race"));
    // Race was shown a moment ago, and the guard would refuse to hide it again so soon.
    pastTheGuard();
    choose(groupChoice(race, "Street"));
    EXPECT_FALSE(manager->isGroupShown("Race"));
    EXPECT_TRUE(manager->isGroupShown("Street"));
    EXPECT_EQ(race->getGroupDesc().getName(), "Street");
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_SHOWN) << "the new group's notice lights it";
    EXPECT_EQ(icons[1]->getState(), TbTbGaugeGroup::STATE_HIDDEN) << "the other Race icon went dark";
    EXPECT_EQ(help(race), "Street\nHotkey: None");
    // Row 1 changes from group 1 to group 2, while row 2 keeps 1 although it had the same group.
    // The choice belongs to the icon and not to the group.
    EXPECT_EQ(layoutSql("SELECT id, param1 FROM items ORDER BY id;"), "1|2\n2|1\n3|2\n4|7\n");
    // The picture is Street's label now, as the Street icon shows it.
    EXPECT_TRUE(sameImage(stateImage(race, TbTbGaugeGroup::STATE_SHOWN),
                                       stateImage(icons[2], TbTbGaugeGroup::STATE_SHOWN)));
}

TEST_F(GaugeGroupToolTest, ChoosingAnotherGroupWhileHiddenChangesOnlyLabelAndTexts)
{
    build();
    TbTbGaugeGroup* race = icons[0];
    choose(groupChoice(race, "Street"));
    // Choosing a group for a dark icon must not open it, so the new binding shows in label and
    // texts alone.
    EXPECT_TRUE(manager->getOpenGroups().empty());
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_HIDDEN);
    EXPECT_EQ(help(race), "Street\nHotkey: None");
    EXPECT_EQ(bar->GetToolLongHelp(race->getToolId()), "Show/hide Street");
    // Compares the bar's picture, not just the icon's own, so a label that was redrawn but not
    // passed to the bar would fail.
    EXPECT_TRUE(sameImage(shown(race), stateImage(icons[2], TbTbGaugeGroup::STATE_HIDDEN)));
}

TEST_F(GaugeGroupToolTest, AddNewIconStoresTheRowAndPlacesAnIconWithoutGroup)
{
    build();
    const size_t before = bar->GetToolsCount();
    choose(icons[0]->getAddIconId());
    EXPECT_TRUE(log.contains("TbTbGaugeGroup::OnMenu add"));
    ASSERT_EQ(bar->GetToolsCount(), before + 1);
    // The first four rows have the ids 1 to 4, so the condition picks out the new one. Its
    // parameter "Main" is not a number and therefore reads as group 0, which gives an icon without
    // a group.
    EXPECT_EQ(layoutSql("SELECT toolbar_id, type, name, param1, size FROM items WHERE id > 4;"),
              "2|Icon|GaugeGroup|Main|0\n");
    auto* added = dynamic_cast<TbTbGaugeGroup*>(layout->getTools().back());
    ASSERT_NE(added, nullptr);
    // The test hands the manager over just once, in build(), so the new icon must have received it
    // while it was being added.
    EXPECT_EQ(added->getManager(), manager.get());
    EXPECT_EQ(help(added), "\nHotkey: None");
    EXPECT_EQ(added->getMenu()->GetMenuItemCount(), 6u);

    choose(groupChoice(added, "Street"));
    // The choice has to find the new icon's own row and replace "Main" there, which shows that the
    // icon knows its place in the store.
    EXPECT_EQ(layoutSql("SELECT param1 FROM items WHERE id > 4;"), "2\n");
    EXPECT_EQ(help(added), "Street\nHotkey: None");
}

TEST_F(GaugeGroupToolTest, RemoveIconDropsRowAndIconAndLeavesTheGroupShown)
{
    build();
    TbTbGaugeGroup* race = icons[0];
    click(race);
    ASSERT_TRUE(manager->isGroupShown("Race"));
    const size_t before = bar->GetToolsCount();
    // Read beforehand, because race must not be used once the icon is gone.
    const int removedId = race->getToolId();
    choose(race->getRemoveIconId());
    EXPECT_TRUE(log.contains("TbTbGaugeGroup::OnMenu rem"));
    // The removal is started from the icon's own menu command and may finish only when later
    // events run, so the test pumps until the count has dropped.
    EXPECT_TRUE(EventPump::until([&] { return bar->GetToolsCount() == before - 1; }, 2000));
    EventPump::forMs(20);
    EXPECT_EQ(bar->FindById(removedId), nullptr);
    EXPECT_EQ(layout->getTool(removedId), nullptr);
    EXPECT_EQ(layoutSql("SELECT id FROM items ORDER BY id;"), "2\n3\n4\n");
    // Removing an icon is a change to the layout, not a hide, so the open group and its other icon
    // stay as they are.
    EXPECT_TRUE(manager->isGroupShown("Race"));
    EXPECT_EQ(icons[1]->getState(), TbTbGaugeGroup::STATE_SHOWN);
    // Notices now reach only the icons that are left.
    pastTheGuard();
    // The notice of this hide goes to the remaining tools, so it would also reveal a handler that
    // still held on to the removed icon.
    EXPECT_EQ(manager->hideGroup("Race", true), 1);
    EXPECT_EQ(icons[1]->getState(), TbTbGaugeGroup::STATE_HIDDEN);
}
