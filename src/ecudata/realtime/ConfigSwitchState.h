#pragma once

#include "ecudata/realtime/RTSymbolViewer.h"

// The active configuration set as the configuration-file commands want it.
class ConfigSwitchState : public RTSymbolViewer
{
public:
    ConfigSwitchState(const wxString& symbolName, SymbolMgr* symbols);

    // -1 before a value came.
    int getTableIndex() const;
    // "-A" for set 0, "-B" for set 1, else empty.
    wxString getFileSuffix() const;
};
