#pragma once

#include "ecudata/staticdata/STDataViewerBase.h"

// Counts the refreshes the configuration manager hands to its viewers.
class RefreshProbe : public STDataViewerBase
{
public:
    ~RefreshProbe() override { detachFromDataMgr(); }
    void update() override { ++updates; }
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    int updates = 0;
};
