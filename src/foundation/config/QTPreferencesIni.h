#pragma once

#include "foundation/config/QTPreferencesBase.h"

// The preferences in a text file of "i;", "s;" and "f;" lines (name " = " value).
class QTPreferencesIni : public QTPreferencesBase
{
public:
    explicit QTPreferencesIni(const wxString& fileName);

    // Replaces the values by the file's content; a missing file leaves the store empty.
    void ReadPreferences() override;
    // Writes every value, then the end line; a file that the last read could not take whole
    // is kept beside it as "<name>.bak" first, so the user's lines are never lost to the
    // defaults.
    void WritePreferences() override;

    // The line every write puts last: a file without it was cut short (or is older or
    // hand-written). Other readers skip it, as they skip any line of an unknown type.
    static const char* const kEndLine;
    // What the user is told of a file read without its end line; empty when it was whole,
    // empty or missing.
    const wxString& cutReport() const { return m_cutReport; }
    bool lacksEndLine() const { return m_endLineMissing; }
    // A file read without its end line, but with every line understood, is written again from
    // the values it held when read (not what was chosen since and not saved), with its end
    // line; false when that write failed. Anything else leaves the file alone.
    bool saveWholeIfCut();

    // Whether the last write reached the disk.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }
    // Where the settings file of the program lives: "preferences/qtsettings.ini" in the
    // writable configuration tree.
    static wxString defaultFileName();

    // One file's text into the store; false when a line other than a blank one was not
    // taken (the file holds something this program cannot read).
    bool parse(const wxString& text);

private:
    void checkWhole(const wxString& text);
    static wxString formatValues(const wxVariantHash& values, const wxStringToStringHashMap& types);
    bool writeText(const wxString& text);

    bool m_damaged = false;
    bool m_endLineMissing = false;
    wxString m_cutReport;
    // The values as the last read left them: what a cut file is rewritten from.
    wxVariantHash m_readValues;
    wxStringToStringHashMap m_readTypes;
    bool m_lastWriteOk = true;
};
