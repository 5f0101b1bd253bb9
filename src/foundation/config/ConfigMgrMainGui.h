#pragma once

#include "foundation/config/ConfigMgrBase.h"

class MainGuiConfig;

// The main window's state (MainGuiConfig) in gui.cfg: geometry and flags in
// "/layout/maingui", the docking perspective in a group per device kind.
class ConfigMgrMainGui : public ConfigMgrBase
{
public:
    explicit ConfigMgrMainGui(ConfigFile* file) : ConfigMgrBase(file) {}

    // The perspective is read only when the record's device kind is not -1.
    void load(wxObject* record) override;
    // A non-empty perspective goes to the kind's layout group, where the current group ends.
    bool save(wxObject* record) override;

    // "/layout/k5" for kind 1, "/layout/orbel" for 2, "/layout/default" for any other.
    static wxString getLayoutPath(int deviceType);

    // Writes fullscreen, then maximized only when not full screen, then the geometry only when
    // neither: a maximised or full-screen window keeps the restored geometry stored earlier.
    // Leaves the current group at the group; nothing is saved yet.
    static void writeWindowState(ConfigFile& file, const wxString& group, const MainGuiConfig& config);
};
