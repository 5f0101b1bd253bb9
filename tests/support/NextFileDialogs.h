#pragma once

#include "toolkit/bitmapcanvas/bcMessageDialog.h"

#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>

// Answers what opening a file asks: the ECU's name on its first connection, the file chooser
// with the file the test chose next (once), and Yes to opening a log while the ECU is online.
class NextFileDialogs : public NameTheEcuHook
{
public:
    wxString nextFile;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            const wxString file = nextFile;
            nextFile.clear();
            return answerFileChooser(files, file);
        }
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            if (box->getMessage().StartsWith("ECU is online!"))
                return wxYES;
        return wxID_NONE;
    }
};
