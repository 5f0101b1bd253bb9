#pragma once

#include "tools/firmware/ManualLinkPanel.h"

#include <wx/bitmap.h>
#include <wx/wizard.h>

class bcProgressBar;
class wxPanel;
class wxStaticText;

// What the firmware wizard's two download pages share: the title, the pictures of a step
// that went well or failed, the manual link with its copy and open buttons, and the progress
// foot with its hint.
class FUWDownloadPageBase : public wxWizardPageSimple
{
public:
    static const int ID_COPY_BUTTON;
    static const int ID_OPEN_BUTTON;

    // The link for a download in the browser.
    virtual wxString getManualLink() const = 0;
    void OnCopyButton(wxCommandEvent& event);

    wxPanel* getLinkPanel() const { return m_linkPanel; }
    wxStaticText* getLinkErrorText() const { return m_linkPanel->getErrorText(); }
    wxStaticText* getLinkUrlText() const { return m_linkPanel->getUrlText(); }
    wxStaticText* getHintText() const { return m_hintText; }
    bcProgressBar* getProgressBar() const { return m_progressBar; }

protected:
    explicit FUWDownloadPageBase(wxWizard* parent);

    void stopProgress();

    wxStaticText* m_titleText = nullptr;
    ManualLinkPanel* m_linkPanel = nullptr;
    wxStaticText* m_hintText = nullptr;
    bcProgressBar* m_progressBar = nullptr;
    wxBitmap m_okBitmap;
    wxBitmap m_errorBitmap;
};
