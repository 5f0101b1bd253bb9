/*
 * Checks the two factories that turn a gauge record and a carrier into a table editor window. The
 * fixture registers the managers by name in a context, reads a table description and points the
 * carrier at its own frame. CreateWidget then returns the widget, enters it in the carrier under a
 * window id and writes that id, and in some cases a title bar flag, back into the record. Tests
 * that build several widgets on the same frame empty it between passes, because leftovers would be
 * found by the next pass.
 */
#include "tuning/tables/TableEditorFactory.h"

#include "foundation/common/QuorContext.h"
#include "tuning/tables/QuorOpenGLTable3D.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableEditorGL_Factory.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/gauges/QuorOpenGLWidget.h"

#include "TableEditorDescription.h"
#include "support/ButtonsShownWhole.h"
#include "support/LogCapture.h"
#include "viewers/gauges/GLWidgetFixture.h"

#include <wx/sizer.h>

namespace
{
// Looks at direct children only and returns the first match, or null when there is none. A panel
// left over from an earlier pass would therefore hide the new one.
StaticControlPanel* findPanel(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* panel = dynamic_cast<StaticControlPanel*>(child))
            return panel;
    return nullptr;
}

class TableFactoryTest : public GLWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the frame, descriptors and data used below belong to
        // it.
        GLWidgetFixture::SetUp();
        // The factories find their managers by these names. The two data managers are required;
        // the descriptor and group managers may be absent, as MissingManagersBuildNothing shows.
        m_context.setObject("GaugeDescManager", m_descriptors);
        m_context.setObject("GaugeGroupManager", &m_groups);
        m_context.setObject("STDataMgrBase", &m_config);
        m_context.setObject("RTDataMgrBase", &m_manager);
        m_carrierFrame = new wxFrame(m_frame, wxID_ANY, "carrier", wxPoint(0, 0), wxSize(600, 500));
        m_carrierFrame->Show();
        m_carrier.m_carrierWindow = m_carrierFrame;
        m_carrier.m_parentWindow = m_carrierFrame;
        // Several widgets may share the carrier by default; tests that want one editor filling the
        // frame switch this on.
        m_carrier.m_singleWidget = false;
        // Its tables bind; names it lacks leave their editors empty.
        TableEditorDescription::read(m_data);
        // Only this factory is given the description; the OpenGL factory works without one here.
        m_factory.setConfigData(&m_data);
    }

    GaugeProperties table(const char* name, int width = 250, int height = 180)
    {
        GaugeProperties properties = record(width, height);
        properties.type = 6;
        // The record's own id, distinct from windowId, which CreateWidget fills in. It turns up
        // again in the editor's group properties.
        properties.id = 17;
        properties.name = name;
        return properties;
    }

    // Declared before the factories, which take its address: members are built in this order and
    // destroyed in reverse, so the context exists for as long as they do.
    QuorContext m_context;
    STDataMgrFacade m_config;
    TableEditorFactory m_factory{&m_context};
    TableEditorGL_Factory m_glFactory{&m_context};
    wxFrame* m_carrierFrame = nullptr;
    GaugeCarrierBaseDesc m_carrier;
};
} // namespace

// fuelTbl is the 2D table of the description and fuelMap its 3D twin, so the two cases differ only
// in the kind of table.
TEST_F(TableFactoryTest, ControlPanelButtonsFollowTheTableKind)
{
    const struct
    {
        const char* name;
        bool import;
    } cases[] = {{"fuelTbl", true}, {"fuelMap", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GaugeProperties properties = table(c.name);
        // The panel is built inside CreateWidget, so the flag must be in the record before the
        // call.
        properties.properties["hasControlPanel"] = true;
        auto* editor = dynamic_cast<TableEditor*>(m_factory.CreateWidget(properties, &m_carrier));
        ASSERT_NE(editor, nullptr);
        StaticControlPanel* panel = findPanel(m_carrierFrame);
        ASSERT_NE(panel, nullptr);
        // Refresh, Send, Burn, Close, the mapper, "<" and ">" always; Import for 2D tables only.
        for (int bit : {0x1, 0x2, 0x4, 0x10, 0x20, 0x400, 0x800})
            EXPECT_NE(panel->FindWindow(bit), nullptr) << bit;
        // Window ids double as button bits, so a button is present exactly when FindWindow finds
        // its bit as an id.
        EXPECT_EQ(panel->FindWindow(0x80) != nullptr, c.import);
        for (int bit : {0x8, 0x40, 0x100, 0x200})
            EXPECT_EQ(panel->FindWindow(bit), nullptr) << bit;
        EXPECT_TRUE((panel->GetWindowStyleFlag() & 0x80000) != 0);
        // Offline: Send and Burn are off, Refresh on.
        EXPECT_TRUE(panel->FindWindow(0x1)->IsEnabled());
        EXPECT_FALSE(panel->FindWindow(0x2)->IsEnabled());
        EXPECT_FALSE(panel->FindWindow(0x4)->IsEnabled());
        // The panel is a child of the frame, not of the editor, so it needs its own Destroy. If it
        // stayed, findPanel would return the 2D panel again for fuelMap and its Import button
        // would fail that case.
        panel->Destroy();
        editor->Destroy();
        EventPump::forMs(5);
    }
}

TEST_F(TableFactoryTest, EditorIsBoundSizedMappedAndTraced)
{
    // The capture must exist before the editor is built, since the traces are written during
    // CreateWidget.
    LogCapture log;
    GaugeProperties properties = table("fuelTbl", 250, 180);
    auto* editor = dynamic_cast<TableEditor*>(m_factory.CreateWidget(properties, &m_carrier));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetId(), properties.windowId);
    // The id was written into the record by the call; indexing the map with a wrong id would yield
    // a null entry and fail the comparison.
    EXPECT_EQ(m_carrier.m_widgets[properties.windowId], editor);
    EXPECT_EQ(editor->getGroupProperties().id, 17);
    EXPECT_EQ(editor->getTableName(), "fuelTbl");
    EXPECT_NE(editor->getTableControl(), nullptr);
    EXPECT_EQ(editor->getDataMgr(), &m_config);
    EXPECT_EQ(editor->getLiveManager(), &m_manager);
    EXPECT_EQ(editor->getDescription(), &m_data);
    EXPECT_TRUE(editor->isFramed());
    EXPECT_EQ(editor->GetSize(), wxSize(250, 180));
    // The title comes from the table's entry in the description, not from the record's name,
    // fuelTbl.
    EXPECT_EQ(m_carrierFrame->GetTitle(), "Fuel table");
    EXPECT_EQ(editor->getTitle(), "Fuel table");
    // The record did not mention a title bar, so the factory added it as true. An explicit false
    // is kept, as the single-widget test checks.
    EXPECT_TRUE(properties.properties["hasTitleBar"].GetBool());
    // Absent stays absent.
    EXPECT_EQ(properties.properties.count("hasControlPanel"), 0u);
    EXPECT_EQ(findPanel(m_carrierFrame), nullptr);
    EXPECT_EQ(log.count("prop.width=250"), 1u);
    // The source line in the trace is matched as #, so edits that shift lines do not break the
    // check. The id and address must still be those of this editor.
    EXPECT_EQ(log.countAtAnyLine(wxString::Format("virtual QuorControlBase* TableEditorFactory::CreateWidget() "
                                                  "in line:# id :%d, table: %p",
                                                  properties.windowId, static_cast<void*>(editor))),
              1u);
}

TEST_F(TableFactoryTest, SingleWidgetCarrierHoldsTheEditorAndItsPanel)
{
    m_carrier.m_singleWidget = true;
    // The frame takes the record's size, wider only where the buttons need more.
    struct Case
    {
        bool withPanel;
        wxSize record;
        bool keepsRecord;
    };
    // 320 x 240 without a panel is kept as it is. With a panel the same record grows in width
    // only, while 900 x 700 already has room for the buttons and stays.
    for (const Case& c : {Case{false, wxSize(320, 240), true}, Case{true, wxSize(320, 240), false},
                          Case{true, wxSize(900, 700), true}})
    {
        const bool withPanel = c.withPanel;
        SCOPED_TRACE(withPanel);
        SCOPED_TRACE(c.record.x);
        GaugeProperties properties = table("fuelTbl", c.record.x, c.record.y);
        properties.properties["hasTitleBar"] = false;
        if (withPanel)
            properties.properties["hasControlPanel"] = true;
        auto* editor = dynamic_cast<TableEditor*>(m_factory.CreateWidget(properties, &m_carrier));
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(properties.properties["hasTitleBar"].GetBool());
        EXPECT_FALSE(editor->isFramed());
        const wxSize size = m_carrierFrame->GetSize();
        if (c.keepsRecord)
            EXPECT_EQ(size, c.record);
        else
            EXPECT_TRUE(size.x > c.record.x && size.y == c.record.y) << size.x << "x" << size.y;
        // The sizer has to place the children first, or the button check would measure positions
        // from before the layout.
        m_carrierFrame->Layout();
        EXPECT_EQ(buttonsNotShownWhole(m_carrierFrame), "");
        wxSizer* sizer = m_carrierFrame->GetSizer();
        ASSERT_NE(sizer, nullptr);
        ASSERT_EQ(sizer->GetItemCount(), withPanel ? 2u : 1u);
        // The size_t cast is needed: a plain 0 would also convert to the window and sizer pointer
        // overloads of GetItem and be ambiguous.
        EXPECT_EQ(sizer->GetItem(size_t(0))->GetWindow(), editor);
        // Proportion 1 gives the editor the spare space, while the panel, with 0, keeps the size
        // it asks for.
        EXPECT_EQ(sizer->GetItem(size_t(0))->GetProportion(), 1);
        if (withPanel)
        {
            EXPECT_EQ(sizer->GetItem(size_t(1))->GetWindow(), findPanel(m_carrierFrame));
            EXPECT_EQ(sizer->GetItem(size_t(1))->GetProportion(), 0);
        }
        // SetSizer(nullptr) deletes the old sizer. The next pass counts sizer items and searches
        // for a panel, so it has to start from an empty frame.
        m_carrierFrame->SetSizer(nullptr);
        m_carrierFrame->DestroyChildren();
    }
}

TEST_F(TableFactoryTest, MissingManagersBuildNothing)
{
    const size_t windows = m_carrierFrame->GetChildren().GetCount();
    for (const char* missing : {"RTDataMgrBase", "STDataMgrBase"})
    {
        SCOPED_TRACE(missing);
        QuorContext context;
        // Copies the context except for one required manager, so each pass shows that this manager
        // alone is enough to stop the build.
        for (const char* name : {"GaugeDescManager", "GaugeGroupManager", "STDataMgrBase", "RTDataMgrBase"})
            if (wxString(name) != missing)
                context.setObject(name, m_context.getObject(name));
        TableEditorFactory factory(&context);
        TableEditorGL_Factory glFactory(&context);
        GaugeProperties properties = table("veTable");
        LogCapture log;
        EXPECT_EQ(factory.CreateWidget(properties, &m_carrier), nullptr);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(glFactory.CreateWidget(properties, &m_carrier), nullptr);
        // The OpenGL factory traces its entry before it looks for the managers, so one line
        // appears even on failure; the other factory stays silent.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(LogCapture::withAnyLine(log.lines()[0].text),
                  "virtual QuorControlBase* TableEditorGL_Factory::CreateWidget() in line:# ");
        // A failed call leaves the record as it was: no window id, no added title bar flag, and no
        // entry in the carrier.
        EXPECT_EQ(properties.windowId, -1);
        EXPECT_EQ(properties.properties.count("hasTitleBar"), 0u);
        EXPECT_TRUE(m_carrier.m_widgets.empty());
        // Lets pending events run before counting, so that a window whose removal was only queued
        // is not taken for a leftover.
        EventPump::forMs(10);
        EXPECT_EQ(m_carrierFrame->GetChildren().GetCount(), windows) << "a window was left on the carrier";
    }
    // Group and descriptor managers may be missing.
    QuorContext context;
    context.setObject("STDataMgrBase", &m_config);
    context.setObject("RTDataMgrBase", &m_manager);
    TableEditorFactory factory(&context);
    GaugeProperties properties = table("veTable");
    // This factory has no description and the record's name matches no table in it, yet a widget
    // is built: only the two data managers are required.
    EXPECT_NE(factory.CreateWidget(properties, &m_carrier), nullptr);
}

TEST_F(TableFactoryTest, OpenGLTableViewIsBuiltShownAndTraced)
{
    struct Case
    {
        bool single;
        bool showOnCreation;
        bool shown;
    };
    // showOnCreation decides visibility only on a shared carrier. With a single widget the view is
    // shown even when the flag is false.
    for (const Case& c : {Case{false, true, true}, Case{false, false, false}, Case{true, false, true}})
    {
        SCOPED_TRACE(wxString::Format("single %d show %d", c.single, c.showOnCreation).ToStdString());
        m_carrier.m_singleWidget = c.single;
        m_carrier.m_showOnCreation = c.showOnCreation;
        LogCapture log;
        GaugeProperties properties = table("veTable 3D", 240, 200);
        QuorControlBase* built = m_glFactory.CreateWidget(properties, &m_carrier);
        auto* widget = dynamic_cast<QuorOpenGLWidget<QuorOpenGLTable3D>*>(built);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->IsShown(), c.shown);
        EXPECT_EQ(m_carrier.m_widgets[properties.windowId], widget);
        // The title bar flag is added only on a shared carrier; a lone view leaves the record
        // without it.
        EXPECT_EQ(properties.properties.count("hasTitleBar"), c.single ? 0u : 1u);
        EXPECT_EQ(properties.properties.count("hasControlPanel"), 0u);
        EXPECT_EQ(m_carrierFrame->GetTitle(), widget->GetLabel());
        if (c.single)
        {
            EXPECT_EQ(m_carrierFrame->GetSize(), wxSize(240, 200));
            ASSERT_NE(m_carrierFrame->GetSizer(), nullptr);
            EXPECT_EQ(m_carrierFrame->GetSizer()->GetItemCount(), 1u);
        }
        else
        {
            EXPECT_EQ(widget->GetSize(), wxSize(240, 200));
        }
        // The entry trace is also the beginning of the creation trace below. A count of one
        // therefore relies on whole lines being compared.
        EXPECT_EQ(log.countAtAnyLine("virtual QuorControlBase* TableEditorGL_Factory::CreateWidget() in line:# "), 1u);
        EXPECT_EQ(log.countAtAnyLine(wxString::Format("virtual QuorControlBase* TableEditorGL_Factory::CreateWidget() "
                                                      "in line:# id :%d, table: %p",
                                                      properties.windowId, static_cast<void*>(widget))),
                  1u);
        m_carrierFrame->SetSizer(nullptr);
        m_carrierFrame->DestroyChildren();
        // The carrier stores plain pointers, which dangle once the frame's children are destroyed,
        // so the map is emptied with them.
        m_carrier.m_widgets.clear();
    }
}
