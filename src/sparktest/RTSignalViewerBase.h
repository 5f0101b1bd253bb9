#pragma once

#include "realtime/RTDataViewerBase.h"

// The base of the spark tester's signal viewers: their only work is refresh. Each concrete
// viewer unregisters itself from its manager in its own destructor.
class RTSignalViewerBase : public RTDataViewerBase
{
public:
    RTSignalViewerBase();
    ~RTSignalViewerBase() override;

    void reserved() override {}
    // A signal viewer requests no symbols.
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}
};
