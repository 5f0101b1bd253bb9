/*
 * Moves whole snapshots of the grid between two lists: undo and redo each take the newest entry
 * from one and push the caller's current cells onto the other.
 */
#include "tuning/tables/CellEditHistory.h"

void CellEditHistory::push(std::deque<Cells>& list, const Cells& cells, size_t depth)
{
    list.push_back(cells);
    while (list.size() > depth)
        list.pop_front();
}

void CellEditHistory::record(const Cells& before)
{
    if (m_depth == 0)
        return;
    push(m_undo, before, m_depth);
    m_redo.clear();
}

// restored is written before current is copied, so they must be different vectors.
bool CellEditHistory::undo(const Cells& current, Cells* restored)
{
    if (m_undo.empty())
        return false;
    *restored = m_undo.back();
    m_undo.pop_back();
    push(m_redo, current, m_depth);
    return true;
}

bool CellEditHistory::redo(const Cells& current, Cells* restored)
{
    if (m_redo.empty())
        return false;
    *restored = m_redo.back();
    m_redo.pop_back();
    push(m_undo, current, m_depth);
    return true;
}

void CellEditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}
