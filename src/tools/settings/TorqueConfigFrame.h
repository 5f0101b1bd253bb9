#pragma once

#include <wx/frame.h>

class ConfigBase;
class ConfigEditPanel;
class SessionSelectPanel;

// The torque and drive-train parameters of a project, with the project chooser above them.
// The frame is made hidden; the caller shows it. The store is not owned.
class TorqueConfigFrame : public wxFrame
{
public:
    TorqueConfigFrame(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config);
    ~TorqueConfigFrame() override;

    SessionSelectPanel* getSessionPanel() const { return m_sessionPanel; }
    ConfigEditPanel* getTorquePanel() const { return m_torquePanel; }
    ConfigEditPanel* getDrivetrainPanel() const { return m_drivetrainPanel; }

private:
    SessionSelectPanel* m_sessionPanel = nullptr;
    ConfigEditPanel* m_torquePanel = nullptr;
    ConfigEditPanel* m_drivetrainPanel = nullptr;
};
