#pragma once

#include "foundation/config/PatchFileDesc.h"

#include <wx/string.h>

#include <vector>

// One firmware the update server can deliver.
struct FirmwareDesc
{
    wxString dev;
    wxString version;
    // Kept for the log: the table size follows from the version.
    bool hasTable16x14 = false;
};

// The update server's offer: the firmwares and the air and coolant sensor patch files.
struct FirmwaresAndPatchesDescs
{
    std::vector<FirmwareDesc> firmwares;
    PatchFileList matfactors;
    PatchFileList coolants;

    void clear()
    {
        firmwares.clear();
        matfactors.clear();
        coolants.clear();
    }
};
