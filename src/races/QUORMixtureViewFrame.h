#pragma once

#include <wx/frame.h>

#include <memory>

class QUORDataLogMixtureView;
class QUORLogParser;

// The mixture table of a chosen directory of mixture logs (*.xls, subdirectories included).
class QUORMixtureViewFrame : public wxFrame
{
public:
    // Asks for the directory and builds the table; a cancelled choice or a directory without
    // logs leaves the window empty. The opener shows the window.
    QUORMixtureViewFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~QUORMixtureViewFrame() override;

    // Null when the window stayed empty.
    QUORDataLogMixtureView* getTable() const { return m_table; }

private:
    std::unique_ptr<QUORLogParser> m_parser;
    QUORDataLogMixtureView* m_table;
};
