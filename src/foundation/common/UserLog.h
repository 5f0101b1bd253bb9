#pragma once

#include "foundation/common/QuorMessage.h"

#include <wx/string.h>

class ObserverBase;

// What the user log window does for the facade; the window itself lives in a GUI area.
class UserLogWindowBase
{
public:
    virtual ~UserLogWindowBase() = default;
    // kind: 0 information, 1 warning, 2 error. The text is HTML.
    virtual void addMessage(int kind, const wxString& text, int level, int flags) = 0;
    virtual void clear() = 0;
    // The window's listener side, for attaching it to a subject.
    virtual ObserverBase* getObserver() = 0;
};

// Messages meant for the user. Catalogue messages wait in a queue until a window is attached;
// plain texts without a window are dropped. GUI thread only.
class UserLog
{
public:
    // Level 5 stands for the window's default level.
    static constexpr int kDefaultLevel = 5;
    // An entry's kind, which picks its icon; any other number shows as information.
    enum Kind : int
    {
        KIND_INFO = 0,
        KIND_WARNING = 1,
        KIND_ERROR = 2,
        // A save or other success; shows as information.
        KIND_SUCCESS = 4,
    };

    // Attaches the window and shows what was queued, oldest first.
    static void setWindow(UserLogWindowBase* window, int defaultLevel);
    static void clearWindow();

    // A plain text: it shows as written, markup included.
    static void log(int kind, const wxString& text, int level = kDefaultLevel, int flags = 0);
    // Mark-up the program wrote itself, any outside text in it already escaped; the program
    // log has it when no window is there.
    static void logHtml(int kind, const wxString& html, int level = kDefaultLevel, int flags = 0);
    // The message's long text, which is HTML.
    static void logMessage(const QuorMessage& message, int level = kDefaultLevel, int flags = 0);
    // The catalogue message of that name (the catalogue's own message for a missing name).
    static void logById(const wxString& name, int level = kDefaultLevel, int flags = 0);
    static void clear();
    // Null without a window.
    static ObserverBase* getObserver();

private:
    UserLog() = delete;
};
