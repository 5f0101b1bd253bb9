/*
 * Follows a burn from the moment it is sent until its outcome is known, and later checks what an
 * ECU that comes back still holds. burnSent() notes the cells and the counts to measure from, a
 * timer drives poll(), and settle() ends the watch, putting cells not known to be burned back
 * among those waiting for a burn. What a cut leaves behind stays in lists until refreshed() runs
 * with the link up and no sync under way; there the ECU model is compared with what was sent. The
 * data manager's return count tells whether the link has come back since an entry was made.
 * Reports go to the burn's followers, else to the notice, else to the log.
 */
#include "ecudata/staticdata/CutLinkReport.h"

#include "foundation/common/Logger.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/time.h>

#include <chrono>
#include <cmath>

namespace
{
// Short against kHeardWaitMs: about 500 looks fit into the 10000 ms wait, so an outcome is told
// soon after it can be known.
const int kCheckMs = 20;

// Scaled values do not compare exactly: 8.7 and 8.700000000000001 count as the same here, 8.7 and
// 8.8 do not. The margin is absolute, whatever the size of the values.
bool sameValue(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}
} // namespace

CutLinkReport::CutLinkReport(STDataMgrFacade& data) : m_data(data), m_timer(this)
{
    // The timer has this object as its owner, so its events arrive here; without the binding no
    // tick would reach poll().
    Bind(wxEVT_TIMER, &CutLinkReport::OnTimer, this);
}

CutLinkReport::~CutLinkReport()
{
    m_timer.Stop();
}

// A source given to setFrames() goes before the data manager's. No live frames object counts as 0
// packets, so callers need no null check.
unsigned CutLinkReport::packets() const
{
    const RealtimeStatistics* frames = m_frames ? m_frames() : m_data.liveFrames();
    return frames != nullptr ? frames->getPackets() : 0;
}

// The result is compared with m_until alone, which comes from this same function, so a replacement
// clock may count from any start.
long long CutLinkReport::now() const
{
    return m_clock ? m_clock() : wxGetLocalTimeMillis().GetValue();
}

// Joins the new cells to a burn that is still unsettled and starts the wait afresh, so one outcome
// settles both. With A at 20 in flight, a burn of A at 25 and B at 3 leaves A 25 and B 3 being
// watched.
void CutLinkReport::burnSent(const STDataCellMarks& cells, bool unburnedUpload)
{
    // A burn before the last one settled covers its cells too.
    Cells flight = m_watching ? m_flight : Cells();
    STDataModelBase* ecu = m_data.getEcuModel();
    for (const auto& [name, indexes] : cells)
        for (const int index : indexes)
        {
            // The mirror took each value as it was sent.
            const double value = ecu != nullptr ? ecu->getValue(name, index) : 0.0;
            // A cell burned twice must stay one entry, or the report would name it twice.
            bool known = false;
            for (Cell& cell : flight)
                if (cell.name == name && cell.index == index)
                {
                    // The later value is the one the returned ECU has to hold, so it takes the
                    // place of the earlier one.
                    cell.value = value;
                    known = true;
                }
            if (!known)
                flight.push_back({name, index, value});
        }
    m_flight = flight;
    // The mark carries over from an unsettled burn alone; without a running watch just the new
    // burn's own mark counts.
    m_flightUpload = (m_watching && m_flightUpload) || unburnedUpload;
    m_watching = true;
    // Frames and returns are measured as growth from here. With 100 packets at the burn, the third
    // frame after it brings 103.
    m_framesBefore = packets();
    m_returnsBefore = m_data.getReturnCount();
    // The wait begins again with each burn, also for cells taken over from the one before.
    m_until = now() + kHeardWaitMs;
    const RealtimeStatistics* frames = m_frames ? m_frames() : m_data.liveFrames();
    // Live data that is not flowing cannot be heard after the burn either.
    const bool flowing = frames != nullptr && frames->getPackets() > 0 &&
                         std::chrono::steady_clock::now() - frames->getLastPacketTime() <
                             std::chrono::milliseconds(kLiveFrameAgeMs);
    if (!flowing)
    {
        // Nothing to hear the ECU by: the link took the command and no more can be known.
        Logger::logMessage(0, "CutLinkReport::burnSent() - no live frames to hear the ECU by");
        // With the watch off, follow() and whenTaken() return 0, by which the operation learns
        // that no outcome will be reported.
        m_watching = false;
        m_flight.clear();
        m_flightUpload = false;
        return;
    }
    // The timer repeats until it is stopped, and starting it while it runs restarts it, so a
    // second burn needs no stop before it.
    m_timer.Start(kCheckMs);
}

void CutLinkReport::OnTimer(wxTimerEvent& /*event*/)
{
    poll();
}

// Looks once and settles at most once. Hearing the ECU is tested first, then the loss of the link,
// and the deadline last, so frames that arrive just as the time runs out still count as TAKEN.
void CutLinkReport::poll()
{
    if (!m_watching)
    {
        // burnSent() can drop a watch while the timer of an earlier burn still runs; the next tick
        // ends it here.
        m_timer.Stop();
        return;
    }
    // isOnline() alone would miss a link that went and came back between two looks: it is online
    // again, but its frames say nothing about the burn. The changed return count gives that away.
    const bool returned = m_data.getReturnCount() != m_returnsBefore;
    if (!returned && m_data.isOnline() && packets() - m_framesBefore >= kFramesAfterBurn)
        settle(TAKEN);
    else if (returned || !m_data.isOnline())
        settle(CUT);
    else if (now() >= m_until)
        settle(SILENT);
}

// Ends the watch in one of three ways. TAKEN forgets the cells; SILENT and CUT both hand them back
// as waiting for a burn, and CUT also keeps them for comparison with the returned ECU.
void CutLinkReport::settle(Outcome outcome)
{
    m_timer.Stop();
    m_watching = false;
    // Copied out and cleared before anybody is told, so a follower that burns again from its
    // callback starts a fresh watch and is not joined to this one.
    const Cells cells = m_flight;
    const bool upload = m_flightUpload;
    m_flight.clear();
    m_flightUpload = false;
    if (outcome == TAKEN)
    {
        // The text is made anew for each listener, since each may name the cells in its own words.
        // A burn without cells gives an empty description and so the other sentence.
        tell(TAKEN, [&](const Describe& how) {
            const wxString what = describe(how, cells);
            return what.empty() ? wxString("Burned; no value had changed since the last burn.") : "Burned: " + what;
        }, false);
        // Followers belong to one burn. After TAKEN or SILENT nothing more will come for them;
        // after CUT they stay, because BACK is still to be told.
        m_followers.clear();
        return;
    }
    // Not known to be burned: they wait for a burn again.
    STDataCellMarks unburned;
    for (const Cell& cell : cells)
        unburned[cell.name].insert(cell.index);
    m_data.keepUnburned(unburned);
    // Set and not cleared here: a burn without an upload says nothing about an upload that waits
    // from before.
    if (upload)
        m_data.setUnburnedUpload(true);
    if (outcome == SILENT)
    {
        tell(SILENT, [&](const Describe& how) { return silentText(describe(how, cells)); }, true);
        m_followers.clear();
        return;
    }
    // Cells of an earlier cut may still wait for the ECU's return. They are kept, and a cell cut
    // twice takes the value sent last.
    for (const Cell& cell : cells)
    {
        bool known = false;
        for (Cell& cut : m_cutCells)
            if (cut.name == cell.name && cut.index == cell.index)
            {
                cut.value = cell.value;
                known = true;
            }
        if (!known)
            m_cutCells.push_back(cell);
    }
    // The count from before the burn, not the present one, since the link may have returned by the
    // time the cut is noticed. With 4 at the burn and 5 now, the comparison can run at once;
    // storing 5 would make it wait for another return.
    m_cutReturns = m_returnsBefore;
    // Told before refreshed(), so that a follower hears CUT ahead of BACK even when both come in
    // the same call.
    tell(CUT, [&](const Describe& how) { return cutText(describe(how, cells)); }, true);
    // Back already, its pages in: the check need not wait for another refresh.
    refreshed();
}

// The order of the checks matters: checkCutCells() marks the return as checked, which keeps
// checkSentCells() from telling the same cells a second time.
void CutLinkReport::refreshed()
{
    // Until the link is up and the pages are read, the ECU model does not show what the returned
    // ECU holds, and a comparison would judge by old values.
    if (!m_data.isOnline() || m_data.isSyncing())
        return;
    checkCutCells();
    checkCutStores();
    checkTemporaryCells();
    checkSentCells();
}

// Runs once for each return. It compares the cells marked as sent with the working model and turns
// those the ECU lacks into unsent edits.
void CutLinkReport::checkSentCells()
{
    // While a burn is watched the check is put off, not dropped: m_checkedReturns stays as it was,
    // so a later refresh makes up for it.
    if (m_data.getReturnCount() == m_checkedReturns || m_watching)
        return;
    m_checkedReturns = m_data.getReturnCount();
    STDataModelBase* ecu = m_data.getEcuModel();
    STDataModelBase* working = m_data.getWorkingModel();
    if (ecu == nullptr || working == nullptr)
        return;
    // The two lists run side by side over the same cells, one with the user's values and one with
    // the ECU's, so the text can set them against each other.
    Cells lost;
    Cells ecuHolds;
    for (const auto& [name, indexes] : m_data.getSentCells())
        for (const int index : indexes)
        {
            // A window's temporary value is not the user's: told apart.
            if (m_temporary.count({name, index}) != 0)
                continue;
            const double now = ecu->getValue(name, index);
            const double sent = working->getValue(name, index);
            if (sameValue(now, sent))
                continue;
            lost.push_back({name, index, sent});
            ecuHolds.push_back({name, index, now});
        }
    if (lost.empty())
        return;
    // Done after the walk over the sent cells, so whatever keepUnsent() does to the marks cannot
    // disturb the loop.
    for (const Cell& cell : lost)
        m_data.keepUnsent(cell.name, cell.index, cell.value);
    m_data.refreshViewers();
    const wxString text = sentBackText(defaultDescription(lost), defaultDescription(ecuHolds));
    // Without a notice the text still reaches the log.
    if (m_notice)
        m_notice("Send", text, true);
    else
        Logger::logMessage(0, "CutLinkReport - " + text);
}

// Splits the cells of a cut burn by what the returned ECU holds. With A sent as 20 and B as 3.5,
// an ECU holding A 20 and B 3 gives A as held, B 3.5 as lost and B 3 as the ECU's value.
void CutLinkReport::checkCutCells()
{
    if (m_cutCells.empty() || m_data.getReturnCount() == m_cutReturns)
        return;
    STDataModelBase* ecu = m_data.getEcuModel();
    if (ecu == nullptr)
        return;
    Cells held;
    Cells lost;
    Cells ecuHolds;
    for (const Cell& cell : m_cutCells)
    {
        const double now = ecu->getValue(cell.name, cell.index);
        if (sameValue(now, cell.value))
            held.push_back(cell);
        else
        {
            lost.push_back(cell);
            ecuHolds.push_back({cell.name, cell.index, now});
        }
    }
    // Emptied before refreshViewers(), which leads back to refreshed(): the inner run then finds
    // no cut cells and reports nothing twice.
    m_cutCells.clear();
    // These are told here; the check of the other sent cells must not tell them again.
    m_checkedReturns = m_data.getReturnCount();
    // What the ECU does not hold is the user's again, to send; what it holds still waits for a burn.
    for (const Cell& cell : lost)
        m_data.keepUnsent(cell.name, cell.index, cell.value);
    m_data.refreshViewers();
    // Counts as failed as soon as one cell was lost. Cells that are all held still wait for a
    // burn, but nothing has to be entered again.
    tell(BACK,
         [&](const Describe& how) {
             return backText(describe(how, held), describe(how, lost), describe(how, ecuHolds));
         },
         !lost.empty());
    // The burn's followers have heard its end.
    m_followers.clear();
}

void CutLinkReport::storeCutOff(const wxString& title, const std::vector<PageByte>& bytes, const wxString& tables)
{
    // Cut uploads can pile up; each keeps the return count of its own time and is compared once
    // the count differs from it.
    m_cutStores.push_back({title, bytes, tables, m_data.getReturnCount()});
    // The link may already be back, with the pages read.
    if (m_data.isOnline() && !m_data.isSyncing())
        checkCutStores();
}

// An upload writes raw bytes, so the comparison goes byte by byte through the ECU model's pages
// and not through scaled values.
void CutLinkReport::checkCutStores()
{
    STDataModelBase* ecu = m_data.getEcuModel();
    if (ecu == nullptr)
        return;
    for (auto store = m_cutStores.begin(); store != m_cutStores.end();)
    {
        if (m_data.getReturnCount() == store->returns)
        {
            ++store;
            continue;
        }
        size_t held = 0;
        for (const PageByte& byte : store->bytes)
            if (ecu->getRawData(byte.page, byte.offset) == byte.value)
                ++held;
        const wxString text = storeBackText(held, store->bytes.size(), store->tables);
        // Copied, because erase() destroys the entry before the notice uses its title.
        const wxString title = store->title;
        // A complete match is still a failure when no store command left for the ECU: the config
        // is then in working memory alone.
        const bool failed = held != store->bytes.size() || store->tables.empty();
        // What the ECU holds of the upload waits for a burn; what it lost leaves nothing to burn.
        m_data.setUnburnedUpload(held > 0);
        m_data.refreshViewers();
        store = m_cutStores.erase(store);
        if (m_notice)
            m_notice(title, text, failed);
        else
            Logger::logMessage(0, "CutLinkReport - " + title + ": " + text);
    }
}

// One entry for a cell: holding it again replaces the values and starts anew as not given back.
// The present return count is stored, so the cell is looked at only after the link has been lost
// and found again.
void CutLinkReport::holdTemporarily(const wxString& title, const wxString& what, const wxString& name, int index,
                                    double temporary, double own, bool ownBurned)
{
    m_temporary[{name, index}] = {title, what, temporary, own, ownBurned, false, m_data.getReturnCount()};
}

// A value that went to the ECU needs no more watching, so its entry goes. One given back without
// the ECU keeps its entry until the return shows which value the ECU holds. A cell not held is
// ignored.
void CutLinkReport::giveBack(const wxString& name, int index, bool sent)
{
    const auto found = m_temporary.find({name, index});
    if (found == m_temporary.end())
        return;
    if (sent)
        m_temporary.erase(found);
    else
        found->second.givenBack = true;
}

bool CutLinkReport::isHeldTemporarily(const wxString& name, int index) const
{
    const auto found = m_temporary.find({name, index});
    return found != m_temporary.end() && !found->second.givenBack;
}

// Looks at each entry once for a return. Say an output is held at 255 with an own value of 3: an
// ECU back with 255 is left alone while the window holds the cell, but if the window had given it
// back meanwhile, 3 becomes an unsent edit.
void CutLinkReport::checkTemporaryCells()
{
    STDataModelBase* ecu = m_data.getEcuModel();
    if (ecu == nullptr)
        return;
    for (auto entry = m_temporary.begin(); entry != m_temporary.end();)
    {
        Temporary& held = entry->second;
        if (m_data.getReturnCount() == held.returns)
        {
            ++entry;
            continue;
        }
        // Noted before refreshViewers() below, so a refresh that comes back here passes over this
        // entry.
        held.returns = m_data.getReturnCount();
        const wxString& name = entry->first.first;
        const int index = entry->first.second;
        const double now = ecu->getValue(name, index);
        // Still held and still in the ECU: the window's own business goes on.
        if (!held.givenBack && sameValue(now, held.temporary))
        {
            ++entry;
            continue;
        }
        const bool ownHeld = sameValue(now, held.own);
        const wxString text = temporaryBackText(held.what, held.givenBack, defaultDescription({{name, index, now}}),
                                                defaultDescription({{name, index, held.own}}), held.ownBurned);
        // The title, like the text, has to outlive the entry, which may be erased before the
        // notice is given.
        const wxString title = held.title;
        if (held.givenBack)
        {
            // The own value the ECU holds is no change; one it lacks is the user's to write.
            if (ownHeld)
                m_data.settleCell(name, index, held.ownBurned);
            else
                m_data.keepUnsent(name, index, held.own);
            m_data.refreshViewers();
            entry = m_temporary.erase(entry);
        }
        else
            ++entry;
        if (m_notice)
            m_notice(title, text, !ownHeld);
        else
            Logger::logMessage(0, "CutLinkReport - " + title + ": " + text);
    }
}

// Drops what is pending without a report. The token counter goes on, so a token from before cannot
// release a follower that comes after.
void CutLinkReport::forget()
{
    m_timer.Stop();
    m_temporary.clear();
    m_watching = false;
    m_flight.clear();
    m_flightUpload = false;
    m_cutCells.clear();
    m_cutStores.clear();
    m_followers.clear();
}

// To be called after burnSent(), while the burn is still watched. Tokens start at 1, which leaves
// 0 free to mean that nothing is followed.
int CutLinkReport::follow(const wxString& title, Describe describe, Tell tell)
{
    if (!m_watching)
        return 0;
    m_followers[++m_lastToken] = {title, std::move(describe), std::move(tell), nullptr};
    return m_lastToken;
}

int CutLinkReport::whenTaken(const wxString& title, Describe describe, std::function<void()> taken)
{
    if (!m_watching)
        return 0;
    // The empty tell marks it as no listener: tell() calls taken on TAKEN, and for the other
    // outcomes uses its title and words in the notice.
    m_followers[++m_lastToken] = {title, std::move(describe), nullptr, std::move(taken)};
    return m_lastToken;
}

// An unknown token does no harm, 0 included, so a caller may release without knowing whether the
// burn has ended.
void CutLinkReport::release(int token)
{
    m_followers.erase(token);
}

// The entry stays as the source of the title and words. Its describe is still called later, so it
// must not depend on anything that goes with the window.
void CutLinkReport::handOver(int token)
{
    const auto found = m_followers.find(token);
    if (found != m_followers.end())
        found->second.tell = nullptr;
}

void CutLinkReport::tell(Outcome outcome, const std::function<wxString(const Describe&)>& text, bool failed)
{
    // A follower may release itself, or another, while it is told.
    const std::map<int, Follower> followers = m_followers;
    bool told = false;
    for (const auto& [token, follower] : followers)
    {
        // The loop runs over the copy, so one released by an earlier callback has to be skipped
        // here, or it would be called after its end.
        if (m_followers.count(token) == 0)
            continue;
        if (follower.tell)
        {
            follower.tell(outcome, text(follower.describe));
            told = true;
        }
        else if (outcome == TAKEN && follower.taken)
            follower.taken();
    }
    // Nobody listens: a burn heard taken needs no word, the rest goes to the main window.
    if (told || outcome == TAKEN)
        return;
    // The follower with the lowest token, the one that joined first, lends its title and words.
    // With none, the default description and the title Burn are used.
    const Follower* handedOver = followers.empty() ? nullptr : &followers.begin()->second;
    const wxString said = text(handedOver != nullptr ? handedOver->describe : Describe());
    const wxString title = handedOver != nullptr ? handedOver->title : wxString("Burn");
    if (m_notice)
        m_notice(title, said, failed);
    else
        Logger::logMessage(0, "CutLinkReport - " + title + ": " + said);
}

// No cells give an empty text whatever the describe function, and the texts below take that as
// having nothing to name.
wxString CutLinkReport::describe(const Describe& how, const Cells& cells) const
{
    if (cells.empty())
        return wxString();
    return how ? how(cells) : defaultDescription(cells);
}

// Index 0 is left out, so a plain value carries no brackets: cell a gives "a 8.7" at index 0 and
// "a[2] 8.7" at index 2. Entries are joined by commas.
wxString CutLinkReport::defaultDescription(const Cells& cells)
{
    wxString text;
    for (const Cell& cell : cells)
    {
        wxString entry = cell.name;
        if (cell.index != 0)
            entry += wxString::Format("[%d]", cell.index);
        // Scaled values carry binary fractions: 0.1 a step makes 8.7 into 8.700000000000001.
        entry += wxString::Format(" %g", cell.value);
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

wxString CutLinkReport::cutText(const wxString& what)
{
    return "Not known to be burned: the link to the ECU was lost before the ECU answered the burn" +
           (what.empty() ? wxString() : " of " + what) +
           ". Once the ECU is back, its pages are read again and you are told what it holds.";
}

wxString CutLinkReport::silentText(const wxString& what)
{
    return "Not known to be burned: the ECU did not answer after the burn" +
           (what.empty() ? wxString() : " of " + what) + ". They wait for a burn: press Burn again.";
}

// Both parts can appear, one on each line, when the ECU held some cells and lost others.
wxString CutLinkReport::backText(const wxString& held, const wxString& lost, const wxString& ecuHolds)
{
    wxString text;
    if (!held.empty())
        text = "The ECU is back and holds " + held +
               ", but it was not heard to take the burn: press Burn so that it keeps them when it is switched off.";
    if (!lost.empty())
        text += (text.empty() ? "" : "\n") + wxString("Not burned: the link to the ECU was lost before the ECU took ") +
                lost + ". The ECU is back and holds " + ecuHolds +
                "; your values are kept as unsent edits: press Burn in a window that shows them to send and "
                "burn them.";
    if (text.empty())
        text = "The ECU is back; no value was waiting for the burn.";
    return text;
}

wxString CutLinkReport::sentBackText(const wxString& lost, const wxString& ecuHolds)
{
    return "Not kept: the link to the ECU was lost after " + lost + " had been sent, and the ECU is back holding " +
           ecuHolds + ". Your values are kept as unsent edits: press Send or Burn in a window that shows them to " +
           "write them again.";
}

wxString CutLinkReport::temporaryBackText(const wxString& what, bool givenBack, const wxString& ecuHolds,
                                          const wxString& own, bool ownBurned)
{
    const wxString back = "The ECU is back and holds " + ecuHolds;
    if (!givenBack)
        return back + ": " + what + " was lost with the link, so the ECU uses that value again.";
    // Compared as printed texts, both from defaultDescription(), so values alike in the six digits
    // of %g count as the same.
    if (ecuHolds == own)
        return back + ", the value given back after " + what +
               (ownBurned ? wxString(": nothing of it is left to write or burn.")
                          : wxString(": it waits for a burn, as it did before."));
    return back + ", not " + own + " given back after " + what +
           ": that value is kept as an unsent edit: press Send in a window that shows it to write it.";
}

// The order of the cases matters. An upload of 0 bytes comes first, because it would also pass for
// wholly held; 900 of 1000 bytes falls through to the last text, which gives both numbers.
wxString CutLinkReport::storeBackText(size_t held, size_t total, const wxString& tables)
{
    if (total == 0)
        return "The ECU is back; the upload had written nothing.";
    if (held == total && tables.empty())
        return "The ECU is back and holds the uploaded config in its working memory only: no store of it was sent, "
               "so it is lost when the ECU is switched off. Burn keeps it, or upload the config again.";
    if (held == total)
        return "The ECU is back and holds the uploaded config, but it was not heard to store it into " + tables +
               ": upload the config again so that " + tables + " keep it.";
    if (held == 0)
        return "Not burned: the link to the ECU was lost before the ECU stored the config. The ECU is back and holds "
               "its earlier config: upload the config again.";
    return wxString::Format("Not burned whole: the link to the ECU was lost before the ECU stored the config. The ECU "
                            "is back and holds %zu of the %zu bytes the upload wrote: upload the config again.",
                            held, total);
}
