/*
 * Links an axis symbol to the column headers, which hold whole numbers. update writes the axis to
 * the control and records in m_shown what the control then holds; storeColumn stores a header only
 * if it differs from that record. writeColumn and commitValues commit elements without looking at
 * the control. Columns run in the same order in the symbol and the control, so no index is
 * converted.
 */
#include "tuning/tables/STViewerTableColHeader.h"

#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/TableEditorIF.h"

#include <wx/window.h>

STViewerTableColHeader::STViewerTableColHeader(TableEditorIF* control) : m_control(control) {}

void STViewerTableColHeader::update()
{
    if (!m_dataMgr || !m_control)
        return;
    // Cleared first, so that no entry remains for a column the control no longer has.
    m_shown.clear();
    for (int c = 0; c < m_control->getColumnCount(); ++c)
    {
        const double value = double(m_dataMgr->getValue(m_symbol, 0, c));
        if (!m_dataMgr->isCellUnchanged(m_symbol, 0, c))
        {
            // The ECU's value as the unchanged one, so the control shows the header changed.
            m_control->setColumnValue(c, double(m_dataMgr->getEcuValue(m_symbol, 0, c)));
            // The mark falls between the two writes: with 1000 in the ECU and 1200 in the model,
            // 1000 becomes the reference and 1200 shows as changed.
            m_control->markColumnUnchanged(c);
            m_control->setColumnValue(c, value);
        }
        else
        {
            m_control->setColumnValue(c, value);
            m_control->markColumnUnchanged(c);
        }
        // Read back from the control rather than rounded here, so the record matches whatever the
        // control made of the value.
        m_shown[c] = m_control->getColumnValue(c);
    }
    refreshControl();
}

void STViewerTableColHeader::requestRead()
{
    if (m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STViewerTableColHeader::storeColumn(int column)
{
    if (!m_dataMgr || !m_control)
        return;
    const int value = m_control->getColumnValue(column);
    // A column with no record, as before the first update, is stored.
    const auto shown = m_shown.find(column);
    // Storing the rounded copy would change an axis value (1250.6 to 1251) nobody edited.
    if (shown != m_shown.end() && shown->second == value)
        return;
    m_dataMgr->setValue(m_symbol, 0, column, value);
}

void STViewerTableColHeader::storeValues()
{
    if (!m_control)
        return;
    // The data manager is not tested here because storeColumn does so for each column.
    for (int c = 0; c < m_control->getColumnCount(); ++c)
        storeColumn(c);
}

void STViewerTableColHeader::writeColumn(int column)
{
    if (m_dataMgr)
        m_dataMgr->commitCell(m_symbol, 0, column);
}

void STViewerTableColHeader::commitValues()
{
    if (!m_dataMgr)
        return;
    // The product gives the axis length whichever way it is laid out: 16 by 1 and 1 by 16 both
    // give 16.
    const int count = m_symbol.m_shape[0] * m_symbol.m_shape[1];
    for (int i = 0; i < count; ++i)
        m_dataMgr->commitCell(m_symbol, 0, i);
}

wxString STViewerTableColHeader::getName()
{
    return "STViewerTableColHeader - " + m_symbol.m_name;
}

void STViewerTableColHeader::refreshControl()
{
    if (auto* window = dynamic_cast<wxWindow*>(m_control))
        window->Refresh(true);
}
