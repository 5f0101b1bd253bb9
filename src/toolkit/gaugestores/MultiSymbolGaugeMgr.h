#pragma once

// Declared beside the profile store; nothing creates it.
class MultiSymbolGaugeMgr
{
public:
    virtual ~MultiSymbolGaugeMgr() = default;
};
