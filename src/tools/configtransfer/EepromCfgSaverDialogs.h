#pragma once

#include "formats/filereaders/EepromCfgSaverListener.h"

class bcProgressDialog;

// The windows of an EEPROM configuration save: the "Config download" progress dialog while
// the bytes arrive, and the closing message box.
class EepromCfgSaverDialogs : public EepromCfgSaverListener
{
public:
    EepromCfgSaverDialogs() = default;
    ~EepromCfgSaverDialogs() override;

    EepromCfgSaverDialogs(const EepromCfgSaverDialogs&) = delete;
    EepromCfgSaverDialogs& operator=(const EepromCfgSaverDialogs&) = delete;

    void showProgress() override;
    void updateProgress(int percent) override;
    void endProgress() override;
    void showMessage(const wxString& text, const wxString& title, bool error) override;

    bcProgressDialog* getProgressDialog() const { return m_progress; }

private:
    bcProgressDialog* m_progress = nullptr;
};
