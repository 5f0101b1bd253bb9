#include "formats/filereaders/QUORLogParser.h"

#include "foundation/common/Utils.h"
#include "formats/expressions/CLocaleNumber.h"

QUORLogParser::QUORLogParser()
{
}

QUORLogParser::~QUORLogParser()
{
    DataLogRowArray& rows = m_logDesc.getRows();
    for (size_t i = 0; i < rows.size(); ++i)
        delete rows[i];
}

void QUORLogParser::parseLine()
{
    if (m_lineIndex == 0)
        return;
    wxArrayString fields;
    Utils::tokenize(m_currentLine, "\t", fields);
    wxArrayString& names = m_logDesc.getColumnNames();
    if (m_lineIndex == 1 && names.empty())
        names = fields;
    // Rows read before any file named its columns would not line up with the names a later
    // file brings.
    if (names.empty() || fields.size() != names.size())
        return;
    // A column-name line stays as a row (of zeros, as its fields hold no numbers): the race
    // analysis sees a file begin where the time falls back to it.
    if (m_lineIndex == 1)
        m_logDesc.getNameRows().push_back(m_logDesc.getRows().size());
    auto* row = new DoubleObjArray();
    row->Alloc(fields.size());
    for (const wxString& field : fields)
        row->Add(CLocaleNumber::readLeading(field));
    m_logDesc.getRows().Add(row);
}

QUORDataLogDesc* QUORLogParser::getLogDesc()
{
    m_logDesc.setFileList(m_fileList);
    return &m_logDesc;
}
