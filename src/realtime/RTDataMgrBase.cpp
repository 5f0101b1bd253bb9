/*
 * Runs the refresh round of the viewers: updateViewers tidies the list and lets viewers request
 * symbols, has the values updated, then hands them to each viewer.
 */
#include "realtime/RTDataMgrBase.h"

#include "common/Logger.h"
#include "realtime/RTDataViewerBase.h"

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(RTDataMgrBase, wxObject);

// m_viewers starts null and must point to a list before viewers are registered or counted.
RTDataMgrBase::RTDataMgrBase(SymbolMgr* symbolFilter)
    : m_viewers(nullptr), m_viewersChanged(true), m_symbolFilter(symbolFilter)
{
}

RTDataMgrBase::~RTDataMgrBase() = default;

void RTDataMgrBase::registerViewer(RTDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    m_viewers->push_back(viewer);
    m_viewersChanged = true;
    viewer->m_registered = true;
}

void RTDataMgrBase::unregisterViewer(RTDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    auto first = std::find(m_viewers->begin(), m_viewers->end(), viewer);
    if (first == m_viewers->end())
        return;
    // The slots are only nulled, so indices stay valid for a loop that is running; purgeViewers
    // removes them later.
    viewer->unregisterSymbols();
    viewer->m_registered = false;
    m_viewersChanged = true;
    // A viewer registered twice must not keep a slot: its owner may delete it right after.
    std::replace(first, m_viewers->end(), viewer, static_cast<RTDataViewerBase*>(nullptr));
}

void RTDataMgrBase::setViewersChanged()
{
    m_viewersChanged = true;
}

int RTDataMgrBase::getViewerCount() const
{
    // Includes nulled slots until the next purge.
    return static_cast<int>(m_viewers->size());
}

void RTDataMgrBase::purgeViewers()
{
    if (!m_viewersChanged || m_viewers->empty())
        return;
    // Backwards, so that erasing a slot does not shift those still to be visited.
    for (size_t i = m_viewers->size(); i-- > 0;)
    {
        RTDataViewerBase* viewer = (*m_viewers)[i];
        if (viewer != nullptr)
            viewer->registerSymbols();
        else
            m_viewers->erase(m_viewers->begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Cleared last, because registerSymbols may set it again during the loop.
    m_viewersChanged = false;
}

void RTDataMgrBase::pushValues()
{
    // By index: a viewer may unregister itself or another one, or register a new one, while
    // it is refreshed.
    for (size_t i = 0; i < m_viewers->size(); ++i)
    {
        RTDataViewerBase* viewer = (*m_viewers)[i];
        if (viewer != nullptr)
            viewer->refresh(&m_values);
    }
}

int RTDataMgrBase::updateViewers()
{
    purgeViewers();
    const int result = updateViewerModel();
    // Viewers are not refreshed after a failure and keep what they last showed.
    if (result < 0)
    {
        Logger::log(Logger::LEVEL_ERROR, "RTDataMgrBase::updateViewers() refresh failed");
        return result;
    }
    pushValues();
    return 0;
}
