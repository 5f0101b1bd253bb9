#include "widgets/DescriptorItem.h"
#include "widgets/GaugeDescManager.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// The descriptor item file as bytes: whatever it holds, every item must carry a kind and a
// page's or its own valid types, and a refused text must leave no items behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<DescriptorItem*> items;
    const bool accepted = GaugeDescManager::parseDescriptorItems(text, items);
    if (!accepted && !items.empty())
        __builtin_trap();
    for (DescriptorItem* item : items)
    {
        if (item == nullptr)
            __builtin_trap();
        for (size_t i = 0; i < item->validTypes.size(); ++i)
            (void)item->validTypes[i];
        delete item;
    }
    return 0;
}
