#pragma once

#include <wx/frame.h>

class ConfigBase;
class ConfigEditPanel;
class SessionSelectPanel;

// The project parameter editor: a session choice over an edit panel of the parameters. It
// shows "/defaultparams/" until a session is chosen, then that session's "params" group.
class ConfigEditFrame : public wxFrame
{
public:
    ConfigEditFrame(ConfigBase* config, wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_FRAME_STYLE);
    ~ConfigEditFrame() override;

    ConfigEditPanel* getEditPanel() const { return m_editPanel; }
    SessionSelectPanel* getSessionPanel() const { return m_sessionPanel; }

private:
    ConfigEditPanel* m_editPanel;
    SessionSelectPanel* m_sessionPanel;
};
