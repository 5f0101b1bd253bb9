#pragma once

#include "foundation/common/DoubleObjArray.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <vector>

// Rows of a text log, each a pointer kept in a cell of its own. The array manages the cells
// only: whoever fills it deletes the rows.
WX_DECLARE_OBJARRAY(DoubleObjArray*, DataLogRowArray);

// Column names and rows of numbers read from tab-separated text logs.
class QUORDataLogDesc
{
public:
    QUORDataLogDesc();

    wxArrayString& getColumnNames() { return m_columnNames; }
    const wxArrayString& getColumnNames() const { return m_columnNames; }
    DataLogRowArray& getRows() { return m_rows; }
    const DataLogRowArray& getRows() const { return m_rows; }

    // Rows that came from a file's column-name line, as rows of zeros, in increasing order.
    // They are no samples, but they mark where each file begins.
    std::vector<size_t>& getNameRows() { return m_nameRows; }
    const std::vector<size_t>& getNameRows() const { return m_nameRows; }
    bool isNameRow(size_t row) const;

    // The parsed files; the list belongs to the parser that read them.
    void setFileList(wxArrayString* fileList) { m_fileList = fileList; }
    wxArrayString* getFileList() const { return m_fileList; }

private:
    wxArrayString m_columnNames;
    DataLogRowArray m_rows;
    std::vector<size_t> m_nameRows;
    wxArrayString* m_fileList;
};
