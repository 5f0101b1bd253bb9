#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

class Histogram;

// The base of the spark tester's signal viewers: their only work is refresh, which runs on
// the consumer thread and so only posts to the viewer's own window. Each concrete viewer
// unregisters itself from its manager in its own destructor.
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

    // The signal processing's histogram, not owned and only read; none until whoever creates
    // the viewer hands one over.
    const Histogram* m_histogram = nullptr;
};
