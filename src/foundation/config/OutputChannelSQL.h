#pragma once

#include "foundation/config/OutputType.h"
#include "foundation/config/dbsymbol.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxSQLite3Database;

// The output-channel database (outputchannels.s3db in the configuration folder, else the one
// the program ships): the output types with the pins of their channels, the pins of the
// injector-group bits, the ignition map and the configuration symbols that hold an output
// code. An output code is the type id in bits 0-3 (15: no output) and the channel in bits
// 4-7. The program only reads the file, apart from giving the symbols table its dualsymbol
// column. One shared connection; GUI thread only.
class OutputChannelSQL
{
public:
    using SymbolList = std::vector<std::unique_ptr<dbsymbol>>;

    static const char* const kFileName;

    // Opens the file on first use and brings the symbols table up to date. A missing file is
    // never created: it is logged once and every question finds nothing. True when open.
    static bool openDatabase();

    // One entry per injector-group bit from 0 to the highest listed, each the bit's pin and a
    // "|"; a bit without a row gives an empty entry.
    static wxString getInjGroupPins();
    // Channels 8-15 name channels 0-7. Empty when the type has no such channel.
    static wxString getPin(unsigned char code);
    // Null when the type is unknown; type 15 gives the disabled record without a query.
    static std::unique_ptr<OutputType> getOutputType(unsigned char code);
    // A setting text "<type name>-<channel>;...": the output its first entry names.
    static std::unique_ptr<OutputType> getOutputTypeFromSetting(const wxString& setting);

    // In ascending s_order; with orderedOnly only the rows whose s_order is above -1. A
    // database error ends the reading with the rows read so far.
    static SymbolList getSymbols(bool orderedOnly);

    // Fills the mask of used types once.
    static void loadUsedOutputTypes();
    // The code of every output_channels row, in the table's order.
    static std::vector<int> getOutputChannels();
    // False for a code of 256 or more; true for output type 15 (disabled); otherwise whether
    // the type occurs in output_channels.
    static bool isOutputTypeUsed(unsigned code);

    // The first ignitionmap row for the mode and coil-driver index; false, outputs untouched,
    // when there is none.
    static bool getIgnitionChannels(bool dual, unsigned char h2x, int& outputType, int& channel);
    // The code of every ignitionmap row of the mode; a dual row adds the channel below it.
    static std::vector<int> getIgnitionOutputCodes(bool dual);
    // The coil-driver index of an output, -1 when the map has none.
    static int getH2x(int channel, int type, bool dual);

    // Where a file of the user's own is looked for first.
    static wxString getDatabasePath();
    // Closes nothing; forgets the connection, the used types and the missing-file report, so
    // the next question starts as a new run would.
    static void clearCache();

private:
    OutputChannelSQL() = delete;
    static void upgrade(wxSQLite3Database* db);
};
