#pragma once

#include <wx/string.h>

// The user's own configuration folder for this program, outside the writable program tree:
// $XDG_CONFIG_HOME/tunebench, or ~/.config/tunebench when that is unset or not absolute.
class PrivateConfigDir
{
public:
    // The folder without a trailing separator; empty when neither variable gives a place.
    static wxString path();
    // Creates the folder (and a missing parent) with mode 0700 and tightens an existing one of
    // ours. Empty, with the reason, for a link, a non-folder or another owner's folder.
    static wxString ensure(wxString& reason);

private:
    PrivateConfigDir() = delete;
};
