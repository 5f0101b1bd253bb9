#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CommandRequestBase;
class ConfigValidator;
class GaugeDescManager;
class MTConfigData;
class RTDataMgrBase;
class STDataMgrBase;
class UserDialogFrameIF;
class UserDialogStepIF;
class wxObject;
class wxWindow;

// Everything a frame's content may need, handed over by the user-dialog manager.
struct UserDialogFrameServices
{
    wxWindow* parent = nullptr;
    ConfigValidator* validator = nullptr;
    UserDialogStepIF* dialogManager = nullptr;
    MTConfigData* description = nullptr;
    STDataMgrBase* dataMgr = nullptr;
    RTDataMgrBase* rtDataMgr = nullptr;
    CommandRequestBase* commandTarget = nullptr;
    GaugeDescManager* gaugeDescMgr = nullptr;
    wxString firmwareVersion;
    // Copied into the frame for the kinds that take parameters.
    wxArrayString dialogParams;
};

// Builds the frame of a description's dialog by the kind of its descriptor; implemented
// where the frames live, above the manager's area.
class UserDialogFrameFactoryIF
{
public:
    virtual ~UserDialogFrameFactoryIF() = default;

    // Opens the stores the frames keep their state in ahead of the first frame; the main
    // window asks once it is up. Nothing by default.
    virtual void openStores() {}

    // Null for a kind it cannot build: nothing is opened then.
    virtual UserDialogFrameIF* createDialogFrame(wxObject* descriptor, const UserDialogFrameServices& services) = 0;
};
