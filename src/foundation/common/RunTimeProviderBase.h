#pragma once

// What the application object tells lower areas about the run: reports made far from it
// reach it through this interface instead of through the application's own class.
class RunTimeProviderBase
{
public:
    virtual ~RunTimeProviderBase() = default;
    // Milliseconds since the program started.
    virtual long getRunTime() const = 0;
};
