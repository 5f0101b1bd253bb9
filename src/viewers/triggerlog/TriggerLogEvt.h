#pragma once

#include "viewers/triggerlog/TriggerLog.h"

#include <wx/dynarray.h>

#include <cstdint>

class wxEvtHandler;

// The trigger log of a stream that comes byte by byte: it collects a frame up to its end
// byte, decodes it as a saved log is decoded, counts it, and posts it to the window its
// frames are meant for.
class TriggerLogEvt : public TriggerLog
{
public:
    // The target is not owned and may be null.
    explicit TriggerLogEvt(wxEvtHandler* eventTarget);
    ~TriggerLogEvt() override;

    // At the end byte the collected frame is decoded and counted, and a frame of a type
    // (at most 255) is posted to the target; a frame with a bad escape pair is dropped
    // uncounted. Either way the next frame starts empty.
    void addByte(uint8_t byte);

    void reset() override;
    // Drops the bytes of an unfinished frame.
    void clearFrame() { m_frameBytes.Clear(); }
    using ObserverBase::notify;
    // Whatever the value: the target is going, nothing is meant for it any more.
    void notify(int value) override;

    wxEvtHandler* getEventTarget() const { return m_eventTarget; }
    // The escaped bytes of the frame being collected.
    const wxArrayInt& getFrameBytes() const { return m_frameBytes; }

protected:
    wxEvtHandler* m_eventTarget;

private:
    void endFrame();

    wxArrayInt m_frameBytes;
    wxArrayInt m_scratch;
};
