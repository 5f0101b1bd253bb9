#pragma once

#include <wx/thread.h>

// Starts two worker threads half a second apart, the second when it has been given.
class RBController
{
public:
    static constexpr int kStartGapMs = 500;

    // Threads are created and run here and then delete themselves; none is owned.
    explicit RBController(wxThread* first);
    virtual ~RBController() = default;

    RBController(const RBController&) = delete;
    RBController& operator=(const RBController&) = delete;

    void setSecond(wxThread* second);
    void start();

private:
    static void run(wxThread* thread);
    // A slot is emptied as it is read, so no thread is started twice.
    wxThread* take(wxThread*& slot);

    wxMutex m_mutex;
    wxThread* m_first;
    wxThread* m_second = nullptr;
};
