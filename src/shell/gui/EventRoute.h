#pragma once

#include <wx/defs.h>
#include <wx/event.h>

// Binds the owner's handler when `on` and unbinds the same when not, so that one list of
// routes says both what is put up and what is taken down.
template <typename Owner, typename Tag, typename Event>
void routeEvent(Owner* owner, bool on, const Tag& type, void (Owner::*handler)(Event&), int id = wxID_ANY)
{
    if (on)
        owner->Bind(type, handler, owner, id);
    else
        owner->Unbind(type, handler, owner, id);
}

// The same for the events another object sends: the owner's handler on that source.
template <typename Owner, typename Tag, typename Event>
void routeEventFrom(wxEvtHandler& source, bool on, const Tag& type, void (Owner::*handler)(Event&), Owner* owner,
                    int id = wxID_ANY)
{
    if (on)
        source.Bind(type, handler, owner, id);
    else
        source.Unbind(type, handler, owner, id);
}
