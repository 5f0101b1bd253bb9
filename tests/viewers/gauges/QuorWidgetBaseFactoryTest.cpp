/*
 * Builds gauges of the accepted types through the widget factory and checks what it leaves behind
 * in the record, the carrier, the data manager and the window itself. The factory finds its
 * managers by name in a QuorContext that the fixture fills, and CreateWidget writes the new window
 * id and border style back into the record it is given. Carriers come in two kinds: one that takes
 * the shape of its single widget and one that unites the shapes of several. The last tests cover
 * refused types and absent managers, where no widget may come out and the record must keep its
 * unset window id.
 */
#include "viewers/gauges/QuorWidgetBaseFactory.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/QuorContext.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/grids/QuorExpressionGridWidget.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "viewers/widgets/QuorGaugeDescDialog.h"
#include "viewers/gauges/QuorOpenGLWidget.h"
#include "viewers/gauges/QuorGraphWidgetOpenGL.h"
#include "viewers/widgets/QuorWidgetBaseEditor.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include "GLWidgetFixture.h"
#include "support/LogCapture.h"

#include <memory>
#include <set>
#include <typeinfo>

namespace
{
// Tested as a single bit of the window style, while kNoBorder is compared with the whole style
// word.
const long kSunken = 0x08000000;
const long kNoBorder = 0x00200000;

// A group manager that also keeps the symbols flag widgets choose.
class SavingGroups : public GaugeGroupManager, public SymbolNameSaverBase
{
public:
    // The tests only compare this object's address with the saver a flag widget holds, so a plain
    // yes is enough.
    bool SaveSymbol(int, const wxString&) override { return true; }
};

// A carrier frame that remembers the shapes it was given.
class ShapeRecordingFrame : public wxFrame
{
public:
    // wxFRAME_SHAPED is the style wxWidgets requires of a frame that is to be given a shape.
    explicit ShapeRecordingFrame(wxWindow* parent)
        : wxFrame(parent, wxID_ANY, "carrier", wxPoint(0, 0), wxSize(600, 500), wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED)
    {
    }
    std::vector<wxRegion> shapes;

protected:
    // Records the region instead of applying it, and reports success so the caller carries on as
    // with a real shape.
    bool DoSetRegionShape(const wxRegion& region) override
    {
        shapes.push_back(region);
        return true;
    }
    // A cleared shape is recorded as an empty region, so it counts as an entry in shapes and would
    // show up in the size checks.
    bool DoClearShape() override
    {
        shapes.push_back(wxRegion());
        return true;
    }
};

class WidgetFactoryTest : public GLWidgetFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: the frame, descriptors and data manager used below belong to the base
        // fixture.
        GLWidgetFixture::SetUp();
        // The log graph's drawn buttons take their colours from the canvas theme, as in the program.
        BitmapCanvasParentBase::initDefaultTheme();
        m_context.setObject("GaugeDescManager", m_descriptors);
        m_context.setObject("GaugeGroupManager", &m_savingGroups);
        m_context.setObject("STDataMgrBase", &m_config);
        m_context.setObject("RTDataMgrBase", &m_manager);
        m_context.setObject("LogHistoryBase", &m_history);
        // A child of m_frame, so it is destroyed along with that window and is not deleted here.
        m_carrierFrame = new ShapeRecordingFrame(m_frame);
        m_carrier.m_carrierWindow = m_carrierFrame;
        m_carrier.m_parentWindow = m_carrierFrame;
        m_carrier.m_singleWidget = false;
        m_carrier.m_showOnCreation = true;
    }
    void TearDown() override
    {
        // The widgets leave the data manager while both still exist; only then does the base
        // fixture tear down.
        for (auto& entry : m_carrier.m_widgets)
            entry.second->unregisterViewer();
        m_carrier.m_widgets.clear();
        GLWidgetFixture::TearDown();
    }

    // The id is 40 plus the type, so a test can tell from the widget's group properties which
    // record it was built from: type 13 gives 53.
    GaugeProperties gauge(int type, int x = 10, int y = 20, int width = 120, int height = 60)
    {
        GaugeProperties properties = record(width, height);
        properties.type = type;
        properties.id = 40 + type;
        properties.x = x;
        properties.y = y;
        properties.hotkey = "F2";
        properties.descriptor = "defaultdesc";
        return properties;
    }

    // Holds plain pointers to the members below and to objects of the base fixture; it owns none
    // of them as far as this class is concerned.
    QuorContext m_context;
    SavingGroups m_savingGroups;
    STDataMgrFacade m_config;
    LogHistoryMgr m_history;
    ShapeRecordingFrame* m_carrierFrame = nullptr;
    GaugeCarrierBaseDesc m_carrier;
};
} // namespace

TEST_F(WidgetFactoryTest, EveryTypeIsBuiltBoundRegisteredAndMapped)
{
    QuorWidgetBaseFactory factory(&m_context);
    // The gaps 6, 9, 14 and 51 are types the factory refuses;
    // RefusedTypesAreLoggedAndLeaveTheRecordAlone covers them.
    const int types[] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 15, 50};
    std::set<int> ids;
    for (int type : types)
    {
        SCOPED_TRACE(type);
        GaugeProperties properties = gauge(type);
        const int viewersBefore = m_manager.getViewerCount();
        QuorControlBase* built = factory.CreateWidget(properties, &m_carrier);
        auto* widget = dynamic_cast<QuorWidgetBase*>(built);
        ASSERT_NE(widget, nullptr);
        // insert reports false for an id already in the set, so this fails if two widgets on the
        // carrier share a window id.
        EXPECT_TRUE(ids.insert(properties.windowId).second);
        EXPECT_EQ(widget->GetId(), properties.windowId);
        EXPECT_EQ(widget->GetParent(), m_carrierFrame);
        ASSERT_EQ(m_carrier.m_widgets.count(properties.windowId), 1u);
        EXPECT_EQ(m_carrier.m_widgets[properties.windowId], built);
        EXPECT_EQ(widget->getGroupProperties().id, 40 + type);
        EXPECT_EQ(widget->m_memberName, "F2");
        EXPECT_EQ(widget->getSymbolName(), "rpm");
        EXPECT_EQ(widget->m_manager, &m_manager);
        EXPECT_EQ(m_manager.getViewerCount(), viewersBefore + 1);
        auto* editor = dynamic_cast<QuorWidgetBaseEditor*>(widget->getEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidget(), widget);
        EXPECT_TRUE(widget->IsShown());
        // Parent-follows carriers move the parent for the widget.
        EXPECT_EQ(widget->getFrameWindow(), static_cast<wxWindow*>(m_carrierFrame));
    }
    // Fourteen widgets later the carrier's own gauge type is still 0: building a widget does not
    // write it.
    EXPECT_EQ(m_carrier.m_gaugeType, 0);
}

TEST_F(WidgetFactoryTest, TypeSpecificSteps)
{
    QuorWidgetBaseFactory factory(&m_context);
    GaugeProperties flagRecord = gauge(4);
    auto* flag = dynamic_cast<QuorFlagWidget*>(factory.CreateWidget(flagRecord, &m_carrier));
    ASSERT_NE(flag, nullptr);
    // SavingGroups has two bases, so the cast picks the address of its SymbolNameSaverBase part,
    // which is what the widget stores.
    EXPECT_EQ(flag->getSymbolNameSaver(), static_cast<SymbolNameSaverBase*>(&m_savingGroups));

    GaugeProperties gridRecord = gauge(10);
    auto* grid = dynamic_cast<QuorExpressionGridWidget*>(factory.CreateWidget(gridRecord, &m_carrier));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getDataMgr(), &m_config);
    // One update has already happened when CreateWidget returns, with no frame sent by the test.
    EXPECT_EQ(grid->getUpdateCount(), 1);

    // The editor opens the descriptor dialog on its widget.
    ASSERT_NE(flag->getEditor(), nullptr);
    // edit returns with the dialog still open, which is why the dialog can be looked up among the
    // widget's children afterwards.
    EXPECT_EQ(flag->getEditor()->edit(nullptr), 1);
    QuorGaugeDescDialog* dialog = nullptr;
    for (wxWindow* child : flag->GetChildren())
        if (auto* found = dynamic_cast<QuorGaugeDescDialog*>(child))
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();

    GaugeProperties graphRecord = gauge(50);
    // Type 50 comes as an OpenGL wrapper window with the graph inside, so the cast goes to the
    // wrapper first and then to its wrapped widget.
    auto* graph = dynamic_cast<QuorOpenGLWidget<QuorGraphWidgetOpenGL>*>(factory.CreateWidget(graphRecord, &m_carrier));
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(dynamic_cast<QuorGraphWidgetOpenGL*>(graph->getWrappedWidget()), nullptr);
}

TEST_F(WidgetFactoryTest, BorderStyles)
{
    struct Case
    {
        int type;
        // Absent and false have to stay apart: for type 1 an absent entry keeps the record's
        // 0x40000, while false replaces it with kNoBorder.
        int showBorder; // -1 absent, 0 false, 1 true
        long recordStyle;
        // The record and the window can differ: types 2 and 4 with showBorder false keep kSunken
        // in the record, yet the window ends up with kNoBorder alone.
        long recordAfter;
        bool sunken;
        bool noBorderOnly;
    };
    const Case cases[] = {
        {2, -1, 0, kSunken, true, false},     {4, -1, 0, kSunken, true, false},
        // The text widget puts its sunken border back on every layout, unless it was switched off.
        {2, 0, 0, kSunken, false, true},      {4, 0, 0, kSunken, false, true},
        {2, 1, 0, kSunken, true, false},      {1, -1, 0x40000, 0x40000, false, false},
        {1, 0, 0x40000, kNoBorder, false, true}, {1, 1, 0x40000, 0x40000, false, false},
        {13, 0, 0, kNoBorder, false, true},
    };
    QuorWidgetBaseFactory factory(&m_context);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("type %d showBorder %d", c.type, c.showBorder).ToStdString());
        GaugeProperties properties = gauge(c.type);
        properties.properties["windowStyle"] = c.recordStyle;
        // The entry is left out altogether for -1, so the factory meets a record without the key.
        if (c.showBorder >= 0)
            properties.properties["showBorder"] = c.showBorder == 1;
        QuorControlBase* widget = factory.CreateWidget(properties, &m_carrier);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(properties.properties["windowStyle"].GetLong(), c.recordAfter);
        // A later layout keeps what the factory chose.
        if (auto* live = dynamic_cast<QuorWidgetBase*>(widget))
            live->updateWidget();
        EXPECT_EQ((widget->GetWindowStyleFlag() & kSunken) != 0, c.sunken);
        if (c.noBorderOnly)
        {
            EXPECT_EQ(widget->GetWindowStyleFlag(), kNoBorder);
        }
    }
}

TEST_F(WidgetFactoryTest, SingleWidgetCarrierTakesTheShapeOfItsWidget)
{
    m_carrier.m_singleWidget = true;
    m_carrier.m_showOnCreation = false;
    QuorWidgetBaseFactory factory(&m_context);
    GaugeProperties properties = gauge(50, 30, 40, 200, 100);
    auto* widget = dynamic_cast<QuorWidgetBase*>(factory.CreateWidget(properties, &m_carrier));
    ASSERT_NE(widget, nullptr);
    // The widget is shown although m_showOnCreation is false, unlike in the test with several
    // widgets below.
    EXPECT_TRUE(widget->IsShown());
    // The graph's shape is its rectangle grown by one and moved by (-1, -2).
    EXPECT_EQ(m_carrierFrame->GetSize(), wxSize(202, 102));
    ASSERT_EQ(m_carrierFrame->shapes.size(), 1u);
    // Works on a copy of the region. Moving it by (2, 2) gives the place inside the frame; the
    // record's position (30, 40) plays no part in it.
    wxRegion expected = widget->GetShape();
    expected.Offset(2, 2);
    EXPECT_EQ(m_carrierFrame->shapes[0].GetBox(), expected.GetBox());
    // The united region in m_shape is kept only for carriers of several widgets.
    EXPECT_TRUE(m_carrier.m_shape.IsEmpty());
}

TEST_F(WidgetFactoryTest, MultiWidgetCarrierUnitesShapesAtRecordPositions)
{
    m_carrier.m_showOnCreation = false;
    QuorWidgetBaseFactory factory(&m_context);
    GaugeProperties first = gauge(13, 10, 20, 100, 50);
    GaugeProperties second = gauge(15, 200, 100, 80, 40);
    QuorControlBase* a = factory.CreateWidget(first, &m_carrier);
    QuorControlBase* b = factory.CreateWidget(second, &m_carrier);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    EXPECT_NE(first.windowId, second.windowId);
    EXPECT_EQ(m_carrier.m_widgets.size(), 2u);
    // The frame gets a new shape after each widget, so entry 0 holds the first one alone and entry
    // 1 the union.
    ASSERT_EQ(m_carrierFrame->shapes.size(), 2u);
    // The custom value gauge's shape sits two pixels up and left of its window.
    EXPECT_EQ(m_carrierFrame->shapes[1].GetBox(), wxRect(10, 20, 268, 118));
    // The second shape spans x 198 to 277 and y 98 to 137, which gives the box its 268 by 118 from
    // (10, 20). (150, 110) lies in that box but in neither widget, so the union must not be filled
    // up to its bounding box.
    EXPECT_EQ(m_carrierFrame->shapes[1].Contains(wxPoint(15, 25)), wxInRegion);
    EXPECT_EQ(m_carrierFrame->shapes[1].Contains(wxPoint(250, 110)), wxInRegion);
    EXPECT_EQ(m_carrierFrame->shapes[1].Contains(wxPoint(150, 110)), wxOutRegion);

    // Without a carrier window the region still grows.
    GaugeCarrierBaseDesc plain;
    plain.m_parentWindow = m_frame;
    GaugeProperties third = gauge(13, 5, 5, 10, 10);
    ASSERT_NE(factory.CreateWidget(third, &plain), nullptr);
    EXPECT_EQ(plain.m_shape.GetBox(), wxRect(5, 5, 10, 10));
    // TearDown walks only m_carrier, so the widget of this local carrier has to be unregistered
    // here.
    for (auto& entry : plain.m_widgets)
        entry.second->unregisterViewer();
}

TEST_F(WidgetFactoryTest, RefusedTypesAreLoggedAndLeaveTheRecordAlone)
{
    QuorWidgetBaseFactory factory(&m_context);
    for (int type : {6, 9, 14, 51, 99, -1})
    {
        SCOPED_TRACE(type);
        LogCapture log;
        GaugeProperties properties = gauge(type);
        // For an accepted type this entry would make the factory write windowStyle, as in
        // BorderStyles; its absence afterwards shows that the type is refused before that step.
        properties.properties["showBorder"] = false;
        QuorControlBase* widget = factory.CreateWidget(properties, &m_carrier);
        EXPECT_EQ(widget, nullptr);
        EXPECT_EQ(log.count(wxString::Format("QuorWidgetBaseFactory::CreateWidget wrong gaugetype! => type=%d ", type)),
                  1u);
        EXPECT_EQ(properties.windowId, -1);
        EXPECT_EQ(properties.properties.count("windowStyle"), 0u);
    }
    EXPECT_TRUE(m_carrier.m_widgets.empty());
    // No half-built window may stay behind under the carrier either.
    EXPECT_TRUE(m_carrierFrame->GetChildren().empty());
}

TEST_F(WidgetFactoryTest, MissingManagersBuildNothing)
{
    struct Case
    {
        const char* missing;
        int type;
        // Only an absent group manager is logged; the other three end in a silent null.
        bool logged;
    };
    const Case cases[] = {{"GaugeGroupManager", 1, true}, {"LogHistoryBase", 1, false}, {"RTDataMgrBase", 13, false},
                          {"STDataMgrBase", 10, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.missing);
        QuorContext context;
        const char* names[] = {"GaugeDescManager", "GaugeGroupManager", "STDataMgrBase", "RTDataMgrBase",
                               "LogHistoryBase"};
        // Copies all managers but the missing one. That name then gets m_config as the object of a
        // wrong class, except for STDataMgrBase, where m_config would be the right one and null is
        // set instead.
        for (const char* name : names)
            if (wxString(name) != c.missing)
                context.setObject(name, m_context.getObject(name));
        // An object of another class counts as absent too.
        context.setObject(c.missing, &m_config == m_context.getObject(c.missing) ? nullptr : &m_config);
        QuorWidgetBaseFactory factory(&context);
        LogCapture log;
        GaugeProperties properties = gauge(c.type);
        EXPECT_EQ(factory.CreateWidget(properties, &m_carrier), nullptr);
        // Counting zero matters as much as one: the group manager message must not appear when
        // another manager is absent.
        EXPECT_EQ(log.count("QuorWidgetBaseFactory::CreateWidget groupMgr is NULL!!"), c.logged ? 1u : 0u);
        EXPECT_EQ(properties.windowId, -1);
        EXPECT_TRUE(m_carrier.m_widgets.empty());
    }
}
