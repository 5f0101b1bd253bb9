/*
 * Writes a text log through C stdio: open starts the file with its header, addRecord appends to
 * it, and close tells whether all of it was written. The error flag lasts from one open to the
 * next, so one failed line makes the final result false.
 */
#include "realtime/RTDataCSVWriter.h"

#include "common/Logger.h"
#include "parsers/CSVConverter.h"
#include "realtime/RTDataMgrBase.h"

#include <wx/filefn.h>

RTDataCSVWriter::RTDataCSVWriter(const std::vector<DatalogEntry>* entries) : m_entries(entries)
{
}

RTDataCSVWriter::~RTDataCSVWriter()
{
    // The manager calls unregisterSymbols back, which must still reach this class; from the base
    // destructor the virtual call no longer would.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    close();
}

void RTDataCSVWriter::registerSymbols()
{
    if (m_manager == nullptr)
        return;
    // The manager may call this at each change of its viewers; the flag keeps it to one request
    // per entry, matched by one release.
    if (!m_symbolsRequested && m_entries != nullptr)
    {
        for (const DatalogEntry& entry : *m_entries)
            m_manager->requestSymbol(entry.name);
        m_symbolsRequested = true;
    }
    m_manager->setViewersChanged();
}

void RTDataCSVWriter::unregisterSymbols()
{
    if (!m_symbolsRequested || m_manager == nullptr || m_entries == nullptr)
        return;
    for (const DatalogEntry& entry : *m_entries)
        m_manager->releaseSymbol(entry.name);
    m_symbolsRequested = false;
}

bool RTDataCSVWriter::open()
{
    close();
    // Cleared after close, which may set it for the previous file.
    m_writeError = false;
    m_file = std::fopen(m_path.fn_str(), "wb");
    if (m_file == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d cannot write the text log %s", __PRETTY_FUNCTION__, __LINE__, m_path);
        return false;
    }
    if (!writeText(headerText(m_entries)))
    {
        close();
        return false;
    }
    return true;
}

// `matched` is ignored: each record passed in gets a line, an empty one without entries.
void RTDataCSVWriter::addRecord(const DoubleHash& values, bool matched)
{
    if (m_file == nullptr)
        return;
    m_line.clear();
    if (m_entries != nullptr)
        CSVConverter::toLine(*m_entries, values, m_line);
    m_line += '\n';
    writeText(m_line);
}

std::string RTDataCSVWriter::headerText(const std::vector<DatalogEntry>* entries)
{
    std::string text = "#QuorTune\n";
    if (entries != nullptr)
        for (const DatalogEntry& entry : *entries)
        {
            const wxScopedCharBuffer label = entry.label.utf8_str();
            text.append(label.data(), label.length());
            text += '\t';
        }
    text += '\n';
    return text;
}

bool RTDataCSVWriter::writeText(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), m_file) == text.size())
        return true;
    if (!m_writeError)
        Logger::logMessage(0, "%s in line:%d writing the text log %s failed", __PRETTY_FUNCTION__, __LINE__, m_path);
    m_writeError = true;
    return false;
}

bool RTDataCSVWriter::close()
{
    if (m_file == nullptr)
        return !m_writeError;
    // Buffered data may only be written here, so a full disk can show up first as a failed close.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed)
    {
        Logger::logMessage(0, "%s in line:%d closing the text log %s failed", __PRETTY_FUNCTION__, __LINE__, m_path);
        m_writeError = true;
    }
    return !m_writeError;
}
