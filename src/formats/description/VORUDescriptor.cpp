/*
 * Holds the protocol data of a firmware description in maps keyed by page number, table id,
 * configuration kind and sensor type, and answers queries from them. The add and set methods fill
 * the maps; pages and tables refer to each other by number, not by pointer. A page must be
 * declared before tables or an ECU page id can be attached to it, whereas table and configuration
 * records come into being at their first mention, whichever call makes it. Size queries go from
 * the page through its packet type to the records that carry the sizes.
 */
#include "formats/description/VORUDescriptor.h"

#include "foundation/common/Logger.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Finds or creates the record for the id, so that page assignments and offset or size information
// can arrive in either order and still meet in one record.
VORUTableRecord& recordOf(std::map<int, std::unique_ptr<VORUTableRecord>>& records, int id)
{
    // Indexing a missing id inserts a null pointer, which is filled at once; the lookup methods
    // rely on stored pointers not being null.
    std::unique_ptr<VORUTableRecord>& slot = records[id];
    if (!slot)
    {
        slot.reset(new VORUTableRecord);
        slot->id = id;
    }
    return *slot;
}
}

VORUDescriptor::VORUDescriptor()
{
    m_sensorTypes["VORU_RT_MT_NORMAL"] = VORU_RT_MT_NORMAL;
    m_sensorTypes["VORU_RT_MT_EXT"] = VORU_RT_MT_EXT;
}

// Pointers obtained earlier from getPage, getTable or getConfig dangle after this call.
void VORUDescriptor::clear()
{
    m_pages.clear();
    m_pageList.clear();
    m_tables.clear();
    m_configs.clear();
    m_realTimeCommands.clear();
    m_burnCommand.clear();
}

void VORUDescriptor::addRealTimePage(const wxString& command, const wxString& sensorTypeName)
{
    // This lookup is case-sensitive, unlike the one for table and configuration names.
    const auto found = m_sensorTypes.find(sensorTypeName);
    if (found == m_sensorTypes.end())
    {
        Logger::log(Logger::LEVEL_ERROR,
                    "VORUDescriptor::addRealTimePage() - VoruSensorType not found for ->" + sensorTypeName + "<-");
        return;
    }
    // One command is kept per sensor type; a later one for the same type replaces the earlier.
    m_realTimeCommands[found->second] = VORURealTimeCommand{command, found->second};
}

void VORUDescriptor::addPage(int pageNo, const wxString& readCommand, const wxString& writeCommand,
                             const wxString& getCommandName)
{
    std::unique_ptr<VORUPageRecord> page(new VORUPageRecord);
    page->readCommand = readCommand;
    page->writeCommand = writeCommand;
    page->pageNo = pageNo;
    if (getCommandName.IsSameAs(L"VORU_GET_TABLEDATA", false))
        page->packetType = VORU_GET_TABLEDATA;
    // A name that matches neither table data nor a configuration kind leaves the packet type at 0,
    // and the page is still stored.
    const int config = getConfigPacketType(getCommandName);
    if (config != -1)
    {
        page->packetType = config;
        recordOf(m_configs, config).pages.push_back(pageNo);
    }
    // Replacing the record frees the old one, so a pointer from getPage for this number must not
    // be kept across a redeclaration.
    m_pages[pageNo] = std::move(page);
    // The map sorts by page number, so the separate list preserves declaration order: pages
    // declared as 3, 1, 3 give the list 3, 1.
    if (std::find(m_pageList.begin(), m_pageList.end(), pageNo) == m_pageList.end())
        m_pageList.push_back(pageNo);
}

void VORUDescriptor::addVORUTableToPage(int pageNo, const wxString& tableName)
{
    Logger::log(Logger::LEVEL_MESSAGE,
                wxString::Format("void VORUDescriptor::addVORUTableToPage() in line:%d pageNo: %d", __LINE__, pageNo) +
                    ", table: " + tableName);
    const int id = getVORUTableId(tableName);
    const auto page = m_pages.find(pageNo);
    // Leaving before recordOf is called keeps a rejected line from creating a table record and
    // raising getTableCount.
    if (id == -1 || page == m_pages.end())
        return;
    // The link is recorded on both sides, so getPageTables and getTablePages agree. A table listed
    // twice appears twice in both.
    page->second->tables.push_back(id);
    recordOf(m_tables, id).pages.push_back(pageNo);
}

void VORUDescriptor::setVORUTableInfo(const wxString& tableName, int offset, int size, const wxString& text)
{
    const int id = getVORUTableId(tableName);
    if (id == -1)
        return;
    // Only offset, size and text are overwritten; pages already linked to the table stay.
    VORUTableRecord& table = recordOf(m_tables, id);
    table.offset = offset;
    table.size = size;
    table.text = text;
}

void VORUDescriptor::setVORUConfigInfo(const wxString& getCommandName, int offset, int size, const wxString& text)
{
    const int kind = getConfigPacketType(getCommandName);
    if (kind == -1)
        return;
    VORUTableRecord& config = recordOf(m_configs, kind);
    config.offset = offset;
    config.size = size;
    config.text = text;
}

void VORUDescriptor::addQt2EcuId(int pageNo, int ecuPageId)
{
    // The ECU id lives in the page record, so declaring the page again afterwards resets it to -1.
    const auto page = m_pages.find(pageNo);
    if (page == m_pages.end())
    {
        Logger::logMessage(0, "Page not found! ( id = %d )", pageNo);
        return;
    }
    page->second->ecuPageId = ecuPageId;
}

int VORUDescriptor::getVORUTableId(const wxString& tableName)
{
    // Ids are written out because they are not consecutive: 8 is followed by 10. The comparison
    // ignores case, so "voru_table_h" also gives 10.
    static const struct
    {
        const char* name;
        int id;
    } kTables[] = {
        {"VORU_TABLE_RPM", 1},         {"VORU_TABLE_KPA", 2},           {"VORU_TABLE_IGN", 3},
        {"VORU_TABLE_EGOC", 4},        {"VORU_TABLE_VE", 5},            {"VORU_TABLE_LAMBDA", 6},
        {"VORU_TABLE_CONFIG1", 7},     {"VORU_TABLE_CONFIG2", 8},       {"VORU_TABLE_H", 10},
        {"VORU_TABLE_BOOST_DC", 11},   {"VORU_TABLE_BOOST_TPS", 12},    {"VORU_TABLE_TEMPERATURE", 13},
        {"VORU_TABLE_MAPCORR", 14},    {"VORU_TABLE_ALT_KNOCK", 15},    {"VORU_TABLE_A340E", 16},
        {"VORU_TABLE_VVTI", 17},       {"VORU_TABLE_MAT_TPS_RETARD", 18}, {"VORU_TABLE_CONFIG1_EXT", 19},
        {"VORU_TABLE_LAUNCH_RPM", 20}, {"VORU_TABLE_CONFIG_SHARED", 21},
    };
    for (const auto& table : kTables)
    {
        if (tableName.IsSameAs(table.name, false))
            return table.id;
    }
    return -1;
}

int VORUDescriptor::getConfigPacketType(const wxString& getCommandName)
{
    if (getCommandName.IsSameAs(L"VORU_GET_CONFIG_1", false))
        return VORU_GET_CONFIG_1;
    if (getCommandName.IsSameAs(L"VORU_GET_CONFIG_2", false))
        return VORU_GET_CONFIG_2;
    return -1;
}

const VORUPageRecord* VORUDescriptor::getPage(int pageNo) const
{
    const auto found = m_pages.find(pageNo);
    return found == m_pages.end() ? nullptr : found->second.get();
}

const VORUTableRecord* VORUDescriptor::getTable(int tableId) const
{
    const auto found = m_tables.find(tableId);
    return found == m_tables.end() ? nullptr : found->second.get();
}

const VORUTableRecord* VORUDescriptor::getConfig(int kind) const
{
    const auto found = m_configs.find(kind);
    return found == m_configs.end() ? nullptr : found->second.get();
}

// Resolves the name to a sensor type and that type to its command. An unknown name is logged,
// while a known type without a command gives an empty string silently.
wxString VORUDescriptor::getMTReadRealTimeCommand(const wxString& sensorTypeName) const
{
    const auto type = m_sensorTypes.find(sensorTypeName);
    if (type == m_sensorTypes.end())
    {
        Logger::log(Logger::LEVEL_MESSAGE,
                    "VORUDescriptor::getMTReadRealTimeCommand() - VoruSensorType not found for ->" + sensorTypeName + "<-");
        return wxString();
    }
    const auto command = m_realTimeCommands.find(type->second);
    return command == m_realTimeCommands.end() ? wxString() : command->second.command;
}

wxString VORUDescriptor::getRealTimeCommand(int sensorType) const
{
    const auto command = m_realTimeCommands.find(sensorType);
    return command == m_realTimeCommands.end() ? wxString() : command->second.command;
}

int VORUDescriptor::getPageIdAt(int position) const
{
    // The negative check must precede the cast to size_t, which would turn -1 into a huge index.
    if (position < 0 || position >= getPageCount())
        return -1;
    return m_pageList[static_cast<size_t>(position)];
}

int VORUDescriptor::getPageType(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    return page ? page->packetType : -1;
}

std::vector<int> VORUDescriptor::getPageTables(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    return page ? page->tables : std::vector<int>();
}

wxString VORUDescriptor::getPageReadCommand(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    return page ? page->readCommand : wxString();
}

wxString VORUDescriptor::getPageWriteCommand(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    return page ? page->writeCommand : wxString();
}

int VORUDescriptor::getEcuPageId(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    return page ? page->ecuPageId : -1;
}

int VORUDescriptor::getPageIdByEcuId(int ecuPageId) const
{
    // The walk goes in page-number order, so if pages 2 and 5 share an ECU id, the result is 2
    // whatever their declaration order.
    for (const auto& page : m_pages)
    {
        if (page.second->ecuPageId == ecuPageId)
            return page.first;
    }
    return -1;
}

const VORUTableRecord* VORUDescriptor::findTableRecord(int kind, int id) const
{
    if (kind == VORU_GET_TABLEDATA)
        return getTable(id);
    // The id plays no part for configurations: each kind has a single record.
    if (kind == VORU_GET_CONFIG_1 || kind == VORU_GET_CONFIG_2)
        return getConfig(kind);
    return nullptr;
}

int VORUDescriptor::getTableOffset(int kind, int id) const
{
    const VORUTableRecord* table = findTableRecord(kind, id);
    // A result of -1 can also mean that the record exists but has no offset yet, as for a table
    // that was only assigned to a page.
    return table ? table->offset : -1;
}

int VORUDescriptor::getTableSize(int kind, int id) const
{
    const VORUTableRecord* table = findTableRecord(kind, id);
    return table ? table->size : -1;
}

wxString VORUDescriptor::getTableText(int kind, int id) const
{
    const VORUTableRecord* table = findTableRecord(kind, id);
    return table ? table->text : wxString();
}

std::vector<int> VORUDescriptor::getTablePages(int kind, int id) const
{
    // Stricter than the offset, size and text queries, which ignore the id for configurations:
    // kind 13 with id 13 gives the block's pages, kind 13 with id 7 gives none.
    if (kind != VORU_GET_TABLEDATA && id != kind)
        return std::vector<int>();
    const VORUTableRecord* table = findTableRecord(kind, id);
    return table ? table->pages : std::vector<int>();
}

int VORUDescriptor::getPageSize(int pageNo) const
{
    const int type = getPageType(pageNo);
    // A declared page has at least type 0, so -1 here means that the page is unknown.
    if (type == -1)
    {
        Logger::logMessage(0, "int VORUDescriptor::getPageSize() in line:%d INVALID PAGETYPE - pageNo: %d", __LINE__,
                           pageNo);
        return 0;
    }
    if (type == VORU_GET_CONFIG_1 || type == VORU_GET_CONFIG_2)
        return getConfigSize(pageNo);
    // Pages of type 0 come here as well and are measured by the tables assigned to them.
    return getTablesSize(pageNo);
}

int VORUDescriptor::getConfigSize(int pageNo) const
{
    const int type = getPageType(pageNo);
    if (type != VORU_GET_CONFIG_1 && type != VORU_GET_CONFIG_2)
        return 0;
    const VORUTableRecord* config = getConfig(type);
    // A block that pages refer to but whose size was not set still holds -1, which must count as 0
    // bytes.
    return config && config->size > 0 ? config->size : 0;
}

int VORUDescriptor::getTablesSize(int pageNo) const
{
    const VORUPageRecord* page = getPage(pageNo);
    if (!page)
        return 0;
    // The sizes come from the description file: a page of huge ones must not overflow.
    int64_t sum = 0;
    for (int id : page->tables)
    {
        const VORUTableRecord* table = getTable(id);
        // Skipping sizes that are not positive keeps an unset -1 from reducing the sum: 64, -1 and
        // 32 give 96.
        if (table && table->size > 0)
            sum += table->size;
    }
    // Two tables of 2000000000 bytes sum to 4000000000 in 64 bits and are returned as 2147483647,
    // the largest 32-bit int.
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}
