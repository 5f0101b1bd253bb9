#include "tools/firmware/FUWDownloadPageBase.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "shell/gui/WizardHelper.h"

const int FUWDownloadPageBase::ID_COPY_BUTTON = wxNewId();
const int FUWDownloadPageBase::ID_OPEN_BUTTON = wxNewId();

FUWDownloadPageBase::FUWDownloadPageBase(wxWizard* parent)
    : wxWizardPageSimple(parent),
      m_okBitmap(WizardHelper::loadPageIcon("ul-ok-l.png")),
      m_errorBitmap(WizardHelper::loadPageIcon("ul-error-l.png"))
{
}

void FUWDownloadPageBase::OnCopyButton(wxCommandEvent&)
{
    WizardHelper::copyToClipboard(getManualLink());
}

void FUWDownloadPageBase::stopProgress()
{
    m_progressBar->stopTimer();
    m_progressBar->Hide();
}
