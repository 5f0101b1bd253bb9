#pragma once

#include <wx/string.h>

// What a Refresh/Send/Burn button row asks of the controller behind it.
class StaticControlPanelClientIF
{
public:
    virtual ~StaticControlPanelClientIF() = default;

    virtual void refresh() = 0;
    virtual void send() = 0;
    virtual void burn() = 0;
    virtual void startCalibration() = 0;
    virtual void stopCalibration() = 0;
    virtual void remap() = 0;
    virtual void openMapper() = 0;
    virtual void exportToFile() = 0;
    virtual void importFromFile(const wxString& path) = 0;
    // The kinds of file the Import button offers.
    virtual wxString getImportWildcard() const { return "QuorCfg files (*.quorcfg)|*.quorcfg|Any files (*.*)|*.*"; }
    virtual void previousDialog() = 0;
    virtual void nextDialog() = 0;
    virtual bool hasNextDialog() = 0;
    virtual bool hasPreviousDialog() = 0;
};
