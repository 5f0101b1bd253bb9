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

// One VORU table, or one configuration kind (13, 14, 255 for an unknown name).
struct VORUTableRecord
{
    std::vector<int> pages;
    wxString text;
    int id = -1;
    int offset = -1;
    int size = -1;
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
        VORU_CONFIG_UNKNOWN = 255
    };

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
    void addVORUTable(const wxString& tableName, int offset, int size, const wxString& text);
    void addVORUConfig(const wxString& configName, int offset, int size, const wxString& text);
    void addQt2EcuId(int pageNo, int ecuPageId);

    // Upper or lower case alike; -1 for an unknown name.
    static int getVORUTableId(const wxString& tableName);
    // 13, 14, or -1 for another name.
    static int getConfigPacketType(const wxString& getCommandName);

    // Null when the page is not declared.
    const VORUPageRecord* getPage(int pageNo) const;
    const VORUTableRecord* getTable(int tableId) const;
    const VORUTableRecord* getConfig(int kind) const;
    const std::vector<int>& getPageList() const { return m_pageList; }
    // Empty when no command is registered or the name is no sensor-type name (logged).
    wxString getMTReadRealTimeCommand(const wxString& sensorTypeName) const;
    const std::map<int, VORURealTimeCommand>& getRealTimeCommands() const { return m_realTimeCommands; }

    wxString m_burnCommand;
    wxString m_ochGetCommand;

private:
    std::map<int, std::unique_ptr<VORUPageRecord>> m_pages;
    std::vector<int> m_pageList;
    std::map<int, std::unique_ptr<VORUTableRecord>> m_tables;
    std::map<int, std::unique_ptr<VORUTableRecord>> m_configs;
    std::map<int, VORURealTimeCommand> m_realTimeCommands;
    std::map<wxString, int> m_sensorTypes;
};
