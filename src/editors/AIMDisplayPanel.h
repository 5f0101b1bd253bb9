#pragma once

#include "common/AIMCustomValues.h"
#include "common/AimDisplayVocabulary.h"
#include "editors/StaticViewersController.h"

#include <wx/panel.h>

class CommandRequestBase;
class RTDataMgrBase;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;

// The built-in panel of the settings of the Orbel main display. So far an empty panel whose
// controller the frame takes, so the panel opens, steps and closes like any other dialog.
class AIMDisplayPanel : public wxPanel
{
public:
    AIMDisplayPanel(wxWindow* parent, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, SymbolMgr* symbolIndex,
                    SymbolMgr* symbols, int versionMajor, int versionMinor, int versionBuild,
                    CommandRequestBase* commandTarget, UserDialogStepIF* dialogManager);

    StaticViewersController* getViewersController() { return &m_controller; }

    // The display's vocabulary, which needs no panel.
    static AIMCustomValues getAimValueKind(const wxString& modeName)
    {
        return AimDisplayVocabulary::getAimValueKind(modeName);
    }
    static wxString formatSegmentValue(double value, bool top, int dotPosition)
    {
        return AimDisplayVocabulary::formatSegmentValue(value, top, dotPosition);
    }

private:
    StaticViewersController m_controller;
};
