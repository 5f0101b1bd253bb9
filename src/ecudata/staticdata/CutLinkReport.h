#pragma once

#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <vector>

class RealtimeStatistics;
class STDataMgrFacade;

// Decides what the user is told after a write or burn: a burn counts as burned only once the
// ECU is heard (live frames) after it. When the link goes first, the user is told the outcome is
// not known; on the ECU's return, once its pages are read again, what it holds is compared with
// what was sent and the user is told which values it holds and which it does not. Values it does
// not hold become unsent edits again; values it holds but was not heard to burn wait for a burn.
//
// GUI thread only. Owned by the data manager, which hands it every burn it sends and every
// refresh of its viewers.
class CutLinkReport : public wxEvtHandler
{
public:
    enum Outcome
    {
        // The ECU answered after the burn: it is burned.
        TAKEN,
        // The link stayed up, but the ECU was not heard within the wait.
        SILENT,
        // The link went before the ECU answered: the outcome is not known yet.
        CUT,
        // The ECU is back after a cut, its pages read: what it holds is known.
        BACK
    };
    struct Cell
    {
        wxString name;
        int index;
        double value;
    };
    using Cells = std::vector<Cell>;
    // How an operation names its cells with the values given, e.g. "Throttle closed 20".
    using Describe = std::function<wxString(const Cells& cells)>;
    using Tell = std::function<void(Outcome outcome, const wxString& text)>;
    // Where a report goes whose operation no longer listens: a notice of the main window.
    using Notice = std::function<void(const wxString& title, const wxString& text, bool failed)>;
    struct PageByte
    {
        int page;
        int offset;
        int value;
    };

    // The ECU does not answer a burn. A live frame whose poll left after the burn shows that it
    // took it: up to two polls may be on the line when the burn is queued, so the third counts.
    static constexpr unsigned kFramesAfterBurn = 3;
    static constexpr int kHeardWaitMs = 10000;
    // A burn is watched only while live frames arrive: the last one no older than this.
    static constexpr int kLiveFrameAgeMs = 2000;

    explicit CutLinkReport(STDataMgrFacade& data);
    ~CutLinkReport() override;
    CutLinkReport(const CutLinkReport&) = delete;
    CutLinkReport& operator=(const CutLinkReport&) = delete;

    // From the data manager: the burn command is on the link, for these sent cells.
    void burnSent(const STDataCellMarks& cells, bool unburnedUpload);
    // From the data manager, at each refresh of its viewers.
    void refreshed();

    // The operation that just burned wants to be told of the burn's outcome, in its own words
    // where describe is given. The token ends that with release; the reports go to the notice
    // afterwards. 0 when no burn is being watched.
    int follow(const wxString& title, Describe describe, Tell tell);
    void release(int token);
    // Only the burn heard taken is the operation's to tell; the rest goes to the notice, in its
    // words. 0 when no burn is being watched.
    int whenTaken(const wxString& title, Describe describe, std::function<void()> taken);
    // The follower leaves before the outcome is known (its window closes): the reports still to
    // come go to the notice, in its words.
    void handOver(int token);
    // An operation that wrote bytes and store commands itself (a configuration upload) saw the
    // link go before the ECU answered; on its return the bytes are compared and the notice says
    // what the ECU holds. tables names where the store was to keep them ("table A and table B"),
    // empty when no store left for the ECU.
    void storeCutOff(const wxString& title, const std::vector<PageByte>& bytes, const wxString& tables);

    // A window wrote a value of its own into a cell for a while (the output test releases an
    // output's function with 255): temporary is that value, own the cell's value for the user,
    // burned in the ECU when ownBurned; what names the temporary value for the user ("the output
    // test's release of it"). Such a value is never the user's to send or burn: on the ECU's
    // return it is told apart, and the main window's question leaves it out.
    void holdTemporarily(const wxString& title, const wxString& what, const wxString& name, int index,
                         double temporary, double own, bool ownBurned);
    // The window gave the cell its own value back; sent, when that went to the ECU. Given back
    // without the ECU, the ECU's return tells whether it holds the own value.
    void giveBack(const wxString& name, int index, bool sent);
    bool isHeldTemporarily(const wxString& name, int index) const;

    // The input changed: what a cut burn or store left is no longer this ECU's to check.
    void forget();
    void setNotice(Notice notice) { m_notice = std::move(notice); }
    // The device's live frames and the clock in milliseconds, the data manager's and the wall
    // clock's by default; a test moves them.
    void setFrames(std::function<const RealtimeStatistics*()> frames) { m_frames = std::move(frames); }
    void setClock(std::function<long long()> clock) { m_clock = std::move(clock); }
    // One look at the burn being watched; its timer looks every few milliseconds.
    void poll();
    bool isWatching() const { return m_watching; }
    // A cut burn or store waits for the ECU's return.
    bool isAwaitingReturn() const { return !m_cutCells.empty() || !m_cutStores.empty(); }
    static wxString temporaryBackText(const wxString& what, bool givenBack, const wxString& ecuHolds,
                                      const wxString& own, bool ownBurned);

    // The texts, one place for every operation.
    static wxString cutText(const wxString& what);
    static wxString silentText(const wxString& what);
    static wxString backText(const wxString& held, const wxString& lost, const wxString& ecuHolds);
    static wxString storeBackText(size_t held, size_t total, const wxString& tables);
    static wxString sentBackText(const wxString& lost, const wxString& ecuHolds);
    static wxString defaultDescription(const Cells& cells);

private:
    struct Follower
    {
        wxString title;
        Describe describe;
        Tell tell;
        std::function<void()> taken;
    };
    struct Temporary
    {
        wxString title;
        wxString what;
        double temporary;
        double own;
        bool ownBurned;
        bool givenBack;
        // The return count it was last checked at.
        unsigned returns;
    };
    struct CutStore
    {
        wxString title;
        std::vector<PageByte> bytes;
        wxString tables;
        unsigned returns;
    };

    void OnTimer(wxTimerEvent& event);
    long long now() const;
    void settle(Outcome outcome);
    // Told to every follower of the burn, else to the notice.
    void tell(Outcome outcome, const std::function<wxString(const Describe&)>& text, bool failed);
    wxString describe(const Describe& how, const Cells& cells) const;
    void checkCutCells();
    void checkCutStores();
    // Cells a window held temporarily: what the returned ECU holds of each.
    void checkTemporaryCells();
    // Cells sent and not burned before the link went: the ECU back, those it lost are unsent
    // edits again.
    void checkSentCells();
    unsigned packets() const;

    STDataMgrFacade& m_data;
    wxTimer m_timer;
    Notice m_notice;
    std::function<const RealtimeStatistics*()> m_frames;
    std::function<long long()> m_clock;
    std::map<int, Follower> m_followers;
    int m_lastToken = 0;

    // The burn being watched.
    bool m_watching = false;
    Cells m_flight;
    bool m_flightUpload = false;
    unsigned m_framesBefore = 0;
    long long m_until = 0;
    unsigned m_returnsBefore = 0;

    // A burn the link cut: its cells and the return count it waits to see grow.
    Cells m_cutCells;
    unsigned m_cutReturns = 0;
    // The return whose pages the sent cells were last checked against.
    unsigned m_checkedReturns = 0;
    std::vector<CutStore> m_cutStores;
    std::map<std::pair<wxString, int>, Temporary> m_temporary;
};
