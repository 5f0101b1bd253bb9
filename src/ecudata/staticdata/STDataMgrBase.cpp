/*
 * Keeps the viewer lists and answers questions about cells by comparing two models: the working
 * one and the ECU mirror. Marks are filed by symbol name and cell index, so every lookup goes
 * through cellIndexOf() to agree with the code that set them. Either model may be absent, and the
 * value queries then fall back to 0 or "unchanged".
 */
#include "ecudata/staticdata/STDataMgrBase.h"

#include "formats/expressions/RPNParser.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "ecudata/staticdata/SymbolCells.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(STDataMgrBase, wxEvtHandler);

namespace
{
// A viewer listed twice would be visited twice in every walk over the list.
void addOnce(std::vector<STDataViewerBase*>& viewers, STDataViewerBase* viewer)
{
    if (std::find(viewers.begin(), viewers.end(), viewer) == viewers.end())
        viewers.push_back(viewer);
}

void removeFrom(std::vector<STDataViewerBase*>& viewers, STDataViewerBase* viewer)
{
    viewers.erase(std::remove(viewers.begin(), viewers.end(), viewer), viewers.end());
}

bool isMarked(const STDataCellMarks& marks, const Symbol& symbol, int row, int column)
{
    const auto found = marks.find(symbol.m_name);
    return found != marks.end() && found->second.count(static_cast<int>(cellIndexOf(symbol, row, column))) != 0;
}
}

bool STDataMgrBase::isCellSent(const Symbol& symbol, int row, int column) const
{
    return isMarked(m_sentCells, symbol, row, column);
}

bool STDataMgrBase::isCellChanged(const Symbol& symbol, int row, int column) const
{
    return isMarked(m_changedCells, symbol, row, column);
}

void STDataMgrBase::forgetSentCell(const Symbol& symbol, int row, int column)
{
    const auto found = m_sentCells.find(symbol.m_name);
    if (found == m_sentCells.end())
        return;
    found->second.erase(static_cast<int>(cellIndexOf(symbol, row, column)));
    // No empty set may stay behind, since hasPendingChanges() tests only whether the map itself is
    // empty.
    if (found->second.empty())
        m_sentCells.erase(found);
}

void STDataMgrBase::registerViewer(STDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    addOnce(m_viewers, viewer);
    // The back pointer is set even when the viewer was already listed.
    viewer->setDataMgr(this);
}

void STDataMgrBase::registerObserver(STDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    addOnce(m_observers, viewer);
    viewer->setDataMgr(this);
}

void STDataMgrBase::unregisterViewer(STDataViewerBase* viewer)
{
    removeFrom(m_viewers, viewer);
    removeFrom(m_observers, viewer);
}

void STDataMgrBase::clearViewers(bool destroy)
{
    if (!destroy)
    {
        // The viewers are only dropped from the lists; they are not told and keep their pointer to
        // this manager.
        m_viewers.clear();
        m_observers.clear();
        return;
    }
    // Their destructors unregister them, so the set must not be walked while they go.
    std::vector<STDataViewerBase*> viewers;
    viewers.swap(m_viewers);
    for (STDataViewerBase* viewer : viewers)
        delete viewer;
}

void STDataMgrBase::addPageToRead(int page)
{
    m_pagesToRead.insert(page);
}

long double STDataMgrBase::getValue(const Symbol& symbol, int row, int column)
{
    return m_working ? m_working->getCellValue(symbol, row, column) : 0;
}

long double STDataMgrBase::getEcuValue(const Symbol& symbol, int row, int column)
{
    return m_ecu ? m_ecu->getCellValue(symbol, row, column) : 0;
}

double STDataMgrBase::evaluate(const wxString& expression)
{
    RPNParser evaluator;
    evaluator.setVariableData(m_working);
    return evaluator.calculateValue(expression);
}

bool STDataMgrBase::isCellUnchanged(const Symbol& symbol, int row, int column)
{
    // With nothing to compare, no cell counts as an edit.
    if (m_working == nullptr || m_ecu == nullptr)
        return true;
    // The values are floating point, so a difference below 1e-6 counts as equal.
    return std::fabs(m_working->getCellValue(symbol, row, column) - m_ecu->getCellValue(symbol, row, column)) < 1e-6;
}
