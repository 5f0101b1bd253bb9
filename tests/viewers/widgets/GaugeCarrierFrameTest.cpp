/*
 * Drives GaugeCarrierFrame as a real window: hand-made key, mouse and close events go in, and
 * counters in small test widgets and factories show the result. The frame finds a factory by name
 * in the WidgetFactoryManager published to its QuorContext, has it build a widget, and then works
 * on that active widget until it is closed or deleted. The fixture therefore registers and
 * publishes its factories before a test makes a frame. A closed frame is deleted late, so tests on
 * closing pump events before they look. The last test uses the real gauge factory and reads the
 * window shape back from the X server.
 */
#include "viewers/widgets/GaugeCarrierFrame.h"

#include "foundation/common/QuorContext.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"
#include "shell/gui/WindowReg.h"
#include "viewers/widgets/RestoreRequestBase.h"

#include "PlainControl.h"
#include "GaugeWidgetFixture.h"
#include "support/EventPump.h"
#include "support/XWindows.h"
#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/frame.h>
#include <wx/region.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A widget that counts how often it was taken off its live data.
class CountingControl : public PlainControl
{
public:
    // Counts the call and does nothing else, so a test sees how many times the frame asked.
    void unregisterViewer() override { ++unregistered; }
    // The hooks log short names in call order, so comparing the vector shows which hook a key
    // reached, that it ran once, and that no other ran with it.
    void refreshConfig() override { hooks.push_back("read"); }
    void sendConfig() override { hooks.push_back("write"); }
    void burnConfig() override { hooks.push_back("burn"); }
    void openDialog() override { hooks.push_back("G"); }
    int unregistered = 0;
    std::vector<std::string> hooks;
};

// A widget on live data: taken off, it is no longer registered, as its manager leaves it.
class ViewerControl : public CountingControl, public RTDataViewerBase
{
public:
    void unregisterViewer() override
    {
        ++unregistered;
        // The flag falls with the first call, so whoever checks it later finds a viewer already
        // off the live data.
        m_registered = false;
    }
    // No values are delivered in these tests, so the rest of the viewer interface is left empty.
    void reserved() override {}
    void refresh(DoubleHash* /*values*/) override {}
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int /*index*/) override {}
};

// Hands out one prepared widget and remembers which carrier asked.
class HandingFactory : public WidgetFactoryBase
{
public:
    explicit HandingFactory(QuorControlBase* widget) : m_widget(widget) {}
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // Noted before the widget goes back, so askedTypes lists the requests in the order they
        // were made.
        askedTypes.push_back(properties.type);
        lastCarrier = carrier;
        return m_widget;
    }
    std::vector<int> askedTypes;
    GaugeCarrierBaseDesc* lastCarrier = nullptr;

private:
    // Borrowed: the same pointer goes out on each call and the factory does not delete it.
    QuorControlBase* m_widget;
};

// Each of the two factories has a widget of its own, so the pointer AddGauge returns tells which
// factory was asked. The widgets are members without a parent window: deleting a frame leaves them
// alive, and their counters can be read afterwards. Their state also carries over from frame to
// frame within a test, so loops have to reset it.
class GaugeCarrierFrameTest : public ::testing::Test
{
protected:
    GaugeCarrierFrameTest() : gauges(&widget), userGauges(&userWidget)
    {
        factories.registerFactory("QuorWidgetBaseFactory", &gauges);
        factories.registerFactory("UserConfigGaugeFactory", &userGauges);
        // The context sees the live manager and not a snapshot: the table test registers more
        // factories after this call, and its frames still find them.
        factories.publish(&context);
    }

    GaugeCarrierFrame* makeFrame(QuorContext* registry)
    {
        // Without a parent window nothing else deletes the frame, so the caller has to delete it
        // or close it for good.
        return new GaugeCarrierFrame(nullptr, wxID_ANY, "carrier", registry);
    }

    // Members are destroyed in reverse order: the manager and the factories go before the widgets
    // they point to, and the context goes last.
    QuorContext context;
    CountingControl widget;
    CountingControl userWidget;
    HandingFactory gauges;
    HandingFactory userGauges;
    WidgetFactoryManager factories;
};
} // namespace

TEST_F(GaugeCarrierFrameTest, NewFrameIsBlackWithTheFirstOptionAndTheDestructionFlagSet)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    EXPECT_EQ(frame->GetBackgroundColour(), *wxBLACK);
    EXPECT_TRUE(frame->getCarrierOptionA());
    EXPECT_TRUE(frame->getUnregisterOnDestroy());
    EXPECT_FALSE(frame->isGroupStored());
    EXPECT_EQ(frame->getGraphicsQuality(), 0) << "graphics_quality_factor is not set";
    EXPECT_TRUE(frame->m_reshapable);
    EXPECT_EQ(frame->getLastGaugeType(), -1);
    EXPECT_EQ(frame->m_parentWindow, frame);
    EXPECT_EQ(frame->m_carrierWindow, frame) << "a captioned frame is its carrier window too";
    EXPECT_EQ(frame->getContext(), &context);
    EXPECT_EQ(frame->getThemeName(), "Gold") << "without a widget";
    // A plain delete runs the destructor at once, whereas Destroy() on a top-level window leaves
    // the deletion to a later turn of the event loop.
    delete frame;

    auto* shaped = new GaugeCarrierFrame(nullptr, wxID_ANY, "shaped", &context, wxDefaultPosition, wxDefaultSize,
                                         wxFRAME_SHAPED | wxFRAME_NO_TASKBAR);
    EXPECT_EQ(shaped->m_carrierWindow, shaped);
    delete shaped;
}

TEST_F(GaugeCarrierFrameTest, TablesComeFromTheirFactoriesAndTheirKeysReachTheCarrier)
{
    const struct
    {
        const char* factory;
        // A pointer to a member of the carrier base lets one loop body run all three ways of
        // adding a widget.
        QuorControlBase* (GaugeCarrierBase::*add)(GaugeProperties&);
        bool keysConnected;
    } cases[] = {
        {"TableEditorFactory", &GaugeCarrierBase::AddQuorTable, true},
        {"TableEditorGL_Factory", &GaugeCarrierBase::AddQuorTableGL, true},
        {"QuorWidgetBaseFactory", &GaugeCarrierBase::AddGauge, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.factory);
        GaugeCarrierFrame* frame = makeFrame(&context);
        // A window of the frame's own, as the factories make them; the frame destroys it.
        auto* editor = new CountingControl;
        // As a child window the editor is deleted by the frame, so it has to come from new, unlike
        // the fixture's widgets.
        editor->Create(frame, wxID_ANY);
        HandingFactory handing(editor);
        factories.registerFactory(c.factory, &handing);
        GaugeProperties properties;
        properties.type = 6;
        EXPECT_EQ((frame->*c.add)(properties), editor);
        EXPECT_EQ(frame->getActiveWidget(), editor);
        EXPECT_EQ(handing.askedTypes, std::vector<int>{6});

        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'R';
        key.m_altDown = true;
        key.SetEventObject(editor);
        // The key goes to the editor and not to the frame, so the hook runs only if adding the
        // table connected the editor's keys to the carrier. Alt+R then logs "read"; after AddGauge
        // the same key logs nothing.
        editor->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(editor->hooks, c.keysConnected ? std::vector<std::string>{"read"} : std::vector<std::string>{});
        // handing lives for one pass, so its address must leave the manager before the scope ends.
        // The gauge name gets the fixture's factory back, the table names get none.
        factories.registerFactory(c.factory, c.factory == std::string("QuorWidgetBaseFactory") ? &gauges : nullptr);
        delete frame;
    }
}

TEST_F(GaugeCarrierFrameTest, KeysGoToTheParentOrTheWidgetsHooks)
{
    class FocusFrame : public wxFrame
    {
    public:
        FocusFrame() : wxFrame(nullptr, wxID_ANY, "owner") {}
        // Counts the request without moving the real focus, so the result does not depend on a
        // window manager.
        void SetFocus() override { ++focused; }
        int focused = 0;
    };
    auto* owner = new FocusFrame;
    auto* frame = new GaugeCarrierFrame(owner, wxID_ANY, "keys", &context);
    GaugeProperties properties;
    properties.type = 7;
    ASSERT_EQ(frame->AddGauge(properties), &widget);
    // G works without Alt while R, W and B need it: Alt+B burns, but a bare B runs no hook and
    // comes back unhandled. Alt+X shows that Alt alone is not enough.
    const struct
    {
        int key;
        bool alt;
        std::vector<std::string> hooks;
        int parentFocused;
        bool handled;
    } cases[] = {
        {WXK_ESCAPE, false, {}, 1, true},
        {'R', true, {"read"}, 0, true},
        {'W', true, {"write"}, 0, true},
        {'B', true, {"burn"}, 0, true},
        {'G', false, {"G"}, 0, true},
        {'B', false, {}, 0, false},
        {'X', true, {}, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        widget.hooks.clear();
        owner->focused = 0;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.m_altDown = c.alt;
        key.SetEventObject(frame);
        // ProcessEvent returns false when no handler took the key or the handler skipped it.
        EXPECT_EQ(frame->GetEventHandler()->ProcessEvent(key), c.handled);
        EXPECT_EQ(widget.hooks, c.hooks);
        EXPECT_EQ(owner->focused, c.parentFocused);
    }
    // The child goes first, since destroying the owner would take its child frame along and leave
    // this pointer dangling.
    delete frame;
    owner->Destroy();
}

TEST_F(GaugeCarrierFrameTest, CloseDestroysAnUnstoredGaugeOrAnyOnAForcedCloseAndAlwaysTellsIt)
{
    // The frame goes when the close is forced or the gauge id is -1. Id 12 without force is the
    // one row where it stays.
    const struct
    {
        const char* name;
        int gaugeId;
        bool force;
        bool destroyed;
    } cases[] = {
        {"unstored, vetoable", -1, false, true},
        {"stored, vetoable", 12, false, false},
        {"stored, forced", 12, true, true},
        {"unstored, forced", -1, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GaugeCarrierFrame* frame = makeFrame(&context);
        GaugeProperties properties;
        properties.type = 7;
        ASSERT_EQ(frame->AddGauge(properties), &widget);
        // Set on each pass because all rows share the widget, which would otherwise keep the id of
        // the row before.
        widget.getGroupProperties().id = c.gaugeId;
        int notified = 0;
        // The notification is a text-enter event with the id kClosedId, bound on the frame itself,
        // so it has to arrive before the frame is deleted.
        frame->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++notified; }, GaugeCarrierFrame::kClosedId);
        // Turns null when the frame is deleted, which a raw pointer could not show.
        wxWeakRef<wxFrame> alive(frame);
        frame->Show();
        // Close() returns false when the close was vetoed, so its result has to agree with what
        // becomes of the frame.
        EXPECT_EQ(frame->Close(c.force), c.destroyed);
        EXPECT_TRUE(EventPump::until([&] { return notified > 0; }));
        // Events run on a little after the first notification, so that a second one would be
        // counted and a deferred deletion gets its turn.
        EventPump::forMs(20);
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(alive.get() == nullptr, c.destroyed);
        if (alive)
            delete frame;
    }
}

TEST_F(GaugeCarrierFrameTest, AClickInsideAToolIconReachesIt)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    auto* icon = new CountingControl;
    // Both children are of the same class; the window name marks this one as the icon. It covers x
    // 50 to 79 and y 40 to 59 of the frame.
    icon->Create(frame, wxID_ANY, wxPoint(50, 40), wxSize(30, 20), 0, "QuorToolIconBase");
    auto* gauge = new CountingControl;
    gauge->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(40, 40));
    // The frame's list of controls is filled by hand, since no factory made these two.
    frame->getIDtoControls()[icon->GetId()] = icon;
    frame->getIDtoControls()[gauge->GetId()] = gauge;
    std::vector<wxPoint> reached;
    icon->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) { reached.push_back(event.GetPosition()); });
    // (79, 59) is the icon's last pixel and (80, 50) lies in the first column to the right of it.
    // (5, 5) is on the gauge, which is in the list too but is no icon, so that click is a miss.
    const struct
    {
        wxPoint at;
        bool hit;
    } cases[] = {{{60, 50}, true}, {{79, 59}, true}, {{80, 50}, false}, {{5, 5}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        reached.clear();
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetPosition(c.at);
        click.SetEventObject(frame);
        click.SetId(frame->GetId());
        const bool handled = frame->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(handled, c.hit) << "a miss passes on";
        EXPECT_EQ(reached.size(), c.hit ? 1u : 0u);
        // A failed EXPECT does not end the pass, so the vector is checked before its first element
        // is read.
        if (c.hit && !reached.empty())
        {
            // (60, 50) arrives as (10, 10) and (79, 59) as (29, 19).
            EXPECT_EQ(reached[0], c.at - wxPoint(50, 40)) << "in the icon's own coordinates";
        }
    }
    delete frame;
}

TEST_F(GaugeCarrierFrameTest, GaugeTypeFourteenComesFromTheUserConfigFactory)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    // 15 goes to the ordinary factory again, as does -1, so the choice is not "fourteen and
    // above".
    const struct
    {
        int type;
        QuorControlBase* expected;
    } cases[] = {{7, &widget}, {0, &widget}, {14, &userWidget}, {15, &widget}, {-1, &widget}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.type);
        GaugeProperties properties;
        properties.type = row.type;
        EXPECT_EQ(frame->AddGauge(properties), row.expected);
        EXPECT_EQ(frame->getActiveWidget(), row.expected);
    }
    // One frame served all five rows, so the list also shows that 14 was not offered to the
    // ordinary factory first.
    EXPECT_EQ(gauges.askedTypes, (std::vector<int>{7, 0, 15, -1}));
    EXPECT_EQ(userGauges.askedTypes, std::vector<int>{14});
    // The factory receives the carrier base part of the frame, and the cast gives the address of
    // that part.
    EXPECT_EQ(gauges.lastCarrier, static_cast<GaugeCarrierBaseDesc*>(frame));
    delete frame;
}

TEST_F(GaugeCarrierFrameTest, MissingRegistryManagerOrFactoryBuildsNothing)
{
    QuorContext empty;
    QuorContext onlyOne;
    WidgetFactoryManager partial;
    // Type 14 finds a manager here but no factory of its own. It must not fall back on the
    // ordinary one, which the check after the loop confirms.
    partial.registerFactory("QuorWidgetBaseFactory", &gauges);
    partial.publish(&onlyOne);
    const struct
    {
        const char* name;
        QuorContext* registry;
        int type;
    } cases[] = {
        {"no registry", nullptr, 7},
        {"no factory manager", &empty, 7},
        {"no user-configuration factory", &onlyOne, 14},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Making and deleting a frame has to work with a null registry too; the lack shows as a
        // null widget.
        GaugeCarrierFrame* frame = makeFrame(row.registry);
        GaugeProperties properties;
        properties.type = row.type;
        EXPECT_EQ(frame->AddGauge(properties), nullptr);
        EXPECT_EQ(frame->getActiveWidget(), nullptr);
        delete frame;
    }
    EXPECT_TRUE(gauges.askedTypes.empty());
}

TEST_F(GaugeCarrierFrameTest, DestructionDetachesTheWidgetOnlyWhenBothFlagsAreSet)
{
    const struct
    {
        bool groupStored;
        bool unregisterOnDestroy;
        int expected;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.groupStored << row.unregisterOnDestroy);
        // Without the reset the first row's 1 would show up in the three rows after it.
        widget.unregistered = 0;
        GaugeCarrierFrame* frame = makeFrame(&context);
        GaugeProperties properties;
        properties.type = 7;
        ASSERT_EQ(frame->AddGauge(properties), &widget);
        frame->setGroupStored(row.groupStored);
        frame->setUnregisterOnDestroy(row.unregisterOnDestroy);
        delete frame;
        // Read after the delete, because the call is made while the frame is being destroyed.
        EXPECT_EQ(widget.unregistered, row.expected);
    }
}

TEST_F(GaugeCarrierFrameTest, AViewerTakenOffWhenItsGroupHidIsNotAskedAgainAsTheFrameGoes)
{
    // Hiding a group takes each frame's viewer off the live data, then the frame waits for its
    // deletion, which may come after the live-data manager went with the main window.
    const struct
    {
        const char* when;
        bool hiddenFirst;
        int expected;
    } cases[] = {{"hidden, then destroyed", true, 1}, {"destroyed while registered", false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        // Lives on the stack and is declared before the frame is made, so it can still be read
        // once the frame is gone.
        ViewerControl viewer;
        // Marked by hand, as no live-data manager takes part.
        viewer.m_registered = true;
        HandingFactory handing(&viewer);
        QuorContext registry;
        WidgetFactoryManager own;
        own.registerFactory("QuorWidgetBaseFactory", &handing);
        own.publish(&registry);
        GaugeCarrierFrame* frame = makeFrame(&registry);
        GaugeProperties properties;
        properties.type = 0;
        ASSERT_EQ(frame->AddGauge(properties), &viewer);
        frame->setGroupStored(true);
        // In the first row this call makes the one removal and clears the flag, so the delete adds
        // none. In the second row the delete makes it. 1 + 0 and 0 + 1 both give 1.
        if (c.hiddenFirst)
            frame->unregisterWidgetIfActive();
        delete frame;
        EXPECT_EQ(viewer.unregistered, c.expected);
        EXPECT_FALSE(viewer.m_registered);
    }
}

TEST_F(GaugeCarrierFrameTest, ClosingRunsTheDestroyHookOnceAndTellsTheCloseNotification)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    int hookRuns = 0;
    int notified = 0;
    frame->setDestroyHook([&] { ++hookRuns; });
    frame->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++notified; }, GaugeCarrierFrame::kClosedId);
    frame->Show();
    // The forced close makes the frame delete itself, so no delete follows and the pointer must
    // not be used from here on.
    frame->Close(true);
    EXPECT_TRUE(EventPump::until([&] { return hookRuns > 0; }));
    EventPump::forMs(20);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(notified, 1);
}

namespace
{
// The tray icon's restore request, as its Restore entry leaves it.
class TrayRequest : public RestoreRequestBase
{
public:
    bool IsRestored() const override { return restored; }
    // Whoever answers the request clears the flag here, so one request brings the windows back
    // once.
    void setRestored(bool value) override { restored = value; }
    bool restored = false;
};

// The program-wide tray pieces, for one test.
struct TrayAttached
{
    TrayAttached(RestoreRequestBase* taskBarIcon, WindowRestorerBase* windowReg)
    {
        GaugeCarrierBase::setTrayRestore(taskBarIcon, windowReg);
    }
    // Runs also when an ASSERT leaves the test early, so no later carrier meets pointers to this
    // test's locals.
    ~TrayAttached() { GaugeCarrierBase::setTrayRestore(nullptr, nullptr); }
};

// The keyboard to the window through the X server, as a window manager gives it on a click.
bool focusByX(wxTopLevelWindow* window)
{
    // A window the server has not mapped yet cannot take the focus.
    return EventPump::until([window] { return CanvasProbes::focusFrame(window); }, 3000);
}
} // namespace

TEST_F(GaugeCarrierFrameTest, ActivatedAfterATrayRestoreTheFrameBringsTheHiddenWindowsBack)
{
    // A main window with a dialog below it, both hidden to the tray through the register; the
    // floating gauge and another window stay on the desktop.
    wxWeakRef<wxFrame> mainWindow(new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200)));
    // A child of the main window, which takes it along when destroyed; the cleanup at the end
    // therefore does not name it.
    wxWeakRef<wxFrame> dialog(new wxFrame(mainWindow, wxID_ANY, "dialog", wxPoint(320, 0), wxSize(200, 150)));
    wxWeakRef<wxFrame> other(new wxFrame(nullptr, wxID_ANY, "other", wxPoint(540, 0), wxSize(200, 150)));
    wxWeakRef<GaugeCarrierFrame> carrier(
        new GaugeCarrierFrame(nullptr, wxID_ANY, "floating gauge", &context, wxPoint(0, 300), wxSize(200, 200)));
    for (wxTopLevelWindow* window : std::vector<wxTopLevelWindow*>{mainWindow, dialog, other, carrier})
    {
        window->Show();
        // Mapped first: a window hidden before its map would be shown again by it.
        ASSERT_TRUE(focusByX(window)) << window->GetTitle();
    }
    WindowReg registry(mainWindow);
    registry.UpdateList();
    registry.Minimize();
    EventPump::forMs(200);
    ASSERT_FALSE(mainWindow->IsShown());
    ASSERT_FALSE(dialog->IsShown());
    TrayRequest tray;
    // Declared after tray and registry and so destroyed before them: the carriers lose both
    // pointers while the objects still exist.
    TrayAttached attached(&tray, &registry);
    const auto hiddenBack = [&] { return mainWindow->IsShown() && dialog->IsShown(); };

    // Activated with no restore asked for, it brings nothing back.
    ASSERT_TRUE(focusByX(carrier));
    // A correct frame does nothing here, so there is no event to wait for; a wrong restore gets a
    // fixed time to show up.
    EventPump::forMs(300);
    EXPECT_FALSE(hiddenBack());

    // The tray's Restore, then the focus going away from the frame: no way back yet.
    tray.restored = true;
    // The focus has to leave the carrier for the later step as well, since a frame that is already
    // active gets no new activation.
    ASSERT_TRUE(focusByX(other));
    EventPump::forMs(300);
    EXPECT_FALSE(hiddenBack());
    EXPECT_TRUE(tray.restored);

    // The frame activated: every hidden window comes back and the request is used up.
    ASSERT_TRUE(focusByX(carrier));
    EXPECT_TRUE(EventPump::until(hiddenBack, 5000));
    EXPECT_FALSE(tray.restored);
    EXPECT_TRUE(carrier->IsShown());

    // Hidden again, a later activation with no new request leaves them hidden.
    dialog->Hide();
    ASSERT_TRUE(focusByX(other));
    ASSERT_TRUE(focusByX(carrier));
    EventPump::forMs(300);
    EXPECT_FALSE(dialog->IsShown());

    for (wxTopLevelWindow* window : std::vector<wxTopLevelWindow*>{carrier, other, mainWindow})
        if (window != nullptr)
            window->Destroy();
    // Destroy() defers the deletion, so events are pumped until the references are null. The
    // carrier must be gone before the fixture's context is.
    EventPump::until([&] { return !carrier && !other && !mainWindow; }, 5000);
}

namespace
{
// The real gauge factory over the fixture's managers, in a registry of its own.
class ShapedCarrierTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so that its managers are ready before they go into the
        // registry.
        GaugeWidgetFixture::SetUp();
        m_factories.registerFactory("QuorWidgetBaseFactory", &m_factory);
        m_factories.publish(&m_context);
        m_context.setObject("GaugeDescManager", m_descriptors);
        m_context.setObject("GaugeGroupManager", &m_groups);
        m_context.setObject("RTDataMgrBase", &m_manager);
        m_context.setObject("LogHistoryBase", &m_history);
    }

    // The frame's window shape as the X server holds it, once it differs from the one given.
    std::vector<XWindows::ShapeRect> shapeOtherThan(unsigned long window, const std::vector<XWindows::ShapeRect>& old)
    {
        std::vector<XWindows::ShapeRect> shape;
        // The server takes on a new shape some time after the call, so it is asked repeatedly, and
        // an empty answer counts as not ready. After a timeout the last answer is returned,
        // possibly still the old shape, and the caller's check has to catch it.
        EventPump::until(
            [&] {
                shape = XWindows::boundingShape(window);
                return !shape.empty() && !sameShape(shape, old);
            },
            5000);
        return shape;
    }
    static bool sameShape(const std::vector<XWindows::ShapeRect>& a, const std::vector<XWindows::ShapeRect>& b)
    {
        // The sizes are compared first because this form of std::equal reads as many elements from
        // b as a has. The order of the rectangles counts too.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& l, const auto& r) {
                   return l.x == r.x && l.y == r.y && l.width == r.width && l.height == r.height;
               });
    }

    QuorContext m_context;
    LogHistoryMgr m_history;
    // Takes the address of m_context while that is still empty; SetUp fills it before a test asks
    // for a gauge.
    QuorWidgetBaseFactory m_factory{&m_context};
    WidgetFactoryManager m_factories;
};
} // namespace

TEST_F(ShapedCarrierTest, ASingleGaugeFrameTakesItsGaugesShapeAndTwoDoubleClicksBringItBack)
{
    auto* frame = new GaugeCarrierFrame(nullptr, wxID_ANY, "shaped carrier", &m_context, wxPoint(20, 20),
                                        wxSize(400, 400), wxFRAME_SHAPED | wxFRAME_NO_TASKBAR);
    frame->setGroupStored(true);
    GaugeProperties properties = record(300, 300, 0);
    properties.descriptor = "defaultdesc";
    auto* gauge = dynamic_cast<QuorWidgetBase*>(frame->AddGauge(properties));
    ASSERT_NE(gauge, nullptr);
    m_widgets.push_back(gauge);
    EXPECT_EQ(frame->getActiveWidget(), gauge);
    EXPECT_EQ(frame->getLastGaugeType(), 0);
    EXPECT_LT(frame->GetSize().GetWidth(), 300) << "the frame takes the disc's box, not the record's size";
    EXPECT_EQ(frame->GetSize().GetWidth(), frame->GetSize().GetHeight());
    frame->Show();
    // Title and process id together keep a window of the same title from another program out.
    const unsigned long window = XWindows::waitForWindow("shaped carrier", getpid(), std::chrono::seconds(5));
    ASSERT_NE(window, 0u);
    std::vector<XWindows::ShapeRect> shape;
    // A disc is made up of many rectangles and a plain window of one, so more than one means the
    // shape has arrived.
    ASSERT_TRUE(EventPump::until(
        [&] {
            shape = XWindows::boundingShape(window);
            return shape.size() > 1;
        },
        5000));
    // The gauge's disc moved by (2, 2) into the frame: centre (150, 150), radius 148.
    const struct
    {
        int x, y;
        bool inside;
    } disc[] = {{150, 150, true}, {150, 2, true}, {150, 1, false}, {2, 150, true}, {1, 150, false}, {5, 5, false}};
    for (const auto& c : disc)
        EXPECT_EQ(XWindows::shapeContains(shape, c.x, c.y), c.inside) << c.x << "," << c.y;

    const auto doubleClick = [&] {
        // Handled before the call returns, so the gauge's flag can be checked at once; the
        // server's shape has to be waited for.
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(click);
    };
    // The first double-click shapes the frame by the gauge itself and marks the gauge shaped.
    doubleClick();
    EXPECT_TRUE(gauge->isShaped());
    const long shapedStyle = frame->GetWindowStyleFlag();
    EXPECT_EQ(shapedStyle & wxRESIZE_BORDER, 0);
    // Each wait names the shape to be replaced, otherwise the old one could be read before the
    // change arrives.
    const std::vector<XWindows::ShapeRect> shaped = shapeOtherThan(window, shape);
    ASSERT_GT(shaped.size(), 1u);

    doubleClick();
    EXPECT_FALSE(gauge->isShaped());
    EXPECT_NE(frame->GetWindowStyleFlag() & wxRESIZE_BORDER, 0) << "a plain, resizable frame";
    const std::vector<XWindows::ShapeRect> plain = shapeOtherThan(window, shaped);
    ASSERT_EQ(plain.size(), 1u) << "one rectangle";
    EXPECT_EQ(wxRect(plain[0].x, plain[0].y, plain[0].width, plain[0].height), wxRect(wxPoint(0, 0), frame->GetSize()));
    doubleClick();
    EXPECT_TRUE(gauge->isShaped());
    EXPECT_EQ(frame->GetWindowStyleFlag(), shapedStyle);
    // A full round trip gives the same rectangles, so repeated double-clicks do not make the shape
    // drift.
    EXPECT_TRUE(sameShape(shapeOtherThan(window, plain), shaped));

    // Plain once more, the frame shows all of itself also when it grows.
    doubleClick();
    const std::vector<XWindows::ShapeRect> plainAgain = shapeOtherThan(window, shaped);
    EXPECT_TRUE(sameShape(plainAgain, plain));
    frame->SetSize(wxSize(360, 340));
    // (359, 339) is the last pixel of a 360 by 340 window; a shape left at the old size would cut
    // it off.
    EXPECT_TRUE(XWindows::shapeContains(shapeOtherThan(window, plainAgain), 359, 339));

    // A frame that may not change its shape ignores double-clicks.
    frame->setReshapable(false);
    // The gauge is plain at this point, so without the lock this double-click would shape it
    // again.
    doubleClick();
    EXPECT_FALSE(gauge->isShaped());
    // The gauge leaves the fixture's list and the live data while it still exists, because the
    // frame takes it along when it goes.
    m_widgets.pop_back();
    gauge->unregisterViewer();
    frame->Destroy();
}
