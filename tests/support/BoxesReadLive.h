#pragma once

#include "toolkit/bitmapcanvas/bcMessageDialog.h"

#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

// Message boxes read for a while before the user answers them (Yes where one asks, else OK),
// with the count of the live frames the window had meanwhile: a box that an ECU operation
// shows once it is over waits with the ECU's live data flowing. Other dialogs are left to
// the hooks registered before this one.
class BoxesReadLive : public wxModalDialogHook
{
public:
    struct Box
    {
        wxString text;
        wxString caption;
        // Live frames while the box waited; counted once it is answered.
        unsigned frames = 0;
    };

    BoxesReadLive(std::function<unsigned()> liveFrames, int readingMs)
        : m_liveFrames(std::move(liveFrames)), m_readingMs(readingMs)
    {
        Register();
    }
    ~BoxesReadLive() override { Unregister(); }

    // In the order the boxes came; one that comes while another waits follows it.
    std::vector<Box> boxes;
    // The box is answered at once, unread, when this says so of its text.
    std::function<bool(const wxString&)> answerAtOnce;

    // The first box whose text starts with the text; null when none came.
    const Box* startingWith(const wxString& start) const
    {
        for (const Box& box : boxes)
            if (box.text.StartsWith(start))
                return &box;
        return nullptr;
    }
    std::string all() const
    {
        std::string text;
        for (const Box& box : boxes)
            text += "[" + box.caption.ToStdString() + ": " + box.text.ToStdString() + " | " +
                    std::to_string(box.frames) + " frames]\n";
        return text;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        int answer = wxID_NONE;
        wxString text;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            text = box->GetMessage();
            answer = (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        else if (auto* canvasBox = dynamic_cast<bcMessageDialog*>(dialog))
        {
            text = canvasBox->getMessage();
            answer = wxID_OK;
        }
        if (answer == wxID_NONE)
            return wxID_NONE;
        const size_t index = boxes.size();
        boxes.push_back({text, dialog->GetTitle(), 0});
        if (answerAtOnce && answerAtOnce(text))
            return answer;
        const unsigned before = m_liveFrames();
        readFor(m_readingMs);
        boxes[index].frames = m_liveFrames() - before;
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    // The GUI loop runs for the time, as the box's own loop does while the user reads it.
    static void readFor(int ms)
    {
        wxGUIEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(ms);
        loop.Run();
    }

    std::function<unsigned()> m_liveFrames;
    int m_readingMs;
};
