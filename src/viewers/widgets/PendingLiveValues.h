#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/event.h>
#include <wx/thread.h>

// Live values a worker thread leaves for a widget: merged under a lock until the GUI thread
// takes them, so a widget never touches its window off that thread and queues one hand-over
// at a time.
class PendingLiveValues
{
public:
    // Merges the values in; true when the caller must queue the hand-over (none is queued).
    bool add(const DoubleHash& values);
    // Everything merged since the last take; the next add queues a hand-over again.
    DoubleHash take();

    // The live-value road of a widget: on the GUI thread the values go to deliver at once;
    // from a worker they are merged and one hand-over is queued to the widget, which then
    // delivers what was merged.
    template <class Widget, class Deliver>
    void handOver(Widget* widget, const DoubleHash& values, Deliver deliver)
    {
        if (wxThread::IsMain())
        {
            deliver(values);
            return;
        }
        if (add(values))
            widget->CallAfter([this, deliver] {
                const DoubleHash merged = take();
                if (!merged.empty())
                    deliver(merged);
            });
    }

    // The same road for a gauge on a carrier: nothing is delivered while its group is being
    // edited, and no values at all is nothing to hand over.
    template <class Widget, class Deliver>
    void handOverOutsideEditMode(Widget* widget, const DoubleHash* values, Deliver deliver)
    {
        if (values == nullptr)
            return;
        const auto deliverOutsideEditMode = [widget, deliver](const DoubleHash& live) {
            auto* group = widget->getGroupManager();
            if (!(group != nullptr && group->isEditMode()))
                deliver(live);
        };
        handOver(widget, *values, deliverOutsideEditMode);
    }

private:
    wxMutex m_lock;
    DoubleHash m_values;
    bool m_queued = false;
};
