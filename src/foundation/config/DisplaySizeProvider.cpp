#include "foundation/config/DisplaySizeProvider.h"

#include <utility>

namespace
{
DisplaySizeProvider::Lookup& installed()
{
    static DisplaySizeProvider::Lookup lookup;
    return lookup;
}
}

void DisplaySizeProvider::set(Lookup lookup)
{
    installed() = std::move(lookup);
}

wxSize DisplaySizeProvider::get()
{
    const Lookup& lookup = installed();
    return lookup ? lookup() : wxSize(0, 0);
}
