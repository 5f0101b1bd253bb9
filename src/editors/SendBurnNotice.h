#pragma once

#include "staticdata/CutLinkReport.h"
#include "editors/StaticControlPanel.h"
#include "staticdata/STDataMgrBase.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <utility>
#include <vector>

class StaticViewersController;
class SymbolMgr;

// The line under a dialog's buttons that says what came of its Send or Burn, as the ECU holds
// it: sent only what the link wrote, burned only once the ECU is heard after the burn, and the
// link's refusal, the ECU's silence or a lost link in plain words. A burn still open when the
// window goes is told by the main window's notice, in the dialog's words.
class SendBurnNotice
{
public:
    // Symbol name and label of the dialog's fields, in its order.
    using Labels = std::vector<std::pair<wxString, wxString>>;
    // The lines of room the row holds for the line from the start; a longer outcome makes more.
    static constexpr int kLines = 2;
    // Told whenever the line's text changed, for an owner that fits itself to it.
    using Shown = std::function<void()>;

    SendBurnNotice(StaticControlPanel& panel, const wxString& title);
    ~SendBurnNotice();
    SendBurnNotice(const SendBurnNotice&) = delete;
    SendBurnNotice& operator=(const SendBurnNotice&) = delete;

    void setLabels(SymbolMgr* symbols, Labels labels);
    void setTitle(const wxString& title) { m_title = title; }
    void setShown(Shown shown) { m_shown = std::move(shown); }
    // Runs the controller's Send (StaticControlPanel::BUTTON_SEND) or Burn and says what came of it.
    void run(int button, StaticViewersController& controller);
    // The window goes: a burn whose outcome is still to come is told by the main window.
    void leave();

    // "label value" for each cell: the dialog's fields in its order by their labels, then any
    // other symbol by its name.
    static wxString describeCells(const CutLinkReport::Cells& cells, SymbolMgr* symbols, const Labels& labels);
    // The cells with the values the ECU mirror holds for them.
    static CutLinkReport::Cells mirrorCells(const STDataCellMarks& marks, STDataMgrBase* manager);

private:
    wxString outcomeText(int button, STDataMgrBase* manager, const STDataCellMarks& changedBefore);
    void show(const wxString& text);

    // Content built anew may take its row with it.
    wxWeakRef<StaticControlPanel> m_panel;
    wxString m_title;
    SymbolMgr* m_symbols = nullptr;
    Labels m_labels;
    Shown m_shown;
    // The burn whose outcome comes to this line, on the report it was asked of.
    CutLinkReport* m_report = nullptr;
    int m_burnToken = 0;
};
