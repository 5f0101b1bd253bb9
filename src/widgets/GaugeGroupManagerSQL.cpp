#include "widgets/GaugeGroupManagerSQL.h"

#include "config/ConfigFile.h"

#include <wx/menu.h>

GaugeGroupManagerSQL::GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                                           LogHistoryMgr* logHistory)
    : m_mainFrame(mainFrame), m_description(description), m_logHistory(logHistory)
{
    if (viewMenu)
    {
        m_groupMenu = new wxMenu;
        viewMenu->AppendSubMenu(m_groupMenu, "Group");
    }
}

bool GaugeGroupManagerSQL::isMultiGroupMode()
{
    ConfigFile* config = getConfigFile(0);
    const wxString mode = config ? config->read("/environment/gauge_groups_behav", wxString("multi")) : "multi";
    return mode == "multi";
}

int GaugeGroupManagerSQL::getFloatBehaviour()
{
    ConfigFile* config = getConfigFile(0);
    return config ? static_cast<int>(config->read("/environment/gauge_groups_float_behav", -1L)) : -1;
}
