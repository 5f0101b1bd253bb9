#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class QuorTuneControllerIF;
class wxObject;

// A tool's hold on the tune controller from the tool bar's hand-over: the controller and the
// handlers the tool bound to it. A later hand-over replaces the earlier one, and a controller
// that went first is neither called nor unbound.
class TuneControllerLink
{
public:
    TuneControllerLink() = default;
    ~TuneControllerLink();
    TuneControllerLink(const TuneControllerLink&) = delete;
    TuneControllerLink& operator=(const TuneControllerLink&) = delete;

    // Releases the earlier controller first; false, with the caller's failure line logged,
    // when the object is no controller that sends events.
    bool take(wxObject* object, const wxString& failureLine);
    // Binds to the controller taken, nothing without one; undone by release.
    template <typename EventTag, typename Class, typename EventArg, typename Handler>
    void bind(const EventTag& type, void (Class::*method)(EventArg&), Handler* handler)
    {
        if (m_source == nullptr)
            return;
        m_source->Bind(type, method, handler);
        m_unbinds.push_back([type, method, handler](wxEvtHandler& source) { source.Unbind(type, method, handler); });
    }
    void release();
    QuorTuneControllerIF* get() const;

private:
    QuorTuneControllerIF* m_controller = nullptr;
    // The same object as the controller; cleared by wx should it go first.
    wxWeakRef<wxEvtHandler> m_source;
    std::vector<std::function<void(wxEvtHandler&)>> m_unbinds;
};
