/*
 * Stands in as the user log's window from construction to destruction and collects the message
 * texts in order, so a test can look them up.
 */
#pragma once

#include "foundation/common/UserLog.h"

#include <wx/string.h>

#include <algorithm>
#include <vector>

// Keeps what reaches the user log window; takes the window over while it lives.
class UserLogLines : public UserLogWindowBase
{
public:
    UserLogLines() { UserLog::setWindow(this, 5); }
    ~UserLogLines() override { UserLog::clearWindow(); }
    UserLogLines(const UserLogLines&) = delete;
    UserLogLines& operator=(const UserLogLines&) = delete;

    // Only the text is kept; the three numbers are dropped, and has() matches whole texts.
    void addMessage(int, const wxString& text, int, int) override { lines.push_back(text); }
    void clear() override { lines.clear(); }
    ObserverBase* getObserver() override { return nullptr; }
    bool has(const wxString& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }

    std::vector<wxString> lines;
};
