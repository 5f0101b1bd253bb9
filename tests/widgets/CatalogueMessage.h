#pragma once

#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"

// Puts the message in the program's catalogue unless it is there already.
inline void ensureMessage(const char* name, const char* content)
{
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::getObject("QuorMessageHashClass"));
    // The catalogue lives as long as the program's registry, as the program's does.
    if (catalogue == nullptr)
    {
        catalogue = new QuorMessageHashClass;
        QuorContextHelper::setObject("QuorMessageHashClass", catalogue);
    }
    if (catalogue->find(name) == catalogue->end())
        catalogue->put(new QuorMessage(QuorMessage::MSG_ERROR, name, name, content));
}
