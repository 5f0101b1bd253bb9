// Any bytes fed one at a time to the frame decoder of a live trigger log
// (TriggerLogEvt::addByte). Every frame end counts at most once, every counted frame type is
// posted once to the target and nothing else is, and what follows the last end byte waits in
// the frame buffer. The same bytes then reach a log whose target was forgotten: it counts as
// much and posts nothing.
#include "FuzzSupport.h"

#include "ecu/triggerframes/TriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLogEvt.h"

#include <wx/event.h>

#include <cstddef>
#include <cstdint>

namespace
{
class PostedFrames : public wxEvtHandler
{
public:
    PostedFrames() { Bind(wxEVT_TRIGGER_LOG, &PostedFrames::onFrame, this); }
    size_t count = 0;
    bool typed = true;

private:
    void onFrame(TriggerLogEvent& event)
    {
        ++count;
        typed = typed && event.getFrame().m_type >= 1;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    PostedFrames posted;
    TriggerLogEvt log(&posted);
    TriggerLogEvt forgotten(&posted);
    forgotten.notify(0);
    size_t ends = 0;
    size_t trailing = 0;
    for (size_t i = 0; i < size; ++i)
    {
        log.addByte(data[i]);
        forgotten.addByte(data[i]);
        const bool end = data[i] == 0x7E;
        ends += end ? 1 : 0;
        trailing = end ? 0 : trailing + 1;
    }
    size_t counted = 0;
    size_t typed = 0;
    for (const auto& [result, count] : log.m_frameCounts)
    {
        fuzzCheck(count > 0);
        fuzzCheck((result >= 1 && result <= 255) || (result >= 257 && result <= 259));
        counted += static_cast<size_t>(count);
        typed += result <= 255 ? static_cast<size_t>(count) : 0;
    }
    // One waiting event a call; the toolkit asserts when none is left.
    for (size_t i = 0; i < typed; ++i)
        posted.ProcessPendingEvents();
    fuzzCheck(counted <= ends);
    fuzzCheck(posted.count == typed && posted.typed);
    fuzzCheck(log.getFrameBytes().size() == trailing);
    fuzzCheck(forgotten.m_frameCounts == log.m_frameCounts);
    log.reset();
    fuzzCheck(log.getFrameBytes().empty() && log.m_frameCounts.empty());
    return 0;
}
