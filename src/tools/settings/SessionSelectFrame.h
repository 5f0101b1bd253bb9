#pragma once

#include "foundation/common/ObserverBase.h"

#include <wx/frame.h>

class SessionSelectPanel;
class wxStaticText;

// The project chooser alone in a frame; it hears the choice and acts on none. Made hidden.
// With no project stored it says so under the empty chooser.
class SessionSelectFrame : public wxFrame, public ObserverBase
{
public:
    SessionSelectFrame(wxWindow* parent, wxWindowID id, const wxString& title);
    ~SessionSelectFrame() override;

    SessionSelectPanel* getSessionPanel() const { return m_sessionPanel; }
    // Null while there are projects to choose.
    wxStaticText* getEmptyNote() const { return m_emptyNote; }

    void notify(int /*value*/) override {}
    void notify(int /*value*/, int /*total*/) override {}
    void notify(const wxString& /*text*/) override {}
    void notify(const wxString& /*title*/, const wxString& /*message*/, int /*maximum*/) override {}
    using ObserverBase::notify;

private:
    SessionSelectPanel* m_sessionPanel = nullptr;
    wxStaticText* m_emptyNote = nullptr;
};
