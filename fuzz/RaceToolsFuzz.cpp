/*
 * Passes the input through a file on disk to either the gear store or the log parser with the race
 * tools behind it. The directory tree and log path are prepared once, before the first input.
 * After loading, the store must return a gear just set; the log's races and mixture cells must
 * keep their table shape and grid bounds.
 */
#include "foundation/common/DirHelper.h"
#include "formats/filereaders/QUORLogParser.h"
#include "tools/races/MixtureCells.h"
#include "tools/races/RaceLogAnalyser.h"
#include "tools/races/RacesCache.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_logPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    const wxString tree = fuzzTempPath("tree");
    wxMkdir(tree);
    // Cleared before DirHelper::init, so a value inherited from the environment cannot be in force
    // there.
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(tree);
    g_logPath = fuzzTempPath("race.csv");
    return 0;
}

// The first byte picks the reader: even, the rest is the gear store's file; odd, a log the
// race analysis and the mixture cells work through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
    {
        if (!writeFuzzInput(RacesCache::getFilePath(), data + 1, size - 1))
            return 0;
        RacesCache cache;
        cache.load();
        for (const char* name : {"-NA-", "", "/logs/run.csv", "a"})
            for (int race = 0; race < 4; ++race)
                (void)cache.getGear(name, race);
        cache.setGear("/logs/run.csv", 2, 5);
        // Holds whatever the loaded file said about this race.
        fuzzCheck(cache.getGear("/logs/run.csv", 2) == 5);
        return 0;
    }
    if (!writeFuzzInput(g_logPath, data + 1, size - 1))
        return 0;
    QUORLogParser parser;
    parser.parseFile(g_logPath, true);
    const QUORDataLogDesc* desc = parser.getLogDesc();
    {
        RaceLogAnalyser analyser;
        analyser.setLogDesc(desc);
        analyser.findRaces();
        analyser.binRaces();
        const RaceLogAnalyser::Table table = analyser.getRacesTable();
        // One heading row, then ten per race: two races make 21 rows, of which 1 and 11 have 4
        // cells and the other race rows 14.
        fuzzCheck(table.size() == 1 + 10 * analyser.getRaces().size());
        for (size_t row = 1; row < table.size(); ++row)
            fuzzCheck(table[row].size() == (row % 10 == 1 ? 4u : 14u));
        // Race 0 exists only when the list is not empty.
        if (!analyser.getRaces().empty())
            analyser.setGearNo(0, 0, 3);
    }
    for (const MixtureCells::Cell& cell : MixtureCells::collect(*desc))
        fuzzCheck(cell.row >= 0 && cell.row < MixtureCells::kRows && cell.col >= 0 && cell.col < MixtureCells::kCols &&
                  cell.text.StartsWith("lambda="));
    return 0;
}
