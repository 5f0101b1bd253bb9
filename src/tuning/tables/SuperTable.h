#pragma once

#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <map>

class GaugeDescManager;
class GaugeGroupManagerIF;
class MTConfigData;
class QuorTableDesc;
class RTDataMgrBase;
class STDataMgrBase;
class SuperTableDescriptor;
class TableEditor;
class UserDialogStepIF;

// The panel of a user-dialog frame that shows one of several tables: the first whose
// condition over the working configuration holds, else the last. Every refresh of the
// configuration image chooses again; a different choice rebuilds the table editor in place,
// the frame keeping its place, size and button row. Nothing but the editor is owned.
class SuperTable : public wxPanel, public STDataViewerBase
{
public:
    SuperTable(wxWindow* parent, SuperTableDescriptor* descriptor,
               const std::map<wxString, QuorTableDesc*>* tableDescs, UserDialogStepIF* dialogManager,
               STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, GaugeGroupManagerIF* groupMgr,
               GaugeDescManager* descMgr, MTConfigData* configData);
    ~SuperTable() override;

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

    // Nothing for the table shown or for a name the description lacks.
    void changeToTable(const wxString& tableName);
    void createTable(QuorTableDesc* table);
    TableEditor* getTableEditor() const { return m_tableEditor; }

private:
    SuperTableDescriptor* m_descriptor;
    const std::map<wxString, QuorTableDesc*>* m_tableDescs;
    UserDialogStepIF* m_dialogManager;
    RTDataMgrBase* m_rtDataMgr;
    GaugeGroupManagerIF* m_groupMgr;
    GaugeDescManager* m_descMgr;
    TableEditor* m_tableEditor = nullptr;
    MTConfigData* m_configData;
};
