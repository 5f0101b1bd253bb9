#pragma once

// For the targets that write SQLite stores. Include it in one file only.

#include "foundation/common/UserLog.h"

// Nothing a run writes has to reach the disk, and SQLite syncs at every commit: waiting for
// the disk would make it a few runs a second. This program's own definitions take the place
// of the C library's for SQLite too.
extern "C" int fsync(int)
{
    return 0;
}

extern "C" int fdatasync(int)
{
    return 0;
}

// Stores tell the user of a file set aside; with no window the messages would pile up for
// one that never comes.
class DiscardingLogWindow : public UserLogWindowBase
{
public:
    void addMessage(int, const wxString&, int, int) override {}
    void clear() override {}
    ObserverBase* getObserver() override { return nullptr; }
};
