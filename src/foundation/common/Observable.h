#pragma once

#include <wx/string.h>

#include <vector>

class ObserverBase;

// The subject side of a notification: its listeners in the order they were added. A subject
// notifies by calling one hook on each, first to last, on its own thread; the list is
// re-read at each step. The listeners are not owned.
class Observable
{
public:
    virtual ~Observable() = default;

    // No duplicate test: a listener added twice hears everything twice.
    void addObserver(ObserverBase* observer);
    // Removes the first occurrence, if any.
    void removeObserver(ObserverBase* observer);

protected:
    // By index: a listener may add or remove listeners while it is told.
    void notifyObservers(int value);
    void notifyObservers(int value, int total);
    void notifyObservers(int code, void* sender);
    void notifyObservers(const wxString& text);

    std::vector<ObserverBase*> m_observers;
};
