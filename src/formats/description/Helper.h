#pragma once

#include "foundation/config/BoolHash.h"
#include "formats/description/CarParameters.h"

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

    // The car data of the race analysis, "/defaultTorqueConfig/", whose values are
    // arithmetic texts. The value of the text, or the default when it is no expression or
    // divides by zero (both logged).
    static double getSessionTorqueParam(const wxString& expression, double defaultValue);
    // The entry's value, or the default when the group has no such entry.
    static double getTorqueParam(const wxString& key, double defaultValue);
    // Every entry of the group with its value, 1.0 for a text that has none; the caller owns it.
    static CarParameters::ParamMap* getTorqueParams();
    // The car as the settings describe it, logged; the caller owns it.
    static CarParameters* createCarParameters();

private:
    Helper() = delete;
};
