#pragma once

#include <wx/thread.h>

// The two conditions of one ring: the consumer sleeps on not-empty, the producer on not-full.
// Each condition has its own mutex; nothing here holds both.
class SyncObj
{
public:
    SyncObj();
    virtual ~SyncObj();

    SyncObj(const SyncObj&) = delete;
    SyncObj& operator=(const SyncObj&) = delete;

    wxCondition& getNotEmpty() { return m_notEmpty; }
    wxCondition& getNotFull() { return m_notFull; }
    wxMutex& getNotEmptyMutex() { return m_notEmptyMutex; }
    wxMutex& getNotFullMutex() { return m_notFullMutex; }

private:
    // The mutexes come first: a condition is bound to its mutex when it is built.
    wxMutex m_notEmptyMutex;
    wxMutex m_notFullMutex;
    wxCondition m_notEmpty;
    wxCondition m_notFull;
};
