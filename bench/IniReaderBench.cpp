/*
 * Times the reading of ini descriptions and firmware configuration files at several scales, from
 * one tokenized line to a description of about 477 KB. The input text is generated in memory or
 * grown from the shipped description, then written to a temporary file before the timed loop
 * starts, so only reading is on the clock. The two benchmarks of the grown description share the
 * same files, one in UTF-8 and one in Latin-1, each built once per process. Comparing them shows
 * how much of a full parse goes beyond splitting lines into tokens.
 */
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/filereaders/FirmwareConfigData.h"

#include "BenchPaths.h"
#include "BenchSupport.h"

#include <wx/filename.h>

#include <benchmark/benchmark.h>


#include <wx/textfile.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A description in the mixture of a real one: scalars, tables, bit fields, calculated
// values, live channels and a few conditional blocks.
std::string description(int entries)
{
    // The text starts inside [Constants], and every entry below must leave that section in force,
    // because the next one relies on it. Names carry the running number, so no two entries define
    // the same symbol.
    std::string text = "[MegaTune]\nsignature = \"bench\"\n[Constants]\npage = 1\n";
    for (int i = 0; i < entries; ++i)
    {
        const std::string n = std::to_string(i);
        switch (i % 6)
        {
        case 0:
            text += "s" + n + " = scalar, U16, " + std::to_string(i % 500) + ", \"ms\", 0.1, 0, 0, 100, 1 ; note\n";
            break;
        case 1:
            text += "a" + n + " = array, U08, 10, [12x16], \"%\", 1, 0, 0, 255, 0\n";
            break;
        case 2:
            text += "b" + n + " = bits, U08, 7, [0:3], \"off\", \"on\", \"auto\"\n";
            break;
        case 3:
            // The expression refers to the scalar three entries back, which is certain to exist: i
            // % 6 is 3 here, so i - 3 falls on case 0. Entry 9, for example, defines c9 from s6.
            // The condition opens and closes within the entry, so blocks never nest in this text.
            text += "#if CELSIUS\nc" + n + " = {s" + std::to_string(i - 3) + " * 2}, {}, , \"ms\", 1\n#endif\n";
            break;
        case 4:
            // A live channel belongs to another section, so the entry switches to [OutputChannels]
            // and back again. Without the second header the following constants would be read as
            // channels.
            text += "[OutputChannels]\nch" + n + " = scalar, S16, " + std::to_string(i % 200) +
                    ", \"rpm\", 1, 0, 0, 8000, 0\n[Constants]\n";
            break;
        default:
            // Later constants move to another page: entry 5 selects page 5, entry 17 selects page
            // 1 again. Pages are therefore revisited, and their numbers stay within 0 to 15.
            text += "page = " + std::to_string(i % 16) + "\n";
            break;
        }
    }
    return text;
}

std::string configuration(int lines)
{
    std::string text = "# Version: 1.2.31\n# Signature: bench\n";
    for (int i = 0; i < lines; ++i)
    {
        char line[160];
        if (i % 4 == 0)
            std::snprintf(line, sizeof line, "%c[%X]=01 02 03 04 05 06 07 08 09 0A 0B 0C\n", 'a' + i % 20, i % 32);
        else
            std::snprintf(line, sizeof line, "setting%d=%02X\n", i, i % 256);
        text += line;
    }
    return text;
}

// A line of a copy of the shipped description under new names: the entries, dialogs,
// editors and menu items a line defines get the copy's number, references stay.
std::string renamedLine(const std::string& section, const std::string& line, int copy)
{
    const std::string suffix = "_" + std::to_string(copy);
    // Only a line with an equals sign between two spaces counts as a definition. Comments, blank
    // lines, headers and conditions pass through unchanged, which keeps each #if paired with its
    // #endif in the copy.
    const size_t equals = line.find(" = ");
    if (line.empty() || line[0] == ';' || equals == std::string::npos)
        return line;
    const std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 3);
    // The first comma-separated item of the value, or the first two.
    auto renameItems = [&value, &suffix](int items) {
        // With copy 3 and two items, "veTableTbl, veTableMap" has its first comma at 10. The
        // suffix goes in there and the search resumes at 10 + 2 + 2 = 14, the start of the second
        // name, giving "veTableTbl_3, veTableMap_3". The step of 2 relies on a comma followed by
        // one space. A value without a further comma gets the suffix at its end and stops the
        // loop.
        size_t at = 0;
        for (int i = 0; i < items; ++i)
        {
            const size_t comma = value.find(',', at);
            const size_t itemEnd = comma == std::string::npos ? value.size() : comma;
            value.insert(itemEnd, suffix);
            if (comma == std::string::npos)
                break;
            at = itemEnd + suffix.size() + 2;
        }
    };
    // In these two sections the key itself is the symbol's name, so the suffix goes on the key and
    // the value stays as it is. Expressions in a copy thus keep pointing at the first set of
    // symbols.
    if (section == "Constants" || section == "OutputChannels")
    {
        // These keys are settings of the section and not symbols. A suffix would turn them into
        // new names, and the copied constants would no longer follow their page.
        if (key == "page" || key == "ochGetCommand")
            return line;
        return key + suffix + " = " + value;
    }
    // Here the key is a keyword and the defined name is the first item of the value. A separator
    // in a menu names no dialog, so it must stay as it is.
    if ((section == "Menu" && key == "subMenu" && value != "std_separator") ||
        (section == "UserDefined" && (key == "dialog" || key == "help" || key == "topicHelp")) ||
        (section == "TableMapper" && key == "name") ||
        (section == "CurveEditor" && (key == "curve" || key == "topicHelp")) ||
        (section == "InterpolationWidget" && key == "interpolationWidget"))
        renameItems(1);
    else if (section == "TableEditor" && key == "table")
        renameItems(2);
    return key + " = " + value;
}

// What a large public description has and the shipped one lacks, added to each copy of a
// section: conditional blocks (nested too), long comments, and text beyond ASCII in units,
// labels, titles and help.
std::string constructsOf(const std::string& section, int copy)
{
    const std::string n = std::to_string(copy);
    std::string text = "; " + std::string(6, '-') + " Abschnitt " + section + " #" + n +
                       ": Überarbeitet für die Zündverstellung, Einspritzmengen und Lambda-Regelung; "
                       "alle Werte in °C, µs und kPa, wie sie das Steuergerät erwartet. Änderungen nur "
                       "nach Rücksprache, siehe Handbuch Kapitel 7 (Grundeinstellung, Leerlauf, Kaltstart, "
                       "Beschleunigungsanreicherung) " +
                       std::string(60, '=') + "\n";
    // The pieces for the different sections belong together through the copy number: the menu item
    // of copy 2 opens zuendDialog_2, which the UserDefined piece defines. The name mapC_ appears
    // in both branches of the inner condition with different dimensions, so only one of the two
    // definitions can take effect. A section not listed here gets just the long comment line.
    if (section == "Constants")
        text += "#if CELSIUS\n"
                "cltC_" + n + " = scalar, S16, 2, \"°C\", 0.1, 0, -40, 150, 1 ; Kühlmittel\n"
                "#if 12X12\n"
                "mapC_" + n + " = array, U08, 4, [12x12], \"µs\", 1, 0, 0, 255, 0 ; Zündkennfeld\n"
                "#else\n"
                "mapC_" + n + " = array, U08, 4, [16x14], \"µs\", 1, 0, 0, 255, 0\n"
                "#endif\n"
                "#else\n"
                "cltF_" + n + " = scalar, S16, 2, \"°F\", 0.1, 0, -40, 300, 1\n"
                "#endif\n"
                "modeC_" + n + " = bits, U08, 3, [0:2], \"Aus\", \"Eingeschaltet\", \"Geprüft\", \"Über\"\n";
    else if (section == "OutputChannels")
        text += "#if CELSIUS\n"
                "cltOut_" + n + " = scalar, S16, 4, \"°C\", 0.1, -40 ; Kühlmitteltemperatur\n"
                "#else\n"
                "cltOut_" + n + " = scalar, S16, 4, \"°F\", 0.1, -40\n"
                "#endif\n";
    else if (section == "Menu")
        text += "menu = \"&Zündung " + n + "\"\n"
                "subMenu = zuendDialog_" + n + ", \"Zündverstellung & Drehzahlbegrenzer\"\n";
    else if (section == "UserDefined")
        text += "dialog = zuendDialog_" + n + ", \"Zündung – Grundeinstellung\", 0\n"
                "field = \"Kühlmittel (°C)\", cltC_" + n + "\n"
                "topicHelp = zuendHelp_" + n + "\n"
                "help = zuendHelp_" + n + ", \"Zündung\"\n"
                "text = \"Der Zündzeitpunkt wird in °KW vor OT angegeben.<br>\"\n"
                "text = \"Größere Werte bedeuten frühere Zündung; über 40° nur mit Vorsicht.<br>\"\n";
    return text;
}

// The shipped K5 description grown to the size of a large public one (477 KB): every
// section but the signature and the frame layout again and again under new names, in the
// shipped proportions, each copy with the constructs the shipped one lacks. UTF-8.
std::string grownShippedDescription()
{
    std::ifstream in(BenchPaths::source("/resources/tree/config/quorTune-k5-1.4.0.ini"));
    // The first, unnamed element collects the lines ahead of any section header, so back() is
    // valid from the first line on.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections{{"", {}}};
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] == '[')
            sections.emplace_back(line.substr(1, line.find(']') - 1), std::vector<std::string>{});
        sections.back().second.push_back(line);
    }
    // Each section grows in a string of its own, so its copies land behind the first set under one
    // header and the order of the sections is kept.
    std::vector<std::string> grown(sections.size());
    size_t total = 0;
    for (size_t i = 0; i < sections.size(); ++i)
        for (const std::string& each : sections[i].second)
        {
            grown[i] += each + "\n";
            total += each.size() + 1;
        }
    // The size is checked only between whole copies. The result therefore ends somewhat above
    // 488448 bytes, with every section copied equally often.
    const size_t target = 477 * 1024;
    for (int copy = 1; total < target; ++copy)
        for (size_t i = 0; i < sections.size(); ++i)
        {
            const std::string& name = sections[i].first;
            if (name.empty() || name == "MegaTune" || name == "VORU")
                continue;
            // Starting at 1 skips the header, which must not be repeated inside the section.
            for (size_t k = 1; k < sections[i].second.size(); ++k)
            {
                const std::string renamed = renamedLine(name, sections[i].second[k], copy);
                grown[i] += renamed + "\n";
                total += renamed.size() + 1;
            }
            const std::string added = constructsOf(name, copy);
            grown[i] += added;
            total += added.size();
        }
    std::string text;
    for (const std::string& part : grown)
        text += part;
    return text;
}

const BenchTempFile& grownIni()
{
    // The static is filled on the first call, so the growing happens once, ahead of the timed
    // loop, and later runs of a benchmark reuse the file.
    static const BenchTempFile file(grownShippedDescription());
    return file;
}

// The same description as an older editor saved it: Latin-1, a dash for what it lacks.
const BenchTempFile& grownLatin1Ini()
{
    static const BenchTempFile file([] {
        // Decoding first makes the loop below see characters instead of UTF-8 bytes. A "ü" is two
        // bytes in UTF-8 but the single value 252 here, which is also its Latin-1 byte. The long
        // dash in the added dialog title lies above 255 and becomes "-".
        const wxString text = wxString::FromUTF8(grownShippedDescription());
        std::string bytes;
        bytes.reserve(text.length());
        for (wxUniChar c : text)
            bytes += c.GetValue() < 256 ? static_cast<char>(c.GetValue()) : '-';
        return bytes;
    }());
    return file;
}

// The reading of the grown description into the configuration data; argument 1: Latin-1.
void BM_ReadGrownShippedIni(benchmark::State& state)
{
    const BenchTempFile& file = state.range(0) == 1 ? grownLatin1Ini() : grownIni();
    size_t symbols = 0;
    size_t messages = 0;
    for (auto _ : state)
    {
        // Every pass parses into empty data, so no symbols from the pass before are met again. The
        // counts are taken before the data is cleared, and the clearing is kept off the clock.
        MTConfigData data;
        K5iniParser reader(&data, nullptr);
        benchmark::DoNotOptimize(reader.parseFile(file.path(), true));
        symbols = data.getSymbolMgr().getSymbols().size();
        messages = reader.getMessages().size();
        state.PauseTiming();
        data.clear();
        state.ResumeTiming();
    }
    state.counters["symbols"] = static_cast<double>(symbols);
    state.counters["messages"] = static_cast<double>(messages);
    const double bytes = static_cast<double>(wxFileName::GetSize(file.path()).GetValue());
    state.counters["KB"] = bytes / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// The reference: the same file read as lines and every line tokenized, nothing else.
void BM_LineTokenizeGrownShippedIni(benchmark::State& state)
{
    const BenchTempFile& file = state.range(0) == 1 ? grownLatin1Ini() : grownIni();
    size_t tokens = 0;
    for (auto _ : state)
    {
        wxTextFile lines;
        lines.Open(file.path());
        // Reset in each pass, so the counter reports the tokens of one reading of the file and not
        // a sum over the iterations.
        tokens = 0;
        for (size_t i = 0; i < lines.GetLineCount(); ++i)
        {
            Tokenizer tokenizer;
            tokens += static_cast<size_t>(tokenizer.tokenize(lines.GetLine(i)));
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * wxFileName::GetSize(file.path()).GetValue());
}

void BM_ReadIniDescription(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const BenchTempFile file(description(entries));
    for (auto _ : state)
    {
        MTConfigData data;
        K5iniParser reader(&data, nullptr);
        benchmark::DoNotOptimize(reader.parseFile(file.path(), true));
        benchmark::DoNotOptimize(data.getSymbolMgr().getSymbols().size());
        state.PauseTiming();
        data.clear();
        state.ResumeTiming();
    }
    // An entry is not a line: conditional values and live channels take three lines each, so this
    // rate is lower than a rate in lines would be.
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetLabel("items are ini entries");
}

void BM_TokenizeIniLine(benchmark::State& state)
{
    // The sample has quoted text, a bracketed dimension, numbers and a trailing comment, so one
    // call meets several kinds of token.
    const wxString line = "veTable = array, U08, 20, [12x16], \"%\", 1.0, 0, 0, 255, 0 ; the main table";
    for (auto _ : state)
    {
        Tokenizer tokens;
        benchmark::DoNotOptimize(tokens.tokenize(line));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadConfigurationFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const BenchTempFile file(configuration(lines));
    for (auto _ : state)
    {
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        benchmark::DoNotOptimize(parser.parseFile(file.path(), true));
        benchmark::DoNotOptimize(data.scalarValueH.size());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
}

// Argument 0 picks the UTF-8 file and 1 the Latin-1 file; both benchmarks take the same pair so
// that their times can be set side by side.
BENCHMARK(BM_ReadGrownShippedIni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineTokenizeGrownShippedIni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIniDescription)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeIniLine);
BENCHMARK(BM_ReadConfigurationFile)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
