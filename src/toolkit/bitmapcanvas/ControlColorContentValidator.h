#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

// Mix-in of single-value fields: shows by colour and font whether the field holds no value
// (its null text, or nothing) and whether the user has changed it since it was loaded, and
// tells the parent window of every change (wxEVT_CONTENT_CHANGED, integer 1).
//
// Whether the field is null is kept here, not read back from the text: a real value that
// happens to read like the null text ("NULL", "DEFAULT", "ANY") stays a value.
class ControlColorContentValidator
{
public:
    ControlColorContentValidator() = default;
    ControlColorContentValidator(wxWindow* control, const wxString& value, const wxString& nullText,
                                 bool queueEvents);
    virtual ~ControlColorContentValidator() = default;

    // The window must exist already: its font and colour are captured here. An empty value or
    // one equal to the null text starts the field null.
    void attachControl(wxWindow* control, const wxString& value, const wxString& nullText,
                       bool queueEvents);

    wxString getControlValue() const;
    // A load, not an edit: never marks the field changed, also where the toolkit raises a text
    // event for it.
    void setControlValue(const wxString& text);
    void updateColour();

    // Marks the content as changed, recolours on request and tells the parent window.
    void setChanged(bool recolour);
    // The older name of setChanged.
    void setNull(bool recolour) { setChanged(recolour); }
    void clearChanged(bool recolour);
    // Loads a value (empty: null); no notice.
    void setValue(const wxString& value, bool markChanged);
    // Shows the null text again; the one notice its text event raises goes out, the mark does
    // not stay.
    void resetToNull();
    bool isNull() const;
    // The field still shows the value it was loaded with.
    bool isUnchanged() const;
    // The older name of clearChanged.
    void clearNull(bool recolour) { clearChanged(recolour); }

    // The control classes route the user's edits here: the text decides null or value, then
    // setChanged. Our own writes are not edits and are ignored.
    void onContentEdited(bool recolour);
    void onFocusIn();
    void onFocusOut();

    wxColour m_normalBackground;
    wxFont m_normalFont;
    wxColour m_nullBackground;
    wxFont m_nullFont;
    wxColour m_changedBackground;
    wxString m_nullText;
    bool m_queueEvents = false;
    bool m_changed = false;
    wxWindow* m_control = nullptr;

protected:
    // Writes the null text with the event-raising setter; the field stays null through the
    // notice that it raises, and the mark that notice sets stays.
    void writeNullText();

private:
    bool hasText() const;
    // A field left empty is null; a text other than the null text is a value; the null text
    // itself keeps whatever the field was.
    void syncNull();
    bool contentIsNull() const;

    bool m_null = false;
    // What the field was loaded with: its null text while it is null.
    wxString m_reference;
    bool m_loading = false;
    bool m_resetting = false;
};
