/*
 * Collects the events a loader manager sends while a test pumps the event loop, in the order they
 * arrive, so the test can wait for a number of them and then look at their records.
 */
#pragma once

#include "foundation/events/DownloadingStatusEvent.h"
#include "foundation/maps/ContentLoaderManager.h"
#include "support/EventPump.h"

#include <wx/event.h>

#include <vector>

// What a loader manager posts to its target: results and failure notices, with the event ids.
struct LoadRecorder : wxEvtHandler
{
    struct Event
    {
        int id;
        wxVariantHash record;
        // The key's presence decides; its value is not read.
        bool failed() const { return record.find(ContentLoaderManager::kFailedKey) != record.end(); }
        long number(const char* key) const
        {
            const auto it = record.find(key);
            return it == record.end() ? -1 : it->second.GetLong();
        }
    };
    std::vector<Event> events;

    LoadRecorder()
    {
        Bind(wxEVT_DOWNLOADING_STATUS,
             [this](DownloadingStatusEvent& event) { events.push_back({event.GetId(), event.getValues()}); });
    }
    size_t results() const
    {
        size_t n = 0;
        for (const Event& event : events)
            n += event.failed() ? 0 : 1;
        return n;
    }
    size_t failures() const { return events.size() - results(); }
    // Returns false if fewer than count events came in time; failures count as well as results.
    bool waitFor(size_t count, int ms = 10000)
    {
        return EventPump::until([this, count] { return events.size() >= count; }, ms);
    }
};
