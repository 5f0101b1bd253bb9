#pragma once

#include "foundation/config/ConnectionFields.h"

#include <wx/object.h>
#include <wx/string.h>

// The ECU connection settings; comm_enabled 0 forbids starting any connection.
class CommunicationConfig : public wxObject, public ConnectionFields
{
public:
    int commEnabled = 1;

private:
    wxDECLARE_DYNAMIC_CLASS(CommunicationConfig);
};
