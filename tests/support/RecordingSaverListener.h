#pragma once

#include "formats/filereaders/EepromCfgSaverListener.h"

#include <vector>

// Stands for the windows of an EEPROM configuration save: counts the progress dialog's
// showing and ending, keeps the progress values and the closing boxes ("title: text").
class RecordingSaverListener : public EepromCfgSaverListener
{
public:
    void showProgress() override { ++shown; }
    void updateProgress(int percent) override { progress.push_back(percent); }
    void endProgress() override { ++ended; }
    void showMessage(const wxString& text, const wxString& title, bool error) override
    {
        messages.push_back(title + ": " + text);
        results.push_back(!error);
    }

    int shown = 0;
    int ended = 0;
    std::vector<int> progress;
    std::vector<bool> results;
    std::vector<wxString> messages;
};
