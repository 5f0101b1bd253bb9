/*
 * Drives the gauge descriptor editor with real wx windows and a store that records what it is
 * asked to write. The fixture builds a frame, a store with two descriptors and a widget, then
 * opens the dialog on an item file. Tests put text or positions into the controls and send the
 * matching events by hand; these are handled before the call returns, so the result can be read on
 * the next line. Window destruction and the X button's row removal come later and need the event
 * pump. The descriptor m_desc is shared by store, widget and tests, so an edit in the dialog shows
 * up in it directly.
 */
#include "GroupWidgetProbes.h"

#include "toolkit/drawing/ThemesHelper.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/NameDialog.h"
#include "viewers/widgets/QuorGaugeDescDialog.h"
#include "viewers/widgets/QuorWidgetBaseEditor.h"

#include "support/DialogTestSupport.h"
#include "support/TestPaths.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

using namespace GroupProbes;

namespace
{
// Ends in a slash, so a file name can be appended as it is.
const wxString kData = wxString(TestPaths::dataDir()) + "/widgets/";

// The in-memory store, remembering what the editor asks it to write.
class RecordingStore : public GaugeDescManager
{
public:
    explicit RecordingStore(MTConfigData* data) : GaugeDescManager(data) {}

    // The fields are copied at the time of the call, so the record stays valid when the area
    // itself is changed or removed later.
    struct AreaCall
    {
        short code;
        double min;
        double max;
        wxString colour;
        int descriptorId;
        int areaId;
    };

    // The properties are recorded before the outcome is known, so a failed save is recorded too.
    // With saveWorks false the base class is not called at all.
    bool SaveGaugeDescriptor(QUORGaugeDesc* descriptor) override
    {
        saved.push_back(descriptor->m_properties);
        return saveWorks && GaugeDescManager::SaveGaugeDescriptor(descriptor);
    }
    // The name is recorded before the base class decides, so a refused name is listed as well. A
    // test tells the two apart by the number of descriptors in the store.
    bool AddGaugeDescriptor(QUORGaugeDesc* descriptor) override
    {
        added.push_back(descriptor->getName());
        return GaugeDescManager::AddGaugeDescriptor(descriptor);
    }
    // With storeAreas false only adding is refused, with 0 as the result; a delete still reaches
    // the base class.
    short ManageColoredArea(short code, ColoredArea* area, int descriptorId) override
    {
        areaCalls.push_back({code, area->min, area->max, area->colorname, descriptorId, area->id});
        if (code == wxID_ADD && !storeAreas)
            return 0;
        return GaugeDescManager::ManageColoredArea(code, area, descriptorId);
    }

    std::vector<wxVariantHash> saved;
    // The list holds raw pointers, so the items are deleted before it is cleared. Pointers to
    // items taken earlier dangle afterwards, which is why a new set of items has to be in place
    // before the dialog is built.
    void dropItems()
    {
        for (GDDescItem* item : m_gdDescItems)
            delete item;
        m_gdDescItems.clear();
        m_gdDescLoaded = true;
    }
    // Items straight from a text, as the item file would hold them.
    void setItems(const wxString& xml)
    {
        dropItems();
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with whatever was parsed.
        ASSERT_TRUE(parseGDDesc(xml.ToStdString(wxConvUTF8), m_gdDescItems));
    }
    // Loading appends; each widget of a test starts from the file's items alone.
    void setItemsFromFile(const wxString& path)
    {
        dropItems();
        loadGDDesc(path);
    }

    std::vector<wxString> added;
    std::vector<AreaCall> areaCalls;
    bool saveWorks = true;
    bool storeAreas = true;
};

// Keeps one widget and one dialog at a time. makeWidget() and open() overwrite the pointers
// without destroying the old windows, so a test that opens a second time first destroys the widget
// and pumps the events.
class DescDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The item files name gauge types.
        installWidgetRegistry();
        UserLog::setWindow(&m_userLog, 1);
        // The themes are shared by the whole process, so those left from before are released
        // first.
        ThemesHelper::releaseThemes();
        ASSERT_TRUE(ThemesHelper::loadThemesFrom(kData + "DescDialogThemes.xml"));
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        m_store = new RecordingStore(&m_data);
        m_store->m_groupManager = &m_groups;
        // The first field is the type, the second the symbol. The widget finds m_desc through this
        // pair once its symbol name is set.
        m_store->setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
        m_desc = descriptor("engine speed", "rpm");
        // These two values tell cutting from rounding: with a factor of 10 the slider for 2.57
        // stands at 25, cut from 25.7, while 2.6 is shown as the text 3, rounded.
        m_desc->setLo(2.57);
        m_desc->setHi(2.6);
        m_desc->setMajorDiv(10);
        m_desc->setUnit("rpm");
        m_desc->m_properties["tenths"] = wxVariant(0.5);
        m_desc->m_properties["zero"] = wxVariant(3.0);
        // This id comes back as the descriptorId of the recorded area calls.
        m_desc->m_properties["id"] = wxVariant(7L);
        // Gives the areas 0 to 50, 100 to 150 and 200 to 250 with the ids 40, 41 and 42, by which
        // the tests find their rows.
        for (int i = 0; i < 3; ++i)
            m_desc->m_coloredAreas.Add(ColoredArea(i * 100.0, i * 100.0 + 50.0, "red", 40 + i));
        m_store->AddGaugeDescriptor(m_desc);
        // A second stored descriptor, whose name is then no longer free for Save As.
        m_store->AddGaugeDescriptor(descriptor("taken", "rpm"));
        // The two adds above were recorded as well; a test should see only its own.
        m_store->added.clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, "descriptor editor", wxPoint(30, 30), wxSize(400, 300));
        m_frame->Show();
    }
    // Destroy() on a frame only schedules the deletion. The pump lets the frame go, with the
    // widget and dialog under it, while the store they were given still exists; deleting the store
    // first would leave them with a dangling pointer.
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
        UserLog::clearWindow();
        delete m_store;
        ThemesHelper::releaseThemes();
    }

    // Builds the widget without a dialog, for tests that create the dialog or the editor
    // themselves. The items are loaded before anything can read them, and the id 12 comes back in
    // the group records after Save As.
    ProbeWidget* makeWidget(const char* items, int gaugeType = 0)
    {
        m_store->setItemsFromFile(kData + items);
        GaugeProperties record;
        record.id = 12;
        record.type = gaugeType;
        record.name = "rpm";
        record.theme = "Plain";
        m_widget = new ProbeWidget(m_frame, wxID_ANY, &m_groups, m_store, record);
        m_widget->setQuiet(true);
        m_widget->setSymbolName("rpm");
        return m_widget;
    }
    // With given null the dialog edits the widget's own descriptor, otherwise the given one in
    // place. The short pump lets the events of showing the window run before the test starts.
    QuorGaugeDescDialog* open(const char* items, QUORGaugeDesc* given = nullptr, int gaugeType = 0)
    {
        makeWidget(items, gaugeType);
        m_dialog = new QuorGaugeDescDialog(m_widget, given);
        m_dialog->Show();
        EventPump::forMs(20);
        return m_dialog;
    }
    // Finds a property row by the name of its item and skips area rows. The result is null when
    // the item has no row. The dialog owns the row, so the pointer must not be kept beyond the
    // life of the dialog.
    PropertyRow* row(const char* key) const
    {
        for (const auto& entry : m_dialog->getRows())
            if (entry.second->item != nullptr && entry.second->item->name == key && entry.second->areaRow == nullptr)
                return entry.second.get();
        return nullptr;
    }
    // The add button has an entry with an areaRow too, but without a rowSizer; that is how it is
    // told from the rows that show an area. The pointers become invalid when their row is removed.
    std::vector<AreaRow*> areaRows() const
    {
        std::vector<AreaRow*> rows;
        for (const auto& entry : m_dialog->getRows())
            if (entry.second->areaRow != nullptr && entry.second->areaRow->rowSizer != nullptr)
                rows.push_back(entry.second->areaRow.get());
        return rows;
    }
    // The counterpart of areaRows(): the entry without a rowSizer is the add button, and its key
    // is the button's id. The result is -1 when the page has no such button.
    int addAreaId() const
    {
        for (const auto& entry : m_dialog->getRows())
            if (entry.second->areaRow != nullptr && entry.second->areaRow->rowSizer == nullptr)
                return entry.first;
        return -1;
    }
    // Goes straight to the dialog and carries only the id, no event object, so the handler has to
    // find its row or action by the id alone.
    void press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }
    // Starts at the control itself; as a command event it travels up through the parents until a
    // handler takes it. The event object is set so that a handler can tell which control sent it.
    void enter(wxWindow* control)
    {
        wxCommandEvent event(wxEVT_TEXT_ENTER, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue() sends no event, so the scroll event of a dragged thumb is built by hand. The
    // slider is moved first, so the control and the event agree on the position.
    void slide(wxSlider* slider, int position)
    {
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    double number(const char* key) { return m_desc->m_properties[key].GetDouble(); }
    // Every area row bound to an area the edited descriptor owns.
    bool rowsBoundToLiveAreas()
    {
        QUORGaugeDesc* edited = m_dialog->getDesc();
        // With no area rows the answer is true, so callers check the number of rows as well.
        for (AreaRow* area : areaRows())
            if (area->area == nullptr || edited->m_coloredAreas.Index(*area->area) == wxNOT_FOUND)
                return false;
        return true;
    }
    std::vector<wxString> pageTitles() const
    {
        std::vector<wxString> titles;
        for (size_t i = 0; i < m_dialog->getNotebook()->GetPageCount(); ++i)
            titles.push_back(m_dialog->getNotebook()->GetPageText(i));
        return titles;
    }

    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    RecordingGroups m_groups;
    // The store is deleted in TearDown(); the windows belong to their parents and go with the
    // frame. Ok and the close box destroy the dialog earlier, so m_dialog may dangle after them,
    // and tests watch it through a wxWeakRef.
    RecordingStore* m_store = nullptr;
    QUORGaugeDesc* m_desc = nullptr;
    wxFrame* m_frame = nullptr;
    ProbeWidget* m_widget = nullptr;
    QuorGaugeDescDialog* m_dialog = nullptr;
};

// Collects the buttons of nested panels and pages too. A child that is a top-level window is not
// entered, so the buttons of another dialog parented here do not count.
std::vector<wxButton*> allButtons(wxWindow* window)
{
    std::vector<wxButton*> found;
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* button = wxDynamicCast(child, wxButton))
            found.push_back(button);
        if (!child->IsTopLevel())
            for (wxButton* inner : allButtons(child))
                found.push_back(inner);
    }
    return found;
}

size_t buttonsLabelled(wxWindow* window, const wxString& label)
{
    size_t count = 0;
    for (wxButton* button : allButtons(window))
        count += button->GetLabel() == label ? 1 : 0;
    return count;
}

// A sizer that is not in the grid gives row -1, so a comparison with a real row fails instead of
// following a null pointer.
wxGBPosition cellOf(wxGridBagSizer* grid, wxSizer* sizer)
{
    wxGBSizerItem* item = grid->FindItem(sizer);
    return item != nullptr ? item->GetPos() : wxGBPosition(-1, -1);
}
} // namespace

TEST_F(DescDialogTest, PagesFollowTheItemsAndTheGaugeType)
{
    const struct
    {
        int gaugeType;
        std::vector<wxString> titles;
        std::vector<size_t> rowsPerPage;
    } cases[] = {
        // A page name that comes back opens a page again; the items valid for Digital;Text are left out,
        // also the page that hands them its types; an unknown kind opens its page with no row.
        {0, {"A", "B", "A", "D"}, {2, 1, 1, 0}},
        {1, {"A", "B", "A", "C", "D"}, {2, 2, 1, 1, 0}},
        {7, {"A", "B", "A", "D"}, {2, 1, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gaugeType);
        open("GDDescPages.xml", nullptr, c.gaugeType);
        EXPECT_EQ(pageTitles(), c.titles);
        std::vector<size_t> rows;
        for (size_t i = 0; i < m_dialog->getNotebook()->GetPageCount(); ++i)
        {
            auto* grid = dynamic_cast<wxGridBagSizer*>(m_dialog->getNotebook()->GetPage(i)->GetSizer());
            ASSERT_NE(grid, nullptr);
            // A property row puts two items into the grid, so half the number of items is the
            // number of rows.
            rows.push_back(grid->GetChildren().GetCount() / 2);
        }
        EXPECT_EQ(rows, c.rowsPerPage);
        // The rows of all pages together: 2+2+1+1+0 is 6 for type 1, where page C and a second row
        // on the second page B are added, and 2+1+1+0 is 4 for the other types.
        EXPECT_EQ(m_dialog->getRows().size(), c.gaugeType == 1 ? 6u : 4u);
        // The next open() overwrites both pointers and deletes the store's current items, so the
        // old windows have to be gone by then.
        m_dialog->Destroy();
        m_widget->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(DescDialogTest, TitleButtonsAndHeaderWithTheEscapedName)
{
    // The name is set before opening and holds characters with a meaning in HTML. The page source
    // has to carry them as entities, while the displayed text gives the name back unchanged. Left
    // unescaped, the tags would turn into formatting and vanish from the text.
    m_desc->setName("<b>Boost & Co</b>");
    open("GDDescPages.xml");
    EXPECT_EQ(m_dialog->GetTitle(), "Gauge descriptor editor");
    EXPECT_EQ(m_dialog->GetParent(), m_widget);
    EXPECT_EQ(m_dialog->getHeader()->GetName(), "htmlWindow");
    const struct
    {
        const char* label;
        int id;
    } buttons[] = {{"Ok", 1000}, {"Cancel", 1001}, {"Reset", 1002}, {"Save As", 1004}};
    std::vector<wxButton*> bar = DialogTestSupport::buttonsOf(m_dialog);
    ASSERT_EQ(bar.size(), 4u);
    for (size_t i = 0; i < bar.size(); ++i)
    {
        EXPECT_EQ(bar[i]->GetLabel(), buttons[i].label);
        EXPECT_EQ(bar[i]->GetId(), buttons[i].id);
    }
    // The background follows the desktop's button colour, which differs between systems, so the
    // expected page is built with the colour read at run time.
    const wxString face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_EQ(m_dialog->getHeaderPage(),
              "<html><body leftmargin=0 topmargin=0 rightmargin=0 bottommargin=0 marginwidth=0 marginheight=0 bgcolor=" + face +
                  " ><font size=-1>Current gauge descriptor name: </font><b><font size=+1>"
                  "&lt;b&gt;Boost &amp; Co&lt;/b&gt;</font></b></body></html>");
    EXPECT_EQ(m_dialog->getHeader()->ToText().Trim(), "Current gauge descriptor name: <b>Boost & Co</b>");
}

TEST_F(DescDialogTest, SlidersScaleByTheirFactorAndWriteWhileMoving)
{
    open("GDDescRows.xml");
    const struct
    {
        const char* key;
        int position;
        int min;
        int max;
        int movedTo;
        wxString writtenType;
        double written;
    } cases[] = {
        {"Lo", 25, 0, 100, 31, "double", 3.1},
        // MajorDiv 10 with factor 1 stands at 10 and writes whole numbers.
        {"MajorDiv", 10, 0, 100, 31, "long", 31},
        // No min or max: a slider from 0 to 0.
        {"bare", 0, 0, 0, 0, "long", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        PropertyRow* slider = row(c.key);
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(slider->slider, nullptr);
        EXPECT_EQ(slider->slider->GetValue(), c.position);
        EXPECT_EQ(slider->slider->GetMin(), c.min);
        // GTK cannot show an empty range and widens 0..0 by one.
        if (c.min == c.max)
            EXPECT_LE(slider->slider->GetMax(), c.max + 1);
        else
            EXPECT_EQ(slider->slider->GetMax(), c.max);
        // One slider event gives exactly one update of the widget, also for the slider whose
        // position does not change.
        const int updates = m_widget->updates;
        slide(slider->slider, c.movedTo);
        // The type is checked apart from the number, because GetDouble() converts a long as well
        // and would not show the difference. Position 31 with factor 10 is stored as the double
        // 3.1, with factor 1 as the long 31.
        EXPECT_EQ(m_desc->m_properties[c.key].GetType(), c.writtenType);
        EXPECT_DOUBLE_EQ(number(c.key), c.written);
        EXPECT_EQ(m_widget->updates, updates + 1);
    }
    // The position is cut towards zero, not rounded: 2.57 gives 2 and -25.7 gives -25. A product
    // beyond the int range stops at INT_MAX, since converting such a double to int is undefined.
    EXPECT_EQ(QuorGaugeDescDialog::sliderPosition(2.57, 1), 2);
    EXPECT_EQ(QuorGaugeDescDialog::sliderPosition(-2.57, 10), -25);
    EXPECT_EQ(QuorGaugeDescDialog::sliderPosition(1e300, 10), INT_MAX);
}

TEST_F(DescDialogTest, NumericAndStringRowsShowScaledTextAndWriteOnEnter)
{
    open("GDDescRows.xml");
    const struct
    {
        const char* key;
        const char* shown;
        const char* typed;
        double written;
    } cases[] = {
        {"Hi", "3", "4.25", 4.25},
        // Enter on the shown text gives the value back, not ten times it.
        {"tenths", "5", nullptr, 0.5},
        // A factor of 0 counts as 1: the number is shown and taken as it is.
        {"zero", "3", "6", 6.0},
        // Text that does not start with a number writes 0.
        {"Hi", "4", "abc", 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        PropertyRow* text = row(c.key);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->text, nullptr);
        EXPECT_TRUE(text->numeric);
        EXPECT_EQ(text->text->GetValue(), c.shown);
        // ChangeValue() sends no text event, so the write checked below comes from Enter alone.
        // Without typed text Enter works on what is shown: tenths holds 0.5, shows 5 and writes 5
        // / 10 again.
        if (c.typed != nullptr)
            text->text->ChangeValue(c.typed);
        const int updates = m_widget->updates;
        enter(text->text);
        EXPECT_DOUBLE_EQ(number(c.key), c.written);
        EXPECT_EQ(m_widget->updates, updates + 1);
        // The cases build on each other: the fourth expects Hi to show 4, which is the formatted
        // 4.25 from the first. Only the text changes here, not the descriptor.
        if (std::string(c.key) == "Hi")
            text->text->ChangeValue(m_desc->formatValue(4.25));
    }
    PropertyRow* unit = row("unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->numeric);
    EXPECT_EQ(unit->text->GetValue(), "rpm");
    // The text starts with a number on purpose: a string row has to store it whole, where a
    // numeric row would read just the 1.
    unit->text->ChangeValue("1/min");
    enter(unit->text);
    EXPECT_EQ(m_desc->getUnit(), "1/min");
}

TEST_F(DescDialogTest, RefreshButtonsOnlyForTheWidgetsOwnDescriptor)
{
    open("GDDescRows.xml");
    // Four text rows and three area rows.
    EXPECT_EQ(buttonsLabelled(m_dialog, "RefreshGUI"), 7u);
    PropertyRow* high = row("Hi");
    high->text->ChangeValue("9");
    // The key of a row in getRows() is the id of its RefreshGUI button. Pressing it applies the
    // typed text just as Enter does.
    int refreshId = -1;
    for (const auto& entry : m_dialog->getRows())
        if (entry.second.get() == high)
            refreshId = entry.first;
    press(refreshId);
    EXPECT_DOUBLE_EQ(m_desc->getHi(), 9.0);
    m_dialog->Destroy();
    m_widget->Destroy();
    EventPump::forMs(20);

    // This descriptor is not in the store. The edit goes into it while m_desc keeps the 9 from the
    // first half. Enter still works without the refresh buttons, and the widget is still updated.
    QUORGaugeDesc other;
    other.setHi(2.0);
    open("GDDescRows.xml", &other);
    EXPECT_EQ(buttonsLabelled(m_dialog, "RefreshGUI"), 0u);
    EXPECT_FALSE(m_dialog->isWidgetDesc());
    PropertyRow* given = row("Hi");
    given->text->ChangeValue("5");
    const int updates = m_widget->updates;
    enter(given->text);
    EXPECT_DOUBLE_EQ(other.getHi(), 5.0);
    EXPECT_DOUBLE_EQ(m_desc->getHi(), 9.0);
    EXPECT_EQ(m_widget->updates, updates + 1);
}

TEST_F(DescDialogTest, ResetTwiceAndTheCloseBoxReturnToTheOpeningState)
{
    open("GDDescRows.xml");
    // The second round shows that the state kept from the opening survives a reset and can be
    // restored again. Rows are looked up anew for each step instead of being held across the
    // reset.
    for (const char* typed : {"77", "88"})
    {
        row("Hi")->text->ChangeValue(typed);
        enter(row("Hi")->text);
        slide(row("Lo")->slider, 80);
        areaRows()[0]->minText->ChangeValue("5");
        enter(areaRows()[0]->minText);
        // Position 80 with factor 10 is 8.0. Without this check a reset that follows a lost edit
        // would pass for a working one.
        ASSERT_DOUBLE_EQ(m_desc->getLo(), 8.0);
        press(QuorGaugeDescDialog::ID_RESET);
        EXPECT_DOUBLE_EQ(m_desc->getHi(), 2.6);
        EXPECT_DOUBLE_EQ(m_desc->getLo(), 2.57);
        EXPECT_EQ(row("Hi")->text->GetValue(), "3");
        EXPECT_EQ(row("Lo")->slider->GetValue(), 25);
        EXPECT_EQ(areaRows().size(), 3u);
        // If a restore puts new area objects into the array, a row still pointing to an old one
        // would write into freed memory; the rows have to follow the array.
        EXPECT_TRUE(rowsBoundToLiveAreas());
        EXPECT_DOUBLE_EQ(m_desc->m_coloredAreas[0].min, 0.0);
        EXPECT_TRUE(m_dialog->IsShown());
    }
    row("Hi")->text->ChangeValue("99");
    enter(row("Hi")->text);
    wxWeakRef<QuorGaugeDescDialog> alive(m_dialog);
    const int updates = m_widget->updates;
    // The close box acts as a cancel: the descriptor is back in its opening state as soon as
    // Close() returns, and nothing goes to the store. The dialog itself is deleted later, which
    // the weak reference shows.
    m_dialog->Close();
    EXPECT_DOUBLE_EQ(m_desc->getHi(), 2.6);
    EXPECT_GT(m_widget->updates, updates);
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 2000));
    EXPECT_TRUE(m_store->saved.empty());
}

TEST_F(DescDialogTest, OkAppliesEveryRowBeforeSavingAndReportsAFailedSave)
{
    for (bool works : {true, false})
    {
        SCOPED_TRACE(works);
        m_store->saveWorks = works;
        m_store->saved.clear();
        open("GDDescRows.xml");
        // Typed but never confirmed with Enter.
        row("Hi")->text->ChangeValue("1234");
        areaRows()[1]->maxText->ChangeValue("175");
        wxWeakRef<QuorGaugeDescDialog> alive(m_dialog);
        // Counted after opening, so only lines written by the save make a difference. A failed
        // save adds exactly one, and the dialog closes in either case.
        const size_t lines = m_userLog.m_lines.size();
        press(QuorGaugeDescDialog::ID_OK);
        ASSERT_EQ(m_store->saved.size(), 1u);
        EXPECT_DOUBLE_EQ(m_store->saved[0]["Hi"].GetDouble(), 1234.0);
        EXPECT_DOUBLE_EQ(m_desc->m_coloredAreas[1].max, 175.0);
        EXPECT_EQ(m_userLog.m_lines.size(), works ? lines : lines + 1);
        EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 2000));
        // Ok keeps the edit in the shared descriptor, so the opening value is put back by hand for
        // the next round.
        m_desc->setHi(2.6);
        m_widget->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(DescDialogTest, SaveAsAsksTheTypeOnlyForTypeNull)
{
    // The comparison with null is exact: the type Null in another spelling does not ask and is
    // copied as it stands.
    const struct
    {
        const char* type;
        bool asksType;
        const char* copyType;
    } cases[] = {{"null", true, "kpa"}, {"rpm", false, "rpm"}, {"Null", false, "Null"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Puts a second type into the store, so that the name dialog has kpa to choose.
        m_store->setSymbolRecord({"kpa", "map", "Manifold pressure", "engine"});
        // The widget picks its descriptor by the symbol's type.
        m_store->setSymbolRecord({c.type, "rpm", "Engine speed", "engine"});
        // Descriptor and symbol record get the same type before the widget is made; otherwise the
        // widget would not find m_desc.
        m_desc->setType(c.type);
        open("GDDescRows.xml");
        bool typeAsked = false;
        std::vector<wxString> texts;
        // Has to be in place before the button is pressed, because the modal name dialog holds up
        // press() until EndModal() is called.
        DialogTestSupport::WhenModal<NameDialog> answer([&](NameDialog* names) {
            typeAsked = names->m_typeBox != nullptr;
            texts = DialogTestSupport::staticTextsOf(names);
            EXPECT_EQ(names->GetTitle(), "Name:");
            EXPECT_EQ(names->getName(), "engine speed");
            if (names->m_typeBox != nullptr)
                names->m_typeBox->SetStringSelection("kpa");
            names->m_nameText->ChangeValue(wxString("copy of ") + c.type);
            names->EndModal(wxID_OK);
        });
        // Typed without Enter: Save As applies the rows itself, so the 500 has to arrive in the
        // copy.
        row("Hi")->text->ChangeValue("500");
        press(QuorGaugeDescDialog::ID_SAVE_AS);
        EXPECT_EQ(typeAsked, c.asksType);
        EXPECT_EQ(texts.size(), c.asksType ? 1u : 0u);
        if (c.asksType && !texts.empty())
        {
            EXPECT_EQ(texts[0], "The descriptor type is null!\nPlease select a type:");
        }
        QUORGaugeDesc* copy = m_store->getDescriptors()->back();
        EXPECT_EQ(copy->getName(), wxString("copy of ") + c.type);
        EXPECT_EQ(copy->getType(), c.copyType);
        EXPECT_DOUBLE_EQ(copy->getHi(), 500.0);
        // The descriptor the dialog opened on holds its state from the opening again.
        EXPECT_DOUBLE_EQ(m_desc->getHi(), 2.6);
        // The widget moves over to the copy, and the groups are told the new name together with
        // the widget's id, 12 from makeWidget().
        EXPECT_EQ(m_widget->getDescriptor(), copy);
        ASSERT_FALSE(m_groups.descriptors.empty());
        EXPECT_EQ(m_groups.descriptors.back(), std::make_pair(12, wxString("copy of ") + c.type));
        EventPump::forMs(20);
        m_widget->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(DescDialogTest, ATakenSaveAsNameKeepsTheDialogOpenWithTheEdits)
{
    open("GDDescRows.xml");
    DialogTestSupport::WhenModal<NameDialog> answer([](NameDialog* names) {
        names->m_nameText->ChangeValue("taken");
        names->EndModal(wxID_OK);
    });
    row("Hi")->text->ChangeValue("321");
    press(QuorGaugeDescDialog::ID_SAVE_AS);
    // The store was asked once and refused: the count below stays at 2, for m_desc and the one
    // called taken.
    EXPECT_EQ(m_store->added, std::vector<wxString>{"taken"});
    EXPECT_EQ(m_store->getDescriptors()->size(), 2u);
    EXPECT_EQ(m_widget->getDescriptor(), m_desc);
    // The rows were applied although the copy was refused, so the typed value stays in the
    // descriptor for another try.
    EXPECT_DOUBLE_EQ(m_desc->getHi(), 321.0);
    // A destruction that was only scheduled would show up after the events have run, so the dialog
    // is checked after the pump.
    EventPump::forMs(50);
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_TRUE(m_groups.descriptors.empty());

    DialogTestSupport::WhenModal<NameDialog> cancel([](NameDialog* names) { names->EndModal(wxID_CANCEL); });
    // A cancelled name dialog ends Save As before the store is asked, so the number of recorded
    // adds does not change.
    press(QuorGaugeDescDialog::ID_SAVE_AS);
    EXPECT_EQ(m_store->added.size(), 1u);
    EXPECT_TRUE(m_dialog->IsShown());
}

TEST_F(DescDialogTest, AddedAreasAreStoredAtOnceAndRemovedRowsCloseTheGap)
{
    open("GDDescRows.xml");
    ASSERT_EQ(areaRows().size(), 3u);
    wxGridBagSizer* grid = areaRows()[0]->pageGrid;
    // The add button takes row 0.
    const int addId = addAreaId();
    ASSERT_NE(addId, -1);
    EXPECT_EQ(grid->FindItemAtPosition(wxGBPosition(0, 1))->GetWindow()->GetId(), addId);

    // The new area goes to the store with the click, without waiting for Ok: range 0 to 0, no
    // colour, and the descriptor's id 7.
    press(addId);
    ASSERT_EQ(m_store->areaCalls.size(), 1u);
    const RecordingStore::AreaCall add = m_store->areaCalls[0];
    EXPECT_EQ(add.code, wxID_ADD);
    EXPECT_EQ(add.min, 0.0);
    EXPECT_EQ(add.max, 0.0);
    EXPECT_EQ(add.colour, "");
    EXPECT_EQ(add.descriptorId, 7);
    ASSERT_EQ(m_desc->m_coloredAreas.size(), 4u);
    EXPECT_NE(m_desc->m_coloredAreas[3].id, -1);
    std::vector<AreaRow*> rows = areaRows();
    ASSERT_EQ(rows.size(), 4u);
    // The new row is found by the address of the fourth area, which also proves that it is bound
    // to the element in the array and not to a copy.
    AreaRow* added = nullptr;
    for (AreaRow* r : rows)
        if (r->area == &m_desc->m_coloredAreas[3])
            added = r;
    ASSERT_NE(added, nullptr);
    // Row 0 holds the add button and rows 1 to 3 the areas from the opening, so the new one lands
    // in row 4.
    EXPECT_EQ(cellOf(grid, added->rowSizer).GetRow(), 4);
    EXPECT_EQ(added->minText->GetValue(), "0");

    // Three stored areas sit in rows 1, 2, 3; the middle one goes.
    AreaRow* middle = nullptr;
    AreaRow* third = nullptr;
    for (AreaRow* r : rows)
    {
        if (r->areaId == 41)
            middle = r;
        if (r->areaId == 42)
            third = r;
    }
    ASSERT_TRUE(middle != nullptr && third != nullptr);
    EXPECT_EQ(cellOf(grid, third->rowSizer).GetRow(), 3);
    int middleId = -1;
    for (const auto& entry : m_dialog->getRows())
        if (entry.second->areaRow.get() == middle)
            middleId = entry.first;
    const size_t controls = m_dialog->getControls().size();
    // Called directly, so the result can be checked at once; the X button removes its row only
    // later. The pointer middle must not be used after this, while the rows below move up: 3 to 2
    // and 4 to 3.
    m_dialog->removeAreaRow(middleId);
    EXPECT_EQ(cellOf(grid, third->rowSizer).GetRow(), 2);
    EXPECT_EQ(cellOf(grid, added->rowSizer).GetRow(), 3);
    EXPECT_EQ(grid->FindItemAtPosition(wxGBPosition(4, 0)), nullptr);
    EXPECT_NE(grid->FindItemAtPosition(wxGBPosition(2, 0)), nullptr);
    // The three controls of the removed row must leave the dialog's list, or it would keep
    // pointers to destroyed windows.
    EXPECT_EQ(m_dialog->getControls().size(), controls - 3);
    ASSERT_EQ(m_store->areaCalls.size(), 2u);
    EXPECT_EQ(m_store->areaCalls[1].code, wxID_DELETE);
    EXPECT_EQ(m_store->areaCalls[1].areaId, 41);
    EXPECT_EQ(m_desc->m_coloredAreas.size(), 3u);
    EXPECT_EQ(m_desc->findColoredArea(41), nullptr);
    EXPECT_EQ(areaRows().size(), 3u);
    EXPECT_TRUE(rowsBoundToLiveAreas());

    // The restore brings the removed area back and has no copy of the added one: its row goes.
    press(QuorGaugeDescDialog::ID_RESET);
    // The array holds 40, 41 and 42 again, but rows remain only for 40 and 42. A reset drops a row
    // that has lost its area and builds none for an area that came back.
    EXPECT_EQ(m_desc->m_coloredAreas.size(), 3u);
    EXPECT_EQ(areaRows().size(), 2u);
    EXPECT_TRUE(rowsBoundToLiveAreas());
    for (AreaRow* r : areaRows())
    {
        r->minText->ChangeValue("1");
        enter(r->minText);
    }
    // Still just the add and the delete from before: neither the reset nor Enter in an area row
    // calls the store.
    EXPECT_EQ(m_store->areaCalls.size(), 2u);
}

TEST_F(DescDialogTest, TheXButtonRemovesItsRowAfterTheClick)
{
    open("GDDescRows.xml");
    AreaRow* first = areaRows()[0];
    wxButton* remove = nullptr;
    for (wxSizerItem* item : first->rowSizer->GetChildren())
    {
        // An item that holds no window gives a null pointer here, and the cast passes null
        // through.
        auto* button = wxDynamicCast(item->GetWindow(), wxButton);
        if (button != nullptr && button->GetLabel() == "X")
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, remove->GetId());
    click.SetEventObject(remove);
    remove->GetEventHandler()->ProcessEvent(click);
    // Removing the row destroys the button that was clicked, so it cannot happen while that
    // button's own event is still running. The removal is waited for, and first and remove are not
    // used after it.
    EXPECT_TRUE(EventPump::until([&] { return areaRows().size() == 2u; }, 2000));
    EXPECT_EQ(m_desc->m_coloredAreas.size(), 2u);
}

TEST_F(DescDialogTest, AnAreaTheStoreDidNotTakeIsReportedAndGetsNoRow)
{
    // The store answers 0 to the add. The descriptor must then stay at three areas as well, or it
    // would hold one the store does not know.
    m_store->storeAreas = false;
    open("GDDescRows.xml");
    const size_t lines = m_userLog.m_lines.size();
    press(addAreaId());
    EXPECT_EQ(m_store->areaCalls.size(), 1u);
    EXPECT_EQ(areaRows().size(), 3u);
    EXPECT_EQ(m_desc->m_coloredAreas.size(), 3u);
    EXPECT_EQ(m_userLog.m_lines.size(), lines + 1);
}

TEST_F(DescDialogTest, AColourChoiceAppliesTheWholeAreaRow)
{
    open("GDDescRows.xml");
    AreaRow* first = areaRows()[0];
    ASSERT_EQ(first->colourBox->GetCount(), 2u);
    EXPECT_EQ(first->colourBox->GetValue(), "red");
    // Neither number is confirmed with Enter; the colour event alone has to carry minimum, maximum
    // and colour into the area.
    first->minText->ChangeValue("10");
    first->maxText->ChangeValue("20");
    first->colourBox->SetStringSelection("green");
    // SetStringSelection() sends no event, so the one a user's choice would send is made by hand.
    wxCommandEvent chosen(wxEVT_COMBOBOX, first->colourBox->GetId());
    chosen.SetEventObject(first->colourBox);
    const int updates = m_widget->updates;
    first->colourBox->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(first->area->colorname, "green");
    EXPECT_DOUBLE_EQ(first->area->min, 10.0);
    EXPECT_DOUBLE_EQ(first->area->max, 20.0);
    EXPECT_GT(m_widget->updates, updates);
}

TEST_F(DescDialogTest, ALaterAreasItemTakesTheNextFreeRow)
{
    open("GDDescLateAreas.xml");
    wxGridBagSizer* grid = dynamic_cast<wxGridBagSizer*>(m_dialog->getNotebook()->GetPage(0)->GetSizer());
    ASSERT_NE(grid, nullptr);
    // Here a slider comes before the areas and takes row 0, so the add button moves to row 1 and
    // the areas start at row 2 or below.
    EXPECT_EQ(grid->FindItemAtPosition(wxGBPosition(0, 1))->GetWindow(), row("MajorDiv")->slider);
    EXPECT_EQ(grid->FindItemAtPosition(wxGBPosition(1, 1))->GetWindow()->GetId(), addAreaId());
    EXPECT_EQ(cellOf(grid, areaRows()[0]->rowSizer).GetRow() >= 2, true);
}

TEST_F(DescDialogTest, TheEditorOpensAModelessDialogOnTheWidget)
{
    makeWidget("GDDescRows.xml");
    QuorWidgetBaseEditor editor(m_widget);
    // The call returns while its dialog is still open, and a second call opens another one instead
    // of reusing the first. Without a widget the result is -1.
    EXPECT_EQ(editor.edit(nullptr), 1);
    EXPECT_EQ(editor.edit(nullptr), 1);
    size_t open = 0;
    for (wxWindow* child : m_widget->GetChildren())
        if (auto* dialog = dynamic_cast<QuorGaugeDescDialog*>(child))
        {
            ++open;
            EXPECT_TRUE(dialog->IsShown());
            EXPECT_FALSE(dialog->IsModal());
            EXPECT_EQ(dialog->getDesc(), m_desc);
        }
    EXPECT_EQ(open, 2u);
    QuorWidgetBaseEditor none(nullptr);
    EXPECT_EQ(none.edit(nullptr), -1);
}

TEST_F(DescDialogTest, MoreThan255ItemsAllGetTheirPage)
{
    wxString xml = "<GDDs>";
    // With the last page this makes 301, at index 300. A counter of one byte would wrap after 255
    // and lose or repeat pages.
    for (int i = 0; i < 300; ++i)
        xml += wxString::Format("<Page name=\"P%d\"><DescriptorItem name=\"k%d\" type=\"none\"/></Page>", i, i);
    xml += "<Page name=\"last\"><DescriptorItem name=\"Hi\" type=\"numeric\"/></Page></GDDs>";
    makeWidget("GDDescRows.xml");
    // Replaces the items loaded by makeWidget(), before the dialog reads them.
    m_store->setItems(xml);
    m_dialog = new QuorGaugeDescDialog(m_widget, nullptr);
    EXPECT_EQ(m_dialog->getNotebook()->GetPageCount(), 301u);
    EXPECT_EQ(m_dialog->getNotebook()->GetPageText(300), "last");
    EXPECT_NE(row("Hi"), nullptr);
}

TEST_F(DescDialogTest, ANameDialogWithoutTypesGivesAnEmptyType)
{
    makeWidget("GDDescRows.xml");
    GaugeDescManager empty;
    // The type box is asked for, but a store without types leaves it empty, and getType() gives an
    // empty text instead of failing. With no store at all the box is not even created.
    NameDialog names(m_frame, "copy", true, &empty);
    ASSERT_NE(names.m_typeBox, nullptr);
    EXPECT_EQ(names.m_typeBox->GetCount(), 0u);
    EXPECT_EQ(names.getType(), "");
    EXPECT_EQ(names.getName(), "copy");
    NameDialog noStore(m_frame, "copy", true, nullptr);
    EXPECT_EQ(noStore.m_typeBox, nullptr);
    EXPECT_EQ(noStore.getType(), "");

    // Saved with no type, the copy keeps the one it was copied from.
    m_desc->setType("null");
    m_store->setSymbolRecord({"null", "rpm", "Engine speed", "engine"});
    // Set again after the type has changed, so that the widget looks up its descriptor by the new
    // type.
    m_widget->setSymbolName("rpm");
    m_dialog = new QuorGaugeDescDialog(m_widget, nullptr);
    // Calls the step behind the name dialog directly, with the empty type that a dialog without
    // types returns.
    ASSERT_TRUE(m_dialog->saveAs("plain copy", ""));
    EXPECT_EQ(m_store->getDescriptors()->back()->getType(), "null");
}
