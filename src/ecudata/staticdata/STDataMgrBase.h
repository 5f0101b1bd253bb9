#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <set>
#include <vector>

class CutLinkReport;
class STDataModelBase;
class STDataViewerBase;
class Symbol;
class VORUPacket;

// Symbol name to cell indices.
using STDataCellMarks = std::map<wxString, std::set<int>>;

// The interface through which the program edits the ECU's configuration: the registered
// viewers, the working model beside the ECU mirror, and the cells that differ from the
// mirror or were sent and not yet burned. Neither models nor viewers are owned.
class STDataMgrBase : public wxEvtHandler
{
public:
    STDataMgrBase() = default;
    STDataMgrBase(const STDataMgrBase&) = delete;
    STDataMgrBase& operator=(const STDataMgrBase&) = delete;
    ~STDataMgrBase() override = default;

    virtual void requestReadPage() = 0;
    virtual void burn() = 0;
    virtual void refreshViewers() = 0;
    // After an edit gesture ends: online the pages are read back from the ECU; offline only
    // the viewers are redrawn, since a read would copy the ECU's mirror over unsent edits.
    void readPagesOrRefresh()
    {
        if (isOnline())
            requestReadPage();
        else
            refreshViewers();
    }
    virtual void read() = 0;
    virtual void writeChangedBytes() = 0;
    virtual void readChangedPages() = 0;
    virtual void commitCell(const Symbol& symbol, int row, int column) = 0;
    virtual void setValue(const Symbol& symbol, int row, int column, double value) = 0;
    virtual void setRawValue(const Symbol& symbol, int row, int column, unsigned char value) = 0;
    virtual void revertRawCell(const Symbol& symbol, int row, int column) = 0;
    virtual void revertSymbol(const Symbol& symbol) = 0;
    virtual void revertCell(const Symbol& symbol, int row, int column) = 0;
    virtual void requestWriteAll() = 0;

    void registerViewer(STDataViewerBase* viewer);
    void registerObserver(STDataViewerBase* viewer);
    // From both sets; an absent viewer is ignored.
    void unregisterViewer(STDataViewerBase* viewer);
    // With destroy set the registered viewers are deleted and the observers stay.
    void clearViewers(bool destroy);
    void addPageToRead(int page);

    void setWorkingModel(STDataModelBase* model) { m_working = model; }
    void setEcuModel(STDataModelBase* model) { m_ecu = model; }
    STDataModelBase* getWorkingModel() const { return m_working; }
    STDataModelBase* getEcuModel() const { return m_ecu; }

    // The working model's value; 0 without one.
    long double getValue(const Symbol& symbol, int row, int column);
    long double getEcuValue(const Symbol& symbol, int row, int column);
    double evaluate(const wxString& expression);
    bool isCellUnchanged(const Symbol& symbol, int row, int column);

    bool hasPendingChanges() const { return !m_changedCells.empty() || !m_sentCells.empty(); }
    // Whether the cell was sent and not burned since.
    bool isCellSent(const Symbol& symbol, int row, int column) const;
    bool isCellChanged(const Symbol& symbol, int row, int column) const;
    // The ECU holds the cell's burned value again (a value sent for a while and sent back):
    // no burn is owed for it.
    void forgetSentCell(const Symbol& symbol, int row, int column);
    // A configuration upload wrote bytes to the ECU that no store or burn has kept yet; the
    // next burn keeps them.
    bool hasUnburnedUpload() const { return m_unburnedUpload; }
    void setUnburnedUpload(bool unburned) { m_unburnedUpload = unburned; }
    const STDataCellMarks& getChangedCells() const { return m_changedCells; }
    const STDataCellMarks& getSentCells() const { return m_sentCells; }
    const std::vector<STDataViewerBase*>& getViewers() const { return m_viewers; }
    const std::vector<STDataViewerBase*>& getObservers() const { return m_observers; }
    const std::set<int>& getPagesToRead() const { return m_pagesToRead; }

    // False while no input has brought a configuration (a log without pages, a file that could
    // not be read, no ECU yet): the models then hold zeros, which no window may show as values.
    bool hasConfiguration() const { return m_hasConfiguration; }
    void setHasConfiguration(bool has) { m_hasConfiguration = has; }

    bool isConnected() const { return m_connected; }
    bool isOnline() const { return m_online; }
    bool isSyncing() const { return m_syncing; }
    // Whether the last burn() handed its command to the ECU link; the ECU does not answer it.
    bool lastBurnSent() const { return m_lastBurnSent; }
    // What the user is told of a burn whose outcome the link may cut; null without an ECU link.
    virtual CutLinkReport* getCutLinkReport() { return nullptr; }

protected:
    std::vector<STDataViewerBase*> m_viewers;
    std::vector<STDataViewerBase*> m_observers;
    STDataModelBase* m_working = nullptr;
    STDataModelBase* m_ecu = nullptr;
    STDataCellMarks m_changedCells;
    STDataCellMarks m_sentCells;
    bool m_connected = false;
    bool m_online = false;
    bool m_syncing = false;
    bool m_hasConfiguration = false;
    bool m_unburnedUpload = false;
    bool m_lastBurnSent = false;
    std::set<int> m_pagesToRead;

    wxDECLARE_ABSTRACT_CLASS(STDataMgrBase);
};
