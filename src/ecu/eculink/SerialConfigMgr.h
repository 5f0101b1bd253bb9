#pragma once

#include "foundation/config/ConfigMgrBase.h"

class SerialConfig;

// One serial-port entry (port, baudrate, enabled) of k5gui.cfg in a group named at
// construction: "/" for the ECU, "/gps" for the GPS receiver, "/aimsettings" for the AiM dash.
class SerialConfigMgr : public ConfigMgrBase
{
public:
    SerialConfigMgr(ConfigFile* file, const wxString& group) : ConfigMgrBase(file), m_group(group) {}

    // The record must be a SerialConfig.
    void load(wxObject* record) override;
    // Writes the file at once and leaves the current group at the root.
    bool save(wxObject* record) override;
    // Reads the entry of any group into the record; the current group stays as it was.
    void getConfig(const wxString& group, SerialConfig& config);

private:
    wxString m_group;
};
