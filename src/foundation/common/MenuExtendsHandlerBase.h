#pragma once

class wxMenu;
class wxObject;

// Lets a component add its own entries to a context menu that another component builds.
class MenuExtendsHandlerBase
{
public:
    virtual ~MenuExtendsHandlerBase() = default;

    // Adds entries to the menu built for the given object.
    virtual void extendMenu(wxMenu* menu, wxObject* target) = 0;
};
