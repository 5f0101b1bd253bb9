/*
 * Picks a curve by condition and swaps the editor inside a panel that itself stays in place. Each
 * update() leads through changeToCurve(), which stops when the choice is unchanged, to
 * createCurve(), which tears down the old editor and wires a new one to the data managers, the
 * dialog manager and the frame. The panel's own data manager has to be set before the first
 * update(), because the conditions are evaluated through it.
 */
#include "tuning/curves/SuperCurveEditor.h"

#include "foundation/common/Logger.h"
#include "tuning/curves/CurveEditor.h"
#include "formats/description/QuorCurveDialogDesc.h"
#include "formats/description/SuperCurveDescriptor.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/app.h>
#include <wx/sizer.h>

namespace
{
// Refresh, Send, Burn, Close, Import, "<", ">".
constexpr int kSuperCurveButtons = 3223;
}

SuperCurveEditor::SuperCurveEditor(wxWindow* parent, SuperCurveDescriptor* descriptor,
                                   const std::map<wxString, QuorCurveDialogDesc*>* curveDescs,
                                   UserDialogStepIF* dialogManager, STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr,
                                   SymbolMgr* symbolMgr)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_descriptor(descriptor),
      m_curveDescs(curveDescs),
      m_dialogManager(dialogManager),
      m_rtDataMgr(rtDataMgr),
      m_symbolMgr(symbolMgr)
{
    setDataMgr(dataMgr);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // The first curve is chosen and built here, before the panel is registered for later
    // refreshes.
    update();
    if (dataMgr)
        dataMgr->registerViewer(this);
}

SuperCurveEditor::~SuperCurveEditor()
{
    detachFromDataMgr();
}

void SuperCurveEditor::update()
{
    // A closed frame waits for the idle time to go: it must not come back in the meantime.
    if (wxPendingDelete.Member(wxGetTopLevelParent(this)))
        return;
    if (!m_descriptor || m_descriptor->entries.empty())
    {
        Logger::logMessage(0, "%s in line:%d ", "void SuperCurveEditor::update()", __LINE__);
        return;
    }
    if (!m_dataMgr)
        return;
    // The order of the entries decides when several conditions hold. An entry without a condition
    // is passed over here and can win only as the last one: with an empty, a false and a true
    // condition, the third curve is shown.
    for (const SuperCurveEntry& entry : m_descriptor->entries)
    {
        if (entry.condition.empty())
            continue;
        // A result that is not a number counts as holding: NaN != 0.
        if (m_dataMgr->evaluate(entry.condition) != 0.0)
        {
            changeToCurve(entry.curve);
            return;
        }
    }
    changeToCurve(m_descriptor->entries.back().curve);
}

void SuperCurveEditor::changeToCurve(const wxString& curveName)
{
    Logger::logMessage(0, "%s in line:%d %s", "void SuperCurveEditor::changeToCurve()", __LINE__, curveName);
    // Refreshes come often and mostly repeat the same choice; without this test each would destroy
    // the editor along with its focus and any unfinished typing.
    if (m_curveEditor && m_curveEditor->getName() == curveName)
        return;
    Logger::logMessage(0, "%s in line:%d ", "void SuperCurveEditor::changeToCurve()", __LINE__);
    if (!m_curveDescs)
        return;
    const auto found = m_curveDescs->find(curveName);
    // The editor already on show stays when the new curve cannot be found.
    if (found == m_curveDescs->end() || !found->second)
        return;
    createCurve(found->second);
}

void SuperCurveEditor::createCurve(QuorCurveDialogDesc* curve)
{
    auto* frame = dynamic_cast<UserDialogFrameBase*>(GetParent());
    if (m_curveEditor)
    {
        // The frame's keys and buttons must not reach the editor once it is gone.
        if (frame && frame->getViewersController() == m_curveEditor)
            frame->setController(nullptr);
        GetSizer()->Detach(m_curveEditor);
        delete m_curveEditor;
        m_curveEditor = nullptr;
    }
    // The panel is the parent, so wxWidgets destroys the editor together with it and the
    // destructor need not delete it.
    m_curveEditor = new CurveEditor(this, curve, m_symbolMgr);
    // A missing symbol leaves the editor empty; it is shown all the same.
    m_curveEditor->init(m_dataMgr, m_rtDataMgr);
    m_curveEditor->m_dialogName = m_descriptor ? m_descriptor->name : wxString();
    m_curveEditor->setDialogManager(m_dialogManager);
    GetSizer()->Add(m_curveEditor, 1, wxEXPAND, 0);
    GetSizer()->Layout();
    if (!frame)
    {
        m_curveEditor->updateAll();
        return;
    }
    frame->setController(m_curveEditor);
    // Only the first curve adds the panel and the button row to the frame; later ones find both
    // there and reuse them.
    if (!frame->GetSizer()->GetItem(this))
        frame->GetSizer()->Add(this, 1, wxEXPAND, 0);
    if (!frame->getControlPanel())
        frame->addControlPanel(m_curveEditor, kSuperCurveButtons);
    const wxString label = m_curveEditor->GetLabel().empty() ? curve->title : m_curveEditor->GetLabel();
    // A visible frame gets new keys, title and layout only. One still hidden is placed and shown,
    // which happens with its first curve.
    if (frame->IsShown())
    {
        frame->connectKeys(m_curveEditor);
        frame->SetTitle(label);
        frame->Layout();
    }
    else
    {
        frame->placeAndShow(label);
    }
    // Filled last, once the editor has its place in the frame.
    m_curveEditor->updateAll();
}
