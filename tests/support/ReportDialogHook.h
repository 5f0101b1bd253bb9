#pragma once

#include "tools/reports/ErrorReportDialog.h"

#include <wx/modalhook.h>

// Cancels a report dialog before it shows, once it is counted and handed to look(), where a
// test reads what the window gave it; any other modal dialog gets the other answer (wxID_NONE
// lets it run).
class ReportDialogHook : public wxModalDialogHook
{
public:
    explicit ReportDialogHook(int otherAnswer = wxID_CANCEL) : m_otherAnswer(otherAnswer) { Register(); }
    ~ReportDialogHook() override { Unregister(); }

    int opened = 0;

protected:
    virtual void look(ErrorReportDialog& /*report*/) {}

    int Enter(wxDialog* dialog) override
    {
        auto* report = dynamic_cast<ErrorReportDialog*>(dialog);
        if (report == nullptr)
            return m_otherAnswer;
        ++opened;
        look(*report);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    int m_otherAnswer;
};
