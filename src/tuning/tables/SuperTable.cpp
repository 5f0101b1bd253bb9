/*
 * Turns a data refresh into a choice of table and, when the choice changes, into a new editor.
 * update() picks a name, changeToTable() looks it up and drops names that need no work, and
 * createTable() swaps the editor and hands it to the parent frame. A step that finds nothing to do
 * returns early, so the editor already shown stays. The data manager reaches the panel through the
 * viewer registration that the constructor makes and the destructor ends.
 */
#include "tuning/tables/SuperTable.h"

#include "foundation/common/Logger.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/SuperTableDescriptor.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/TableEditor.h"

#include <wx/app.h>
#include <wx/sizer.h>

namespace
{
// Refresh, Send, Burn, Close, Import, "<", ">".
constexpr int kSuperTableButtons = 3223;
}

SuperTable::SuperTable(wxWindow* parent, SuperTableDescriptor* descriptor,
                       const std::map<wxString, QuorTableDesc*>* tableDescs, UserDialogStepIF* dialogManager,
                       STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, GaugeGroupManagerIF* groupMgr,
                       GaugeDescManager* descMgr, MTConfigData* configData)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_descriptor(descriptor),
      m_tableDescs(tableDescs),
      m_dialogManager(dialogManager),
      m_rtDataMgr(rtDataMgr),
      m_groupMgr(groupMgr),
      m_descMgr(descMgr),
      m_configData(configData)
{
    // update() reads m_dataMgr and createTable() uses the panel's sizer, so both are set before
    // the first update(). The viewer registers last, with the panel complete.
    setDataMgr(dataMgr);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    update();
    if (dataMgr)
        dataMgr->registerViewer(this);
}

SuperTable::~SuperTable()
{
    detachFromDataMgr();
}

void SuperTable::update()
{
    // A closed frame waits for the idle time to go: it must not come back in the meantime.
    if (wxPendingDelete.Member(wxGetTopLevelParent(this)))
        return;
    Logger::logMessage(0, "%s in line:%d ", "void SuperTable::update()", __LINE__);
    if (!m_descriptor || !m_dataMgr || m_descriptor->entries.empty())
        return;
    // With conditions giving 0, 1, 1 the second entry wins and the third is not evaluated. An
    // entry with an empty condition is passed over here and can be reached only as the last one.
    for (const SuperTableEntry& entry : m_descriptor->entries)
    {
        if (entry.condition.empty())
            continue;
        // A result that is not a number counts as holding: NaN != 0.
        if (m_dataMgr->evaluate(entry.condition) != 0.0)
        {
            changeToTable(entry.table);
            return;
        }
    }
    changeToTable(m_descriptor->entries.back().table);
}

void SuperTable::changeToTable(const wxString& tableName)
{
    Logger::logMessage(0, "%s in line:%d %s", "void SuperTable::changeToTable()", __LINE__, tableName);
    // An unchanged choice ends here; without this test a refresh would delete and rebuild the
    // editor each time.
    if (m_tableEditor && m_tableEditor->getTableName() == tableName)
        return;
    if (!m_tableDescs)
        return;
    const auto found = m_tableDescs->find(tableName);
    if (found == m_tableDescs->end() || !found->second)
        return;
    createTable(found->second);
}

void SuperTable::createTable(QuorTableDesc* table)
{
    Logger::logMessage(0, "%s in line:%d %s", "void SuperTable::createTable()", __LINE__, table->name);
    auto* frame = dynamic_cast<UserDialogFrameBase*>(GetParent());
    if (m_tableEditor)
    {
        // The frame's keys and buttons must not reach the editor once it is gone.
        if (frame && frame->getViewersController() == m_tableEditor)
            frame->setController(nullptr);
        GetSizer()->Detach(m_tableEditor);
        delete m_tableEditor;
        m_tableEditor = nullptr;
    }
    m_tableEditor = TableEditor::createForDialog(this, *table, m_dataMgr, m_rtDataMgr, m_configData, m_groupMgr,
                                                 m_descMgr, m_dialogManager);
    GetSizer()->Layout();
    // Under another kind of parent there is no title, key or button to connect, so the editor is
    // only filled.
    if (!frame)
    {
        m_tableEditor->updateAll();
        return;
    }
    frame->setController(m_tableEditor);
    // The panel and the button row join the frame with the first table; later tables find both in
    // place.
    if (!frame->GetSizer()->GetItem(this))
        frame->GetSizer()->Add(this, 1, wxEXPAND, 0);
    if (!frame->getControlPanel())
        frame->addControlPanel(m_tableEditor, kSuperTableButtons);
    if (frame->IsShown())
    {
        frame->connectKeys(m_tableEditor);
        frame->SetTitle(table->title);
        frame->Layout();
    }
    else
    {
        frame->placeAndShow(table->title);
    }
    m_tableEditor->updateAll();
}
