/*
 * Maps names to bare panel pointers in one static map; the panel's destructor calls
 * forgetInfoPanel, which keeps the name but nulls its pointer, so findInfoPanel then returns null.
 */
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"

#include <map>

namespace
{
std::map<wxString, InfoPanel*>& panels()
{
    static std::map<wxString, InfoPanel*> map;
    return map;
}
}

InfoPanel* findInfoPanel(const wxString& name)
{
    const auto& map = panels();
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

void setInfoPanel(InfoPanel* panel, const wxString& name)
{
    panels()[name] = panel;
}

void forgetInfoPanel(InfoPanel* panel)
{
    for (auto& entry : panels())
        if (entry.second == panel)
            entry.second = nullptr;
}
