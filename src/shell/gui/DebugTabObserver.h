#pragma once

#include "foundation/common/ObserverBase.h"

class wxTextCtrl;

// Appends every text it is told as a line of a text control, in a small fixed-pitch font.
class DebugTabObserver : public ObserverBase
{
public:
    // The control is not owned.
    explicit DebugTabObserver(wxTextCtrl* textCtrl);

    using ObserverBase::notify;
    void notify(int value) override {}
    void notify(int value, int total) override {}
    // An empty text adds nothing, not even a line break.
    void notify(const wxString& text) override;
    void notify(const wxString& title, const wxString& message, int maximum) override {}

    void clear();

protected:
    wxTextCtrl* m_textCtrl;
};
