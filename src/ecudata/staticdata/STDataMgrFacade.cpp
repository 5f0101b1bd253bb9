/*
 * Coordinates edits in the working model with the ECU mirror and the link. An edit marks its cell
 * changed; commitCell() sends it, updates the mirror and moves the mark to the sent cells, and
 * burn() clears those once the command is accepted. Incoming packets go to the mirror first and
 * then to the working model, where bytes edited offline are passed along as exceptions. Viewers
 * are never updated directly from these steps: a posted event comes back to onControlEvent(), and
 * a gate holds refreshes back while a page transfer runs.
 */
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/QuorControlEvent.h"
#include "ecudata/staticdata/STDataIOBase.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "ecudata/staticdata/SymbolCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(STDataMgrFacade, STDataMgrBase);

namespace
{

void mark(STDataCellMarks& marks, const wxString& name, int index)
{
    marks[name].insert(index);
}

// The name goes with its last index, because the pending-changes test looks at whether the map is
// empty, not at the sets inside it.
void unmark(STDataCellMarks& marks, const wxString& name, int index)
{
    const auto found = marks.find(name);
    if (found == marks.end())
        return;
    found->second.erase(index);
    if (found->second.empty())
        marks.erase(found);
}

int cellIndex(const Symbol& symbol, int row, int column)
{
    return static_cast<int>(cellIndexOf(symbol, row, column));
}
}

STDataMgrFacade::STDataMgrFacade() : m_cutLinkReport(std::make_unique<CutLinkReport>(*this))
{
    // postRefresh() queues its event on this same object, so the viewers are updated from event
    // handling and not in the middle of the change that caused it.
    Bind(QUOR_CONTROL_EVENT, &STDataMgrFacade::onControlEvent, this);
}

STDataMgrFacade::~STDataMgrFacade() = default;

void STDataMgrFacade::setOnline(bool online)
{
    // Only the step from offline to online counts as a return; a repeated true does not.
    if (online && !m_online)
        ++m_returns;
    m_online = online;
    // A transfer cut by the lost link may never report its end, which would leave the gate shut.
    if (!online)
        m_refreshGateOpen = true;
}

// Two records are kept: the cell mark for viewers and commits, and, offline only, the byte offsets
// by page that processPacket() hands to the working model.
void STDataMgrFacade::markChanged(const Symbol& symbol, int row, int column)
{
    mark(m_changedCells, symbol.m_name, cellIndex(symbol, row, column));
    if (m_online)
        return;
    // Every byte of the value: a page arriving later must not mix the ECU's bytes into it.
    for (const int64_t offset : cellByteOffsets(symbol, row, column))
        if (symbol.m_pageNo >= 0 && offset >= 0 && offset <= INT32_MAX)
            m_offlineEdits[symbol.m_pageNo].insert(static_cast<int>(offset));
}

void STDataMgrFacade::unmarkChanged(const Symbol& symbol, int row, int column)
{
    unmark(m_changedCells, symbol.m_name, cellIndex(symbol, row, column));
}

void STDataMgrFacade::setValue(const Symbol& symbol, int row, int column, double value)
{
    if (m_working == nullptr)
        return;
    m_working->setCellValue(symbol, row, column, value);
    // The comparison comes after the store and reads the model back, so typing the ECU's own value
    // again removes the mark.
    if (isCellUnchanged(symbol, row, column))
        unmarkChanged(symbol, row, column);
    else
        markChanged(symbol, row, column);
}

void STDataMgrFacade::setRawValue(const Symbol& symbol, int row, int column, unsigned char value)
{
    if (m_working == nullptr)
        return;
    m_working->setRawModelData(symbol, row, column, value);
    if (!isCellUnchanged(symbol, row, column))
        markChanged(symbol, row, column);
}

void STDataMgrFacade::revertCell(const Symbol& symbol, int row, int column)
{
    if (m_working != nullptr && m_ecu != nullptr)
        m_working->setCellValue(symbol, row, column, m_ecu->getCellValue(symbol, row, column));
    // The mark goes even when a model is absent and no value could be copied.
    unmarkChanged(symbol, row, column);
}

// Copies the stored byte itself, so no conversion to a scaled value and back can alter it.
void STDataMgrFacade::revertRawCell(const Symbol& symbol, int row, int column)
{
    if (m_working != nullptr && m_ecu != nullptr)
        m_working->setRawModelData(symbol, row, column, m_ecu->getRawModelData(symbol, row, column));
    unmarkChanged(symbol, row, column);
}

// m_shape[0] is the number of columns and m_shape[1] the number of rows. Bit and calculated
// symbols are left as they are.
void STDataMgrFacade::revertSymbol(const Symbol& symbol)
{
    switch (symbolKind(symbol))
    {
    case SymbolKind::ARRAY:
        for (int row = 0; row < symbol.m_shape[1]; ++row)
            for (int column = 0; column < symbol.m_shape[0]; ++column)
                revertCell(symbol, row, column);
        return;
    case SymbolKind::SCALAR:
        revertCell(symbol, 0, 0);
        return;
    case SymbolKind::BIT:
    case SymbolKind::CALCULATED:
        return;
    }
}

void STDataMgrFacade::revertAll()
{
    // The user takes the ECU's pages: what a cut burn left is told from them if they are in,
    // and nothing of it may come back as an edit afterwards.
    m_cutLinkReport->refreshed();
    m_cutLinkReport->forget();
    if (m_working != nullptr && m_ecu != nullptr)
        m_ecu->copyTo(*m_working);
    m_sentCells.clear();
    m_changedCells.clear();
}

void STDataMgrFacade::commitCell(const Symbol& symbol, int row, int column)
{
    if (m_working == nullptr || m_ecu == nullptr)
        return;
    const double value = m_working->getCellValue(symbol, row, column);
    if (isCellUnchanged(symbol, row, column))
    {
        unmarkChanged(symbol, row, column);
        return;
    }
    // Offline the cell simply stays marked as changed, to be sent by a later commit.
    if (!m_online || m_io == nullptr)
        return;
    // The mirror takes the value only once every byte is on its way to the ECU; a refused
    // byte leaves the cell changed and the mirror as it was.
    if (!m_working->commitCell(symbol, *m_io, row, column))
    {
        Logger::logMessage(0, "STDataMgrFacade::commitCell() - %s [%d, %d] not sent: the ECU link refused it",
                           symbol.m_name, row, column);
        return;
    }
    m_ecu->setCellValue(symbol, row, column, value);
    unmarkChanged(symbol, row, column);
    // From here the cell is no longer an edit but still owes a burn.
    mark(m_sentCells, symbol.m_name, cellIndex(symbol, row, column));
}

void STDataMgrFacade::requestWriteAll()
{
    Logger::logMessage(0, "STDataMgrFacade::requestWriteAll()");
    // A viewer may register or leave while it commits.
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
    {
        // commitCell() sends what the working model holds, so a viewer's values have to be stored
        // before it commits them.
        viewer->storeValues();
        viewer->commitValues();
    }
}

// The viewers name the pages they need through addPageToRead(), and the set merges repeats: three
// viewers on page 2 cause one read. Online the pages arrive later as packets; offline they are
// copied from the mirror at once.
void STDataMgrFacade::requestReadPage()
{
    m_pagesToRead.clear();
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
        viewer->requestRead();
    const bool online = m_online && m_io != nullptr;
    for (const int page : m_pagesToRead)
    {
        if (online)
        {
            m_io->readPage(page);
            continue;
        }
        Logger::logMessage(0, "STDataMgrFacade::requestReadPage()");
        if (m_working != nullptr && m_ecu != nullptr)
            m_ecu->copyPageTo(page, *m_working);
        // The page now equals the mirror, so no byte of it has to be kept from a later page.
        m_offlineEdits.erase(page);
    }
    // Online the refresh comes from processPacket() when the data is in.
    if (!online)
        refreshViewers();
}

void STDataMgrFacade::read()
{
    if (m_online && m_io != nullptr)
    {
        m_io->readAllPages();
        return;
    }
    if (m_working != nullptr && m_ecu != nullptr)
        m_ecu->copyTo(*m_working);
    refreshViewers();
}

void STDataMgrFacade::burn()
{
    m_lastBurnSent = false;
    if (m_online && m_io != nullptr)
    {
        // Sent cells are forgotten only when the burn is on its way.
        m_lastBurnSent = m_io->burn();
        if (m_lastBurnSent)
        {
            // They count as burned only once the ECU is heard after the burn.
            m_cutLinkReport->burnSent(m_sentCells, m_unburnedUpload);
            // Cleared only after burnSent() has been given the marks and the upload flag; the
            // other order would hand it nothing.
            m_sentCells.clear();
            m_unburnedUpload = false;
        }
        else
            Logger::logMessage(0, "STDataMgrFacade::burn() - not sent: the ECU link refused it");
    }
    refreshViewers();
}

// Adds the cells to those already marked, so cells sent since the burn keep their marks and the
// next burn covers both.
void STDataMgrFacade::keepUnburned(const STDataCellMarks& cells)
{
    for (const auto& [name, indexes] : cells)
        m_sentCells[name].insert(indexes.begin(), indexes.end());
    if (!cells.empty())
        refreshViewers();
}

const Symbol* STDataMgrFacade::symbolNamed(const wxString& name) const
{
    // The working model's own symbols first: they are the layout its bytes follow.
    if (auto* serial = dynamic_cast<STDataModelSerial*>(m_working))
    {
        const auto found = serial->getSymbols().find(name);
        if (found != serial->getSymbols().end())
            return found->second;
    }
    return MTConfigData::getGlobal() != nullptr ? MTConfigData::getGlobal()->getSymbol(name) : nullptr;
}

// Drops the change mark in any case but the sent mark only for a burned value, since a value that
// is merely in the ECU still owes a burn.
void STDataMgrFacade::settleCell(const wxString& name, int index, bool burned)
{
    unmark(m_changedCells, name, index);
    if (burned)
        unmark(m_sentCells, name, index);
    // Nor is it an edit of the user's to keep over the ECU's pages at a later connection.
    const Symbol* symbol = symbolNamed(name);
    if (symbol == nullptr || symbol->m_pageNo < 0)
        return;
    const auto page = m_offlineEdits.find(symbol->m_pageNo);
    if (page == m_offlineEdits.end())
        return;
    // The index counts along the rows: with 16 columns, 35 is row 2, column 3. At least one column
    // is assumed, which keeps the division valid for a symbol without a width.
    const int columns = std::max(symbol->m_shape[0], 1);
    const bool array = symbolKind(*symbol) == SymbolKind::ARRAY;
    for (const int64_t offset : cellByteOffsets(*symbol, array ? index / columns : 0, array ? index % columns : 0))
        if (offset >= 0 && offset <= INT32_MAX)
            page->second.erase(static_cast<int>(offset));
    if (page->second.empty())
        m_offlineEdits.erase(page);
}

// Narrower than hasPendingChanges(): a cell the report holds only temporarily is no change of the
// user's. One other marked cell is enough for true.
bool STDataMgrFacade::hasUserChanges() const
{
    for (const STDataCellMarks* marks : {&m_changedCells, &m_sentCells})
        for (const auto& [name, indexes] : *marks)
            for (const int index : indexes)
                if (!m_cutLinkReport->isHeldTemporarily(name, index))
                    return true;
    return false;
}

void STDataMgrFacade::keepUnsent(const wxString& name, int index, double value)
{
    unmark(m_sentCells, name, index);
    const Symbol* symbol = symbolNamed(name);
    if (symbol == nullptr || m_working == nullptr)
        return;
    const int columns = std::max(symbol->m_shape[0], 1);
    const int row = symbolKind(*symbol) == SymbolKind::ARRAY ? index / columns : 0;
    const int column = symbolKind(*symbol) == SymbolKind::ARRAY ? index % columns : 0;
    // A later edit of the same cell is the user's newer value.
    const auto changed = m_changedCells.find(name);
    if (changed == m_changedCells.end() || changed->second.count(index) == 0)
        m_working->setCellValue(*symbol, row, column, value);
    // A value equal to the mirror's needs no sending, so the cell is marked only if the two
    // differ.
    if (!isCellUnchanged(*symbol, row, column))
        mark(m_changedCells, name, index);
}

// Null unless the link is an STDataIOSIPR whose receiver is a QuorDeviceController. The pointer is
// borrowed and keeps nothing alive.
RealtimeStatistics* STDataMgrFacade::liveFrames() const
{
    auto* io = dynamic_cast<STDataIOSIPR*>(m_io);
    auto* device = io != nullptr ? dynamic_cast<QuorDeviceController*>(&io->getReceiver()) : nullptr;
    return device != nullptr ? device->getRealtimeStatistics().get() : nullptr;
}

void STDataMgrFacade::writeChangedBytes()
{
    if (m_working != nullptr && m_io != nullptr)
        m_working->writeChangedBytes(*m_io);
}

void STDataMgrFacade::readChangedPages()
{
    if (m_working != nullptr && m_io != nullptr)
        m_working->requestChangedPages(*m_io);
}

void STDataMgrFacade::refreshViewers()
{
    postRefresh();
}

void STDataMgrFacade::postRefresh()
{
    QuorControlEvent event;
    // The queue takes its own clone, so the local event may end with this call.
    AddPendingEvent(event);
}

void STDataMgrFacade::onControlEvent(QuorControlEvent& /*event*/)
{
    // An update may delete viewers and register others (an editor switching its table): walk
    // a copy, and visit only those still registered when their turn comes.
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
        if (std::find(m_viewers.begin(), m_viewers.end(), viewer) != m_viewers.end())
            viewer->update();
    // The pages a return brought in are the mirror's by now.
    m_cutLinkReport->refreshed();
}

// Drops what belongs to the previous input: marks, offline offsets and the contents of both
// models. The viewers stay registered and no refresh is posted here.
void STDataMgrFacade::resetInput()
{
    m_cutLinkReport->forget();
    m_sentCells.clear();
    m_changedCells.clear();
    if (m_working != nullptr)
        m_working->reset();
    if (m_ecu != nullptr)
        m_ecu->reset();
    m_offlineEdits.clear();
    m_hasConfiguration = false;
    // A transfer cut off by the change of input would otherwise silence every viewer.
    m_refreshGateOpen = true;
}

// Both models must be set; the caller checks this. With cells 3 and 7 marked and 3 now equal in
// both models, only 7 stays. erase() returns the following element, so neither loop advances past
// one unseen.
void STDataMgrFacade::dropEqualCells()
{
    for (auto symbol = m_changedCells.begin(); symbol != m_changedCells.end();)
    {
        std::set<int>& cells = symbol->second;
        for (auto cell = cells.begin(); cell != cells.end();)
        {
            const double working = m_working->getValue(symbol->first, *cell);
            const double ecu = m_ecu->getValue(symbol->first, *cell);
            cell = std::fabs(working - ecu) < 1e-6 ? cells.erase(cell) : std::next(cell);
        }
        symbol = cells.empty() ? m_changedCells.erase(symbol) : std::next(symbol);
    }
}

void STDataMgrFacade::processPacket(const VORUPacket& packet)
{
    // A transfer-state packet only reports progress and brings no configuration by itself.
    if (packet.getType() != Voru::PAGE_TRANSFER_STATE)
        m_hasConfiguration = true;
    // The mirror comes first, because dropEqualCells() below compares the working model with it.
    if (m_ecu != nullptr)
        m_ecu->processPacket(packet, nullptr);
    // While syncing only the mirror follows the packets; the working model and the gate stay
    // untouched.
    if (m_syncing)
    {
        postRefresh();
        return;
    }
    if (m_working != nullptr)
    {
        if (m_online)
        {
            m_working->processPacket(packet, nullptr);
            if (m_ecu != nullptr)
                dropEqualCells();
        }
        else
        {
            // The offsets edited offline go along so that the user's bytes can outlast the
            // arriving page.
            m_working->processPacket(packet, &m_offlineEdits);
        }
    }
    // The length is tested before the first payload byte is read as the phase. Phases other than
    // start and done leave the gate as it is.
    if (packet.getType() == Voru::PAGE_TRANSFER_STATE && packet.getLength() > 0)
    {
        const int phase = packet.getPayload()[0];
        if (phase == Voru::PAGE_TRANSFER_START)
            m_refreshGateOpen = false;
        else if (phase == Voru::PAGE_TRANSFER_DONE)
            m_refreshGateOpen = true;
    }
    // A start, four pages and a done post a single refresh, after the done; a page outside a
    // transfer posts its own.
    if (m_refreshGateOpen)
        postRefresh();
}
