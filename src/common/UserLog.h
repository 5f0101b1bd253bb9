#pragma once

#include "common/QuorMessage.h"

#include <wx/string.h>

// What the user log window does for the facade; the window itself lives in a GUI area.
class UserLogWindowBase
{
public:
    virtual ~UserLogWindowBase() = default;
    // kind: 0 information, 1 warning, 2 error.
    virtual void addMessage(int kind, const wxString& text, int level, int flags) = 0;
};

// Messages meant for the user. Catalogue messages wait in a queue until a window is attached;
// plain texts without a window are dropped. GUI thread only.
class UserLog
{
public:
    // Level 5 stands for the window's default level.
    static constexpr int kDefaultLevel = 5;

    // Attaches the window and shows what was queued, oldest first.
    static void setWindow(UserLogWindowBase* window, int defaultLevel);
    static void clearWindow();

    static void log(int kind, const wxString& text, int level = kDefaultLevel, int flags = 0);
    static void logMessage(const QuorMessage& message, int level = kDefaultLevel, int flags = 0);

private:
    UserLog() = delete;
};
