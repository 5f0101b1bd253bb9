#pragma once

#include <wx/defs.h>
#include <wx/timer.h>
#include <wx/window.h>

// Cancels every modal dialog of the class that comes up while it lives, and counts them.
// Polls from a timer, so each dialog really runs its modal loop before it is ended.
template <class Dialog>
class CancelEvery : public wxTimer
{
public:
    CancelEvery() { Start(20); }
    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<Dialog*>(w))
                if (d->IsModal())
                {
                    ++count;
                    d->EndModal(wxID_CANCEL);
                }
    }
    int count = 0;
};
