#include "foundation/common/Observable.h"

#include "foundation/common/ObserverBase.h"

#include <algorithm>

void Observable::addObserver(ObserverBase* observer)
{
    m_observers.push_back(observer);
}

void Observable::removeObserver(ObserverBase* observer)
{
    const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void Observable::notifyObservers(int value)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(value);
}

void Observable::notifyObservers(int value, int total)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(value, total);
}

void Observable::notifyObservers(int code, void* sender)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(code, sender);
}

void Observable::notifyObservers(const wxString& text)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}
