#pragma once

#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include <wx/string.h>

#include <vector>

class ConfigValidatorViewerBase;
class FirmwareInfo;
class STDataModelBase;
class wxWindow;

// What every validator shares: the firmware identity and its result viewers; plus the
// one-shot sanity check with its message window.
class ConfigValidatorBase
{
public:
    // Message window of the sanity check: shown, shown only for channel problems, destroyed.
    enum DisplayMode
    {
        SHOW_ALWAYS = 0,
        SHOW_ON_CHANNEL_PROBLEMS = 1,
        SHOW_NEVER = 2
    };

    ConfigValidatorBase();
    ConfigValidatorBase(const ConfigValidatorBase&) = delete;
    ConfigValidatorBase& operator=(const ConfigValidatorBase&) = delete;
    virtual ~ConfigValidatorBase() = default;

    virtual void validateModel(STDataModelBase* model) = 0;

    // Not owned; a viewer registered twice is kept once.
    void addViewer(ConfigValidatorViewerBase* viewer);
    void removeViewer(ConfigValidatorViewerBase* viewer);

    // The rule file of a device kind; empty for kinds without one.
    static wxString criteriaFileFor(int deviceKind);
    // The "Config Sanity check": 0 when it could not run, else the button state.
    static int validate(FirmwareInfo* firmwareIdentity, STDataModelBase* model, wxWindow* parent, int mode);

protected:
    FirmwareInfo* m_info = nullptr;
    std::vector<ConfigValidatorViewerBase*> m_viewers;
};
