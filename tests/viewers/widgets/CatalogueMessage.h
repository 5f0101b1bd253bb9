#pragma once

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "viewers/widgets/GaugeSetIO.h"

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

// A catalogue of its own, made once for the test program, with the warnings a widget shows
// for a symbol or a descriptor it cannot find.
inline QuorMessageHashClass* installCatalogue()
{
    static QuorMessageHashClass* messages = [] {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* created = new QuorMessageHashClass;
        QuorContextHelper::setObject("QuorMessageHashClass", created);
        created->put(new QuorMessage(QuorMessage::MSG_WARNING, "symbol_not_found_1", "symbol missing",
                                     "symbol_not_found_1: $symbol "));
        created->put(new QuorMessage(QuorMessage::MSG_WARNING, "gdesc_not_found_1", "descriptor missing",
                                     "gdesc_not_found_1"));
        created->put(new QuorMessage(QuorMessage::MSG_WARNING, "gdesc_not_found_2", "descriptor missing",
                                     "gdesc_not_found_2: $descname of $gauge_id "));
        return created;
    }();
    // A test that emptied the registry gets the same catalogue back.
    if (QuorContextHelper::getObject("QuorMessageHashClass") == nullptr)
        QuorContextHelper::setObject("QuorMessageHashClass", messages);
    return messages;
}

// The registry as the main window fills it before it makes a widget: the catalogue, and the
// gauge types and default properties a widget keeps its settings under.
inline void installWidgetRegistry()
{
    installCatalogue();
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
}
