#include "common/Observable.h"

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
