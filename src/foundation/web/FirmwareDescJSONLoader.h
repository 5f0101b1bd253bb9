#pragma once

#include <wx/string.h>

struct FirmwaresAndPatchesDescs;

// Reads the update server's JSON offer of firmwares and sensor patch files.
class FirmwareDescJSONLoader
{
public:
    // Appends what the text offers. Text that is not JSON, or has no "firmwares" array, adds
    // nothing; a missing "matfactors" array also leaves "coolants" unread.
    static void load(const wxString& text, FirmwaresAndPatchesDescs& descs);

private:
    FirmwareDescJSONLoader() = delete;
};
