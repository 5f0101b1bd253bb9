#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// The undo and redo lists of a grid's values: each entry is every cell's value as it was
// before (undo) or after (redo) one edit. The oldest edits go once the list is full.
class CellEditHistory
{
public:
    using Cells = std::vector<double>;

    explicit CellEditHistory(size_t depth = kDefaultDepth) : m_depth(depth) {}

    // An edit changed the cells from these values; what could be redone is gone.
    void record(const Cells& before);
    // The values to put back, the current ones kept for redo; false when there is nothing.
    bool undo(const Cells& current, Cells* restored);
    bool redo(const Cells& current, Cells* restored);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    size_t undoCount() const { return m_undo.size(); }

    static constexpr size_t kDefaultDepth = 100;

private:
    static void push(std::deque<Cells>& list, const Cells& cells, size_t depth);

    size_t m_depth;
    std::deque<Cells> m_undo;
    std::deque<Cells> m_redo;
};
