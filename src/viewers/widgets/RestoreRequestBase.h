#pragma once

// The tray icon's request to bring the program's windows back, as the floating carriers read
// and clear it when they are activated.
class RestoreRequestBase
{
public:
    virtual ~RestoreRequestBase() = default;
    virtual bool IsRestored() const = 0;
    virtual void setRestored(bool restored) = 0;
};
