#pragma once

#include "ecudata/staticdata/CutLinkReport.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class StaticViewersController;
class SymbolMgr;

// The line under a dialog's buttons that says what came of its Send or Burn, as the ECU holds
// it: sent only what the link wrote, burned only once the ECU is heard after the burn, and the
// link's refusal, the ECU's silence or a lost link in plain words. A burn still open when the
// window goes is told by the main window's notice, in the dialog's words. Values it says were
// sent stay followed: whichever window's button was pressed, a lost link and the ECU's return
// bring the line up to what the ECU holds.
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
    // At each refresh of the data manager: the values the line says were sent, against the link
    // and the ECU's mirror.
    void followSent();

    // Content built anew may take its row with it.
    wxWeakRef<StaticControlPanel> m_panel;
    wxString m_title;
    SymbolMgr* m_symbols = nullptr;
    Labels m_labels;
    Shown m_shown;
    // The burn whose outcome comes to this line, on the report it was asked of.
    CutLinkReport* m_report = nullptr;
    int m_burnToken = 0;
    // What the line says was sent and not burned, with the values sent; the ECU's return count
    // then, and whether the lost link has been told since.
    CutLinkReport::Cells m_sent;
    unsigned m_sentReturns = 0;
    bool m_sentCutTold = false;
    // The panel outlives this line when its owner builds a new one for it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
