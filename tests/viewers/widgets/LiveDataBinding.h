#pragma once

#include "ecudata/realtime/RTDataMgrFacade.h"

#include <wx/string.h>

// A widget on the live-data manager as the factory leaves it, and the frames the manager hands
// out to it.
namespace LiveDataBinding
{
// Bound to the symbol, registered, the manager stored in it and told of the change.
template <class Widget>
void bind(Widget* widget, RTDataMgrFacade& manager, const wxString& symbol)
{
    widget->setSymbolName(symbol);
    manager.registerViewer(widget);
    widget->m_manager = &manager;
    manager.setViewersChanged();
}

// One decoded frame as the manager hands it out.
inline void push(RTDataMgrFacade& manager, const wxString& name, double value)
{
    manager.purgeViewers();
    (*manager.getValueMap())[name] = value;
    manager.pushValues();
}
}
