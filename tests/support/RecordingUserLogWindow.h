#pragma once

#include "foundation/common/UserLog.h"

#include <cstddef>
#include <utility>
#include <vector>

// A user log window that keeps each message with its kind (0 information, 1 warning, 2 error).
class RecordingUserLogWindow : public UserLogWindowBase
{
public:
    void addMessage(int kind, const wxString& text, int, int) override { m_lines.emplace_back(kind, text); }
    void clear() override { m_lines.clear(); }
    ObserverBase* getObserver() override { return nullptr; }

    size_t countContaining(const wxString& text) const
    {
        size_t count = 0;
        for (const auto& line : m_lines)
            count += line.second.Contains(text) ? 1 : 0;
        return count;
    }

    std::vector<std::pair<int, wxString>> m_lines;
};
