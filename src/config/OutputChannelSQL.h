#pragma once

#include "config/dbsymbol.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxSQLite3Database;

// The output-channel database (outputchannels.s3db in the configuration folder): which
// configuration symbols hold a channel code, which output types exist, and where each coil
// driver of the ignition map leads. GUI thread only.
class OutputChannelSQL
{
public:
    using SymbolList = std::vector<std::unique_ptr<dbsymbol>>;

    // In ascending s_order; with orderedOnly only the rows whose s_order is above -1. A
    // database error ends the reading with the rows read so far.
    static SymbolList getSymbols(bool orderedOnly);
    // False for a code of 256 or more; true for output type 15 (disabled); otherwise whether
    // the type occurs in output_channels.
    static bool isOutputTypeUsed(unsigned code);
    // The first ignitionmap row for the mode and coil-driver index; false, outputs untouched,
    // when there is none.
    static bool getIgnitionChannels(bool dual, unsigned char h2x, int& outputType, int& channel);

    static wxString getDatabasePath();
    // Forgets the cached output types, so the next question reads the table again.
    static void clearCache();

private:
    OutputChannelSQL() = delete;
    static wxSQLite3Database* open();
};
