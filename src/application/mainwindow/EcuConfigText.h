#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/string.h>

#include <string>

class FirmwareInfo;
class MTConfigData;
class STDataModelBase;

// The ECU's configuration image in its .quorcfg form, for a saved file and for an error
// report alike: the firmware's identity header, the scalars of its header file in the ECU's
// byte order, then the description's tables.
class EcuConfigText
{
public:
    EcuConfigText(const FirmwareInfo& info, STDataModelBase* image);

    // Null when the text can be made; else the notice that tells the user why not (no
    // version, one not supported, or its header file or description not installed).
    const char* missing() const { return m_missing; }
    // Empty while something is missing.
    std::string text() const;
    // Through a temporary file renamed at the end; false, with the old file kept, on failure.
    bool saveTo(const wxString& path) const;

private:
    const FirmwareInfo& m_info;
    STDataModelBase* m_image;
    MTConfigData* m_description = nullptr;
    SymbolArray m_scalars;
    const char* m_missing = nullptr;
};
