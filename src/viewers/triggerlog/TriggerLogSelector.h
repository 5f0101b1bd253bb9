#pragma once

#include <wx/dialog.h>

class wxCommandEvent;

// Asks where a trigger log comes from: the ECU or a saved file. Shown modally; it ends with
// SOURCE_K5 or SOURCE_FILE, or with wxID_CANCEL when closed without a choice.
class TriggerLogSelector : public wxDialog
{
public:
    enum Source
    {
        SOURCE_NONE = 0,
        SOURCE_K5 = 1,
        SOURCE_FILE = 2
    };

    static const int ID_K5;
    static const int ID_LOG_FILE;

    explicit TriggerLogSelector(wxWindow* parent);

    int getSource() const { return m_source; }
private:
    void OnButton(wxCommandEvent& event);

    int m_source = SOURCE_NONE;
};
