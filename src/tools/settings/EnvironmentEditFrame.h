#pragma once

#include <wx/frame.h>

class ConfigBase;
class ConfigEditPanel;

// An edit panel over "/environment" in a frame of its own.
class EnvironmentEditFrame : public wxFrame
{
public:
    EnvironmentEditFrame(ConfigBase* config, wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_FRAME_STYLE);

    ConfigEditPanel* getEditPanel() const { return m_editPanel; }

private:
    ConfigEditPanel* m_editPanel;
};
