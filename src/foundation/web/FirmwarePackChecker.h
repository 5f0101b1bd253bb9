#pragma once

#include "foundation/web/ItemStatusCheckerBase.h"

// A firmware package is a zip whose first entry is its top folder; it counts as installed when
// that folder exists in the projects directory.
class FirmwarePackChecker : public ItemStatusCheckerBase
{
public:
    // "Installed", "Not installed", "Zip archive error", "file not found" or "-error-".
    wxString getStatus(const wxString& fileName, const WebPanelDesc& desc) override;
    // 1 "Installed", 0 "Not installed", -1 any other text.
    int getStatusCode(const wxString& status) override;
};
