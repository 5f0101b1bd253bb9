#pragma once

#include "formats/description/UserDataEntry.h"

#include <vector>

class STDataModelBase;
class SymbolMgr;

// Writes the byte lists of the description's UserData section into a configuration model.
class UserDataLoader
{
public:
    // Entries for names the table lacks, or for symbols that are no arrays, are skipped.
    static void loadToModel(const std::vector<UserDataEntry>& entries, const SymbolMgr& symbols,
                            STDataModelBase& model);
};
