#pragma once

#include <wx/string.h>

// A class, not a typedef, with this wx build (wxUSE_STD_CONTAINERS is 0), so it can be
// named here without the map's header.
class wxVariantHash;

// The listener side of a notification: each hook does nothing until a listener overrides
// the ones it cares about. A listener is never removed from a subject by itself: its owner
// removes it before destroying it.
class ObserverBase
{
public:
    ObserverBase();
    virtual ~ObserverBase() = default;

    // A number, such as a progress step or a command code.
    virtual void notify(int value) {}
    // Progress as a value and its total, or a number and its kind.
    virtual void notify(int value, int total) {}
    virtual void notify(const wxString& text) {}
    // A code and the subject that sent it, for listeners of several subjects.
    virtual void notify(int code, void* sender) {}
    virtual void notify(wxVariantHash& values) {}
    // A long operation begins: its title, a message and the number of steps.
    virtual void notify(const wxString& title, const wxString& message, int maximum) {}

    // Unique within the process.
    int getId() const { return m_id; }

protected:
    int m_id;
};
