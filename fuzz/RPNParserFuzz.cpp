/*
 * Evaluates the input as one expression and aborts when two answers of the parser contradict each
 * other. The variable values and tables are set up once per process and shared by later inputs,
 * while the parser is new each time. The text is calculated twice, then its variables are asked
 * for in four ways whose names or counts must agree.
 */
#include "formats/expressions/QuorTuneHelper.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Curves and tables of any name, so the table functions run to the end.
class AnyTable : public VariableData
{
public:
    bool getValue(const wxString&, double&, IntSet*) override { return false; }
    bool getValue(const wxString& name, QuorMatrix<double>& table) override
    {
        // Refusing some names keeps the path of a missing table reachable; an empty name would
        // also give a table with a zero dimension.
        if (name.empty() || name[0] == 'n')
            return false;
        // The shape follows the name: "rpm" gives 2 by 3, filled with 0, 10 and so on to 50.
        table.setSize(2, static_cast<unsigned>(name.length()));
        for (unsigned i = 0; i < table.getCount(); ++i)
            table.setValue(i, i * 10.0);
        return true;
    }
};
}

// Expressions come from firmware descriptions, rule files and what users type as filters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static AnyTable tables;
    static VariableDataDH values;
    static bool once = [] {
        const char* names[] = {"a", "b", "rpm", "rpm-100", "x[1]", "lat", "lon"};
        for (size_t i = 0; i < sizeof names / sizeof *names; ++i)
            values.setValue(names[i], static_cast<double>(i) + 0.5);
        values.setValue("zero", 0.0);
        QuorTuneHelper::staticVariables = &tables;
        return true;
    }();
    (void)once;

    const wxString text(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
    RPNParser parser;
    parser.setVariableData(&values);
    double result = 0.0;
    const bool first = parser.calculate(text, result);
    // The second run takes the compiled form from the cache, or compiles the text anew.
    const bool second = parser.calculate(text, result);
    // Only success followed by failure counts, and a text holding either word anywhere is exempt.
    if (first && !second && text.find("sum") == wxString::npos && text.find("getGps") == wxString::npos)
        std::abort();

    const wxArrayString list = parser.getVariableList(text);
    const StringSet set = parser.getVariableSet(text);
    const SymbolNameSet names = parser.calculate(text);
    if (set.size() != names.size() || set.size() > list.size())
        std::abort();
    for (const wxString& name : list)
        if (!set.count(name))
            std::abort();
    size_t grouped = 0;
    for (const auto& entry : parser.getPVariables(text))
        grouped += entry.second.size();
    // Groups count repeats too, so their total matches the list, not the set.
    if (grouped != list.size())
        std::abort();
    parser.tryCompile(text);
    return 0;
}
