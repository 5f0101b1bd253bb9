/*
 * Turns a firmware identity into a filled description container. parseMTConfigData() picks the
 * file and, for the global container, holds the change lock and posts the outcome to the
 * registered handler; commonParse() empties the container, reads the file and adds the firmware
 * version as symbols; buildDependencies() then orders the calculated symbols. The firmware header
 * is read after the description, into a symbol table of its own. The event handler, the project
 * parameter reader and the default configuration path are shared by the whole program and not
 * guarded by the lock.
 */
#include "formats/description/MTConfigHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/Helper.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/RPNParser.h"
#include "formats/lineparsers/ParseHeader.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <mutex>

wxDEFINE_EVENT(wxEVT_MTCONFIG_LOADED, wxThreadEvent);
wxDEFINE_EVENT(wxEVT_MTCONFIG_NOT_FOUND, wxThreadEvent);

namespace
{
wxString g_defaultConfigFile;
wxEvtHandler* g_eventHandler = nullptr;

MTConfigHelper::ProjectParamsReader g_projectParams = Helper::getProjectParams;

// Queues rather than processes the event, so a load on another thread does not run the handler
// there. The queue takes ownership of the event; without a handler none is created.
void post(const wxEventType& type)
{
    if (g_eventHandler)
        wxQueueEvent(g_eventHandler, new wxThreadEvent(type, -1));
}

bool isReadableFile(const wxString& path)
{
    return wxFileExists(path) && wxFile::Access(path, wxFile::read);
}
}

wxString MTConfigHelper::findDescription(const FirmwareInfo& info)
{
    const wxString path = info.getIniPath();
    return !path.empty() && isReadableFile(path) ? path : wxString();
}

bool MTConfigHelper::parseMTConfigData(const FirmwareInfo& info, MTConfigData* data, bool notify)
{
    // Decided before a null argument is replaced, so that null and the global container's own
    // address both count as a global load.
    const bool global = !data || data == MTConfigData::getGlobal();
    if (!data)
        data = MTConfigData::getGlobal();
    // The link reads the global description on its own thread, the GUI when a log is opened.
    std::unique_lock<std::recursive_mutex> change(MTConfigData::globalChange(), std::defer_lock);
    // A private container is filled without the lock. The guard releases it on every return and
    // also when the reader throws.
    if (global)
        change.lock();
    Logger::logMessage(0, "MTConfigHelper::parseMTConfigData() START");
    if (!data)
        return false;

    const wxString path = info.getIniPath();
    const wxString fileName = path.empty() ? wxString() : wxFileName(path).GetFullName();
    // An unreadable description counts as none: reading it would leave an empty container
    // that claims to be the firmware's description.
    const bool usable = !fileName.empty() && isReadableFile(path);
    if (!fileName.empty() && !usable)
        Logger::logMessage(0, "%s", "MTConfigHelper::parseMTConfigData() cannot read: " + path);
    bool loaded = false;
    if (usable)
    {
        BoolHash defines = info.getOptionFlags();
        loaded = commonParse(defines, data, path, info.getVersion());
        parseFirmwareHeader(info, data);
        // Takes the text between the last dash and the last dot: for "abc-1.2.3.ini" the dash is
        // at 3 and the dot at 9, so five characters from position 4 give "1.2.3". A name without a
        // dash, or with no dot after it, gives an empty text. The container thus carries the
        // version of the file, while the version symbols carry that of the firmware.
        const int dash = fileName.Find('-', true);
        const int dot = fileName.Find('.', true);
        const FirmwareVersion own(dash != wxNOT_FOUND && dot > dash ? fileName.Mid(dash + 1, dot - dash - 1)
                                                                    : wxString());
        data->setVersion(wxString::Format("%d.%d.%d", own.m_major, own.m_minor, own.m_build));
    }
    if (!loaded)
    {
        // Reached both without a usable file and after a failed read. This event ignores the
        // notify argument, which governs only the loaded event.
        if (global)
            post(wxEVT_MTCONFIG_NOT_FOUND);
        data->setLoaded(false);
        return false;
    }
    if (global && notify)
        notifyLoaded();
    return true;
}

bool MTConfigHelper::commonParse(BoolHash& defines, MTConfigData* data, const wxString& fileName,
                                 const FirmwareVersion& version)
{
    // Has to come before the reader runs, because the defines decide its conditional sections. The
    // additions go into the caller's own map.
    if (g_projectParams)
        g_projectParams(defines, "/sessions/params/");
    data->clear();
    K5iniParser reader(data, &defines);
    Logger::logMessage(0, "%s", "MTConfigHelper::commonParse() inifile: " + fileName);
    // A whole path names the copy that ships with the program.
    const wxString path =
        wxFileName(fileName).IsAbsolute() ? fileName : DirHelper::getDir(DirHelper::DIR_CONFIG, true) + fileName;
    const int result = reader.parseFile(path, true);
    // Nothing shows the reader's warnings, so they go to the program log.
    for (const wxString& message : reader.getMessages())
        Logger::log(Logger::LEVEL_WARNING, "MTConfigHelper::commonParse() " + message);
    Logger::logMessage(0, "static void MTConfigHelper::commonParse() fw ver: %d.%d.%d", version.m_major,
                       version.m_minor, version.m_build);

    SymbolMgr& table = data->getSymbolMgr();
    const struct
    {
        const char* name;
        int value;
    } versionSymbols[] = {{"fw_major", version.m_major}, {"fw_minor", version.m_minor}, {"fw_build", version.m_build}};
    // For firmware 1.5.0 the expressions become "{1}", "{5}" and "{0}". They are added before the
    // dependencies are built, so that calculated values using them can be linked to them.
    for (const auto& entry : versionSymbols)
    {
        auto* symbol = new Symbol;
        symbol->setExpression(entry.name, wxString::Format("{%d}", entry.value));
        table.addSymbol(symbol);
    }
    buildDependencies(table);
    if (result != 0)
        Logger::logMessage(0, "MTConfigHelper::commonParse() description not read: %d", result);
    return result == 0;
}

void MTConfigHelper::buildDependencies(SymbolMgr& table)
{
    // Decoders keep the order of the calculated values until the table says it changed.
    table.markChanged();
    RPNParser evaluator;
    for (const auto& entry : table.getExprSymbols())
    {
        Symbol* symbol = entry.second;
        for (const wxString& variable : evaluator.calculate(symbol->m_expr))
        {
            // An array element depends on its whole array: "abc[3]" is looked up as "abc". Unknown
            // names and symbols without an expression add no link, as they need no calculation
            // beforehand.
            const int bracket = variable.Find('[');
            Symbol* used = table.find(bracket == wxNOT_FOUND ? variable : variable.Left(bracket));
            if (used && !used->m_expr.empty())
                symbol->addDependency(used);
        }
        // Symbols without dependencies become nodes too. Levels are computed only after the loop,
        // when all links are known.
        table.m_graph.addNode(symbol);
    }
    const size_t unlevelled = table.m_graph.computeLevels();
    if (unlevelled != 0)
        Logger::logMessage(0, "MTConfigHelper::buildDependencies() calculated symbols without a level: %d",
                           static_cast<int>(unlevelled));
}

bool MTConfigHelper::parseFirmwareHeader(const FirmwareInfo& info, MTConfigData* data)
{
    if (!data)
        data = MTConfigData::getGlobal();
    const wxString header = info.getHeaderFile();
    // Remembered even when there is no container or the header turns out to be missing;
    // getDefaultConfigFile() checks the file itself.
    g_defaultConfigFile = info.getDefaultConfigFile();
    if (!data)
        return false;
    SymbolMgr& table = data->getSymbolMgr();
    // Cleared before the header is looked for, so that a missing header does not leave the symbols
    // of the previous firmware behind.
    table.clearHeaderSymbols();
    Logger::logMessage(0, "%s", "MTConfigHelper::parseFirmwareHeader() headerfile: " + header);
    if (header.empty() || !wxFileExists(header))
    {
        Logger::logMessage(0, "MTConfigHelper::parseFirmwareHeader() NOT FOUND");
        return false;
    }
    ParseHeader parser(table.m_headerSymbols);
    parser.parseFile(header, true);
    Logger::logMessage(0, "MTConfigHelper::parseFirmwareHeader() FOUND size: %i",
                       static_cast<int>(table.m_headerSymbols.size()));
    table.expandConfigArrays(table.m_headerSymbols);
    return true;
}

void MTConfigHelper::notifyLoaded()
{
    // The flag is set before the event is queued, so a handler that asks the container finds it
    // loaded.
    if (MTConfigData* global = MTConfigData::getGlobal())
        global->setLoaded(true);
    post(wxEVT_MTCONFIG_LOADED);
}

wxString MTConfigHelper::getDefaultConfigFile()
{
    // Existence is checked on each call, so a file deleted since the header was read yields an
    // empty path.
    return !g_defaultConfigFile.empty() && wxFileExists(g_defaultConfigFile) ? g_defaultConfigFile : wxString();
}

wxArrayString MTConfigHelper::getSymbolNames()
{
    wxArrayString names;
    if (MTConfigData* global = MTConfigData::getGlobal())
    {
        for (const auto& entry : global->getSymbolMgr().getSymbols())
            names.push_back(entry.first);
    }
    return names;
}

void MTConfigHelper::setEventHandler(wxEvtHandler* handler)
{
    g_eventHandler = handler;
}

wxEvtHandler* MTConfigHelper::getEventHandler()
{
    return g_eventHandler;
}

void MTConfigHelper::setProjectParamsReader(ProjectParamsReader reader)
{
    // Null restores the default reader.
    g_projectParams = reader ? reader : Helper::getProjectParams;
}
