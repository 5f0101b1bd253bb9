#pragma once

class FirmwareInfo;
class GeneralConfigFrame;
class wxWindow;

// The small settings pages over k5gui.cfg. Each opens a modeless frame on the parent and
// returns it at once.
GeneralConfigFrame* showEnvironmentConfigDialog(wxWindow* parent);
GeneralConfigFrame* showDefaultProtocolConfigDialog(wxWindow* parent);
// At most one is open: a second call focuses the open one and returns it.
GeneralConfigFrame* showGPSConfigDialog(wxWindow* parent);
// The description-file page of the main window's Inifile command.
GeneralConfigFrame* showIniFileConfigDialog(wxWindow* parent);
// The option flags shown are the identity's; without one, those of the current input.
GeneralConfigFrame* showParametersConfigDialog(wxWindow* parent, const FirmwareInfo* identity = nullptr);
GeneralConfigFrame* showTorqueConfigDialog(wxWindow* parent);

// "Not applied until QuorTune restart!"
extern const char* const kRestartNote;
