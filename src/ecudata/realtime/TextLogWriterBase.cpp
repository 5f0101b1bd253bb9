/*
 * Pairs symbol requests with releases and writes the log file behind one lasting error flag.
 * openFile clears the flag, and a failed writeText or closeFile sets it, so the result of
 * closeFile covers everything since the open.
 */
#include "ecudata/realtime/TextLogWriterBase.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataMgrBase.h"

void TextLogWriterBase::requestEntrySymbols()
{
    if (m_symbolsRequested || m_manager == nullptr || m_entries == nullptr)
        return;
    for (const DatalogEntry& entry : *m_entries)
        m_manager->requestSymbol(entry.name);
    m_symbolsRequested = true;
}

void TextLogWriterBase::unregisterSymbols()
{
    // Releases only after a request, so a second call does nothing. The list must still hold the
    // entries it had then, or requests and releases no longer match.
    if (!m_symbolsRequested || m_manager == nullptr || m_entries == nullptr)
        return;
    for (const DatalogEntry& entry : *m_entries)
        m_manager->releaseSymbol(entry.name);
    m_symbolsRequested = false;
}

std::string TextLogWriterBase::headerText(const std::vector<DatalogEntry>* entries)
{
    // Labels RPM and Load give "#QuorTune\nRPM\tLoad\t\n"; a null list leaves the second line
    // empty.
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

bool TextLogWriterBase::openFile()
{
    m_writeError = false;
    m_file = std::fopen(m_path.fn_str(), "wb");
    if (m_file == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d cannot write the text log %s", __PRETTY_FUNCTION__, __LINE__, m_path);
        return false;
    }
    if (!writeText(headerText(m_entries)))
    {
        closeFile();
        return false;
    }
    return true;
}

bool TextLogWriterBase::writeText(const std::string& text)
{
    if (m_file == nullptr)
        return false;
    if (std::fwrite(text.data(), 1, text.size(), m_file) == text.size())
        return true;
    if (!m_writeError)
        Logger::logMessage(0, "%s in line:%d writing the text log %s failed", __PRETTY_FUNCTION__, __LINE__, m_path);
    m_writeError = true;
    return false;
}

bool TextLogWriterBase::closeFile()
{
    if (m_file == nullptr)
        return !m_writeError;
    // Buffered text may reach the disk only here, so a full disk can first show up as a failed
    // close. The stream is gone even then, hence the pointer is dropped either way.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed)
    {
        Logger::logMessage(0, "%s in line:%d closing the text log %s failed", __PRETTY_FUNCTION__, __LINE__, m_path);
        m_writeError = true;
    }
    return !m_writeError;
}
