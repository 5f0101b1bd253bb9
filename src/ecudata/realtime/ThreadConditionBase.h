#pragma once

#include <wx/thread.h>

// The conditions of the ring-buffer reader thread; all seven share the first mutex.
class ThreadConditionBase
{
public:
    ThreadConditionBase();
    virtual ~ThreadConditionBase();

    ThreadConditionBase(const ThreadConditionBase&) = delete;
    ThreadConditionBase& operator=(const ThreadConditionBase&) = delete;

    wxMutex& getMutex() { return m_mutex1; }
    // 1 to 7.
    wxCondition& getCondition(int number);

private:
    wxMutex m_mutex1;
    wxMutex m_mutex2;
    wxMutex m_mutex3;
    wxCondition m_condition1;
    wxCondition m_condition2;
    wxCondition m_condition3;
    wxCondition m_condition4;
    wxCondition m_condition5;
    wxCondition m_condition6;
    wxCondition m_condition7;
};
