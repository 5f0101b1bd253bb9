#include "foundation/common/QuorContextHelper.h"

#include "foundation/common/QuorContext.h"

void QuorContextHelper::setObject(wxObject* object)
{
    if (QuorContext* context = QuorContext::getInstance())
        context->setObject(object);
}

void QuorContextHelper::setObject(const wxString& name, wxObject* object)
{
    if (QuorContext* context = QuorContext::getInstance())
        context->setObject(name, object);
}

wxObject* QuorContextHelper::initObject(const wxString& className)
{
    QuorContext* context = QuorContext::getInstance();
    return context ? context->initObject(className) : nullptr;
}

wxObject* QuorContextHelper::getObject(const wxString& name)
{
    QuorContext* context = QuorContext::getInstance();
    return context ? context->getObject(name) : nullptr;
}
