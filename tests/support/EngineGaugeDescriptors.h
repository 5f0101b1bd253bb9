#pragma once

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include <wx/string.h>

// The description the widget tests share: rpm, map and clt, four gauge descriptors ("first"
// of its own type, one for rpm, two for kpa) and the symbol record of each type.
class EngineGaugeDescriptors
{
public:
    static QUORGaugeDesc* descriptor(const wxString& name, const wxString& type)
    {
        auto* d = new QUORGaugeDesc;
        d->setName(name);
        d->setType(type);
        return d;
    }

    // Adds the symbols to the data; the caller owns the store.
    static GaugeDescManager* create(MTConfigData& data)
    {
        data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        data.addSymbol(Symbol::newConstant("map", 0, 2));
        data.addSymbol(Symbol::newConstant("clt", 0, 4));
        auto* descriptors = new GaugeDescManager(&data);
        descriptors->AddGaugeDescriptor(descriptor("first", "volts"));
        descriptors->AddGaugeDescriptor(descriptor("engine speed", "rpm"));
        descriptors->AddGaugeDescriptor(descriptor("pressure", "kpa"));
        descriptors->AddGaugeDescriptor(descriptor("pressure 2", "kpa"));
        descriptors->setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
        descriptors->setSymbolRecord({"kpa", "map", "Manifold pressure", "engine"});
        descriptors->setSymbolRecord({"temp", "clt", "Coolant", "engine"});
        return descriptors;
    }
};
