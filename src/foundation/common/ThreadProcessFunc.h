#pragma once

#include "foundation/common/ProcessBase.h"
#include "foundation/common/wxVariantHash.h"

// Runs one member function of the owner on a worker thread with a parameter record of its
// own; the same record goes to every pass, so a pass can leave state for the next.
template <typename T>
class ThreadProcessFunc : public ProcessBase
{
public:
    using WorkerFunction = bool (T::*)(wxVariantHash&);

    ThreadProcessFunc(T* owner, WorkerFunction function, const wxVariantHash& parameters)
        : m_owner(owner), m_function(function), m_parameters(parameters)
    {
    }

    // The thread must be gone before the record it reads is released.
    ~ThreadProcessFunc() override
    {
        if (isRunning())
            kill();
    }

    bool process() override { return (m_owner->*m_function)(m_parameters); }
    void reset() override {}
    void finished() override {}

    const wxVariantHash& getParameters() const { return m_parameters; }

private:
    T* m_owner;
    WorkerFunction m_function;
    wxVariantHash m_parameters;
};
