#pragma once

#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/TextLogWriterBase.h"

#include <wx/string.h>

#include <string>
#include <vector>

// Writes the records of a log history's filter pass as a tab text log: "#QuorTune", the
// column labels, one line per record. The owner opens the file before the pass and closes
// it after; the writer takes no lock. Live refreshes are ignored: it is a viewer only so
// that the manager decodes its columns.
class RTDataCSVWriter : public TextLogWriterBase, public LogFilter
{
public:
    // The entries are the caller's and must outlive the writer.
    explicit RTDataCSVWriter(const std::vector<DatalogEntry>* entries);
    ~RTDataCSVWriter() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override {}
    void registerSymbols() override;
    void SetValueIdx(int index) override {}

    void addRecord(const DoubleHash& values, bool matched) override;

    const wxString& getFileName() const { return m_path; }
    // False when the file cannot be created or its two header lines not written.
    bool open();
    // False when a record since open was not written whole or the file did not close cleanly.
    bool close();

private:
    std::string m_line;
};
