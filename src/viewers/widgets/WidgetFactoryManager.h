#pragma once

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

class QuorContext;
class WidgetFactoryBase;

WX_DECLARE_STRING_HASH_MAP(WidgetFactoryBase*, WidgetFactoryHash);

// The factories by name, published as "WidgetFactoryManager". The factories are not owned:
// they live as long as the program.
class WidgetFactoryManager : public wxObject
{
public:
    WidgetFactoryManager() = default;
    ~WidgetFactoryManager() override = default;

    // A factory of the same name is replaced.
    virtual void registerFactory(const wxString& name, WidgetFactoryBase* factory);
    virtual void registerFactories(const WidgetFactoryHash& factories);
    // Under its run-time class name.
    virtual void registerFactory(WidgetFactoryBase* factory);
    // Exactly that name, letter case included; null when none.
    virtual WidgetFactoryBase* getFactory(const wxString& name);
    virtual WidgetFactoryHash& getFactories() { return m_factories; }

    // Publishes the registry in the context under its class name.
    void publish(QuorContext* context);
    // The registry published in the context, or null when there is none or it is something else.
    static WidgetFactoryManager* fromContext(QuorContext* context);

private:
    WidgetFactoryHash m_factories;

    wxDECLARE_DYNAMIC_CLASS(WidgetFactoryManager);
};
