#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

class wxWindow;

// The developer's byte framer: hexadecimal values typed by hand become one escaped CRC frame
// of the ECU link, written to the log and, when asked, to the clipboard.
class TriggerFrameCreator
{
public:
    // Byte values from the text: tokens of at most two hexadecimal digits, ended by
    // whitespace, a comma or a second digit. Any other character is logged with its column
    // and skipped.
    static wxArrayInt parseHexValues(const wxString& text);
    // The framed bytes of the input, each as "$%02X", joined without separators.
    static wxString frameText(const wxArrayInt& input);
    // False when the clipboard could not be opened.
    static bool copyToClipboard(const wxString& text);
    // Asks for the values and logs the frame. Answers the frame text, empty when the user
    // cancelled or typed no value.
    static wxString run(wxWindow* parent);

    // The dialog's controls carry these names so that they can be found.
    static const char* const kValuesName;
    static const char* const kClipboardName;
};
