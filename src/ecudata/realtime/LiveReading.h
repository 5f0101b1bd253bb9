#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/DoubleHashSlot.h"
#include "foundation/common/LiveValue.h"

#include <wx/string.h>

// The one way a viewer reads a live channel out of the values pushed to it
// (RTDataViewerBase::refresh). Whether the channel's source (the ECU, the GPS receiver) is live
// is settled before the push: the decoder and RTDataMgrBase::withdrawValues leave
// LiveValue::kNone for a channel whose source is lost or never gave it. Read through here, a
// viewer gets either a live reading or exactly that mark, never a leftover below it; what it
// shows for the mark is its own ("N/A", no point, no arrow). A test walks every viewer's
// refresh to hold that none reads the map some other way.
class LiveReading
{
public:
    // False when the push does not carry the name (the viewer keeps what it has); else the
    // reading, or LiveValue::kNone when its source is not live.
    static bool read(const DoubleHash* values, const wxString& name, double& into)
    {
        if (values == nullptr)
            return false;
        const DoubleHash::const_iterator found = values->find(name);
        if (found == values->end())
            return false;
        into = settled(found->second);
        return true;
    }
    // The reading, or LiveValue::kNone when the push lacks the name or its source is lost.
    static double value(const DoubleHash* values, const wxString& name)
    {
        double into = LiveValue::kNone;
        read(values, name, into);
        return into;
    }
    // For a viewer that leaves the names it reads in the map for the viewers served after it:
    // a name the push lacks is added with 0 and reads 0.
    static double valueOrAdded(DoubleHash* values, const wxString& name)
    {
        double into = 0.0;
        if (values != nullptr && !read(values, name, into))
            (*values)[name] = 0.0;
        return into;
    }
    static bool isLive(const DoubleHash* values, const wxString& name)
    {
        return LiveValue::isLive(value(values, name));
    }
    // A value of the map as a viewer may show it.
    static double settled(double value) { return LiveValue::isLive(value) ? value : LiveValue::kNone; }

    // For a viewer that reads the same name on every frame: the entry is looked up again only
    // when the map's keys change. One thread at a time.
    class Slot
    {
    public:
        bool read(DoubleHash& values, const wxString& name, double& into)
        {
            const double* entry = m_slot.find(values, name);
            if (entry == nullptr)
                return false;
            into = settled(*entry);
            return true;
        }
        void forget() { m_slot.forget(); }

    private:
        DoubleHashSlot m_slot;
    };
};
