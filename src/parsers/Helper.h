#pragma once

#include "config/BoolHash.h"

#include <wx/string.h>

// Small services several parts of the program share.
class Helper
{
public:
    // Every entry of the settings group as a condition: off when its value is exactly "0",
    // on for anything else, the empty value included. Entries already in the map are
    // overwritten; others are kept.
    static void getProjectParams(BoolHash& params, const wxString& group);
    // The conditions a firmware description is read under: "/sessions/params/".
    static void getSessionParams(BoolHash& params);

private:
    Helper() = delete;
};
