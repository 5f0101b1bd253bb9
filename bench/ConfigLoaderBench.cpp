// Parsing and loading one full configuration file for a K5 firmware: its C header (300
// scalar bytes on three pages), its description (the main tables with their bins) and a
// file of 300 scalars and 12 x 12 tables that are converted to 16 x 16 on the way.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "BenchSupport.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Creates the parent folders first, because fopen makes none, and writes in binary mode so that
// line ends stay as given. A file that cannot be opened aborts the run, since the timings would
// mean nothing without it.
void writeFile(const wxString& path, const std::string& text)
{
    DirHelper::makePath(wxFileName(path).GetPath());
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Gives one line per row with the row index in hexadecimal, so the eleventh row of j starts with
// j[A]=. A cell is base + 7 * row + 13 * column cut to one byte: with base 3, row 1 and column 2
// hold 3 + 7 + 26 = 36, written as 24.
std::string tableRows(const char* name, int rows, int columns, int base)
{
    std::string out;
    char cell[16];
    for (int r = 0; r < rows; ++r)
    {
        std::snprintf(cell, sizeof cell, "%X", r);
        out += std::string(name) + "[" + cell + "]=";
        for (int c = 0; c < columns; ++c)
        {
            std::snprintf(cell, sizeof cell, "%02X", (base + r * 7 + c * 13) & 0xFF);
            out += (c ? " " : "") + std::string(cell);
        }
        out += "\n";
    }
    return out;
}

// Writes all bins as a single row 0, rising by step. Nothing is masked here, so first + (count -
// 1) * step has to stay below 256 to fit two digits: 12 bins from 10 by 15 end at 175, written as
// AF.
std::string bins(const char* name, int count, int first, int step)
{
    std::string out = std::string(name) + "[0]=";
    char cell[16];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(cell, sizeof cell, "%02X", first + i * step);
        out += (i ? " " : "") + std::string(cell);
    }
    return out + "\n";
}

// The program tree of the benchmark, in a temporary directory.
struct Tree
{
    Tree()
    {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tb-bench-loader-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        root = pattern;
        // Comes before the getDir calls below, so that the folders they name lie under the
        // temporary root.
        DirHelper::init(root);
        std::string header;
        const char* structs[] = {"config_t", "config_ext_t", "config_shared_t"};
        std::string file = "#Version:1.2.3\n#SerialNumber:v1.2_0042\n#Signature:K5 bench\n";
        // Header and configuration text grow in the same loop, which keeps their member names
        // identical. Struct 1, member 47 is declared as s1_47 and gets the value 7.
        for (int s = 0; s < 3; ++s)
        {
            header += std::string("struct ") + structs[s] + " {\n";
            for (int i = 0; i < 100; ++i)
            {
                const std::string member = "s" + std::to_string(s) + "_" + std::to_string(i);
                header += "    uint8_t " + member + ";\n";
                file += member + "=" + std::to_string(i % 10) + "\n";
            }
            header += "};\n";
        }
        writeFile(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h", header);
        // The offsets leave no overlap within a page: j takes 16 x 16 = 256 bytes from 0, so its
        // bins follow at 256 and 272. On page 2, l with its bins ends at 168 and n starts at 200.
        writeFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini",
                  "[MegaTune]\n[Constants]\npage = 1\n"
                  "j = array, U08, 0, [16x16], \"\", 1, 0, 0, 255, 0\n"
                  "j_r = array, U08, 256, [16], \"\", 1, 0, 0, 255, 0\n"
                  "j_k = array, U08, 272, [16], \"\", 1, 0, 0, 255, 0\n"
                  "page = 2\n"
                  "l = array, U08, 0, [12x12], \"\", 1, 0, 0, 255, 0\n"
                  "l_r = array, U08, 144, [12], \"\", 1, 0, 0, 255, 0\n"
                  "l_k = array, U08, 156, [12], \"\", 1, 0, 0, 255, 0\n"
                  "n = array, U08, 200, [12x12], \"\", 1, 0, 0, 255, 0\n"
                  "n_r = array, U08, 344, [12], \"\", 1, 0, 0, 255, 0\n"
                  "n_k = array, U08, 356, [12], \"\", 1, 0, 0, 255, 0\n");
        // The file holds j as 12 x 12 while the description declares it 16 x 16, so this is the
        // table that changes size; l and n are 12 x 12 on both sides.
        file += tableRows("j", 12, 12, 3) + tableRows("l", 12, 12, 5) + tableRows("n", 12, 12, 9) +
                bins("r", 12, 10, 15) + bins("k", 12, 20, 10);
        config = DirHelper::getDir(DirHelper::DIR_ECU, true) + "full.quorcfg";
        writeFile(config, file);
    }
    ~Tree() { wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE); }

    wxString root;
    wxString config;
};

void BM_ParseAndLoadFullConfiguration(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles on an
    // iteration count; the files are written once and removed at program exit.
    static Tree tree;
    wxArrayString paths;
    paths.push_back(tree.config);
    SymbolTable none;
    int64_t loaded = 0;
    for (auto _ : state)
    {
        FirmwareInfo dest;
        // Version and serial number equal those in the file's first lines, and the version also
        // matches the names of the header and description written by Tree.
        dest.setVersionString("1.2.3");
        dest.setSerialNumber("v1.2_0042");
        MTConfigData description;
        FirmwareConfigLoader loader;
        loader.setDestinationFwInfo(&dest);
        loader.setConfigData(&description);
        if (!loader.parse(paths))
            state.SkipWithError("parse failed");
        STDataModelSerial image(none, nullptr);
        loader.load(&image);
        // Summed over the iterations and divided at the end, so the counter shows the bytes
        // changed by one load.
        loaded += image.countChangedBytes();
        benchmark::DoNotOptimize(image.getPage(5));
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(loaded) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ParseAndLoadFullConfiguration)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
