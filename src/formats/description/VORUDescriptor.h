#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

// One page of the configuration image as the VORU protocol moves it.
struct VORUPageRecord
{
    // VORU table ids in declaration order; a table may be listed twice.
    std::vector<int> tables;
    wxString readCommand;
    wxString writeCommand;
    int pageNo = 0;
    // 5 table data, 13 or 14 a configuration block, 0 none of these.
    int packetType = 0;
    int ecuPageId = -1;
};

// One VORU table, or one configuration kind (13, 14).
struct VORUTableRecord
{
    std::vector<int> pages;
    wxString text;
    int id = -1;
    int offset = -1;
    int size = -1;
};

// The real-time page layouts the description may name.
enum VoruSensorType
{
    VORU_RT_MT_NORMAL = 1,
    VORU_RT_MT_EXT = 2
};

struct VORURealTimeCommand
{
    wxString command;
    int sensorType = 0;
};

// The VORU packet protocol of the current firmware description: its pages, tables and
// configuration blocks, the real-time read commands and the ECU's own page numbers.
class VORUDescriptor
{
public:
    enum
    {
        VORU_GET_TABLEDATA = 5,
        VORU_GET_CONFIG_1 = 13,
        VORU_GET_CONFIG_2 = 14,
        // The packets of an AiM dash logger's channel values.
        VORU_AIM_CHANNEL = 145
    };
    // The real-time page of the output channels, the ECU's own frame, and the record of
    // those channels in the description.
    static constexpr int VORU_OUTPUT_CHANNEL_PAGE = 1;
    // The real-time page of the GPS fixes.
    static constexpr int VORU_GPS_PAGE = 32;

    VORUDescriptor();
    virtual ~VORUDescriptor() = default;

    // Everything the description put in; the sensor-type names and the output-channel
    // command stay.
    void clear();

    void addRealTimePage(const wxString& command, const wxString& sensorTypeName);
    // A page declared again starts without tables and ECU page id, at its old position.
    void addPage(int pageNo, const wxString& readCommand, const wxString& writeCommand,
                 const wxString& getCommandName);
    // Ignored for a page not declared yet and for a table name without id.
    void addVORUTableToPage(int pageNo, const wxString& tableName);
    // Ignored for a table name without id.
    void setVORUTableInfo(const wxString& tableName, int offset, int size, const wxString& text);
    // Ignored for a name that is neither configuration kind.
    void setVORUConfigInfo(const wxString& getCommandName, int offset, int size, const wxString& text);
    void addQt2EcuId(int pageNo, int ecuPageId);
    void setBurnCommand(const wxString& command) { m_burnCommand = command; }
    void setOchGetCommand(const wxString& command) { m_ochGetCommand = command; }

    // Upper or lower case alike; -1 for an unknown name.
    static int getVORUTableId(const wxString& tableName);
    // 13, 14, or -1 for another name.
    static int getConfigPacketType(const wxString& getCommandName);

    int getPageCount() const { return static_cast<int>(m_pageList.size()); }
    // -1 outside the page list.
    int getPageIdAt(int position) const;
    bool hasPage(int pageNo) const { return getPage(pageNo) != nullptr; }
    // 5, 13, 14 or 0; -1 for an undeclared page.
    int getPageType(int pageNo) const;
    std::vector<int> getPageTables(int pageNo) const;
    wxString getPageReadCommand(int pageNo) const;
    wxString getPageWriteCommand(int pageNo) const;
    int getEcuPageId(int pageNo) const;
    int getPageIdByEcuId(int ecuPageId) const;

    // Kind 5 looks up table id; kinds 13 and 14 their configuration block. -1 or empty when
    // there is no such record or value.
    int getTableOffset(int kind, int id) const;
    int getTableSize(int kind, int id) const;
    wxString getTableText(int kind, int id) const;
    // The pages of table id (kind 5) or of a configuration kind (13 or 14, id the kind).
    std::vector<int> getTablePages(int kind, int id) const;
    int getTableCount() const { return static_cast<int>(m_tables.size()); }

    // The bytes the ECU delivers for the page; 0 (logged) for an undeclared page.
    int getPageSize(int pageNo) const;
    // The block size of the page's configuration kind; 0 when it has none.
    int getConfigSize(int pageNo) const;
    // The sizes of the page's tables, a table counted once per listing.
    int getTablesSize(int pageNo) const;

    const wxString& getBurnCommand() const { return m_burnCommand; }
    const wxString& getOchGetCommand() const { return m_ochGetCommand; }
    // Empty when no command is registered or the name is no sensor-type name (logged).
    wxString getMTReadRealTimeCommand(const wxString& sensorTypeName) const;
    wxString getRealTimeCommand(int sensorType) const;

    // Null when the page is not declared.
    const VORUPageRecord* getPage(int pageNo) const;
    const VORUTableRecord* getTable(int tableId) const;
    const VORUTableRecord* getConfig(int kind) const;
    const std::vector<int>& getPageList() const { return m_pageList; }
    const std::map<int, VORURealTimeCommand>& getRealTimeCommands() const { return m_realTimeCommands; }

private:
    // The record that kind and id name for the table queries, null for none.
    const VORUTableRecord* findTableRecord(int kind, int id) const;

    std::map<int, std::unique_ptr<VORUPageRecord>> m_pages;
    std::vector<int> m_pageList;
    std::map<int, std::unique_ptr<VORUTableRecord>> m_tables;
    std::map<int, std::unique_ptr<VORUTableRecord>> m_configs;
    std::map<int, VORURealTimeCommand> m_realTimeCommands;
    std::map<wxString, int> m_sensorTypes;
    wxString m_burnCommand;
    wxString m_ochGetCommand;
};
