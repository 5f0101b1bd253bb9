#include "widgets/GaugeGroupManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(GaugeGroupManager, wxEvtHandler);

GaugeGroupManager::GaugeGroupManager() = default;

bool GaugeGroupManager::toggleGroupByHotKey(const wxString& /*keyText*/)
{
    return false;
}

bool GaugeGroupManager::focusNextGroup(wxWindow* /*mainWindow*/)
{
    return false;
}
