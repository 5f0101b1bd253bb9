#pragma once

#include <wx/string.h>

// Checks for newer support files. This build has no update service: a check is logged and
// nothing is fetched.
class QTFilesUpdater
{
public:
    explicit QTFilesUpdater(const wxString& text) : m_text(text) {}

    // An automatic check (manual false) runs only when automatic updates are enabled.
    void checkForUpdates(bool manual);
    static bool automaticUpdatesEnabled();
    int getCheckCount() const { return m_checks; }

private:
    wxString m_text;
    int m_checks = 0;
};
