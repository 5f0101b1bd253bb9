/*
 * Turns each refresh into a log record: the capture line and the rebuilt time go into the shared
 * value map, the record joins the block, and a finished block is written out. open starts file,
 * block and time afresh; close writes what is still held.
 */
#include "ecudata/realtime/RTDataLogWriter.h"

#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/filename.h>

#include <cmath>

RTDataLogWriter::RTDataLogWriter(const std::vector<DatalogEntry>* entries) : TextLogWriterBase(entries), m_block(entries)
{
    m_block.setKeySymbol("gpsCaptureLine");
    wxArrayString interpolated;
    interpolated.Add("distanceSum");
    m_block.setInterpolatedSymbols(interpolated);
    resetTime();
}

RTDataLogWriter::~RTDataLogWriter()
{
    // Leaves the manager first, so that no push can refresh the writer while its file closes.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    close();
}

wxString RTDataLogWriter::getFileName() const
{
    return wxFileName(m_path).GetFullName();
}

void RTDataLogWriter::registerSymbols()
{
    requestEntrySymbols();
}

bool RTDataLogWriter::open()
{
    close();
    // With no file open, close returns early and drops nothing, so records held until now are
    // forgotten here.
    m_block.clear();
    if (!openFile())
        return false;
    resetTime();
    return true;
}

bool RTDataLogWriter::close()
{
    if (m_file == nullptr)
        return !m_writeError;
    // Records after the last capture line would otherwise never reach the file.
    flushAndDrop();
    return closeFile();
}

void RTDataLogWriter::resetTime()
{
    m_interval = 0.1;
    m_recordCount = 0;
    m_seclChanges = 0;
    m_time = 0.0;
    m_lastSecl = 0.0;
    m_currentSecl = 0.0;
    m_recordsSinceChange = 0;
    m_captureLine = 0;
}

// Counts down from each capture: records with the flag set, clear, clear, set get 0, -1, -2, 0.
void RTDataLogWriter::updateCaptureLine(DoubleHash& values)
{
    const bool captured = m_captureFlag != nullptr && m_captureFlag->load();
    if (captured)
        m_captureLine = 0;
    else
        --m_captureLine;
    values["gpsCaptureLine"] = m_captureLine;
}

void RTDataLogWriter::rebuildTime(DoubleHash& values)
{
    // operator[] adds a missing "secl" as 0, which is what a record without it counts as.
    m_currentSecl = values["secl"];
    if (m_recordCount == 0)
    {
        values["time"] = 0.0;
        m_lastSecl = m_currentSecl;
        m_recordCount = 1;
        m_time = 0.0;
        m_recordsSinceChange = 1;
        return;
    }
    const bool changed = std::isnan(m_currentSecl) || std::isnan(m_lastSecl) || m_currentSecl != m_lastSecl;
    if (changed)
    {
        // The first two changes are only counted and leave the step at 0.1.
        if (m_seclChanges > 1)
        {
            // Averages the old step with the one just measured: 20 records in the last second and
            // a step of 0.1 give (0.05 + 0.1) * 0.5 = 0.075. The divisor is at least 1, because
            // each record leaves the count at 1 or more.
            m_interval = (1.0 / m_recordsSinceChange + m_interval) * 0.5;
            // Ties the time to the counted seconds again: 20 * 0.075 + 2 = 3.5 at the third
            // change, before this record's own step is added.
            m_time = m_recordsSinceChange * m_interval + m_seclChanges;
        }
        m_lastSecl = m_currentSecl;
        ++m_seclChanges;
        m_recordsSinceChange = 0;
    }
    ++m_recordsSinceChange;
    m_time += m_interval;
    values["time"] = m_time;
    ++m_recordCount;
}

void RTDataLogWriter::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // Both values must be in the map before addRecord takes the record from it.
    updateCaptureLine(*values);
    rebuildTime(*values);
    // Each finished block goes to the disk at once: a live log should survive a crash.
    if (m_block.addRecord(*values) && writeText(m_block.getText()) && std::fflush(m_file) != 0)
        m_writeError = true;
}

bool RTDataLogWriter::flush()
{
    m_block.buildText();
    return m_file != nullptr && writeText(m_block.getText());
}

bool RTDataLogWriter::flushAndDrop()
{
    const bool written = flush();
    m_block.clear();
    return written;
}
