#pragma once

#include "formats/filereaders/QUORDataLogDesc.h"

#include <wx/arrstr.h>

#include <initializer_list>
#include <vector>

// A parsed log made in the test: column names, rows and file names as the text-log parser
// would hand them over.
class RaceLogRows
{
public:
    using Row = std::vector<double>;

    explicit RaceLogRows(std::initializer_list<const char*> columns)
    {
        for (const char* name : columns)
            m_desc.getColumnNames().Add(name);
    }
    ~RaceLogRows()
    {
        for (size_t i = 0; i < m_desc.getRows().size(); ++i)
            delete m_desc.getRows()[i];
    }
    RaceLogRows(const RaceLogRows&) = delete;
    RaceLogRows& operator=(const RaceLogRows&) = delete;

    void add(const Row& values)
    {
        auto* row = new DoubleObjArray();
        for (const double v : values)
            row->Add(v);
        m_desc.getRows().Add(row);
    }
    void addFile(const wxString& name)
    {
        m_files.Add(name);
        m_desc.setFileList(&m_files);
    }
    const QUORDataLogDesc* desc() const { return &m_desc; }

private:
    QUORDataLogDesc m_desc;
    wxArrayString m_files;
};
