/*
 * Turns one press of Send or Burn into a line of text and keeps that line true afterwards. run()
 * notes the unsent cells, lets the controller write, and has outcomeText() compare the data
 * manager's marks with that note. From there two paths lead back to show(): a burn is followed
 * through a token on the CutLinkReport, while sent values are kept in m_sent and checked by
 * followSent() at each refresh the panel passes on. The two do not overlap, as followSent() stands
 * back while a report is held. describeCells() and mirrorCells() put cells into words and use no
 * state of the object.
 */
#include "tuning/editors/SendBurnNotice.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/StaticViewersController.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <algorithm>
#include <cmath>

SendBurnNotice::SendBurnNotice(StaticControlPanel& panel, const wxString& title) : m_panel(&panel), m_title(title)
{
    // Held before the window takes its size: an outcome that came with room of its own
    // changed the window's size under the user's pointer.
    panel.holdNoticeRoom(kLines);
    // The listener holds its own share of the flag, so the flag can still be read after this
    // object is gone. The destructor sets it to false, and a later refresh then never touches the
    // dangling this.
    const std::shared_ptr<bool> alive = m_alive;
    panel.setRefreshListener([this, alive]() {
        if (*alive)
            followSent();
    });
}

SendBurnNotice::~SendBurnNotice()
{
    *m_alive = false;
    leave();
}

void SendBurnNotice::setLabels(SymbolMgr* symbols, Labels labels)
{
    m_symbols = symbols;
    m_labels = std::move(labels);
}

// Clearing both members makes a second call do nothing, so an owner may call it early and the
// destructor again.
void SendBurnNotice::leave()
{
    if (m_report != nullptr)
        m_report->handOver(m_burnToken);
    m_report = nullptr;
    m_burnToken = 0;
}

void SendBurnNotice::run(int button, StaticViewersController& controller)
{
    STDataMgrBase* manager = controller.getDataMgr();
    // What other windows left unsent stays unsent; only what this Send adds is its own.
    const STDataCellMarks changedBefore = manager != nullptr ? manager->getChangedCells() : STDataCellMarks();
    if (button == StaticControlPanel::BUTTON_BURN)
        controller.burn();
    else
        controller.send();
    // Only a Send that wrote something fills this again, inside outcomeText(). After a Burn it
    // stays empty, and followSent() ends at its first test.
    m_sent.clear();
    show(outcomeText(button, manager, changedBefore));
}

// The checks go in order: link down, pages still being read, no return since the Send, and last a
// finished return. Only the first and the last change the text.
void SendBurnNotice::followSent()
{
    // A burn of this window's own is told by its report.
    if (m_sent.empty() || !m_panel || m_report != nullptr)
        return;
    auto* manager = dynamic_cast<STDataMgrFacade*>(m_panel->getDataMgr());
    STDataModelBase* ecu = manager != nullptr ? manager->getEcuModel() : nullptr;
    if (ecu == nullptr)
        return;
    if (!manager->isOnline())
    {
        // Refreshes may go on while the link is down; the loss is told at the first of them and
        // the line then left alone.
        if (m_sentCutTold)
            return;
        m_sentCutTold = true;
        show("Sent, not known to be burned: " + describeCells(m_sent, m_symbols, m_labels) +
             ". The link to the ECU was lost; once the ECU is back, its pages are read again and you are told what "
             "it holds.");
        return;
    }
    // Until the pages are read the mirror is no measure of what the ECU holds, so the comparison
    // waits for a later refresh.
    if (manager->isSyncing())
        return;
    // An unchanged count means the ECU has not come back since the Send, so there is nothing to
    // compare. Cells are only dropped here once their sent mark is gone, and not while the report
    // is still watching a burn or awaiting a return.
    if (manager->getReturnCount() == m_sentReturns)
    {
        // A burn the ECU was heard to take, or one nothing could hear, leaves them unmarked: no
        // longer this line's to follow.
        const CutLinkReport* report = manager->getCutLinkReport();
        if (report != nullptr && (report->isWatching() || report->isAwaitingReturn()))
            return;
        const STDataCellMarks& marked = manager->getSentCells();
        m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(),
                                    [&marked](const CutLinkReport::Cell& cell) {
                                        const auto found = marked.find(cell.name);
                                        return found == marked.end() || found->second.count(cell.index) == 0;
                                    }),
                     m_sent.end());
        return;
    }
    // Back, its pages read: what it holds of each value sent.
    CutLinkReport::Cells held;
    CutLinkReport::Cells lost;
    CutLinkReport::Cells ecuHolds;
    for (const CutLinkReport::Cell& cell : m_sent)
    {
        // The tolerance takes up rounding: 20.5 sent and 20.5000004 read back counts as held,
        // 20.51 as lost. A lost cell is noted twice, with the value sent and with the value found,
        // so the text can show both.
        const double now = ecu->getValue(cell.name, cell.index);
        if (std::fabs(now - cell.value) < 1e-6)
            held.push_back(cell);
        else
        {
            lost.push_back(cell);
            ecuHolds.push_back({cell.name, cell.index, now});
        }
    }
    wxString text;
    if (!held.empty())
        text = "The ECU is back and holds " + describeCells(held, m_symbols, m_labels) +
               ", not known to be burned: press Burn so that it keeps them when it is switched off.";
    if (!lost.empty())
        text += (text.empty() ? "" : "\n") + CutLinkReport::sentBackText(describeCells(lost, m_symbols, m_labels),
                                                                         describeCells(ecuHolds, m_symbols, m_labels));
    // What the ECU holds stays followed, the rest is the user's unsent edits again.
    m_sent = held;
    // The new count makes this return the starting point, so the next refresh does not tell it
    // again. Clearing the flag lets another loss of the link be told.
    m_sentReturns = manager->getReturnCount();
    m_sentCutTold = false;
    show(text);
}

// The weak reference is null once the panel is destroyed, and the text is then dropped. The owner
// is told after the panel has laid itself out, so it can measure the new size.
void SendBurnNotice::show(const wxString& text)
{
    if (!m_panel)
        return;
    m_panel->showNotice(text);
    if (m_shown)
        m_shown();
}

wxString SendBurnNotice::outcomeText(int button, STDataMgrBase* manager, const STDataCellMarks& changedBefore)
{
    const bool burn = button == StaticControlPanel::BUTTON_BURN;
    if (manager == nullptr || !manager->isOnline())
        return burn ? "The ECU is offline: nothing was burned." : "The ECU is offline: nothing was sent.";
    const auto labelled = [this](const wxString& name) {
        return std::any_of(m_labels.begin(), m_labels.end(), [&](const auto& field) { return field.first == name; });
    };
    // Still unsent after the write: this dialog's fields, and the cells this write added.
    STDataCellMarks ownUnsent;
    // A cell counts as this dialog's own if its symbol is labelled here or if it was not marked
    // before. With cells 0 and 1 of an unlabelled symbol marked before and 0, 1 and 2 after, only
    // 2 is reported; were the symbol labelled, all three would be.
    for (const auto& [name, indexes] : manager->getChangedCells())
    {
        const auto before = changedBefore.find(name);
        for (const int index : indexes)
            if (labelled(name) || before == changedBefore.end() || before->second.count(index) == 0)
                ownUnsent[name].insert(index);
    }
    const wxString unsent = describeCells(mirrorCells(ownUnsent, manager), m_symbols, m_labels);
    const wxString refused = unsent.empty() ? wxString() : "Not sent, the ECU link refused it: " + unsent;
    // The refusal is captured by value because the burn's callback uses this after outcomeText()
    // has returned. An empty text gives the refusal alone, without a blank line above it.
    const auto withRefused = [refused](const wxString& text) {
        return refused.empty() ? text : text.empty() ? refused : text + "\n" + refused;
    };
    if (burn)
    {
        if (!manager->lastBurnSent())
            return withRefused("Not burned: the ECU link refused the burn command.");
        CutLinkReport* report = manager->getCutLinkReport();
        if (report == nullptr)
            return withRefused("Burn sent; the ECU does not answer it.");
        // Only one burn is followed at a time, so an earlier one is let go before its token is
        // overwritten.
        if (m_report != nullptr)
            m_report->release(m_burnToken);
        m_report = report;
        SymbolMgr* symbols = m_symbols;
        const Labels labels = m_labels;
        // The describing callback carries its own copy of the labels and does not use this object.
        // The outcome callback does use it, which is why leave() must give up the token before the
        // object goes.
        m_burnToken = report->follow(
            m_title,
            [symbols, labels](const CutLinkReport::Cells& cells) {
                return describeCells(cells, symbols, labels);
            },
            [this, withRefused](CutLinkReport::Outcome outcome, const wxString& text) {
                // Only a cut burn has more to come: the ECU's return.
                if (outcome != CutLinkReport::CUT)
                {
                    m_report = nullptr;
                    m_burnToken = 0;
                }
                show(outcome == CutLinkReport::BACK ? text : withRefused(text));
            });
        // Token 0 stands for no burn followed. The report is dropped too, as a kept one would hold
        // followSent() back.
        if (m_burnToken == 0)
        {
            m_report = nullptr;
            return withRefused("Burn sent; the ECU does not answer it.");
        }
        return withRefused("Burn sent: waiting for the ECU to answer.");
    }
    const wxString sent = describeCells(mirrorCells(manager->getSentCells(), manager), m_symbols, m_labels);
    // With nothing sent but something refused, the refusal stands alone; saying that the ECU holds
    // the values would contradict it.
    if (sent.empty())
        return withRefused(refused.empty() ? wxString("Nothing to send: the ECU holds these values.") : wxString());
    m_sent = mirrorCells(manager->getSentCells(), manager);
    if (auto* facade = dynamic_cast<STDataMgrFacade*>(manager))
        m_sentReturns = facade->getReturnCount();
    m_sentCutTold = false;
    return withRefused("Sent, not burned yet: " + sent);
}

wxString SendBurnNotice::describeCells(const CutLinkReport::Cells& cells, SymbolMgr* symbols, const Labels& labels)
{
    std::vector<std::pair<wxString, wxString>> named;
    const auto has = [&cells](const wxString& name) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const CutLinkReport::Cell& cell) { return cell.name == name; });
    };
    const auto listed = [&named](const wxString& name) {
        return std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == name; });
    };
    // Labels come first and in their own order. A symbol labelled twice is listed once, under its
    // first label, so its cells are not told twice.
    for (const auto& field : labels)
        if (has(field.first) && !listed(field.first))
            named.emplace_back(field.first, field.second);
    for (const CutLinkReport::Cell& cell : cells)
        if (!listed(cell.name))
            named.emplace_back(cell.name, cell.name);
    wxString text;
    for (const auto& [name, label] : named)
    {
        std::vector<const CutLinkReport::Cell*> own;
        for (const CutLinkReport::Cell& cell : cells)
            if (cell.name == name)
                own.push_back(&cell);
        const Symbol* symbol = symbols != nullptr ? symbols->find(name) : nullptr;
        wxString entry = label;
        // A value is written out only for a scalar, one cell at index 0 of a symbol no larger than
        // 1 by 1. Three cells of a table give "label (3 values)".
        if (symbol != nullptr && own.size() == 1 && own.front()->index == 0 && symbol->m_shape[0] <= 1 &&
            symbol->m_shape[1] <= 1)
        {
            const double value = own.front()->value;
            // The value picks its option name by rounding: 2 gives the third name. With four
            // names, 4 or -1 is out of range and printed as a number. Negative digits are raised
            // to 0, since printf would take a negative precision as none given and print six
            // decimals.
            const long index = std::lround(value);
            if (!symbol->m_bitFields.empty() && index >= 0 && index < static_cast<long>(symbol->m_bitFields.size()))
                entry += " " + symbol->m_bitFields[static_cast<size_t>(index)];
            else
                entry += wxString::Format(" %.*f", std::max(0, symbol->m_digits), value);
        }
        else if (symbol == nullptr && own.size() == 1 && own.front()->index == 0)
            // Without its symbol the value is told as the mirror holds it.
            entry += wxString::Format(" %g", own.front()->value);
        else
            entry += wxString::Format(" (%zu values)", own.size());
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

// The manager must not be null. Without an ECU model the cells are still listed, with 0.0 as their
// value.
CutLinkReport::Cells SendBurnNotice::mirrorCells(const STDataCellMarks& marks, STDataMgrBase* manager)
{
    CutLinkReport::Cells cells;
    STDataModelBase* ecu = manager->getEcuModel();
    for (const auto& [name, indexes] : marks)
        for (const int index : indexes)
            cells.push_back({name, index, ecu != nullptr ? ecu->getValue(name, index) : 0.0});
    return cells;
}
