/*
 * Sets up a GaugeGroupManagerSQL on two SQLite files in a temporary folder, together with a
 * docking frame and a factory for its widgets. The Fixture constructor creates the tables and
 * attaches the manager, but a test adds its gauge rows through gaugesSql and calls open() itself.
 * MemberFactory needs the manager pointer that install() hands it, because each MemberWidget
 * registers with that manager while being built. Tests then compare what built, shown() and the
 * SQL helpers report.
 */
#pragma once

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "CatalogueMessage.h"
#include "PlainControl.h"
#include "SqliteShell.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The real gauge-group manager over a gauges file and a groups file in a temporary folder,
// groups docked in a real docking frame, and a factory that builds plain member widgets the
// way the widget base does: each one a group member of the carrier with the manager.
namespace GroupStore
{
// A plain control that joins its group during construction. Create has to run before
// GroupMember::init, which is given the id of the finished window.
class MemberWidget : public PlainControl
{
public:
    MemberWidget(wxWindow* parent, GaugeProperties& properties, GaugeGroupManagerIF* manager)
    {
        Create(parent, properties.windowId, wxPoint(properties.x, properties.y),
               wxSize(properties.width, properties.height));
        GroupMember::init(parent, properties, manager, GetId());
    }
    // Reports the full client rectangle from the origin, so the widget counts as a plain, unshaped
    // one.
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    void onGroupCommand(wxVariantHash& command) override { commands.push_back(command["cmd"].GetString()); }

    std::vector<wxString> commands;
};

// Builds a MemberWidget for any type asked for and enters it in the carrier's map. The manager
// pointer must be set before the first request.
class MemberFactory : public WidgetFactoryBase
{
public:
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // The properties come by reference, so the new id reaches the caller as well as the
        // widget. The copy put in built is taken later and therefore contains it.
        properties.windowId = wxNewId();
        auto* widget = new MemberWidget(carrier->m_parentWindow, properties, manager);
        carrier->m_widgets[widget->GetId()] = widget;
        carrier->m_gaugeType = properties.type;
        built.push_back(properties);
        return widget;
    }

    GaugeGroupManagerIF* manager = nullptr;
    std::vector<GaugeProperties> built;
};

// Groups 1 "Race" and 2 "Street" with the gauges given, in a file laid out for this display.
class Fixture : public ::testing::Test
{
protected:
    // The frame is built after the members declared before it, so the settings and temporary
    // folders already exist by then.
    Fixture() : docking(new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(900, 700)))
    {
        GaugeSetIO::registerDefaultProperties();
        GaugeSetIO::registerGaugeTypes();
        ensureMessage("symbol_not_found_1", "symbol_not_found_1: $symbol ");
        ensureMessage("db_table_error_1", "db_table_error_1: $table of $file ");
        // A fixed size makes the layout independent of the real screen and agrees with the
        // 1280x1024 in the gauges file's name.
        DisplaySizeProvider::set([] { return wxSize(1280, 1024); });
        UserLog::setWindow(&userLog, 1);
        SettingsDir::settings()->write("/environment/gauge_groups_float_behav", 1L);
        description.setLoaded(true);
        // The description owns its tables.
        for (const char* table : {"veTableTbl", "veTableMap"})
            description.m_tableDescs[table] = new QuorTableDesc;
        gaugesFile = dir.file("gauges-1280x1024.db");
        groupsFile = dir.file("k5groups.db");
        groupsSql("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16));"
                  "INSERT INTO groups (id, name, hotkey) VALUES (1, 'Race', 'F2'), (2, 'Street', '');");
        // The table starts empty. A row belongs to a group through group_id: 1 for Race, 2 for
        // Street.
        gaugesSql("CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x INTEGER, "
                  "y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme VARCHAR(32), "
                  "group_id INTEGER);");
        docking->Show();
        install(std::make_unique<GaugeGroupManagerSQL>(docking, nullptr, &description, nullptr));
        // One factory answers under all three names, so gauges and both kinds of table end up in
        // the same built list.
        for (const char* name : {"QuorWidgetBaseFactory", "TableEditorFactory", "TableEditorGL_Factory"})
            factories.registerFactory(name, &widgets);
        factories.publish(&context);
    }
    ~Fixture() override
    {
        // The groups are closed while the docking frame and the context still exist, then the
        // manager goes, then the frame. The pump lets the frame's queued deletion run before the
        // log window is detached.
        if (manager)
            manager->closeAllGroups();
        manager.reset();
        docking->Destroy();
        EventPump::forMs(20);
        UserLog::clearWindow();
        DisplaySizeProvider::set({});
    }

    // A manager of a derived kind in place of the plain one, attached the same way.
    void install(std::unique_ptr<GaugeGroupManagerSQL> store)
    {
        // The assignment destroys the previous manager, so the context, the main frame and the
        // factory's pointer all have to be set again. Widgets built earlier were given the old
        // manager, so replace it before any group is shown.
        manager = std::move(store);
        manager->setContext(&context);
        manager->setMainFrame(docking);
        widgets.manager = manager.get();
    }
    std::string gaugesSql(const std::string& sql) const { return sqliteShell(dir, gaugesFile, sql); }
    std::string groupsSql(const std::string& sql) const { return sqliteShell(dir, groupsFile, sql); }
    // A failed ASSERT leaves just this function; the calling test continues unless it checks
    // HasFatalFailure.
    void open() { ASSERT_TRUE(manager->openDatabase(gaugesFile, groupsFile)); }
    GaugeCarrierAuiMDIChildFrame* carrier(const wxString& group) const
    {
        // Null when the group has no carrier or when its carrier is not a docked child frame.
        return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(manager->findGroupCarrier(group));
    }
    // The group window's widgets by their stored row id.
    std::map<int, MemberWidget*> shown(const wxString& group) const
    {
        // Stays empty when the group has no docked window. Controls of another class are passed
        // over, and two widgets with the same row id would leave one entry.
        std::map<int, MemberWidget*> found;
        if (GaugeCarrierAuiMDIChildFrame* window = carrier(group))
            for (const auto& entry : window->getIDtoControls())
                if (auto* widget = dynamic_cast<MemberWidget*>(entry.second))
                    found[widget->getGroupProperties().id] = widget;
        return found;
    }

    RecordingUserLogWindow userLog;
    SettingsDir settings;
    TempDir dir;
    wxString gaugesFile;
    wxString groupsFile;
    MTConfigData description;
    QuorContext context;
    MemberFactory widgets;
    WidgetFactoryManager factories;
    wxAuiMDIParentFrame* docking;
    std::unique_ptr<GaugeGroupManagerSQL> manager;
    // Declared last, so it starts after the docking frame is built and is in place for the whole
    // constructor and destructor bodies.
    LogCapture log;
};
} // namespace GroupStore
