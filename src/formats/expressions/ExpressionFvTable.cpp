/*
 * Answers table lookups in formulas from text files that are parsed into vectors of doubles.
 * interpret and loadTable look in the cache and call load for a missing name, while getTableValue
 * only reads what is already cached. All three hold the one lock for the whole operation, file
 * reading included. load and lookUp therefore rely on their caller holding it and must not take it
 * themselves, as the mutex is not recursive.
 */
#include "formats/expressions/ExpressionFvTable.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "formats/expressions/CLocaleNumber.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
using TableCache = std::unordered_map<wxString, std::vector<double>, wxStringHash, wxStringEqual>;

// One cache for the process; evaluations on several threads may reach it at once.
struct StaticTables
{
    std::mutex lock;
    // 100 is the initial number of buckets, not a limit on the tables.
    TableCache tables{100};
};

StaticTables& staticTables()
{
    static StaticTables cache;
    return cache;
}

// Appends one value per accepted line, so a key is the position among the accepted lines, counted
// from 0, and not a number written in the file. A file without such a line still succeeds and
// leaves the vector empty, after which no key is valid.
bool readTableFile(const wxString& path, std::vector<double>& values)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxTextFile file;
    {
        // The caller reports the failure in its own words.
        wxLogNull quiet;
        if (!file.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
            return false;
    }
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        wxString line = file.GetLine(i);
        line.Trim(false);
        if (line.StartsWith(";"))
            continue;
        const wxArrayString fields = ExpressionFvTable::splitLine(line);
        // Lines with another number of fields are skipped without using up a key: "7 2.5 a b"
        // supplies its second field, "7 2.5 a" supplies nothing.
        if (fields.size() == 4)
            values.push_back(CLocaleNumber::readLeading(fields[1]));
    }
    return true;
}

double lookUp(const TableCache& tables, const wxString& name, int key)
{
    const TableCache::const_iterator found = tables.find(name);
    if (found == tables.end())
    {
        Logger::log(Logger::LEVEL_ERROR, "table not found!");
        return -1.0;
    }
    if (key < 0 || static_cast<size_t>(key) >= found->second.size())
    {
        Logger::log(Logger::LEVEL_ERROR, "invalid key!");
        return -1.0;
    }
    return found->second[static_cast<size_t>(key)];
}

bool load(TableCache& tables, const wxString& name)
{
    // Checked before the path is built, because the name is appended to the directory as it
    // stands.
    if (!ExpressionFvTable::isAllowedName(name))
    {
        Logger::log(Logger::LEVEL_ERROR, "table(): refused the table name \"" + name +
                                             "\": a table must be a file directly in the configuration directory");
        return false;
    }
    const wxString directory = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    std::vector<double> values;
    if (directory.empty() || !readTableFile(directory + name, values))
        return false;
    tables.emplace(name, std::move(values));
    return true;
}
}

bool ExpressionFvTable::isAllowedName(const wxString& name)
{
    return !name.empty() && name.find('/') == wxString::npos && name.find('\\') == wxString::npos &&
           name.find("..") == wxString::npos;
}

void ExpressionFvTable::interpret(RPNStack& stack)
{
    Item items[2];
    popItems(stack, items, 2);
    // 0 remains the result for arguments of the wrong types and for a table that cannot be loaded;
    // a key outside a loaded table gives the -1 of lookUp.
    double result = 0.0;
    if (items[1].isString() && items[0].isNumber())
    {
        const wxString& name = items[1].getString();
        const int key = toInt32(items[0].getNumber());
        StaticTables& cache = staticTables();
        std::lock_guard<std::mutex> guard(cache.lock);
        if (cache.tables.find(name) == cache.tables.end() && !load(cache.tables, name))
            Logger::log(Logger::LEVEL_ERROR, "file read error!");
        else
            result = lookUp(cache.tables, name, key);
    }
    stack.pushNumber(result);
}

bool ExpressionFvTable::loadTable(const wxString& name)
{
    StaticTables& cache = staticTables();
    std::lock_guard<std::mutex> guard(cache.lock);
    return cache.tables.find(name) != cache.tables.end() || load(cache.tables, name);
}

// Reads no file, so loadTable or an evaluation must have cached the table before.
double ExpressionFvTable::getTableValue(const wxString& name, int key)
{
    StaticTables& cache = staticTables();
    std::lock_guard<std::mutex> guard(cache.lock);
    return lookUp(cache.tables, name, key);
}

wxArrayString ExpressionFvTable::splitLine(const wxString& line)
{
    return wxStringTokenize(line, " ;\t", wxTOKEN_STRTOK);
}
