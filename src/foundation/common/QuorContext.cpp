#include "foundation/common/QuorContext.h"

#include "foundation/common/Logger.h"

namespace
{
QuorContext* g_instance = nullptr;
}

QuorContext::QuorContext()
    : m_objects(100)
{
}

QuorContext::~QuorContext() = default;

void QuorContext::setObject(wxObject* object)
{
    if (!object)
        return;
    store(object->GetClassInfo()->GetClassName(), object, "QuorContext::setObject()");
}

void QuorContext::setObject(const wxString& name, wxObject* object)
{
    store(name, object, "QuorContext::setObject()");
}

wxObject* QuorContext::initObject(const wxString& className)
{
    wxObject* object = wxCreateDynamicObject(className);
    if (!object)
    {
        Logger::logMessage(0, "QuorContext::initObject: cannot init class: " + className);
        return nullptr;
    }
    store(className, object, "QuorContext::initObject()");
    return object;
}

wxObject* QuorContext::getObject(const wxString& name) const
{
    auto it = m_objects.find(name);
    return it == m_objects.end() ? nullptr : it->second;
}

QuorContext* QuorContext::createInstance()
{
    g_instance = new QuorContext();
    return g_instance;
}

QuorContext* QuorContext::getInstance()
{
    return g_instance;
}

void QuorContext::store(const wxString& name, wxObject* object, const char* caller)
{
    if (m_objects.find(name) != m_objects.end())
        Logger::logMessage(0, wxString(caller) + " - object is already exist " + name);
    m_objects[name] = object;
}
