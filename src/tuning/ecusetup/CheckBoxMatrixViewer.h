#pragma once

#include "foundation/common/ObserverBase.h"
#include "tuning/editors/StaticViewersController.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <memory>

class CheckBoxMatrix;
class CheckBoxMatrixDesc;
class CommandRequestBase;
class EconosealPanel;
class STViewerCBMatrix;
class SymbolMgr;
class wxComboBox;
class wxCommandEvent;

// Edits one array setting of bit sets as a check-box matrix beside the connector pin-out: an
// output belongs to one row at most, every click is stored and committed at once, and a
// testing mode drives the ECU's output tests row by row.
class CheckBoxMatrixViewer : public wxPanel, public StaticViewersController, public ObserverBase
{
public:
    // The descriptor must outlive the viewer; nothing passed in is owned. Without the bound
    // symbol in the description the matrix edits nothing; without a command request the
    // test commands are dropped.
    CheckBoxMatrixViewer(const CheckBoxMatrixDesc* desc, STDataMgrBase* dataMgr, CommandRequestBase* commandRequest,
                         SymbolMgr* symbolMgr, wxWindow* parent);
    // Switches running tests off first.
    ~CheckBoxMatrixViewer() override;

    using ObserverBase::notify;
    // The matrix's hooks under this program's names: ticked or cleared, then which box.
    void notify(int value) override;
    void notify(int row, int column) override;
    void notify(const wxString& command) override;
    void notify(int /*code*/, void* /*sender*/) override {}

    void setRowBits(int row, int value);
    int getRowBits(int row) const;
    void setRowUsage(int row, const wxString& label, bool conflicted, const wxString& conflictText);

    void OnTestModeSelected(wxCommandEvent& event);
    // For a program on its way out: every matrix switches off the outputs its toggles test, so
    // that the commands go while the link still runs; whether any output was under test.
    static bool switchOffTestsEverywhere();

    CheckBoxMatrix* getMatrix() const { return m_matrix; }
    EconosealPanel* getPinPanel() const { return m_pinPanel; }
    wxComboBox* getTestModeCombo() const { return m_testModeCombo; }
    STViewerCBMatrix* getCBViewer() const { return m_cbViewer.get(); }

private:
    void buildControls();

    const CheckBoxMatrixDesc* m_desc;
    CheckBoxMatrix* m_matrix = nullptr;
    EconosealPanel* m_pinPanel = nullptr;
    std::unique_ptr<STViewerCBMatrix> m_cbViewer;
    wxComboBox* m_testModeCombo = nullptr;
    bool m_lastChecked = false;
    CommandRequestBase* m_commandRequest;
    SymbolMgr* m_symbolMgr;

    wxDECLARE_EVENT_TABLE();
};
