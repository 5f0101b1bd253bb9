#pragma once

#include "parsers/DatalogEntry.h"
#include "realtime/LogFilter.h"
#include "realtime/RTDataViewerBase.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <vector>

// Writes the records of a log history's filter pass as a tab text log: "#QuorTune", the
// column labels, one line per record. The owner opens the file before the pass and closes
// it after; the writer takes no lock. Live refreshes are ignored: it is a viewer only so
// that the manager decodes its columns.
class RTDataCSVWriter : public RTDataViewerBase, public LogFilter
{
public:
    // The entries are the caller's and must outlive the writer.
    explicit RTDataCSVWriter(const std::vector<DatalogEntry>* entries);
    ~RTDataCSVWriter() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override {}
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int index) override {}

    void addRecord(const DoubleHash& values, bool matched) override;

    void setFileName(const wxString& path) { m_path = path; }
    const wxString& getFileName() const { return m_path; }
    // False when the file cannot be created or its two header lines not written.
    bool open();
    // False when a record since open was not written whole or the file did not close cleanly.
    bool close();
    bool hasWriteError() const { return m_writeError; }

    // "#QuorTune" and the column labels, each field followed by a tab, both lines ended by
    // "\n": the start of every tab text log, live ones too.
    static std::string headerText(const std::vector<DatalogEntry>* entries);

private:
    bool writeText(const std::string& text);

    std::FILE* m_file = nullptr;
    wxString m_path;
    const std::vector<DatalogEntry>* m_entries;
    std::string m_line;
    bool m_symbolsRequested = false;
    bool m_writeError = false;
};
