#pragma once

#include <wx/string.h>

// Web addresses as the program writes them to its log, its windows and its error texts: a
// user name and password inside an address ("http://user:secret@host/...") never go there.
class AddressText
{
public:
    // The text with the user info of every address in it removed ("http://user:pw@host/x"
    // becomes "http://host/x"); an address without a scheme counts when the whole text is one
    // ("user:pw@host/x" becomes "host/x"). An "@" in the path, query or fragment stays.
    static wxString withoutUserInfo(const wxString& text);

private:
    AddressText() = delete;
};
