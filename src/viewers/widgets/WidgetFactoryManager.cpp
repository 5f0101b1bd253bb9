/*
 * Keeps a table of factories by name and lets other code reach that table through the context. The
 * registering methods all end in the one taking a name and a factory, so its rules hold for each
 * of them.
 */
#include "viewers/widgets/WidgetFactoryManager.h"

#include "foundation/common/QuorContext.h"
#include "viewers/widgets/WidgetFactoryBase.h"

wxIMPLEMENT_DYNAMIC_CLASS(WidgetFactoryManager, wxObject);

void WidgetFactoryManager::registerFactory(const wxString& name, WidgetFactoryBase* factory)
{
    // A stored null would look the same as an unknown name to callers of getFactory.
    if (factory == nullptr)
        return;
    m_factories[name] = factory;
}

void WidgetFactoryManager::registerFactories(const WidgetFactoryHash& factories)
{
    for (const auto& entry : factories)
        registerFactory(entry.first, entry.second);
}

void WidgetFactoryManager::registerFactory(WidgetFactoryBase* factory)
{
    if (factory == nullptr || factory->GetClassInfo() == nullptr)
        return;
    // A factory class without its own wxWidgets class macros reports its base's name, so two such
    // classes would replace each other.
    registerFactory(wxString(factory->GetClassInfo()->GetClassName()), factory);
}

WidgetFactoryBase* WidgetFactoryManager::getFactory(const wxString& name)
{
    // Uses find because operator[] would add a null entry for an unknown name.
    const WidgetFactoryHash::const_iterator found = m_factories.find(name);
    return found != m_factories.end() ? found->second : nullptr;
}

void WidgetFactoryManager::publish(QuorContext* context)
{
    if (context != nullptr)
        context->setObject(this);
}

WidgetFactoryManager* WidgetFactoryManager::fromContext(QuorContext* context)
{
    if (context == nullptr)
        return nullptr;
    return wxDynamicCast(context->getObject(wxS("WidgetFactoryManager")), WidgetFactoryManager);
}
