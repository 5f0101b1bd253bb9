/*
 * Reads a configuration, as text or MSQ, and fits it to a firmware so that it can be written into
 * a byte image. parse() fills m_configData from the files, then m_symbols from the firmware's
 * header and its ini description. load() runs calculateTables(), which brings the tables to the
 * sizes the firmware needs, and then writes scalars and converted tables into the image. Names
 * that could not be placed are collected in m_unconvertedTables and m_oversizedScalars; they make
 * load() return false, though the rest is written. missingTables() and checkWholeConfig() use the
 * same conversion to tell what a file lacks.
 */
#include "ecudata/staticdata/FirmwareConfigLoader.h"

#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/expressions/TableExpressionFunctions.h"
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/lineparsers/ParseHeader.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Divides curves from tables by the number of cells in the file: 51 go to convertSmallTable(), 52
// to convertBigTable().
const unsigned kSmallTableCells = 51;

// The index walked in name order, so runs are repeatable.
std::vector<wxString> sortedNames(const SymbolTable& index)
{
    std::vector<wxString> names;
    names.reserve(index.size());
    for (const auto& entry : index)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

const Symbol* findIn(const SymbolTable& index, const wxString& name)
{
    const auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

// Number of cells the firmware's symbol asks for, multiplied in a wider type so that large shapes
// do not overflow. A shape of 16 by 16 gives 256, one with a zero or negative side gives 0, and 64
// by 64 is held at 1024.
unsigned neededSize(const Symbol& symbol)
{
    const long long size = static_cast<long long>(symbol.m_shape[0]) * symbol.m_shape[1];
    return size <= 0 ? 0u : static_cast<unsigned>(std::min<long long>(size, 1024));
}

// Callers get a value instead of a pointer and test m_found on it. The mark is set on the copy, so
// the symbol in the index stays unchanged.
Symbol foundCopy(const Symbol* symbol)
{
    if (symbol == nullptr)
        return Symbol();
    Symbol copy(*symbol);
    copy.m_found = true;
    return copy;
}
} // namespace

// Both pointers start at the loader's own members, so it works without a destination: the file is
// then taken for the firmware it names itself.
FirmwareConfigLoader::FirmwareConfigLoader()
    : m_destInfo(&m_fileInfo), m_config(&m_ownConfig), m_configData(new FirmwareConfigData(wxString()))
{
}

// The config data and the symbols belong to the loader. What m_destInfo and m_config point to does
// not, and is left alone.
FirmwareConfigLoader::~FirmwareConfigLoader()
{
    delete m_configData;
    clearSymbols();
}

// The map holds owning pointers, so clearing it without the deletes would leak the symbols.
void FirmwareConfigLoader::clearSymbols()
{
    for (auto& entry : m_symbols)
        delete entry.second;
    m_symbols.clear();
}

// Keeps the pointer, not a copy, so the object has to live as long as the loader uses it. Null
// goes back to the info read from the file. setConfigData() follows the same rule.
void FirmwareConfigLoader::setDestinationFwInfo(FirmwareInfo* info)
{
    m_destInfo = info ? info : &m_fileInfo;
}

void FirmwareConfigLoader::setConfigData(MTConfigData* data)
{
    m_config = data ? data : &m_ownConfig;
}

// Decides whether a version may be used to look up the firmware's header and ini description.
// "1.2.3" passes; "1.2-x" and an empty text do not.
bool FirmwareConfigLoader::isPlainVersion(const wxString& version)
{
    if (version.empty())
        return false;
    for (wxUniChar c : version)
    {
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// An underscore joins a table's name to its axis, as in "n_r"; a name without one, such as "r",
// can serve several tables.
bool FirmwareConfigLoader::isSharedBinName(const wxString& name)
{
    return name.Find('_') == wxNOT_FOUND;
}

// These tables may fall back on the shared axes "r" and "k" when they have none of their own.
bool FirmwareConfigLoader::isMainTable(const wxString& name)
{
    return name == "j" || name == "n" || name == "l" || name == "y" || name == "b" || name == "z";
}

// A table that came with the file is kept; the one offered here just fills a gap.
void FirmwareConfigLoader::addTableIfMissing(const wxString& name, const QuorMatrix<unsigned char>& table,
                                             FirmwareConfigData& data)
{
    if (data.getTable(name) == nullptr)
        data.addTable(name, table);
}

// The first path decides for the whole list, so files of both kinds cannot be mixed in one call.
bool FirmwareConfigLoader::isMSQ(const wxArrayString& paths) const
{
    if (paths.empty())
        return false;
    wxString ext;
    wxFileName::SplitPath(paths[0], nullptr, nullptr, &ext);
    return ext == "msq";
}

// True means the files were read, not that the firmware's header and ini were found: those
// failures show up later, in m_headerMissing and the result of load().
bool FirmwareConfigLoader::parse(const wxArrayString& paths)
{
    m_refusal.clear();
    if (isMSQ(paths))
    {
        if (!parseMSQ(paths))
        {
            Logger::logMessage(0, "FirmwareConfigLoader::parse() msql parse failed");
            return false;
        }
        Logger::logMessage(0, "FirmwareConfigLoader::parse() msql parsed successfuly");
    }
    else
    {
        const bool valid = parseConfigText(paths);
        // Nothing read is no configuration, whatever the header of nothing says.
        if (m_textFilesRead == 0)
        {
            Logger::logMessage(0, "FirmwareConfigLoader::parse() no configuration file could be read");
            return false;
        }
        // Without a destination both sides are the same object and the test passes. A header that
        // is not supported does not end the parse here; isAlienConfig() reports such a file.
        if (valid && m_fileInfo.getDevice() != m_destInfo->getDevice())
            return false;
    }
    // The header comes first because parseHeader() empties m_symbols; the other way round the
    // symbols taken from the ini would be lost.
    parseHeader();
    parseIni();
    return true;
}

bool FirmwareConfigLoader::parseIni()
{
    bool res = false;
    if (isPlainVersion(m_destInfo->getVersionString()))
        res = MTConfigHelper::parseMTConfigData(*m_destInfo, m_config, true);
    else
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::parseIni() version is not plain digits and dots: " +
                                        m_destInfo->getVersionString());
    m_destInfo->mergeOptionFlags(m_config->m_paramFlags);
    Logger::logMessage(0, "FirmwareConfigLoader::parseIni() res=%i", res ? 1 : 0);
    if (res)
        importIniSymbols();
    return res;
}

wxString FirmwareConfigLoader::checkMSQFile(const wxString& path)
{
    return ConfigParserMSQ::checkDocument(path, kMaxMSQBytes);
}

// All or nothing: every file is checked before the first is read, and the tables reach
// m_configData after the shapes of all of them have been accepted.
bool FirmwareConfigLoader::parseMSQ(const wxArrayString& paths)
{
    Logger::logMessage(0, "FirmwareConfigLoader::parseMSQ() START");
    m_refusal.clear();
    for (const wxString& path : paths)
    {
        const wxString problem = checkMSQFile(path);
        if (!problem.empty())
        {
            m_refusal = "The file " + path + " is no MSQ file this program can read: " + problem + ".";
            break;
        }
    }
    // Read apart, so that a refused file leaves nothing behind.
    FirmwareConfigData read{wxString()};
    ConfigParserMSQ reader(read, m_destInfo->hasKpaRange2());
    if (m_refusal.empty())
    {
        for (const wxString& path : paths)
            reader.parseFile(path, true);
        // Asked after the last file, so the answer covers the files together; the message names
        // the file when there is just one.
        const wxString problem = reader.getShapeProblem();
        if (!problem.empty())
            m_refusal = wxString(paths.size() == 1 ? "The file " + paths[0] : wxString("The files")) +
                        " cannot be imported: " + problem + ".";
    }
    if (!m_refusal.empty())
    {
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::parseMSQ() " + m_refusal);
        return false;
    }
    for (const wxString& name : read.tableNames)
        m_configData->addTable(name, *read.getTable(name));
    // No firmware info is taken from the MSQ files here, so the destination's stands in for it.
    // The test spares assigning the object to itself.
    if (m_destInfo != &m_fileInfo)
        m_fileInfo = *m_destInfo;
    Logger::logMessage(0, "FirmwareConfigLoader::parse() getConfigLineCount %i", m_configData->getConfigLineCount());
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::parse() header: " + m_fileInfo.getHeaderFile());
    return true;
}

// The result tells whether the header names a supported firmware, not whether anything was read;
// parse() learns that from m_textFilesRead.
bool FirmwareConfigLoader::parseConfigText(const wxArrayString& paths)
{
    Logger::logMessage(0, "FirmwareConfigLoader::parse() START");
    FirmwareConfigParser reader(*m_configData);
    // Reset before the checks, so a refused file leaves 0 and parse() fails.
    m_textFilesRead = 0;
    // Read whole or not at all, on every road that uploads or imports it: a short table line
    // would otherwise reach the ECU as a flat axis.
    for (const wxString& path : paths)
    {
        wxString problem;
        // A path that does not exist passes this check and is logged as unreadable in the next
        // loop. With two paths of which one is missing, the other is still read and counted.
        if (wxFileName::FileExists(path) && !FirmwareConfigParser::checkFile(path, problem))
        {
            m_refusal = "The configuration file " + path + " was not read. " + problem;
            Logger::logMessage(0, "%s", "FirmwareConfigLoader::parse() " + m_refusal);
            return false;
        }
    }
    for (const wxString& path : paths)
    {
        // The parser returns 0 for success, so the count grows on 0.
        if (reader.parseFile(path, true) == 0)
            ++m_textFilesRead;
        else
            Logger::logMessage(0, "%s", "FirmwareConfigLoader::parse() cannot read: " + path);
    }
    wxStringToStringHashMap header;
    for (const auto& entry : m_configData->getHeader())
        header[entry.first] = entry.second;
    RawLogHelper::setFirmwareInfo(m_fileInfo, header);
    m_fileInfo.mergeOptionFlags(m_configData->getFirmwareOptions());
    Logger::logMessage(0, "FirmwareConfigLoader::parse() getConfigLineCount %i", m_configData->getConfigLineCount());
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::parse() header: " + m_fileInfo.getHeaderFile());
    return m_fileInfo.isSupported();
}

// Starts from an empty symbol table even when no header is found, so symbols of a firmware parsed
// before cannot mix with the new ones. An unusable version, an empty path and a failed read all
// end in m_headerMissing.
void FirmwareConfigLoader::parseHeader()
{
    const wxString version = m_destInfo->getVersionString();
    const wxString path = isPlainVersion(version) ? m_destInfo->getHeaderFile() : wxString();
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::parseHeader() header: " + path);
    clearSymbols();
    m_headerMissing = path.empty();
    if (m_headerMissing)
        return;
    ParseHeader reader(m_symbols);
    if (reader.parseFile(path, true) != 0)
        m_headerMissing = true;
}

// Copies the ini's symbols over those of the header and fills in axes the file lacks. If the file
// has tables "n" and "r" and the ini knows "n_r", the bins of "r" are added as "n_r".
void FirmwareConfigLoader::importIniSymbols()
{
    const SymbolTable& index = m_config->getSymbolMgr().rebuildIndex();
    for (const wxString& name : sortedNames(index))
    {
        const Symbol* symbol = findIn(index, name);
        // A reference to the map's own pointer: the header's symbol of that name is deleted and a
        // copy put in its place. For a new name the slot is null, which delete accepts. The index
        // keeps its own symbol.
        Symbol*& slot = m_symbols[name];
        delete slot;
        slot = new Symbol(*symbol);

        if (name.Find('_') == wxNOT_FOUND || m_configData->getTable(name) != nullptr)
            continue;
        const wxString prefix = name.BeforeLast('_');
        // The table must be in the file and be a main one. That also drops names with two
        // underscores: for "a_b_c" the prefix is "a_b", which is no main table.
        if (m_configData->getTable(prefix) == nullptr || !isMainTable(prefix))
            continue;
        const wxString suffix = name.AfterFirst('_');
        if (const auto* bins = m_configData->getTable(suffix))
            addTableIfMissing(name, *bins, *m_configData);
    }
}

// Doubt counts as alien. Both sides must be supported and carry the same serial number: 12 and 12
// give false, 12 and 13 give true, and so do -1 and -1.
bool FirmwareConfigLoader::isAlienConfig()
{
    if (!m_fileInfo.isSupported() || !m_destInfo->isSupported())
        return true;
    const int cfg = m_fileInfo.getSerialNumberValue();
    const int ecu = m_destInfo->getSerialNumberValue();
    Logger::logMessage(0, "bool FirmwareConfigLoader::isAlienConfig() in line:%d serialnum cfg: %d", __LINE__, cfg);
    Logger::logMessage(0, "bool FirmwareConfigLoader::isAlienConfig() in line:%d serialnum ECU: %d", __LINE__, ecu);
    // No number on either side proves nothing about where the file came from.
    if (cfg < 0 || ecu < 0 || cfg != ecu)
        return true;
    Logger::logMessage(0, "bool FirmwareConfigLoader::isAlienConfig() in line:%d serialnum is equal!", __LINE__);
    return false;
}

// Writes what it can and then reports. A false result can therefore come with an image that has
// been partly filled, and the two lists name what is absent from it.
bool FirmwareConfigLoader::load(STDataModelBase* image)
{
    Logger::logMessage(0, "FirmwareConfigLoader::load()");
    // Has to run first: it fills the converted tables that loadTables() writes, and the list
    // tested in the result.
    calculateTables();
    const bool scalars = loadScalars(image);
    loadTables(image);
    return scalars && m_unconvertedTables.empty() && m_oversizedScalars.empty();
}

// Walks the firmware's symbols, not the file's settings, so a setting unknown to this firmware is
// passed over. One that the file lacks keeps the byte the image already has.
bool FirmwareConfigLoader::loadScalars(STDataModelBase* image)
{
    m_oversizedScalars.clear();
    if (image == nullptr)
        return false;
    if (m_headerMissing)
        Logger::logMessage(0, "FirmwareConfigLoader::loadScalars() no header file: no scalar is loaded");
    for (const auto& entry : m_symbols)
    {
        Symbol* symbol = entry.second;
        if (symbol->getTypeName() != "SCALAR")
            continue;
        const auto found = m_configData->scalarValueH.find(entry.first);
        if (found == m_configData->scalarValueH.end())
        {
            Logger::logMessage(0, "%s", "FirmwareConfigLoader::loadScalars scalarValueH.find not found: " + entry.first);
            continue;
        }
        symbol->m_found = true;
        // A byte cut from a wider value would be some other setting's value.
        if (found->second < 0 || found->second > 255)
        {
            Logger::logMessage(0, "%s", wxString::Format("FirmwareConfigLoader::loadScalars value does not fit a byte: %ld ",
                                                         static_cast<long>(found->second)) + entry.first);
            // Cut to a byte, 300 would be written as 44. The image keeps its old byte and the name
            // makes load() return false.
            m_oversizedScalars.push_back(entry.first);
            continue;
        }
        image->setByte(static_cast<uint8_t>(found->second), symbol->m_pageNo, symbol->getOffset(),
                       STDataModelBase::USER_FORCE_WRITE);
    }
    // Sorted, so the list does not depend on the order in which the symbol table is walked.
    m_oversizedScalars.Sort();
    // Speaks of the header alone; values that did not fit are judged by load() through the list.
    return !m_headerMissing;
}

// Writes the converted tables, not those read from the file. The symbol of the same name gives
// page and offset; a table without one has no place in the image and is skipped.
void FirmwareConfigLoader::loadTables(STDataModelBase* image)
{
    if (image == nullptr)
        return;
    for (const auto& entry : m_configData->getConvertedTables())
    {
        const auto symbol = m_configData->getConvertedSymbols().find(entry.first);
        if (symbol == m_configData->getConvertedSymbols().end())
        {
            Logger::logMessage(0, "%s", "FirmwareConfigLoader::loadTables() table not found: " + entry.first);
            continue;
        }
        const Symbol& s = *symbol->second;
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::loadTables() table: " + entry.first +
                                        wxString::Format(" page: %i offset: %i, shape0: %d, shape1: %d", s.m_pageNo,
                                                         s.getOffset(), s.m_shape[0], s.m_shape[1]));
        image->setBytes(s, *entry.second);
    }
}

// Looks for the table's own axis first, then a borrowed one, then the shared one. For "b" that is
// "b_r", "n_r", "r"; for "j" it is "j_r", "r"; a table that is not a main one has just its own.
// Null when none is in the file.
const QuorMatrix<unsigned char>* FirmwareConfigLoader::getXBinTable(FirmwareConfigData& data, const wxString& table)
{
    if (const auto* bins = data.getTable(table + "_r"))
        return bins;
    if (table == "y" || table == "b")
    {
        if (const auto* bins = data.getTable("n_r"))
            return bins;
    }
    return isMainTable(table) ? data.getTable("r") : nullptr;
}

// Goes like the X axis, except that "y" alone borrows from "n".
const QuorMatrix<unsigned char>* FirmwareConfigLoader::getYBinTable(FirmwareConfigData& data, const wxString& table)
{
    if (const auto* bins = data.getTable(table + "_k"))
        return bins;
    if (table == "y")
    {
        if (const auto* bins = data.getTable("n_k"))
            return bins;
    }
    return isMainTable(table) ? data.getTable("k") : nullptr;
}

// Follows the same order as getXBinTable(), but among the firmware's symbols. The two may end at
// different names: bins the file gives as "r" go to "n_r" when the firmware has that. A change of
// the order belongs in both functions.
Symbol FirmwareConfigLoader::getXBinSymbol(const SymbolTable& index, const wxString& table)
{
    const Symbol* symbol = findIn(index, table + "_r");
    if (symbol == nullptr && (table == "y" || table == "b"))
        symbol = findIn(index, "n_r");
    if (symbol == nullptr && isMainTable(table))
        symbol = findIn(index, "r");
    if (symbol != nullptr)
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::getXBinSymbol() " + symbol->m_name +
                                        wxString::Format(" %d", symbol->m_pageNo));
    return foundCopy(symbol);
}

// The firmware's side of getYBinTable(), with the same order of names.
Symbol FirmwareConfigLoader::getYBinSymbol(const SymbolTable& index, const wxString& table)
{
    const Symbol* symbol = findIn(index, table + "_k");
    if (symbol == nullptr && table == "y")
        symbol = findIn(index, "n_k");
    if (symbol == nullptr && isMainTable(table))
        symbol = findIn(index, "k");
    return foundCopy(symbol);
}

// Makes an axis of count bins out of the old one; the caller owns the result. It picks existing
// bins and does not interpolate between them.
QuorMatrix<unsigned char>* FirmwareConfigLoader::getBinMatrix(const QuorMatrix<unsigned char>& oldBins, unsigned count)
{
    const unsigned oldCount = oldBins.getCount();
    Logger::logMessage(0, "FirmwareConfigLoader::getBinMatrix() old: %i, new: %i size", static_cast<int>(oldCount),
                       static_cast<int>(count));
    auto* result = new QuorMatrix<unsigned char>(1, count, 0);
    const unsigned newCount = result->getCount();
    if (newCount > oldCount)
    {
        // Positions past the old end repeat the last bin: 10, 20, 30 stretched to five become 10,
        // 20, 30, 30, 30.
        for (unsigned i = 0; i < newCount; ++i)
        {
            const unsigned char value = oldBins.getValue(std::min(i, oldCount - 1));
            result->setValue(i, value);
            Logger::logMessage(0, "FirmwareConfigLoader::getBinMatrix()1 (%i,%i)", static_cast<int>(i),
                               static_cast<int>(value));
        }
        return result;
    }
    // Picks evenly spread positions: from 8 bins to 4 it takes 0, 2, 4 and 6, from 5 to 3 it takes
    // 0, 1 and 3. Equal counts copy the axis as it is.
    for (unsigned i = 0; i < newCount; ++i)
    {
        // Whole-number positions: a running sum of the step in doubles falls short of them.
        const unsigned char value = oldBins.getValue(i * oldCount / newCount);
        result->setValue(i, value);
        Logger::logMessage(0, "FirmwareConfigLoader::getBinMatrix()2 (%i,%i)", static_cast<int>(i),
                           static_cast<int>(value));
    }
    return result;
}

// The one place where a table is given up: its name makes load() return false and appears in
// missingTables().
void FirmwareConfigLoader::notConverted(const wxString& table, const wxString& message)
{
    // The message goes in as an argument of "%s", so a percent sign in a name is not read as a
    // format.
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() " + message);
    m_unconvertedTables.push_back(table);
}

// Converts a table together with its axes. The table passed in is a working copy and is changed in
// place. Every way out without a converted table goes through notConverted(), so none is dropped
// silently.
void FirmwareConfigLoader::convertBigTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                                           QuorMatrix<unsigned char>& table, unsigned needed, unsigned found,
                                           const wxString& where)
{
    FirmwareConfigData& data = *m_configData;
    const QuorMatrix<unsigned char>* xBins = getXBinTable(data, name);
    const QuorMatrix<unsigned char>* yBins = getYBinTable(data, name);
    if (xBins == nullptr)
    {
        notConverted(name, "missing X bins: " + name);
        return;
    }
    // These two have a single axis, so they branch off before a missing Y axis would count against
    // them.
    if (name == "b" || name == "z")
    {
        convertOneAxisBigTable(index, name, symbol, table, *xBins, needed, found, where);
        return;
    }
    if (yBins == nullptr)
    {
        notConverted(name, "missing Y bins: " + name);
        return;
    }
    // The file gives the bins and the firmware's symbols say where they go; bins without a symbol
    // would have no place in the image.
    const Symbol xSymbol = getXBinSymbol(index, name);
    const Symbol ySymbol = getYBinSymbol(index, name);
    if (!xSymbol.m_found || !ySymbol.m_found)
    {
        notConverted(name, "missing table bins2: " + name);
        return;
    }
    // Done before any re-sampling, so the remapping works on the values the firmware expects.
    if (name == "l" && !m_config->useRawLambdaTable())
    {
        convertLambdaTable(table);
        Logger::logMessage(0, "FirmwareConfigLoader::calculateTables() CONVERT LAMBDA");
    }
    if (needed == found)
    {
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() upload main big table: " + name + where);
        data.setConvertedTable(symbol, table);
        data.setConvertedTable(xSymbol, *xBins);
        data.setConvertedTable(ySymbol, *yBins);
    }
    else
    {
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() upload Interpolate needed: " + name +
                                        wxString::Format(" size needed:%i found:%i", static_cast<int>(needed),
                                                         static_cast<int>(found)));
        // The axes are brought to the firmware's sizes first, because the table is then remapped
        // from the old bins to the new ones. getBinMatrix() hands over ownership, and the smart
        // pointers free both on the early return too.
        std::unique_ptr<QuorMatrix<unsigned char>> newX(getBinMatrix(*xBins, neededSize(xSymbol)));
        std::unique_ptr<QuorMatrix<unsigned char>> newY(getBinMatrix(*yBins, neededSize(ySymbol)));
        if (!remapRawTable(*xBins, *yBins, *newX, *newY, table))
        {
            notConverted(name, "bins cannot be re-sampled: " + name);
            return;
        }
        data.setConvertedTable(symbol, table);
        // The new axes have to go along with the table: its cells were computed for them and would
        // be wrong against the file's bins.
        data.setConvertedTable(xSymbol, *newX);
        data.setConvertedTable(ySymbol, *newY);
    }
    data.setXBinName(name, xSymbol.m_name);
    data.setYBinName(name, ySymbol.m_name);
}

// Tables with one axis are taken when the cell counts agree and are not re-sampled: 64 cells in
// the file where the firmware needs 128 give a message with both numbers, and nothing is stored.
void FirmwareConfigLoader::convertOneAxisBigTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                                                  QuorMatrix<unsigned char>& table,
                                                  const QuorMatrix<unsigned char>& xBins, unsigned needed,
                                                  unsigned found, const wxString& where)
{
    FirmwareConfigData& data = *m_configData;
    const Symbol xSymbol = getXBinSymbol(index, name);
    if (!xSymbol.m_found)
    {
        notConverted(name, "missing table bins2: " + name);
        return;
    }
    if (needed != found)
    {
        notConverted(name, "big \"" + name + "\"" +
                               wxString::Format("  table different size (needed,found):%d,%d",
                                                static_cast<int>(needed), static_cast<int>(found)));
        return;
    }
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() upload  big \"" + name +
                                    "\" table: " + name + where);
    data.setConvertedTable(symbol, table);
    data.setConvertedTable(xSymbol, xBins);
    data.setXBinName(name, xSymbol.m_name);
}

void FirmwareConfigLoader::convertSmallTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                                             QuorMatrix<unsigned char>& table, unsigned needed, unsigned found,
                                             const wxString& where)
{
    FirmwareConfigData& data = *m_configData;
    // With equal counts the bytes go over as they are and no axis is needed. Shared axes such as
    // "r" come through here too when they are small, since their names carry no underscore.
    if (needed == found)
    {
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() upload small table: " + name + where);
        data.setConvertedTable(symbol, table);
        return;
    }
    // Only main tables have a rule for finding their axis; without one there is nothing to
    // re-sample a curve by.
    if (!isMainTable(name))
    {
        notConverted(name, "no axis found (do not convert): " + name);
        return;
    }
    const QuorMatrix<unsigned char>* xBins = getXBinTable(data, name);
    if (xBins == nullptr)
    {
        notConverted(name, "missing table bins (small tables): " + name);
        return;
    }
    const Symbol xSymbol = getXBinSymbol(index, name);
    if (!xSymbol.m_found)
    {
        notConverted(name, "missing table bins2 (small tables): " + name);
        return;
    }
    Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() upload and convert (small table): " + name);
    std::unique_ptr<QuorMatrix<unsigned char>> newX(getBinMatrix(*xBins, neededSize(xSymbol)));
    if (!remapRawCurve(*xBins, *newX, table))
    {
        notConverted(name, "bins cannot be re-sampled: " + name);
        return;
    }
    data.setConvertedTable(symbol, table);
}

// Goes through the tables the firmware knows and converts those the file has. It can be run again:
// the list of failures starts empty and the file's tables are not altered.
void FirmwareConfigLoader::calculateTables()
{
    m_unconvertedTables.clear();
    FirmwareConfigData& data = *m_configData;
    const SymbolTable& index = m_config->getSymbolMgr().rebuildIndex();
    for (const wxString& name : sortedNames(index))
    {
        // The name comes from this same index, so the lookup cannot give null.
        const Symbol& symbol = *findIn(index, name);
        const unsigned needed = neededSize(symbol);
        Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() name: " + name +
                                        wxString::Format(" (p:%i,o:%i, size:%i)", symbol.m_pageNo, symbol.getOffset(),
                                                         static_cast<int>(needed)));
        // Names with an underscore belong to a table and are fetched by its conversion, not
        // converted by themselves.
        if (name.Find('_') != wxNOT_FOUND)
            continue;
        const QuorMatrix<unsigned char>* file = data.getTable(name);
        if (file == nullptr)
        {
            // Not in the file at all: nothing was asked of this table.
            Logger::logMessage(0, "%s", "FirmwareConfigLoader::calculateTables() missing table: " + name);
            continue;
        }
        // A copy, because the conversions change it in place. Otherwise missingTables() followed
        // by load() would convert the lambda table twice.
        QuorMatrix<unsigned char> table(*file);
        const unsigned found = table.getCount();
        const wxString where = wxString::Format(" p=%i,o=%i", symbol.m_pageNo, symbol.getOffset());

        // The size in the file decides, not the size the firmware needs: 64 cells are treated as a
        // big table even where 256 are asked for.
        if (found > kSmallTableCells)
            convertBigTable(index, name, symbol, table, needed, found, where);
        else
            convertSmallTable(index, name, symbol, table, needed, found, where);
    }
    m_unconvertedTables.Sort();
}

// Runs the conversion itself, so it can be called right after parse(). The result joins tables
// absent from the file with those that could not be converted, each name once.
wxArrayString FirmwareConfigLoader::missingTables()
{
    wxArrayString missing;
    calculateTables();
    const SymbolTable& index = m_config->getSymbolMgr().rebuildIndex();
    // An absent axis such as "n_r" is not listed, since a shared one may stand in for it; if none
    // can, its table turns up among the unconverted.
    for (const wxString& name : sortedNames(index))
        if (name.Find('_') == wxNOT_FOUND && m_configData->getTable(name) == nullptr)
            missing.push_back(name);
    // A table whose rows or axes the file lacks does not reach the image either.
    for (const wxString& name : m_unconvertedTables)
        if (missing.Index(name) == wxNOT_FOUND)
            missing.push_back(name);
    missing.Sort();
    return missing;
}

// Needs the symbols that parse() collects; before that the list is empty.
wxArrayString FirmwareConfigLoader::missingScalars() const
{
    wxArrayString missing;
    for (const auto& entry : m_symbols)
        if (entry.second->getTypeName() == "SCALAR" && !m_configData->hasScalar(entry.first))
            missing.push_back(entry.first);
    missing.Sort();
    return missing;
}

// Checks a file against the firmware its own header names, using a separate loader without a
// destination. An empty text means that nothing is missing, or that it cannot be judged because
// the file was not read or the firmware's header was not found.
wxString FirmwareConfigLoader::checkWholeConfig(const wxString& path)
{
    FirmwareConfigLoader loader;
    wxArrayString paths;
    paths.Add(path);
    if (!loader.parse(paths) || !loader.getRefusal().empty() || loader.m_headerMissing)
        return wxString();
    const wxArrayString tables = loader.missingTables();
    const wxArrayString scalars = loader.missingScalars();
    if (tables.empty() && scalars.empty())
        return wxString();

    // The line the file ends with, as the user counts lines.
    size_t lines = 0;
    {
        // Keeps wxWidgets quiet in this block: failing to open the file again just leaves the line
        // count at 0.
        wxLogNull quiet;
        wxFile file;
        // The size is tested before the file is taken into memory in one piece.
        if (file.Open(path) && file.Length() <= static_cast<wxFileOffset>(FirmwareConfigParser::kMaxFileBytes))
        {
            std::string bytes(static_cast<size_t>(file.Length()), '\0');
            if (bytes.empty() || file.Read(&bytes[0], bytes.size()) == static_cast<ssize_t>(bytes.size()))
            {
                lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
                // A last line without a line break counts too: "a\nb" has one break and two lines,
                // and "a\nb\n" has two as well.
                if (!bytes.empty() && bytes.back() != '\n')
                    ++lines;
            }
        }
    }
    wxString what;
    // One table reads "the table j", two read "the tables j, n".
    for (size_t i = 0; i < tables.size(); ++i)
        what += (i == 0 ? (tables.size() == 1 ? "the table " : "the tables ") : ", ") + tables[i];
    if (!scalars.empty())
    {
        if (!what.empty())
            what += " and ";
        // A single setting is named, several are just counted, which gives for example "the tables
        // j, n and 12 settings".
        what += scalars.size() == 1 ? "the setting " + scalars[0]
                                    : wxString::Format("%llu settings", static_cast<unsigned long long>(scalars.size()));
    }
    return wxString::Format("The file ends at line %llu without ", static_cast<unsigned long long>(lines)) + what +
           " of firmware " + loader.m_fileInfo.getVersionString() + ": it looks cut off.";
}

// The caller owns the result. Null when the name has no symbol or the table has not been
// converted, so load() or missingTables() has to run first.
QuorMatrix<double>* FirmwareConfigLoader::getPhysicalTable(const wxString& name)
{
    const Symbol* symbol = m_config->getSymbol(name);
    if (symbol == nullptr)
        return nullptr;
    const QuorMatrix<unsigned char>* raw = m_configData->getConvertedTable(symbol->m_name);
    if (raw == nullptr)
        return nullptr;
    auto* result = new QuorMatrix<double>(raw->getRows(), raw->getColumns(), 0.0);
    if (!symbol->m_fromRaw.empty() || !symbol->m_toRaw.empty())
        rawToPhysicalByExpression(*raw, *result, symbol->m_fromRaw);
    else
        rawToPhysical(*raw, *result, symbol->m_scale, symbol->m_trans);
    return result;
}
