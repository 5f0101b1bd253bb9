#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    // Type lists name gauge types; without the table every name would be unknown.
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
    return 0;
}

// "GDDesc.xml" as bytes: whatever it holds, every item must carry only ids of the type table,
// and a refused text must leave no items behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GDDescItem*> items;
    const bool accepted = GaugeDescManager::parseGDDesc(text, items);
    if (!accepted && !items.empty())
        __builtin_trap();
    for (GDDescItem* item : items)
    {
        if (item == nullptr)
            __builtin_trap();
        for (size_t i = 0; i < item->valid.size(); ++i)
            if (GaugeSetIO::typeName(item->valid[i]).empty())
                __builtin_trap();
        delete item;
    }
    return 0;
}
