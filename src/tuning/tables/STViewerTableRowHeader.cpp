/*
 * Links an axis symbol to the row headers, whose order is the reverse of the symbol's. update
 * writes the ECU value, marks it unchanged and writes the working value, then records what the
 * control holds; storeRow uses that record to leave unedited headers out. m_shown is keyed by grid
 * row, while the data manager is given the element index.
 */
#include "tuning/tables/STViewerTableRowHeader.h"

#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/TableEditorIF.h"

#include <wx/window.h>

STViewerTableRowHeader::STViewerTableRowHeader(TableEditorIF* control) : m_control(control) {}

void STViewerTableRowHeader::update()
{
    if (!m_dataMgr || !m_control)
        return;
    const int rows = m_control->getRowCount();
    m_shown.clear();
    for (int i = 0; i < rows; ++i)
    {
        // With 12 rows, element 0 belongs to grid row 11, the bottom header.
        const int g = rows - 1 - i;
        // Done for changed and unchanged elements alike: if both values are equal, the second
        // write repeats the first and the header stays unchanged.
        m_control->setRowValue(g, double(m_dataMgr->getEcuValue(m_symbol, 0, i)));
        m_control->markRowUnchanged(g);
        m_control->setRowValue(g, double(m_dataMgr->getValue(m_symbol, 0, i)));
        // The whole number the control returns, so that storeRow later compares like with like.
        m_shown[g] = m_control->getRowValue(g);
    }
    refreshControl();
}

void STViewerTableRowHeader::requestRead()
{
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STViewerTableRowHeader::storeRow(int row)
{
    if (!m_dataMgr || !m_control)
        return;
    const int value = m_control->getRowValue(row);
    const auto shown = m_shown.find(row);
    // Storing the rounded copy would change an axis value (1250.6 to 1251) nobody edited.
    if (shown != m_shown.end() && shown->second == value)
        return;
    // The grid row is turned into an element index only here, after the comparison by grid row.
    m_dataMgr->setValue(m_symbol, 0, m_control->getRowCount() - 1 - row, value);
}

void STViewerTableRowHeader::storeValues()
{
    if (!m_control)
        return;
    for (int g = 0; g < m_control->getRowCount(); ++g)
        storeRow(g);
}

void STViewerTableRowHeader::writeRow(int row)
{
    // Unlike the other commit below, this needs the control, whose row count turns the grid row
    // into an element.
    if (m_dataMgr && m_control)
        m_dataMgr->commitCell(m_symbol, 0, m_control->getRowCount() - 1 - row);
}

void STViewerTableRowHeader::commitValues()
{
    if (!m_dataMgr)
        return;
    // Covers the full axis from the symbol's shape, so the reversed order of the headers does not
    // matter.
    const int count = m_symbol.m_shape[0] * m_symbol.m_shape[1];
    for (int i = 0; i < count; ++i)
        m_dataMgr->commitCell(m_symbol, 0, i);
}

wxString STViewerTableRowHeader::getName()
{
    return "STViewerTableRowHeader - " + m_symbol.m_name;
}

void STViewerTableRowHeader::refreshControl()
{
    if (auto* window = dynamic_cast<wxWindow*>(m_control))
        window->Refresh(true);
}
