/*
 * Drives a minimal widget subclass through live values, symbol changes, descriptor choice and edit
 * mode, and checks the state it ends up in. Values enter through the manager's value map and come
 * out as SetValue calls, which the probe records, so the tests compare recorded lists rather than
 * anything painted. The fixture's managers and descriptor store are shared by the widgets it
 * makes, and teardown has to detach those widgets before the frame deletes them. Tests that read a
 * use count first call purgeViewers or push a frame, so that pending changes to the viewer list
 * are counted.
 */
#include "viewers/widgets/QuorWidgetBase.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"

#include "CatalogueMessage.h"
#include "LiveDataBinding.h"
#include "support/EngineGaugeDescriptors.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/variant.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// The least concrete widget: it records what reaches SetValue, and on which thread.
class ProbeWidget : public QuorWidgetBase
{
public:
    ProbeWidget(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, groups, descriptors, record)
    {
    }

    void SetValue(double value) override
    {
        // m_value is inherited, and this override writes it itself; the checks on getValue and on
        // the peaks depend on that.
        m_value = value;
        values.push_back(value);
        // Reads the flag during the call, so the base has to set it before calling SetValue. Entry
        // i here belongs to entry i of values.
        validity.push_back(m_valueValid);
        if (!wxThread::IsMain())
            offMainThread = true;
    }
    void updateWidget() override { ++updates; }
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(0, 0, 10, 10); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void onGroupCommand(wxVariantHash&) override {}
    // As the widgets of several symbols rename theirs.
    using QuorWidgetBase::renameSymbol;

    std::vector<double> values;
    std::vector<bool> validity;
    int updates = 0;
    // Atomic because it would be written from a worker if the hand-over to the GUI thread failed.
    // It is never cleared, so one stray call anywhere in a test is enough to show.
    std::atomic<bool> offMainThread{false};
};

// A widget of a shown frame bound to "rpm", with the real live-data manager, group manager
// and descriptor store over a description that knows rpm, map and clt.
class WidgetBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installCatalogue();
        // Installed before the descriptor store is built, so that lines logged while building it
        // are captured too.
        UserLog::setWindow(&m_userLog, 1);
        m_descriptors = EngineGaugeDescriptors::create(m_data);
        m_frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxDefaultPosition, wxSize(400, 300));
        m_frame->Show();
    }

    void TearDown() override
    {
        // The manager holds plain pointers to its viewers, so the widgets sign off while they
        // still exist. The purge that follows applies the removals before the frame takes its
        // children with it.
        for (ProbeWidget* widget : m_widgets)
            widget->unregisterViewer();
        m_manager.purgeViewers();
        m_frame->Destroy();
        // Destroy on a top-level window only schedules the deletion. Running events here lets the
        // frame and its widgets go before the descriptor store they point into is deleted.
        EventPump::forMs(10);
        UserLog::clearWindow();
        delete m_descriptors;
    }

    // Made the way the factory makes it: bound, registered, manager stored and told.
    ProbeWidget* makeWidget(const char* symbol = "rpm", int gaugeType = 1, long style = -1)
    {
        GaugeProperties record;
        record.name = symbol;
        record.type = gaugeType;
        record.width = 120;
        record.height = 60;
        // A negative style leaves windowStyle out of the record altogether, while 0 would be
        // stored as an explicit style.
        if (style >= 0)
            record.properties["windowStyle"] = wxVariant(style);
        auto* widget = new ProbeWidget(m_frame, &m_groups, m_descriptors, record);
        LiveDataBinding::bind(widget, m_manager, record.name);
        // Borrowed pointers: the frame is the parent and frees the widgets. The list serves to
        // unregister them in TearDown.
        m_widgets.push_back(widget);
        return widget;
    }

    // One decoded frame as the manager hands it out.
    void push(const wxString& name, double value) { LiveDataBinding::push(m_manager, name, value); }

    size_t userLinesWith(const wxString& text) const { return m_userLog.countContaining(text); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    SettingsDir m_settings;
    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    GaugeDescManager* m_descriptors = nullptr;
    GaugeGroupManager m_groups;
    RTDataMgrFacade m_manager;
    wxFrame* m_frame = nullptr;
    std::vector<ProbeWidget*> m_widgets;
};
} // namespace

// The mark -1e6 is itself the limit: -999999.9 is just above it and live, while -1e6, -2e6, NaN
// and negative infinity are not. A pushed -2e6, for example, must arrive as -1e6 with the validity
// false.
TEST_F(WidgetBaseTest, EveryPresentValueReachesSetValueWithItsValidityAndNoneAsTheMark)
{
    ProbeWidget* widget = makeWidget();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double value;
        bool valid;
    } cases[] = {{-1e6, false}, {nan, false}, {-999999.9, true}, {-2e6, false}, {0.0, true}, {6500.0, true},
                 {-std::numeric_limits<double>::infinity(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const size_t before = widget->values.size();
        push("rpm", c.value);
        // A value that is not live still causes exactly one call, since the widget has to learn
        // that there is nothing to show.
        ASSERT_EQ(widget->values.size(), before + 1);
        // What is not live arrives as the missing-value mark itself, whatever the map held.
        EXPECT_EQ(widget->values.back(), c.valid ? c.value : -1e6);
        EXPECT_EQ(widget->validity.back(), c.valid);
        EXPECT_EQ(widget->isValueValid(), c.valid);
    }
}

TEST_F(WidgetBaseTest, FrameWithoutTheSymbolChangesNothing)
{
    ProbeWidget* widget = makeWidget();
    // Starting from an invalid value makes a wrong match visible: if the key "RPM" were taken for
    // "rpm", its 100.0 would turn the widget valid and add a second call.
    push("rpm", -1e6);
    ASSERT_FALSE(widget->isValueValid());
    m_manager.getValueMap()->erase("rpm");
    (*m_manager.getValueMap())["RPM"] = 100.0;
    m_manager.pushValues();
    EXPECT_EQ(widget->values.size(), 1u);
    EXPECT_FALSE(widget->isValueValid());
    EXPECT_EQ(widget->getValue(), -1e6);
}

// Widgets keep a hold on their entry between pushes; others take names out of the map and
// put them back, and the widget's name can change under it.
TEST_F(WidgetBaseTest, AnEntryTakenOutAndPutBackOrARenamedSymbolIsReadAfresh)
{
    ProbeWidget* widget = makeWidget();
    // A reference to the manager's own map, so edits made here are what the next pushValues reads.
    DoubleHash& values = *m_manager.getValueMap();
    push("rpm", 1000.0);
    values["map"] = 50.0;

    // The freed entry's memory most likely goes to one of the other names.
    values.erase("rpm");
    // -5.0 is above the missing-value mark, so a widget reading through a stale hold would take it
    // for a live value, and the count below would rise above 1.
    for (int i = 0; i < 20; ++i)
        values[wxString::Format("cfg%d", i)] = -5.0;
    m_manager.pushValues();
    EXPECT_EQ(widget->values.size(), 1u);
    push("rpm", 2000.0);
    EXPECT_EQ(widget->getValue(), 2000.0);

    // Only the name changes, with no new registration. The next push must therefore drop the entry
    // held for "rpm" and look up "map", which still holds 50.0.
    widget->renameSymbol("map");
    m_manager.pushValues();
    EXPECT_EQ(widget->getValue(), 50.0);
    widget->renameSymbol("rpm");
    m_manager.pushValues();
    EXPECT_EQ(widget->getValue(), 2000.0);

    // A map of its own handed to the widget, then the manager's emptied and filled again.
    DoubleHash other;
    other["rpm"] = 3000.0;
    // The held entry belongs to the manager's map, so a different map must force a new lookup even
    // though the name is the same.
    widget->refresh(&other);
    EXPECT_EQ(widget->getValue(), 3000.0);
    // With the map empty the push delivers nothing, and 3000.0 stays as the last value rather than
    // turning into the missing-value mark.
    values.clear();
    m_manager.pushValues();
    EXPECT_EQ(widget->getValue(), 3000.0);
    push("rpm", 4000.0);
    EXPECT_EQ(widget->getValue(), 4000.0);
    // Eight hand-overs give six calls: the one after the erase and the one after the clear found
    // no "rpm" and left no trace.
    EXPECT_EQ(widget->values, (std::vector<double>{1000.0, 2000.0, 50.0, 2000.0, 3000.0, 4000.0}));
}

TEST_F(WidgetBaseTest, EditModeHoldsTheLastValueUntilItEnds)
{
    ProbeWidget* widget = makeWidget();
    push("rpm", 1000.0);
    m_groups.setEditMode(true);
    // The frame is skipped, not merely left unpainted: SetValue is not called and 1000.0 remains
    // the widget's value.
    push("rpm", 2000.0);
    EXPECT_EQ(widget->values.size(), 1u);
    EXPECT_EQ(widget->getValue(), 1000.0);
    m_groups.setEditMode(false);
    push("rpm", 3000.0);
    EXPECT_EQ(widget->getValue(), 3000.0);
}

TEST_F(WidgetBaseTest, RebindingTwiceRequestsOnlyTheLastName)
{
    ProbeWidget* widget = makeWidget();
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
    // Further updates of the viewer list do not count the widget again.
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);

    widget->setSymbolName("map");
    m_manager.setViewersChanged();
    // "map" is replaced before any purge has run, so its request must never remain counted. Only
    // the name in force at the purge may hold a count, and "rpm" has to be released as well.
    widget->setSymbolName("clt");
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 0);
    EXPECT_EQ(m_manager.getUseCount("map"), 0);
    EXPECT_EQ(m_manager.getUseCount("clt"), 1);

    widget->unregisterViewer();
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("clt"), 0);
    // A second release of the same widget must not take another widget's count.
    ProbeWidget* other = makeWidget("clt");
    m_manager.purgeViewers();
    // This widget gave up "clt" when it was unregistered, so the single count now belongs to the
    // other widget. Releasing again would wrongly take it from 1 to 0.
    widget->unregisterSymbols();
    EXPECT_EQ(m_manager.getUseCount("clt"), 1);
    other->unregisterViewer();
    m_manager.purgeViewers();
    // The lower bound catches releases that outnumber requests and would drive a count below zero.
    EXPECT_GE(m_manager.getUseCount("clt"), 0);
    EXPECT_GE(m_manager.getUseCount("rpm"), 0);
}

TEST_F(WidgetBaseTest, ReRegisteredWidgetRequestsItsSymbolAgain)
{
    ProbeWidget* widget = makeWidget();
    m_manager.purgeViewers();
    widget->unregisterViewer();
    m_manager.purgeViewers();
    ASSERT_EQ(m_manager.getUseCount("rpm"), 0);
    m_manager.registerViewer(widget);
    m_manager.setViewersChanged();
    // No purge is called here: the push itself has to apply the changed viewer list, request the
    // symbol and deliver the value.
    push("rpm", 42.0);
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
    EXPECT_EQ(widget->getValue(), 42.0);
}

// The descriptor is found through the type of the symbol, not through its name. Index 0 holds the
// descriptor "first", which the other tests meet as the fallback, so a correct match here is never
// 0.
TEST_F(WidgetBaseTest, DescriptorIsChosenBySymbolType)
{
    const struct
    {
        const char* symbol;
        int index;
        const char* name;
    } cases[] = {{"rpm", 1, "engine speed"}, {"map", 2, "pressure"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.symbol);
        ProbeWidget* widget = makeWidget(c.symbol);
        ASSERT_NE(widget->getDescriptor(), nullptr);
        EXPECT_EQ(widget->getDefGaugeId(), c.index);
        EXPECT_EQ(widget->getDescriptorName(), c.name);
        EXPECT_EQ(widget->getDescriptor()->m_scaleLabels.GetCount(), 11u);
        EXPECT_TRUE(widget->isFirstDescriptorOfType());
    }
    // Matches that succeed must leave the user's log empty.
    EXPECT_EQ(m_userLog.m_lines.size(), 0u);
}

TEST_F(WidgetBaseTest, UnknownSymbolTakesTheFirstDescriptorAndKeepsItsIndex)
{
    ProbeWidget* widget = makeWidget("map");
    ASSERT_EQ(widget->getDefGaugeId(), 2);
    widget->setSymbolName("nosuch");
    // Index and descriptor part ways here: the index stays at 2 while the descriptor in use is the
    // one at 0. Code that needs the shown descriptor should not derive it from getDefGaugeId.
    EXPECT_EQ(widget->getDefGaugeId(), 2);
    EXPECT_EQ(widget->getDescriptorName(), "first");
    EXPECT_EQ(userLinesWith("symbol_not_found_1: nosuch"), 1u);
    EXPECT_EQ(userLinesWith("gdesc_not_found_1"), 0u);
}

TEST_F(WidgetBaseTest, ExpressionGridReportsNoUnknownSymbol)
{
    // For gauge type 10 the symbol may be an expression, so a name missing from the description is
    // no error. The descriptor still falls back to the first one.
    ProbeWidget* widget = makeWidget("rpm", 10);
    widget->setSymbolName("x * 2");
    EXPECT_EQ(userLinesWith("symbol_not_found_1"), 0u);
    EXPECT_EQ(widget->getDescriptorName(), "first");
}

TEST_F(WidgetBaseTest, NoDescriptorOfTheTypeIsReportedUnlessQuiet)
{
    ProbeWidget* widget = makeWidget("map");
    // "clt" is a known symbol, but no descriptor has its type. Unlike an unknown symbol, this
    // resets the index to 0 together with the descriptor.
    widget->setSymbolName("clt");
    EXPECT_EQ(userLinesWith("gdesc_not_found_1"), 1u);
    EXPECT_EQ(widget->getDefGaugeId(), 0);
    EXPECT_EQ(widget->getDescriptorName(), "first");

    ProbeWidget* quiet = makeWidget("map");
    quiet->setQuiet(true);
    quiet->setSymbolName("clt");
    // Still the one line from the first widget. Quiet suppresses more than the message: the old
    // index and descriptor are kept instead of falling back to the first.
    EXPECT_EQ(userLinesWith("gdesc_not_found_1"), 1u);
    EXPECT_EQ(quiet->getDefGaugeId(), 2);
    EXPECT_EQ(quiet->getDescriptorName(), "pressure");
}

TEST_F(WidgetBaseTest, EmptyCustomTitleFallsBackToTheSymbolTitle)
{
    ProbeWidget* widget = makeWidget("map");
    QUORGaugeDesc* d = widget->getDescriptor();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(widget->getTitle(), "Manifold pressure");
    // A custom title that is present but empty counts as not set, so the symbol's own title shows
    // through.
    d->m_properties["CustomSymbolTitle"] = wxVariant(wxString());
    EXPECT_EQ(widget->getTitle(), "Manifold pressure");
    d->m_properties["CustomSymbolTitle"] = wxVariant(wxString("Boost"));
    EXPECT_EQ(widget->getTitle(), "Boost");
    widget->setSymbolName("nosuch");
    // The widget now uses the first descriptor, which brings no custom title, and an unknown
    // symbol has no title to offer either.
    EXPECT_EQ(widget->getTitle(), "");
}

TEST_F(WidgetBaseTest, EmptyDescriptorListLeavesTheWidgetWithoutOne)
{
    // The store knows the symbol but holds no descriptors, so even the usual fallback to the first
    // one has nothing to return.
    GaugeDescManager empty(&m_data);
    empty.setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
    GaugeProperties record;
    auto* widget = new ProbeWidget(m_frame, &m_groups, &empty, record);
    widget->setSymbolName("rpm");
    EXPECT_EQ(widget->getDescriptor(), nullptr);
    widget->setSymbolName("nosuch");
    EXPECT_EQ(widget->getDescriptor(), nullptr);
    widget->selectDescriptor(3);
    EXPECT_EQ(widget->getDescriptor(), nullptr);
    // 0 is also the index of a real first descriptor, so this result alone does not say that
    // anything was found.
    EXPECT_EQ(widget->findDescriptorIndex("rpm"), 0u);
    EXPECT_EQ(widget->getTitle(), "");
    // This widget was never bound and is not in m_widgets. A child window is deleted at once by
    // Destroy, which has to happen before the local store it points to goes out of scope.
    widget->Destroy();
}

TEST_F(WidgetBaseTest, SelectDescriptorBeyondTheListTakesTheFirst)
{
    ProbeWidget* widget = makeWidget("map");
    widget->selectDescriptor(3);
    // Index 3 is a second descriptor of the same type as index 2, so it can be selected by hand
    // but is not the one a symbol lookup picks.
    EXPECT_EQ(widget->getDescriptorName(), "pressure 2");
    EXPECT_FALSE(widget->isFirstDescriptorOfType());
    widget->selectDescriptor(99);
    EXPECT_EQ(widget->getDefGaugeId(), 0);
    EXPECT_EQ(widget->getDescriptorName(), "first");
    // The search gives the first match for the symbol, whatever is selected at the moment.
    EXPECT_EQ(widget->findDescriptorIndex("map"), 2u);
}

TEST_F(WidgetBaseTest, SetValueIdxOutsideItsListsChangesNothing)
{
    ProbeWidget* widget = makeWidget("map");
    LogCapture log;
    // Both lists are still empty, so even index 0 lies outside them.
    for (int index : {0, -1, 5})
    {
        widget->SetValueIdx(index);
        EXPECT_EQ(widget->getSymbolName(), "map") << index;
        EXPECT_EQ(widget->getDefGaugeId(), 2) << index;
    }
    EXPECT_EQ(widget->updates, 0);
    EXPECT_TRUE(log.contains("QuorWidgetBase::SetValueIdx recived index: 5"));

    wxArrayInt ids;
    ids.Add(3);
    // Two symbols but only one id: index 1 is inside the symbol list and outside the id list, and
    // must be refused. An index is usable only if both lists contain it.
    widget->setValueChoices(ids, {{"rpm", "rpm", "Engine speed", "engine"}, {"kpa", "map", "", ""}});
    widget->SetValueIdx(1);
    EXPECT_EQ(widget->getSymbolName(), "map");
    widget->SetValueIdx(0);
    EXPECT_EQ(widget->getSymbolName(), "rpm");
    // One update for the one accepted index; the refused calls did not reach updateWidget.
    EXPECT_EQ(widget->updates, 1);
    EXPECT_TRUE(log.contains("QuorWidgetBase m_defGaugeId: 3"));
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
    EXPECT_EQ(m_manager.getUseCount("map"), 0);
}

TEST_F(WidgetBaseTest, PeaksResetToTheCurrentValue)
{
    ProbeWidget* widget = makeWidget();
    // Before the first value there is nothing current to reset to, and both peaks become 0.0.
    widget->resetPeaks();
    EXPECT_EQ(widget->getPeakMax(), 0.0);
    EXPECT_EQ(widget->getPeakMin(), 0.0);
    push("rpm", 2500.0);
    widget->resetPeaks();
    EXPECT_EQ(widget->getPeakMax(), 2500.0);
    EXPECT_EQ(widget->getPeakMin(), 2500.0);
}

TEST_F(WidgetBaseTest, ValuesFromAWorkerReachTheWidgetOnTheGuiThread)
{
    ProbeWidget* widget = makeWidget();
    // Applies the widget's registration before the worker starts pushing.
    m_manager.purgeViewers();
    constexpr int kFrames = 2000;
    std::thread worker([this] {
        for (int i = 1; i <= kFrames; ++i)
        {
            (*m_manager.getValueMap())["rpm"] = i;
            m_manager.pushValues();
        }
    });
    // The map is not touched by this thread until the worker has ended, so the test itself adds no
    // race on it.
    worker.join();
    // Although the worker has finished, nothing arrives until this thread runs its events.
    EXPECT_TRUE(widget->values.empty());
    ASSERT_TRUE(EventPump::until([widget] { return !widget->values.empty() && widget->values.back() == kFrames; }));
    EXPECT_FALSE(widget->offMainThread);
    // The hand-overs are coalesced: the GUI thread is not flooded with one event per frame.
    EXPECT_LT(widget->values.size(), static_cast<size_t>(kFrames));
    EXPECT_TRUE(widget->isValueValid());

    // Edit mode entered while a value waits: the value is dropped.
    std::thread late([this] {
        (*m_manager.getValueMap())["rpm"] = 7.0;
        m_manager.pushValues();
    });
    late.join();
    // Set after the push but before any event runs, so edit mode has to be checked at delivery and
    // not just when the value is handed over. The 7.0 must not replace 2000.
    m_groups.setEditMode(true);
    EventPump::forMs(30);
    EXPECT_EQ(widget->getValue(), kFrames);
    m_groups.setEditMode(false);
}

TEST_F(WidgetBaseTest, CreationHidesTheWidgetWithItsStyleAndSettings)
{
    ProbeWidget* widget = makeWidget("rpm", 1, wxBORDER_SUNKEN);
    EXPECT_FALSE(widget->IsShown());
    // The style from the record is added to the widget's own flags, not put in their place.
    EXPECT_TRUE(widget->HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(widget->HasFlag(wxBORDER_SUNKEN));
    EXPECT_EQ(widget->GetSize(), wxSize(120, 60));
    EXPECT_EQ(widget->getGraphicsQuality(), 1);
    EXPECT_EQ(widget->getGroupProperties().name, "rpm");
    EXPECT_EQ(widget->getGroupManager(), &m_groups);
    EXPECT_NE(widget->getRenderer(), nullptr);
    EXPECT_EQ(widget->getFrameWindow(), m_frame);
    // With a window of its own the widget is its own frame window; before that it reports the
    // frame it sits in.
    widget->setOwnWindow(true);
    EXPECT_EQ(widget->getFrameWindow(), widget);
}

TEST_F(WidgetBaseTest, ValueFromAHashFollowsTheLiveRule)
{
    ProbeWidget* widget = makeWidget();
    wxVariantHash values;
    // The value travels under the key "data" and is judged by the same limit as a pushed frame, so
    // -1e6 clears the validity.
    values["data"] = wxVariant(-1e6);
    widget->setValueFromHash(values);
    EXPECT_FALSE(widget->isValueValid());
    values["data"] = wxVariant(12.5);
    widget->setValueFromHash(values);
    EXPECT_TRUE(widget->isValueValid());
    EXPECT_EQ(widget->getValue(), 12.5);
}

TEST_F(WidgetBaseTest, ThemeNameIsStoredInTheRecord)
{
    ProbeWidget* widget = makeWidget();
    widget->setThemeName("Night");
    EXPECT_EQ(widget->getGroupProperties().theme, "Night");
    EXPECT_EQ(widget->isThemeNameStored(), 1);
}

TEST_F(WidgetBaseTest, DescriptorEditorReachesTheStoreAndSwapsTheDescriptorQuietly)
{
    ProbeWidget* widget = makeWidget("map");
    EXPECT_EQ(widget->getDescManager(), m_descriptors);
    GaugeProperties record;
    // Built without a store to show that null is handed back unchanged. It is not in m_widgets, so
    // the test destroys it itself.
    auto* storeless = new ProbeWidget(m_frame, &m_groups, nullptr, record);
    EXPECT_EQ(storeless->getDescManager(), nullptr);
    storeless->Destroy();

    // The widget shows "map", so a descriptor made for engine speed proves that setDescriptor
    // takes what it is given without matching it to the symbol.
    QUORGaugeDesc* other = (*m_descriptors->getDescriptors())[1];
    ASSERT_EQ(other->getName(), "engine speed");
    const int updatesBefore = widget->updates;
    widget->setDescriptor(other);
    EXPECT_EQ(widget->getDescriptor(), other);
    EXPECT_EQ(widget->getDescriptorName(), "engine speed");
    // The swap does not call updateWidget; a caller that wants the change shown has to ask for the
    // update.
    EXPECT_EQ(widget->updates, updatesBefore);
}

// The link goes: the widget shows no value at once, a value a worker left before it is not
// shown late, and the next frame makes it live again.
TEST_F(WidgetBaseTest, WithdrawnValuesShowAsNoneUntilTheNextFrame)
{
    ProbeWidget* widget = makeWidget();
    push("rpm", 870.0);
    ASSERT_TRUE(widget->isValueValid());

    // Left by a worker, not yet taken by the GUI thread, when the link is reported gone.
    std::thread worker([this] {
        (*m_manager.getValueMap())["rpm"] = 880.0;
        m_manager.pushValues();
    });
    // After the join the value 880.0 is waiting for this thread, and no events have run to deliver
    // it.
    worker.join();
    // Takes effect within the call: the checks that follow run before any event is processed.
    m_manager.withdrawValues();
    EXPECT_FALSE(widget->isValueValid());
    ASSERT_FALSE(widget->validity.empty());
    EXPECT_FALSE(widget->validity.back()) << "SetValue is called to show that there is no value";
    EXPECT_EQ(widget->values.back(), -1e6) << "as a frame without the value would bring it";
    const size_t shown = widget->values.size();
    // Gives the waiting hand-over every chance to arrive; it must have been cancelled by the
    // withdrawal.
    EventPump::forMs(30);
    EXPECT_EQ(widget->values.size(), shown) << "the old link's value came late";
    EXPECT_FALSE(widget->isValueValid());

    // Withdrawn twice: nothing more to show.
    m_manager.withdrawValues();
    EXPECT_EQ(widget->values.size(), shown);

    push("rpm", 900.0);
    EXPECT_TRUE(widget->isValueValid());
    EXPECT_EQ(widget->getValue(), 900.0);
}
