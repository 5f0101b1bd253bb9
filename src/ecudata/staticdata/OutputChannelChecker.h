#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class STDataModelBase;

// Finds output channels of a configuration that name an output type the ECU does not have,
// and outputs that two functions use at once, and turns both lists into HTML reports whose
// links name the output-configuration dialogs. Keeps no state; make one for the call.
class OutputChannelChecker
{
public:
    // "fullname|name" per invalid channel.
    wxArrayString findInvalidChannels(STDataModelBase& model, const SymbolTable& symbols) const;
    // "displayA|displayB|keyA|keyB" per collision, then one entry per channel that an
    // idle-air stepper phase also drives.
    wxArrayString findCollisions(STDataModelBase& model, const SymbolTable& symbols) const;
    // Empty for an empty list.
    wxString collisionReport(const wxArrayString& collisions) const;
    wxString invalidChannelReport(const wxArrayString& invalid) const;
};
