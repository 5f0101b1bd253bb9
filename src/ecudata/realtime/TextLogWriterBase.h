#pragma once

#include "formats/filereaders/DatalogEntry.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <vector>

// What the two tab text log writers share: the entries whose symbols they request, the file
// with its header and the record of whether anything since open failed to reach it.
class TextLogWriterBase : public RTDataViewerBase
{
public:
    void unregisterSymbols() override;

    void setFileName(const wxString& path) { m_path = path; }
    bool hasWriteError() const { return m_writeError; }

    // "#QuorTune" and the column labels, each field followed by a tab, both lines ended by
    // "\n": the start of every tab text log, live ones too.
    static std::string headerText(const std::vector<DatalogEntry>* entries);

protected:
    // The entries are the caller's and must outlive the writer.
    explicit TextLogWriterBase(const std::vector<DatalogEntry>* entries) : m_entries(entries) {}

    // Requests each entry's symbol once, when there is a manager.
    void requestEntrySymbols();
    // Creates the file at m_path and writes the header; false, the file closed again, when
    // either fails. The caller closes an open file first.
    bool openFile();
    // False, nothing written, without an open file; a failed write is logged once.
    bool writeText(const std::string& text);
    // False when anything since open was not written whole or the file did not close cleanly.
    bool closeFile();

    std::FILE* m_file = nullptr;
    wxString m_path;
    const std::vector<DatalogEntry>* m_entries;
    bool m_symbolsRequested = false;
    bool m_writeError = false;
};
