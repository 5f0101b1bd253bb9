/*
 * Passes messages for the user to one attached window and keeps catalogue messages back until
 * there is one. The window pointer, the default level and the queue are file-level state without a
 * lock.
 */
#include "foundation/common/UserLog.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/StringHelper.h"

#include <vector>

namespace
{
struct Pending
{
    QuorMessage message;
    int level;
    int flags;
};

// Not owned: clearWindow must run before the window is destroyed, or later calls reach a dead
// object.
UserLogWindowBase* g_window = nullptr;
int g_defaultLevel = 1;
std::vector<Pending> g_queue;

int windowKind(int messageType)
{
    switch (messageType)
    {
    case QuorMessage::MSG_ERROR:
        return 2;
    case QuorMessage::MSG_WARNING:
        return 1;
    default:
        return 0;
    }
}

int effectiveLevel(int level)
{
    // Resolved when a message is shown, so a queued one gets the level given to setWindow.
    return level == UserLog::kDefaultLevel ? g_defaultLevel : level;
}
}

void UserLog::setWindow(UserLogWindowBase* window, int defaultLevel)
{
    g_window = window;
    g_defaultLevel = defaultLevel;
    std::vector<Pending> queued;
    // The queue is emptied before the replay, because logMessage appends to g_queue again when the
    // window passed in is null; the loop must not walk a vector that grows under it.
    queued.swap(g_queue);
    for (const Pending& p : queued)
        logMessage(p.message, p.level, p.flags);
}

void UserLog::clearWindow()
{
    g_window = nullptr;
}

void UserLog::log(int kind, const wxString& text, int level, int flags)
{
    if (g_window)
        g_window->addMessage(kind, StringHelper::escapeHtml(text), effectiveLevel(level), flags);
}

void UserLog::logHtml(int kind, const wxString& html, int level, int flags)
{
    if (g_window)
        g_window->addMessage(kind, html, effectiveLevel(level), flags);
    else
        Logger::log(kind == 2 ? Logger::LEVEL_ERROR : Logger::LEVEL_MESSAGE, html);
}

void UserLog::logMessage(const QuorMessage& message, int level, int flags)
{
    if (!g_window)
    {
        g_queue.push_back({message, level, flags});
        return;
    }
    g_window->addMessage(windowKind(message.getType()), message.getContent(), effectiveLevel(level), flags);
}

void UserLog::logById(const wxString& name, int level, int flags)
{
    logMessage(QuorMessageHashHelper::GetQuorMsg(name), level, flags);
}

void UserLog::clear()
{
    if (g_window)
        g_window->clear();
}

ObserverBase* UserLog::getObserver()
{
    return g_window ? g_window->getObserver() : nullptr;
}
