#pragma once

#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <map>

class CurveEditor;
class QuorCurveDialogDesc;
class RTDataMgrBase;
class STDataMgrBase;
class SuperCurveDescriptor;
class SymbolMgr;
class UserDialogStepIF;

// The panel of a user-dialog frame that shows one of several curves: the first whose
// condition over the working configuration holds, else the last. Every refresh of the
// configuration image chooses again; a different choice rebuilds the curve editor in place.
// The editor's controller reports under the super curve's name, whichever curve it shows.
class SuperCurveEditor : public wxPanel, public STDataViewerBase
{
public:
    SuperCurveEditor(wxWindow* parent, SuperCurveDescriptor* descriptor,
                     const std::map<wxString, QuorCurveDialogDesc*>* curveDescs, UserDialogStepIF* dialogManager,
                     STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, SymbolMgr* symbolMgr);
    ~SuperCurveEditor() override;

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

    // Nothing for the curve shown or for a name the description lacks.
    void changeToCurve(const wxString& curveName);
    void createCurve(QuorCurveDialogDesc* curve);
    CurveEditor* getCurveEditor() const { return m_curveEditor; }

private:
    SuperCurveDescriptor* m_descriptor;
    const std::map<wxString, QuorCurveDialogDesc*>* m_curveDescs;
    UserDialogStepIF* m_dialogManager;
    RTDataMgrBase* m_rtDataMgr;
    SymbolMgr* m_symbolMgr;
    CurveEditor* m_curveEditor = nullptr;
};
