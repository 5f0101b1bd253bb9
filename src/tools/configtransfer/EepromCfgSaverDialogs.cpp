#include "tools/configtransfer/EepromCfgSaverDialogs.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"

namespace
{
// Application-modal, hides on completion, frameless on top.
const int kEepromProgressStyle = 1030;
}

EepromCfgSaverDialogs::~EepromCfgSaverDialogs()
{
    endProgress();
}

void EepromCfgSaverDialogs::showProgress()
{
    // A second start replaces the window of the first.
    endProgress();
    m_progress = new bcProgressDialog("Config download", "Config download in progress", 100, nullptr,
                                      kEepromProgressStyle, 200);
}

void EepromCfgSaverDialogs::updateProgress(int percent)
{
    if (m_progress != nullptr)
        m_progress->Update(percent, wxString());
}

void EepromCfgSaverDialogs::endProgress()
{
    if (m_progress == nullptr)
        return;
    m_progress->Destroy();
    m_progress = nullptr;
}

void EepromCfgSaverDialogs::showMessage(const wxString& text, const wxString& title, bool error)
{
    bcMessageDialog::ShowMessage(text, title, wxOK | (error ? wxICON_WARNING : wxICON_INFORMATION));
}
