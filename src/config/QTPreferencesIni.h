#pragma once

#include "config/QTPreferencesBase.h"

// The preferences in a text file of "i;", "s;" and "f;" lines (name " = " value).
class QTPreferencesIni : public QTPreferencesBase
{
public:
    explicit QTPreferencesIni(const wxString& fileName);

    // Replaces the values by the file's content; a missing file leaves the store empty.
    void ReadPreferences() override;
    // Writes every value; a file that the last read could not take whole is kept beside it
    // as "<name>.bak" first, so the user's lines are never lost to the defaults.
    void WritePreferences() override;

    // Whether the last write reached the disk.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }
    // Where the settings file of the program lives: "preferences/qtsettings.ini" in the
    // writable configuration tree.
    static wxString defaultFileName();

    // One file's text into the store; false when a line other than a blank one was not
    // taken (the file holds something this program cannot read).
    bool parse(const wxString& text);

private:
    bool m_damaged = false;
    bool m_lastWriteOk = true;
};
