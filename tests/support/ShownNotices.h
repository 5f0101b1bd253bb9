#pragma once

#include "toolkit/bitmapcanvas/InfoWindow.h"

#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

// Every notice that shows while it lives, once each, looked for at each tick of a short timer.
class ShownNotices : public wxTimer
{
public:
    struct Notice
    {
        wxString title;
        wxString message;
        InfoWindow::Kind kind;
    };

    ShownNotices() { Start(10); }
    void Notify() override
    {
        // Known by weak references: a notice that went between two ticks can leave its address
        // to the next one, which is new all the same.
        std::vector<wxWeakRef<InfoWindow>> live;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* notice = dynamic_cast<InfoWindow*>(w))
            {
                live.emplace_back(notice);
                const bool known = std::any_of(m_live.begin(), m_live.end(),
                                               [notice](const wxWeakRef<InfoWindow>& was) { return was == notice; });
                if (!known)
                    seen.push_back({static_cast<wxStaticText*>(notice->getTitleText())->GetLabel(),
                                    notice->getMessage(), notice->getKind()});
            }
        m_live.swap(live);
    }

    size_t count(const wxString& message) const
    {
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const Notice& notice) { return notice.message == message; }));
    }
    const Notice* find(const wxString& message) const
    {
        for (const Notice& notice : seen)
            if (notice.message == message)
                return &notice;
        return nullptr;
    }
    // Each message in brackets, for a failure's text.
    std::string messages() const
    {
        std::string all;
        for (const Notice& notice : seen)
            all += " [" + notice.message.ToStdString() + "]";
        return all;
    }
    // The warnings and errors, " [title: message]" each.
    wxString warningsAndErrors() const
    {
        wxString all;
        for (const Notice& notice : seen)
            if (notice.kind != InfoWindow::KIND_INFORMATION)
                all += " [" + notice.title + ": " + notice.message + "]";
        return all;
    }

    std::vector<Notice> seen;

private:
    std::vector<wxWeakRef<InfoWindow>> m_live;
};
