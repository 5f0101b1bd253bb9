#pragma once

// The register of the program's windows, as the floating carriers reach it: it shows again
// the windows hidden to the tray and maximises again those that were.
class WindowRestorerBase
{
public:
    virtual ~WindowRestorerBase() = default;
    virtual void Maximize() = 0;
};
