#pragma once

#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <memory>

class CutLinkReport;
class QuorControlEvent;
class RealtimeStatistics;
class STDataIOBase;

// The configuration-image manager. Online, sends and burns go to the ECU through the I/O
// object and page answers update both models; offline, reads come from the mirror and the
// bytes the user edits are kept from incoming pages. Viewers are refreshed by an event
// posted to itself, so a refresh asked for during a page operation runs after it.
class STDataMgrFacade : public STDataMgrBase
{
public:
    STDataMgrFacade();
    ~STDataMgrFacade() override;

    void requestReadPage() override;
    void burn() override;
    void refreshViewers() override;
    void read() override;
    void writeChangedBytes() override;
    void readChangedPages() override;
    void commitCell(const Symbol& symbol, int row, int column) override;
    void setValue(const Symbol& symbol, int row, int column, double value) override;
    void setRawValue(const Symbol& symbol, int row, int column, unsigned char value) override;
    void revertRawCell(const Symbol& symbol, int row, int column) override;
    void revertSymbol(const Symbol& symbol) override;
    void revertCell(const Symbol& symbol, int row, int column) override;
    void requestWriteAll() override;

    // The same post, for callers outside the manager.
    void postRefresh();
    void revertAll();
    // Cells a burn took away from the sent ones though it was not known to reach the ECU:
    // sent, and waiting for a burn again.
    void keepUnburned(const STDataCellMarks& cells);
    // A sent cell the ECU turned out not to hold: the user's value is a change to send again.
    void keepUnsent(const wxString& name, int index, double value);
    // The ECU holds the working model's value of the cell: it is no change; burned, no burn is
    // owed for it either.
    void settleCell(const wxString& name, int index, bool burned);
    // Changes of the user's that the ECU may lack: those a window holds temporarily (an output
    // under test) are none.
    bool hasUserChanges() const;
    CutLinkReport* getCutLinkReport() override { return m_cutLinkReport.get(); }
    // How often the manager came online after being offline: a return of the ECU, its pages
    // read again.
    unsigned getReturnCount() const { return m_returns; }
    // The device's count of live frames; null when no device is behind the link.
    RealtimeStatistics* liveFrames() const;
    void resetInput();
    // Page packets of types 5, 13, 14 and 63, and the transfer markers (146).
    void processPacket(const VORUPacket& packet);

    // Not owned; a manager without one must stay offline.
    void setIO(STDataIOBase* io) { m_io = io; }
    STDataIOBase* getIO() const { return m_io; }
    void setConnected(bool connected) { m_connected = connected; }
    // Going offline also opens the refresh gate: the end of a transfer may never come.
    void setOnline(bool online);
    void setSyncing(bool syncing) { m_syncing = syncing; }

    const STDataPageOffsets& getOfflineEdits() const { return m_offlineEdits; }
    // Closed while a page transfer into this manager runs; another manager's transfer (a
    // separate log viewer's) leaves it as it is.
    bool isRefreshGateOpen() const { return m_refreshGateOpen; }

private:
    void onControlEvent(QuorControlEvent& event);
    const Symbol* symbolNamed(const wxString& name) const;
    void markChanged(const Symbol& symbol, int row, int column);
    void unmarkChanged(const Symbol& symbol, int row, int column);
    void dropEqualCells();

    STDataIOBase* m_io = nullptr;
    STDataPageOffsets m_offlineEdits;

    bool m_refreshGateOpen = true;
    unsigned m_returns = 0;
    std::unique_ptr<CutLinkReport> m_cutLinkReport;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(STDataMgrFacade);
};
