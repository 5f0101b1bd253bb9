#pragma once

#include "editors/StaticViewersController.h"
#include "widgets/QuorControlBase.h"

#include <wx/string.h>

class GaugeDescManager;
class GaugeGroupManagerIF;
class GaugeProperties;
class MTConfigData;
class RTDataMgrBase;
class STDataMgrBase;

// The table editor gauge: one table of the configuration image on the dashboard, with the
// Refresh/Send/Burn commands of its viewer controller. So far the frame that binds the
// table and runs the commands; the grid comes with the table editors.
class TableEditor : public QuorControlBase, public StaticViewersController
{
public:
    // framed: a border around the editor (not for a carrier holding only it).
    TableEditor(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                GaugeProperties& properties, bool framed);

    // A name ending in " 3D" names the 3D view of a table.
    void init(const wxString& tableName, STDataMgrBase* configManager, RTDataMgrBase* liveManager,
              MTConfigData* description);
    bool isTable3D() const;

    void refreshConfig() override { refresh(); }
    void sendConfig() override { send(); }
    void burnConfig() override { burn(); }
    void openDialog() override;
    void focusControl() override { SetFocus(); }
    void setControlSize(const wxSize& size) override { SetSize(size); }
    void unregisterViewer() override {}

    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void applyTheme(const WidgetThemeTable* theme) override;
    void storeThemeName(const wxString& name) override { m_themeName = name; }
    // Group moves and sizes come with the user-configuration gauges.
    void onGroupCommand(wxVariantHash& /*command*/) override {}

    StaticViewersController* getViewersController() { return this; }
    const wxString& getTableName() const { return m_tableName; }
    RTDataMgrBase* getLiveManager() const { return m_liveManager; }
    MTConfigData* getDescription() const { return m_description; }
    bool isFramed() const { return m_framed; }

private:
    wxString m_tableName;
    RTDataMgrBase* m_liveManager = nullptr;
    MTConfigData* m_description = nullptr;
    bool m_framed;
};
