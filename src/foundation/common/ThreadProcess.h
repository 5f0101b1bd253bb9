#pragma once

#include "foundation/common/ProcessBase.h"

// Runs the owner's threadProcess() on a worker thread, pass after pass, until it returns
// false. The owner outlives the process and guards what its worker method touches.
template <typename T>
class ThreadProcess : public ProcessBase
{
public:
    explicit ThreadProcess(T* owner) : m_owner(owner) {}

    bool process() override { return m_owner->threadProcess(); }
    void reset() override {}
    void finished() override {}

private:
    T* m_owner;
};
