#pragma once

#include "tuning/editors/StaticViewersController.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

class STArrayViewerPanel;
class STDataMgrBase;
class STMapperViewer;
class Symbol;
class SymbolMgr;
class TblMapDesc;

// Re-bins two axes of the configuration image and carries the tables laid out on them over
// to the new bins: both axes side by side (current and new values), the tables' names below.
// Remap checks the new axes, re-samples every table bilinearly and stores axes and tables in
// the working image; Send and Burn take them to the ECU.
class TableMapper : public wxPanel, public StaticViewersController
{
public:
    // None is owned; the descriptor may go once the mapper is built.
    TableMapper(wxWindow* parent, const TblMapDesc& descriptor, STDataMgrBase* dataMgr, SymbolMgr* symbols);
    ~TableMapper() override;

    void remap() override;

    STArrayViewerPanel* getRowAxisPanel() const { return m_yPanel; }
    STArrayViewerPanel* getColumnAxisPanel() const { return m_xPanel; }
    const std::vector<STMapperViewer*>& getTableViewers() const { return m_tableViewers; }
    const wxString& getTableNamesText() const { return m_tableNamesText; }
    // The two axes' lists, which scroll where the screen is too low for all their rows.
    wxScrolledWindow* getAxesArea() const { return m_axesArea; }

private:
    void buildGUI(const TblMapDesc& descriptor);
    // Null, and said so in the log, for a name the description lacks.
    STArrayViewerPanel* addAxisPanel(wxSizer* sizer, const Symbol* axis, const wxString& name,
                                     const wxString& title);
    // Once the frame stands on the screen: a frame lower than the lists need shows as many
    // whole rows as its work area has room for, the tables' names and the buttons below them.
    void fitAxesToScreen();
    // The height of one row of the axes' lists.
    int rowStep() const;

    SymbolMgr* m_symbols;
    const Symbol* m_yAxisSymbol = nullptr;
    const Symbol* m_xAxisSymbol = nullptr;
    STArrayViewerPanel* m_yPanel = nullptr;
    STArrayViewerPanel* m_xPanel = nullptr;
    wxScrolledWindow* m_axesArea = nullptr;
    // Owned; the controller's destructor takes them off the manager first.
    std::vector<STMapperViewer*> m_tableViewers;
    wxString m_tableNamesText;
};
