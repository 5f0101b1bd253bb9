#pragma once

#include "common/ObserverBase.h"

#include <wx/frame.h>

class SessionSelectPanel;

// The project chooser alone in a frame; it hears the choice and acts on none. Made hidden.
class SessionSelectFrame : public wxFrame, public ObserverBase
{
public:
    SessionSelectFrame(wxWindow* parent, wxWindowID id, const wxString& title);
    ~SessionSelectFrame() override;

    SessionSelectPanel* getSessionPanel() const { return m_sessionPanel; }

    void notify(int /*value*/) override {}
    void notify(int /*value*/, int /*total*/) override {}
    void notify(const wxString& /*text*/) override {}
    void notify(const wxString& /*title*/, const wxString& /*message*/, int /*maximum*/) override {}
    using ObserverBase::notify;

private:
    SessionSelectPanel* m_sessionPanel = nullptr;
};
