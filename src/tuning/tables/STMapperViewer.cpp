/*
 * Copies a symbol's values from the data manager into a matrix, lets them be re-sampled there and
 * writes them back. The calls build on each other: update fills the matrix, remap changes it in
 * memory only, storeValues puts it into the model and commitValues commits the cells. An update
 * after remap overwrites the re-sampled values. The refused flag, set once in the constructor,
 * turns all of these steps off.
 */
#include "tuning/tables/STMapperViewer.h"

#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "ecudata/staticdata/STDataMgrBase.h"

STMapperViewer::STMapperViewer(const Symbol& symbol) : m_symbol(symbol), m_isArray(symbol.m_order != 0)
{
    if (!m_isArray)
        return;
    // The shape lists columns first, the matrix takes rows first: a shape of 16, 12 becomes 12
    // rows of 16 columns.
    const int columns = symbol.m_shape[0];
    const int rows = symbol.m_shape[1];
    // Checked as signed numbers before the casts to unsigned below, where a negative size would
    // turn into a huge one.
    if (columns < 1 || rows < 1 || columns > int(QuorMatrix<double>::kMaxCount) ||
        rows > int(QuorMatrix<double>::kMaxCount))
    {
        m_refused = true;
        Logger::logMessage(0, "%s in line:%d %s is %d x %d, more than a table can hold: not mapped",
                           __PRETTY_FUNCTION__, __LINE__, symbol.m_name, columns, rows);
        return;
    }
    m_values.resize(unsigned(rows), unsigned(columns));
}

void STMapperViewer::update()
{
    if (!m_dataMgr || m_refused)
        return;
    // For a scalar the indices passed on are 0, 0 throughout, so its one value fills the matrix
    // whatever size that has.
    for (unsigned i = 0; i < m_values.getRows(); ++i)
        for (unsigned j = 0; j < m_values.getColumns(); ++j)
            m_values.setValue(i, j, double(m_dataMgr->getValue(m_symbol, m_isArray ? int(i) : 0, m_isArray ? int(j) : 0)));
}

void STMapperViewer::requestRead()
{
    if (m_dataMgr && !m_refused)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STMapperViewer::storeValues()
{
    if (!m_dataMgr || m_refused)
        return;
    // Every cell of a scalar is the scalar: one write says it all.
    if (!m_isArray)
    {
        m_dataMgr->setValue(m_symbol, 0, 0, m_values.getValue(0, 0));
        return;
    }
    for (unsigned i = 0; i < m_values.getRows(); ++i)
        for (unsigned j = 0; j < m_values.getColumns(); ++j)
            m_dataMgr->setValue(m_symbol, int(i), int(j), m_values.getValue(i, j));
}

void STMapperViewer::commitValues()
{
    if (!m_dataMgr || m_refused)
        return;
    if (!m_isArray)
    {
        m_dataMgr->commitCell(m_symbol, 0, 0);
        return;
    }
    // The matrix keeps the symbol's shape, so its indices serve directly as the symbol's row and
    // column.
    for (unsigned i = 0; i < m_values.getRows(); ++i)
        for (unsigned j = 0; j < m_values.getColumns(); ++j)
            m_dataMgr->commitCell(m_symbol, int(i), int(j));
}

void STMapperViewer::remap(const QuorMatrix<double>& oldColumns, const QuorMatrix<double>& oldRows,
                           const QuorMatrix<double>& newColumns, const QuorMatrix<double>& newRows)
{
    if (!m_isArray || m_refused)
        return;
    // The matrix is both source and result, so a second call would re-sample values that are
    // already re-sampled.
    remapTable(oldColumns, oldRows, newColumns, newRows, m_values);
}

wxString STMapperViewer::getName()
{
    return "STMapperViewer - " + m_symbol.m_name;
}
