/*
 * Moves table cells between the data manager and a table editor control, turning the row order
 * over on the way. update brings values and change marks to the control; storeCell and storeValues
 * take values back into the model, and writeCell and commitValues commit them. A cell has to be
 * stored before it is committed, since committing passes only its position. Row and column counts
 * come from the control except in commitValues, which uses the symbol's shape.
 */
#include "tuning/tables/STViewerTable.h"

#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/SymbolCells.h"
#include "tuning/tables/TableEditorIF.h"

#include <wx/window.h>

STViewerTable::STViewerTable(TableEditorIF* control) : m_control(control) {}

void STViewerTable::update()
{
    if (!m_dataMgr || !m_control)
        return;
    const int rows = m_control->getRowCount();
    const int columns = m_control->getColumnCount();
    // Cells sent and not burned yet: the control may still mark them as edits.
    const STDataCellMarks& sentMarks = m_dataMgr->getSentCells();
    // Looked up once, as all cells of this table share the symbol's name.
    const auto sentHere = sentMarks.find(m_symbol.m_name);
    for (int r = 0; r < rows; ++r)
    {
        // With 16 rows, table row 0 goes to grid row 15 and table row 15 to grid row 0. The same
        // formula turns a grid row back into a table row.
        const int g = rows - 1 - r;
        for (int c = 0; c < columns; ++c)
        {
            const double value = double(m_dataMgr->getValue(m_symbol, r, c));
            if (m_dataMgr->isCellUnchanged(m_symbol, r, c))
            {
                // The value is set before the mark, so that the mark applies to the new value and
                // not to the one shown before.
                m_control->setCellValue(g, c, value);
                m_control->markCellUnchanged(g, c);
                // A sent cell keeps its edit origin although it counts as unchanged here; the
                // origin is dropped once the cell is no longer among the sent ones.
                const bool sent = sentHere != sentMarks.end() &&
                                  sentHere->second.count(int(cellIndexOf(m_symbol, r, c))) != 0;
                if (!sent)
                    m_control->forgetEditOrigin(g, c);
                m_control->markCellUnsent(g, c, false);
                continue;
            }
            // The ECU's value as the unchanged one, so the control shows the cell as changed.
            m_control->setCellValue(g, c, double(m_dataMgr->getEcuValue(m_symbol, r, c)));
            // Must stand between the two writes: for an ECU value of 10 and a working value of 12,
            // 10 is marked as unchanged and 12 then differs from it.
            m_control->markCellUnchanged(g, c);
            m_control->setCellValue(g, c, value);
            m_control->markCellUnsent(g, c, true);
        }
    }
    refreshControl();
}

void STViewerTable::moveCursorToPosition(int column, int row)
{
    if (!m_control)
        return;
    int position[2] = {column, row};
    m_control->moveCursorToPosition(position);
}

void STViewerTable::requestRead()
{
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STViewerTable::storeCell(int gridRow, int column)
{
    if (!m_dataMgr || !m_control)
        return;
    const int rows = m_control->getRowCount();
    // Reads the grid row as it is, but writes to the turned-over table row.
    m_dataMgr->setValue(m_symbol, rows - 1 - gridRow, column, m_control->getCellValue(gridRow, column));
}

void STViewerTable::storeValues()
{
    if (!m_dataMgr || !m_control)
        return;
    const int rows = m_control->getRowCount();
    const int columns = m_control->getColumnCount();
    // All cells are stored, edited or not.
    for (int g = 0; g < rows; ++g)
        for (int c = 0; c < columns; ++c)
            storeCell(g, c);
    refreshControl();
}

void STViewerTable::writeCell(int gridRow, int column)
{
    if (!m_dataMgr || !m_control)
        return;
    m_dataMgr->commitCell(m_symbol, m_control->getRowCount() - 1 - gridRow, column);
}

void STViewerTable::commitValues()
{
    if (!m_dataMgr)
        return;
    // Needs no control and no turned rows, because the whole table is covered either way.
    for (int r = 0; r < m_symbol.m_shape[1]; ++r)
        for (int c = 0; c < m_symbol.m_shape[0]; ++c)
            m_dataMgr->commitCell(m_symbol, r, c);
}

wxString STViewerTable::getName()
{
    return "STViewerTable - " + m_symbol.m_name;
}

void STViewerTable::refreshControl()
{
    // Gives null for a missing control as well as for one that is no window, and the repaint is
    // then skipped.
    if (auto* window = dynamic_cast<wxWindow*>(m_control))
        window->Refresh(true);
}
