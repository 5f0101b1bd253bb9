#pragma once

#include <wx/frame.h>

#include <memory>

class QUORDataLogMixtureView;
class QUORLogParser;
class wxStaticText;

// The mixture table of a chosen directory of mixture logs (*.xls, subdirectories included).
class QUORMixtureViewFrame : public wxFrame
{
public:
    // Asks for the directory and builds the table. Without one to show (no folder chosen, no
    // log in it, a column missing) the window says why instead. The opener shows the window.
    QUORMixtureViewFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~QUORMixtureViewFrame() override;

    // Null when there is no table.
    QUORDataLogMixtureView* getTable() const { return m_table; }
    // Why there is no table; empty while there is one.
    const wxString& getReason() const { return m_reason; }
    wxStaticText* getReasonText() const { return m_reasonText; }

private:
    void showReason(const wxString& reason);

    std::unique_ptr<QUORLogParser> m_parser;
    QUORDataLogMixtureView* m_table;
    wxString m_reason;
    wxStaticText* m_reasonText = nullptr;
};
