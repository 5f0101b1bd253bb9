#pragma once

#include "foundation/common/QuorContext.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "support/EventPump.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>

#include <string>

// The start and the end of a gauge store docked in a real frame, as the group editor and the
// docked carrier tests both have it: gauge types and two themes registered, a 1280x1024 display,
// the store attached to the frame and published in the context.
namespace DockedStoreSetUp
{
inline void registerGaugesAndThemes(RecordingUserLogWindow& userLog)
{
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
    for (const char* name : {"Dark", "Light"})
    {
        auto* theme = new WidgetThemeTable;
        theme->m_name = name;
        ThemesHelper::s_themes.push_back(theme);
    }
    DisplaySizeProvider::set([] { return wxSize(1280, 1024); });
    UserLog::setWindow(&userLog, 1);
}

// The gauges table as the program writes it, with any further columns a test wants.
inline std::string gaugesTable(const std::string& moreColumns = std::string())
{
    return "CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x INTEGER, "
           "y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme VARCHAR(32), group_id "
           "INTEGER" +
           moreColumns + ");";
}

// Floating groups, as the settings of a first run have them.
inline void floatGroups() { SettingsDir::settings()->write("/environment/gauge_groups_float_behav", 1L); }

inline wxAuiMDIParentFrame* showDocking(const wxSize& size)
{
    auto* docking = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), size);
    docking->Show();
    return docking;
}

inline void attach(GaugeGroupManagerSQL* store, QuorContext& context, wxAuiMDIParentFrame* docking)
{
    store->setContext(&context);
    store->setMainFrame(docking);
    context.setObject("GaugeGroupManager", store);
}

// The store's groups closed and everything registered at the start undone, so that the next
// test starts from nothing.
inline void release(GaugeGroupManagerSQL* store, wxMenu* view, wxAuiMDIParentFrame* docking)
{
    if (store != nullptr)
        store->closeAllGroups();
    delete store;
    delete view;
    docking->Destroy();
    EventPump::forMs(20);
    UserLog::clearWindow();
    DisplaySizeProvider::set({});
    ThemesHelper::releaseThemes();
}
} // namespace DockedStoreSetUp

// What a docked store test holds besides its own factory and store.
class DockedStoreTest : public ::testing::Test
{
protected:
    DockedStoreTest() : gauges(dir.file("gauges-1280x1024.db")), groups(dir.file("k5groups.db"))
    {
        DockedStoreSetUp::registerGaugesAndThemes(userLog);
    }

    // A loaded description, the test's factory for every widget, and the frame with its view menu.
    void showDocking(WidgetFactoryBase& factory, const wxSize& size)
    {
        DockedStoreSetUp::floatGroups();
        description.setLoaded(true);
        factories.registerFactory("QuorWidgetBaseFactory", &factory);
        factories.publish(&context);
        docking = DockedStoreSetUp::showDocking(size);
        view = new wxMenu;
    }

    // The store of the test's own kind, attached to the frame and the context.
    template <class Store> Store* attach(Store* store)
    {
        DockedStoreSetUp::attach(store, context, docking);
        return store;
    }

    RecordingUserLogWindow userLog;
    SettingsDir settings;
    TempDir dir;
    wxString gauges;
    wxString groups;
    MTConfigData description;
    QuorContext context;
    WidgetFactoryManager factories;
    wxAuiMDIParentFrame* docking = nullptr;
    wxMenu* view = nullptr;
};
