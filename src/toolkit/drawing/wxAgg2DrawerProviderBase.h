#pragma once

class wxAgg2;

// Something that knows how to paint onto a whole drawing context, e.g. a border.
class wxAgg2DrawerProviderBase
{
public:
    wxAgg2DrawerProviderBase() = default;
    virtual ~wxAgg2DrawerProviderBase() = default;

    // True when it painted.
    virtual bool draw(wxAgg2* context) = 0;
};
