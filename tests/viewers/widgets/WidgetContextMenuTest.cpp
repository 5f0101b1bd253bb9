/*
 * Builds the context menu of a dashboard widget and checks its entries, what choosing them does
 * and how its ids are released. A test makes a widget, calls createContextMenu(), finds entries by
 * label and sends their ids back as menu events, without popping the menu up. The effects show in
 * the widget, in the calls recorded by m_groups and in the carrier panel. Creating a menu binds
 * handlers on the widget, which stay until releaseMenuIds(). A modal hook answers the
 * size-and-position dialog.
 */
#include "GroupWidgetProbes.h"

#include "toolkit/drawing/ThemesHelper.h"
#include "viewers/widgets/SizePosDialog.h"

#include "support/TestPaths.h"

#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <string>

using namespace GroupProbes;

namespace
{
class ContextMenuTest : public Dashboard
{
protected:
    void SetUp() override
    {
        // The theme list is static and outlives the fixture, so TearDown() has to release it;
        // otherwise the next test would find both names twice in the Themes submenu.
        for (const char* name : {"Dark", "Light"})
        {
            auto* theme = new WidgetThemeTable;
            theme->m_name = name;
            ThemesHelper::s_themes.push_back(theme);
        }
        Dashboard::SetUp();
    }
    void TearDown() override
    {
        Dashboard::TearDown();
        ThemesHelper::releaseThemes();
    }

    // A gauge id other than -1 is what makes the widget count as stored: its menu loses "Close
    // window", and changes are reported to m_groups under that id. The member name is set because
    // it appears in the menu title as the hotkey.
    ProbeWidget* stored(int gaugeId = 7)
    {
        ProbeWidget* widget = makeWidget("Main", 6001, wxPoint(100, 200), wxSize(50, 40), gaugeId);
        widget->m_memberName = "F2";
        return widget;
    }

    // Lists one level of the menu, without going into submenus. Separators become "---", so a
    // comparison also pins down where they stand; GetItemLabelText() drops mnemonics and
    // accelerators.
    static std::vector<wxString> labels(wxMenu* menu)
    {
        std::vector<wxString> out;
        for (wxMenuItem* item : menu->GetMenuItems())
            out.push_back(item->IsSeparator() ? wxString("---") : item->GetItemLabelText());
        return out;
    }
    static int count(const std::vector<wxString>& items, const wxString& label)
    {
        return static_cast<int>(std::count(items.begin(), items.end(), label));
    }
    // Looks at one level only, so a submenu entry is reached by nested calls. With equal labels,
    // such as the two "Close window" entries in edit mode, the first one wins; a missing label
    // gives null.
    static wxMenuItem* item(wxMenu* menu, const wxString& label)
    {
        for (wxMenuItem* entry : menu->GetMenuItems())
        {
            if (entry->GetItemLabelText() == label)
                return entry;
        }
        return nullptr;
    }
    // Fires the menu item as a user's choice would.
    static void choose(QuorWidgetBase* widget, int id)
    {
        // ProcessEvent() runs the handler before it returns, so a test can check the effect right
        // after the call. An id without a handler on the widget leaves the widget as it was.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(widget);
        widget->GetEventHandler()->ProcessEvent(event);
    }
};

// Entries that a stored widget gets in edit mode and an unstored one does not. The text "id=7"
// ties them to the default gauge id of stored().
const char* const kGroupItems[] = {"add", "remove (id=7)", "save gauges layout", "Set focus after show group",
                                   "Duplicate to..."};
} // namespace

TEST_F(ContextMenuTest, UnstoredWidgetOffersCloseOnceAndTwiceInEditMode)
{
    ProbeWidget* widget = makeWidget("Main", 6002, wxPoint(10, 10), wxSize(60, 40), -1);
    const struct
    {
        bool editMode;
        std::vector<wxString> expected;
    } cases[] = {
        {false, {"Change Gauge Data To", "---", "Themes", "---", "Close window"}},
        {true,
         {"Change Gauge Data To", "---", "Themes", "---", "Close window", "---", "Close window", "---",
          "Set Size and Positons"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.editMode);
        m_groups.setEditMode(c.editMode);
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        EXPECT_EQ(labels(menu.get()), c.expected);
        EXPECT_EQ(item(menu.get(), "Close window")->GetId(), QuorWidgetBase::getCloseId());
        for (const char* absent : kGroupItems)
            EXPECT_EQ(count(labels(menu.get()), absent), 0) << absent;
        // Each menu binds its own handlers, so those of this round go before the next menu is
        // built.
        widget->releaseMenuIds();
    }
}

TEST_F(ContextMenuTest, StoredWidgetIsTitledByItsGroupAndGetsTheGroupPartInEditMode)
{
    ProbeWidget* widget = stored();
    std::unique_ptr<wxMenu> plain(widget->createContextMenu());
    EXPECT_EQ(plain->GetTitle(), "Main (hotkey: F2)");
    EXPECT_EQ(count(labels(plain.get()), "Close window"), 0);
    EXPECT_EQ(count(labels(plain.get()), "Set Size and Positons"), 0);

    m_groups.setEditMode(true);
    // 6001 is the window id that stored() gives the widget, so the focus entry is checked in that
    // round and unchecked for -1.
    for (int focus : {-1, 6001})
    {
        SCOPED_TRACE(focus);
        m_groups.focusId = focus;
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        const std::vector<wxString> items = labels(menu.get());
        EXPECT_EQ(count(items, "Close window"), 0);
        for (const char* present : kGroupItems)
            EXPECT_EQ(count(items, present), 1) << present;
        EXPECT_EQ(item(menu.get(), "Set Size and Positons")->GetId(), QuorWidgetBase::getSizeAndPositionId());
        EXPECT_EQ(item(menu.get(), "Set focus after show group")->IsChecked(), focus == 6001);
        wxMenu* duplicate = item(menu.get(), "Duplicate to...")->GetSubMenu();
        ASSERT_NE(duplicate, nullptr);
        EXPECT_EQ(labels(duplicate), (std::vector<wxString>{"Right", "Bottom", "Left", "Top", "Left-top", "Left-bottom",
                                                            "Right-top", "Right-bottom"}));
    }
}

TEST_F(ContextMenuTest, LongListsBreakIntoColumnsOfTwenty)
{
    for (int i = 0; i < 45; ++i)
    {
        const wxString name = wxString::Format("s%02d", i);
        m_data.addSymbol(Symbol::newConstant(name, 1, i));
        m_descriptors->setSymbolRecord({"many", name, wxString::Format("Symbol %02d", i), "many"});
    }
    // Starts at 4 because the dashboard already brings four descriptors; the 41 added here make
    // the 45 entries expected below.
    for (int i = 4; i < 45; ++i)
        m_descriptors->AddGaugeDescriptor(descriptor(wxString::Format("d%02d", i), "many"));
    ProbeWidget* widget = makeWidget("Main", 6003, wxPoint(10, 10));
    // Without these flags the menu has no "Change Gauge Descriptor To" entry, and the lookup of
    // its submenu below would fail on null.
    widget->setMenuFlags(true, true, true);
    std::unique_ptr<wxMenu> menu(widget->createContextMenu());

    wxMenu* data = item(menu.get(), "Change Gauge Data To")->GetSubMenu();
    wxMenu* many = item(data, "many")->GetSubMenu();
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetMenuItemCount(), 45u);
    // Positions of the entries that start a column: 45 entries make columns of 20, 20 and 5. The
    // first column is recorded too, so a short list still gives a single 0.
    EXPECT_EQ(widget->breaks[many], (std::vector<int>{0, 20, 40}));
    wxMenu* engine = item(data, "engine")->GetSubMenu();
    EXPECT_EQ(widget->breaks[engine], (std::vector<int>{0}));

    wxMenu* descriptors = item(menu.get(), "Change Gauge Descriptor To")->GetSubMenu();
    EXPECT_EQ(descriptors->GetMenuItemCount(), 45u);
    EXPECT_EQ(widget->breaks[descriptors], (std::vector<int>{0, 20, 40}));
}

TEST_F(ContextMenuTest, DescriptorsOfAnotherTypeAreGreyAndTheCurrentOneChecked)
{
    ProbeWidget* widget = makeWidget("Main", 6004, wxPoint(10, 10), wxSize(60, 40), -1, "map");
    widget->setMenuFlags(true, true, true);
    // The current descriptor is checked even when it is not of the symbol's type.
    for (unsigned current : {2u, 1u})
    {
        SCOPED_TRACE(current);
        widget->selectDescriptor(current);
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        EXPECT_EQ(labels(menu.get()), (std::vector<wxString>{"Change Gauge Data To", "Change Gauge Descriptor To",
                                                             "Modifiy Descriptor", "---", "Themes", "---",
                                                             "Close window"}));
        wxMenu* descriptors = item(menu.get(), "Change Gauge Descriptor To")->GetSubMenu();
        // The rows are in table order, so the row number is the descriptor index. The symbol "map"
        // fits 2 and 3. In the second round the current index is 1, which makes "engine speed"
        // greyed and checked at the same time.
        const struct
        {
            const char* name;
            bool enabled;
        } rows[] = {{"first", false}, {"engine speed", false}, {"pressure", true}, {"pressure 2", true}};
        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(rows[i].name);
            wxMenuItem* entry = item(descriptors, rows[i].name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->IsEnabled(), rows[i].enabled);
            EXPECT_EQ(entry->IsChecked(), i == current);
            // Greyed entries are in the id map as well, so finding an id there does not mean that
            // the entry can be chosen.
            EXPECT_EQ(widget->getDescriptorMenuIds().at(entry->GetId()), static_cast<int>(i));
        }
        // A greyed item is not bound either: choosing it changes nothing.
        choose(widget, item(descriptors, "first")->GetId());
        EXPECT_EQ(widget->getDefGaugeId(), static_cast<int>(current));
    }
}

TEST_F(ContextMenuTest, ChoosingASymbolStoresItWithItsDescriptorAndShowsNoValueYet)
{
    ProbeWidget* widget = stored(7);
    // Gives the widget a reading first, so that the missing value checked below is the work of the
    // symbol change.
    widget->SetValue(1234.0);
    std::unique_ptr<wxMenu> menu(widget->createContextMenu());
    wxMenu* engine = item(item(menu.get(), "Change Gauge Data To")->GetSubMenu(), "engine")->GetSubMenu();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(labels(engine), (std::vector<wxString>{"Coolant", "Engine speed", "Manifold pressure"}));
    EXPECT_TRUE(item(engine, "Engine speed")->IsChecked());
    EXPECT_FALSE(item(engine, "Coolant")->IsChecked());

    choose(widget, item(engine, "Manifold pressure")->GetId());
    EXPECT_EQ(widget->getSymbolName(), "map");
    // Nobody chose this descriptor: it follows from the symbol, as the first one of the type that
    // "map" has. The group manager is told of both, each under gauge id 7.
    EXPECT_EQ(widget->getDescriptorName(), "pressure");
    EXPECT_EQ(widget->getGroupProperties().descriptor, "pressure");
    EXPECT_EQ(m_groups.symbols, (std::vector<std::pair<int, wxString>>{{7, "map"}}));
    EXPECT_EQ(m_groups.descriptors, (std::vector<std::pair<int, wxString>>{{7, "pressure"}}));
    EXPECT_EQ(m_carrier->GetName(), "map");
    ASSERT_FALSE(widget->values.empty());
    EXPECT_EQ(widget->values.back(), 0.0);
    // Until the new symbol's first value arrives the widget shows none, not a reading of 0.
    EXPECT_FALSE(widget->validity.back());
    EXPECT_FALSE(widget->isValueValid());

    // A descriptor chosen from the menu is stored as well.
    widget->setMenuFlags(true, true, true);
    // The descriptor submenu is decided when the menu is created, so the new flags need a new
    // menu. reset() evaluates its argument first, which means the old menu still exists while the
    // new one is built.
    menu.reset(widget->createContextMenu());
    choose(widget, item(item(menu.get(), "Change Gauge Descriptor To")->GetSubMenu(), "pressure 2")->GetId());
    EXPECT_EQ(widget->getDefGaugeId(), 3);
    EXPECT_EQ(m_groups.descriptors.back(), std::make_pair(7, wxString("pressure 2")));
}

TEST_F(ContextMenuTest, ChoosingAThemeAppliesAndRecordsIt)
{
    ProbeWidget* widget = stored(7);
    std::unique_ptr<wxMenu> menu(widget->createContextMenu());
    wxMenu* themes = item(menu.get(), "Themes")->GetSubMenu();
    EXPECT_EQ(labels(themes), (std::vector<wxString>{"Dark", "Light"}));
    choose(widget, item(themes, "Light")->GetId());
    EXPECT_EQ(widget->getThemeName(), "Light");
    EXPECT_EQ(widget->getGroupProperties().theme, "Light");
}

TEST_F(ContextMenuTest, DuplicateLandsOneFrameStepAwayWithTheWidgetsOwnSize)
{
    // The widget is not its own window: the carrier panel around it places it.
    auto* frame = new wxPanel(m_carrier, wxID_ANY, wxPoint(100, 200), wxSize(50, 40));
    GaugeProperties record;
    record.groupName = "Main";
    record.id = 7;
    record.type = 1;
    record.name = "map";
    // The record holds the widget's own 46 x 36, not the 50 x 40 of the frame around it. The two
    // differ on purpose: a copy takes its size from the widget but its distance from the frame.
    record.width = 46;
    record.height = 36;
    auto* widget = new ProbeWidget(frame, 6005, &m_groups, m_descriptors, record);
    widget->setSymbolName("map");
    widget->selectDescriptor(3);
    widget->applyTheme(widget->getTheme("Dark"));
    // An inset of 2 on each side fills the frame: 2 + 46 + 2 = 50 across and 2 + 36 + 2 = 40 down.
    widget->SetSize(2, 2, 46, 36);
    m_groups.setEditMode(true);
    std::unique_ptr<wxMenu> menu(widget->createContextMenu());
    const struct
    {
        const char* label;
        // The frame's (100, 200) moved by one frame width, one frame height or both. "Left-top"
        // gives (100 - 50, 200 - 40) = (50, 160); with the widget's own size it would be (54,
        // 164).
        wxPoint at;
    } targets[] = {{"Right", {150, 200}},     {"Bottom", {100, 240}},    {"Left", {50, 200}},
                   {"Top", {100, 160}},       {"Left-top", {50, 160}},   {"Left-bottom", {50, 240}},
                   {"Right-top", {150, 160}}, {"Right-bottom", {150, 240}}};
    ASSERT_EQ(widget->getDuplicateTargets().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(targets[i].label);
        // Rows and targets are paired by index, so the order of the targets is checked along with
        // their contents.
        const DuplicateTarget& target = *widget->getDuplicateTargets()[i];
        EXPECT_EQ(target.label, targets[i].label);
        EXPECT_TRUE(target.imagePath.EndsWith(wxString("rects_") + wxString(targets[i].label).Lower() + ".png"));
        // Emptied for each target, so that a size of 1 means exactly one copy for this choice.
        m_groups.created.clear();
        choose(widget, target.id);
        ASSERT_EQ(m_groups.created.size(), 1u);
        const GaugeProperties& copy = m_groups.created[0];
        EXPECT_EQ(wxPoint(copy.x, copy.y), targets[i].at);
        EXPECT_EQ(wxSize(copy.width, copy.height), wxSize(46, 36));
        EXPECT_EQ(copy.groupName, "Main");
        EXPECT_EQ(copy.name, "map");
        EXPECT_EQ(copy.type, 1);
        EXPECT_EQ(copy.descriptor, "pressure 2");
        EXPECT_EQ(copy.theme, "Dark");
        // The source has id 7. The copy must not carry it over, or two gauges would share one id;
        // -1 is also what an unstored widget has.
        EXPECT_EQ(copy.id, -1);
        EXPECT_EQ(copy.windowId, -1);
        EXPECT_TRUE(copy.properties.empty());
    }
}

TEST_F(ContextMenuTest, MenuIdsAreUnboundWhenTheMenuCloses)
{
    ProbeWidget* widget = stored(7);
    widget->setMenuFlags(true, true, true);
    m_groups.setEditMode(true);
    // The count is compared with this value and not with zero, so handlers the widget may have
    // apart from its menu do not disturb the check.
    const size_t baseline = widget->dynamicBindings();
    {
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        EXPECT_GT(widget->dynamicBindings(), baseline);
        EXPECT_FALSE(widget->getDescriptorMenuIds().empty());
    }
    // The menu is already deleted here. Its ids and handlers belong to the widget and stay bound
    // until this call.
    widget->releaseMenuIds();
    // Over a hundred rounds even one binding left behind per menu adds up to a clear difference
    // from the baseline.
    for (int click = 0; click < 100; ++click)
    {
        std::unique_ptr<wxMenu> menu(widget->createContextMenu());
        menu.reset();
        widget->releaseMenuIds();
    }
    EXPECT_EQ(widget->dynamicBindings(), baseline);
    EXPECT_EQ(widget->getBoundMenuIdCount(), 0u);
    EXPECT_TRUE(widget->getDescriptorMenuIds().empty());
    EXPECT_TRUE(widget->getSymbolMenuIds().empty());
}

namespace
{
// Fills the size-and-position dialog as a user would and answers it.
class SizePosAnswer : public wxModalDialogHook
{
public:
    SizePosAnswer(int answer, const char* x, const char* y, const char* w, const char* h)
        : m_answer(answer), m_values{x, y, w, h}
    {
        // From here until the destructor, wxWidgets calls Enter() whenever a dialog is about to be
        // shown modally.
        Register();
    }
    ~SizePosAnswer() override { Unregister(); }
    // The field texts as the dialog offered them, in the order x, y, width, height, taken before
    // they are overwritten.
    std::vector<wxString> shown;

protected:
    // Any result other than wxID_NONE makes ShowModal() return that value at once without showing
    // the dialog, so the test does not wait for a user. A dialog of another type is cancelled,
    // which leaves shown empty.
    int Enter(wxDialog* dialog) override
    {
        auto* sizePos = dynamic_cast<SizePosDialog*>(dialog);
        if (sizePos == nullptr)
            return wxID_CANCEL;
        shown = {sizePos->m_xField->GetValue(), sizePos->m_yField->GetValue(), sizePos->m_widthField->GetValue(),
                 sizePos->m_heightField->GetValue()};
        sizePos->m_xField->ChangeValue(m_values[0]);
        sizePos->m_yField->ChangeValue(m_values[1]);
        sizePos->m_widthField->ChangeValue(m_values[2]);
        sizePos->m_heightField->ChangeValue(m_values[3]);
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
    // Holds pointers and no copies; the string literals passed in by the test live for the whole
    // program.
    const char* m_values[4];
};
} // namespace

TEST_F(ContextMenuTest, SizeAndPositionDialogPlacesTheFrameWindowOnOk)
{
    const struct
    {
        int answer;
        const char* x;
        const char* y;
        const char* w;
        const char* h;
        // Result from a start of (100, 200, 50, 40). In the second row x and height are -1 and
        // keep 100 and 40, giving (100, 30, 80, 40). Cancelling keeps all four, whatever was
        // typed.
        wxRect expected;
    } cases[] = {
        {wxID_OK, "20", "30", "80", "60", {20, 30, 80, 60}},
        {wxID_OK, "-1", "30", "80", "-1", {100, 30, 80, 40}},
        {wxID_OK, "", "", "", "", {100, 200, 50, 40}},
        {wxID_CANCEL, "20", "30", "80", "60", {100, 200, 50, 40}},
    };
    ProbeWidget* widget = stored(7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        widget->SetSize(100, 200, 50, 40);
        // The hook must be registered before the choice, because the dialog opens and closes
        // inside choose().
        SizePosAnswer answer(c.answer, c.x, c.y, c.w, c.h);
        choose(widget, QuorWidgetBase::getSizeAndPositionId());
        // Also proves that the dialog was opened at all, which the rectangle alone cannot show in
        // the rows that change nothing.
        EXPECT_EQ(answer.shown, (std::vector<wxString>{"100", "200", "50", "40"}));
        EXPECT_EQ(widget->GetRect(), c.expected);
    }
}

TEST_F(ContextMenuTest, DescriptorByNameTakesOnlyTheSymbolsTypeAndReportsTheRest)
{
    const struct
    {
        const char* what;
        const char* symbol;
        bool quiet;
        const char* name;
        // Index of the descriptor selected before the call; expected is the index after it. A
        // refused name falls back from 3 to 0, quiet mode stays at 3, and "defaultdesc" goes from
        // 0 to 2, the first descriptor that fits "map".
        unsigned before;
        int expected;
        size_t reports;
    } cases[] = {
        {"a descriptor of the type", "map", false, "pressure 2", 0, 3, 0},
        {"a name of another type", "map", false, "engine speed", 3, 0, 1},
        {"an unknown name", "map", false, "nothing", 3, 0, 1},
        {"quiet keeps the current one", "map", true, "nothing", 3, 3, 0},
        {"defaultdesc re-sets the symbol", "map", false, "defaultdesc", 0, 2, 0},
        {"an unknown symbol changes nothing", "egt", false, "pressure", 1, 1, 0},
    };
    int id = 6100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The widgets of earlier rows still exist, so each gets a window id of its own, from 6101
        // to 6106. The gauge id 9 is the number looked for in the report.
        ProbeWidget* widget = makeWidget("Main", ++id, wxPoint(10, 10), wxSize(60, 40), 9, c.symbol);
        widget->setQuiet(c.quiet);
        widget->selectDescriptor(c.before);
        // Creating the widget and selecting a descriptor may write lines too; only those of the
        // call below are to be counted.
        m_userLog.m_lines.clear();
        widget->setDescriptorByName(c.name);
        EXPECT_EQ(widget->getDefGaugeId(), c.expected);
        // The index and the descriptor itself must change together, or the widget would name one
        // and draw by another.
        EXPECT_EQ(widget->getDescriptor(), (*m_descriptors->getDescriptors())[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(userLinesWith("gdesc_not_found_2: " + wxString(c.name) + " of 9 "), c.reports);
    }
}

TEST(DuplicateTargetTest, MenuItemCarriesTheLabelAndThePictureWhenItLoads)
{
    const struct
    {
        std::string path;
        bool picture;
    } cases[] = {{TestPaths::data("/../../resources/tree/graphics/icons/rects_left-top.png"), true},
                 {TestPaths::program("/graphics/icons/no_such_picture.png"), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The two -1 are steps in window widths and heights, to the left and up: (100 - 50, 200 -
        // 40) = (50, 160).
        const DuplicateTarget target(wxNewId(), -1, -1, c.path, "Left-top");
        EXPECT_EQ(target.targetPosition(wxPoint(100, 200), wxSize(50, 40)), wxPoint(50, 160));
        wxMenu menu;
        // The item is already in the menu on return, as the count of 1 below shows, so the menu
        // owns it and the test must not delete it.
        wxMenuItem* item = target.createMenuItem(&menu);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText(), "Left-top");
        EXPECT_EQ(item->GetId(), target.id);
        // A picture that cannot be loaded costs the item its icon only; label and id are the same
        // in both rows.
        EXPECT_EQ(item->GetBitmap().IsOk(), c.picture);
        if (c.picture)
        {
            EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16));
        }
        EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    }
}

TEST_F(ContextMenuTest, RightClickOutsideTheShapeOpensNoMenuAndReachesTheCarrier)
{
    ProbeWidget* widget = stored(7);
    // Makes the widget's shape round, so that (1, 1), in the corner of its 50 x 40 rectangle, lies
    // inside the window but outside the shape.
    widget->round = true;
    std::vector<wxPoint> seen;
    m_carrier->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent& e) { seen.push_back(e.GetPosition()); });
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.m_x = 1;
    click.m_y = 1;
    click.SetEventObject(widget);
    widget->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], wxPoint(1, 1));
    // Building a menu would have bound ids on the widget, so a count of zero shows that none was
    // created.
    EXPECT_EQ(widget->getBoundMenuIdCount(), 0u);
    EXPECT_TRUE(widget->getDuplicateTargets().empty());
}
