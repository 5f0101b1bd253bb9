/*
 * Turns each filter-pass record into one text line, using the entries as columns; nothing is
 * written unless open has succeeded.
 */
#include "ecudata/realtime/RTDataCSVWriter.h"

#include "formats/filereaders/CSVConverter.h"
#include "ecudata/realtime/RTDataMgrBase.h"

RTDataCSVWriter::RTDataCSVWriter(const std::vector<DatalogEntry>* entries) : TextLogWriterBase(entries)
{
}

RTDataCSVWriter::~RTDataCSVWriter()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    close();
}

void RTDataCSVWriter::registerSymbols()
{
    if (m_manager == nullptr)
        return;
    requestEntrySymbols();
    m_manager->setViewersChanged();
}

bool RTDataCSVWriter::open()
{
    close();
    return openFile();
}

void RTDataCSVWriter::addRecord(const DoubleHash& values, bool matched)
{
    // Whether the record matched the filter makes no difference here. With null entries it still
    // yields an empty line, keeping one line per record.
    if (m_file == nullptr)
        return;
    m_line.clear();
    if (m_entries != nullptr)
        CSVConverter::toLine(*m_entries, values, m_line);
    m_line += '\n';
    writeText(m_line);
}

bool RTDataCSVWriter::close()
{
    return closeFile();
}
