#pragma once

#include "foundation/common/QuorMatrix.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/MTConfigData.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class FirmwareConfigData;
class STDataModelBase;

// Reads configuration files (our own text format or MSQ) for a destination firmware,
// converts their tables to that firmware's shapes and encodings, and writes scalars and
// tables into a configuration image as forced user writes.
class FirmwareConfigLoader
{
public:
    FirmwareConfigLoader();
    FirmwareConfigLoader(const FirmwareConfigLoader&) = delete;
    FirmwareConfigLoader& operator=(const FirmwareConfigLoader&) = delete;
    virtual ~FirmwareConfigLoader();

    // Not owned; both are set before parse.
    void setDestinationFwInfo(FirmwareInfo* info);
    void setConfigData(MTConfigData* data);

    // False when the list was read as MSQ and refused, or a text file of it is not one the
    // reader takes whole (getRefusal says why), when no text file of the list could be read,
    // or when the file's device kind is not the destination's.
    bool parse(const wxArrayString& paths);
    bool parseIni();
    bool isAlienConfig();

    // True when every scalar of the header and every table of the description that the
    // file holds reached the image; the misses are listed by the getters below.
    bool load(STDataModelBase* image);
    // False when there was no header to place the scalars with.
    bool loadScalars(STDataModelBase* image);
    void loadTables(STDataModelBase* image);
    void calculateTables();

    // New, the caller's; null when the table or its symbol is missing.
    QuorMatrix<double>* getPhysicalTable(const wxString& name);

    static bool isSharedBinName(const wxString& name);
    static bool isMainTable(const wxString& name);
    static void addTableIfMissing(const wxString& name, const QuorMatrix<unsigned char>& table,
                                  FirmwareConfigData& data);
    // Not owned by the caller; null when the file has none.
    static const QuorMatrix<unsigned char>* getXBinTable(FirmwareConfigData& data, const wxString& table);
    static const QuorMatrix<unsigned char>* getYBinTable(FirmwareConfigData& data, const wxString& table);
    static Symbol getXBinSymbol(const SymbolTable& index, const wxString& table);
    static Symbol getYBinSymbol(const SymbolTable& index, const wxString& table);
    // New, the caller's.
    static QuorMatrix<unsigned char>* getBinMatrix(const QuorMatrix<unsigned char>& oldBins, unsigned count);

    const FirmwareInfo& getFirmwareInfo() const { return m_fileInfo; }
    const SymbolTable& getSymbolMap() const { return m_symbols; }
    FirmwareConfigData& getFirmwareConfigData() { return *m_configData; }

    // What the last load could not do.
    bool isHeaderMissing() const { return m_headerMissing; }
    const wxArrayString& getUnconvertedTables() const { return m_unconvertedTables; }
    const wxArrayString& getOversizedScalars() const { return m_oversizedScalars; }

    bool isMSQ(const wxArrayString& paths) const;
    // False, with the reason in getRefusal(), when a file is not one readable, well-formed MSQ
    // file of a size an MSQ file has, or when its fuel table and axes do not fit together; the
    // tables of a refused file are not kept.
    bool parseMSQ(const wxArrayString& paths);
    // Why the last parse took nothing, for the user; empty when it took the files.
    const wxString& getRefusal() const { return m_refusal; }
    // Why the file cannot be an MSQ file to read; empty when it can.
    static wxString checkMSQFile(const wxString& path);
    // Far above any MSQ file of a whole configuration.
    static constexpr unsigned long kMaxMSQBytes = 8ul * 1024 * 1024;
    bool parseConfigText(const wxArrayString& paths);
    void parseHeader();
    void importIniSymbols();

    // Only digits and dots may pick the header and description files.
    static bool isPlainVersion(const wxString& version);

    // Why a configuration text file that the reader takes line by line still is no whole
    // configuration of the firmware it names: a file cut at a line end reads cleanly but lacks
    // tables and settings that its own firmware holds. Read against a description of its own,
    // so the program's stays as it is. Empty when nothing is missing, or when the file names
    // no firmware whose header and description are here (others judge that).
    static wxString checkWholeConfig(const wxString& path);
    // After parse: what the file lacks of its destination firmware, in name order.
    wxArrayString missingTables();
    wxArrayString missingScalars() const;

private:
    void clearSymbols();
    // Logged and listed for the caller.
    void notConverted(const wxString& table, const wxString& message);
    // One table of calculateTables, from the file's cells and bins to the description's.
    void convertBigTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                         QuorMatrix<unsigned char>& table, unsigned needed, unsigned found, const wxString& where);
    void convertOneAxisBigTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                                QuorMatrix<unsigned char>& table, const QuorMatrix<unsigned char>& xBins,
                                unsigned needed, unsigned found, const wxString& where);
    void convertSmallTable(const SymbolTable& index, const wxString& name, const Symbol& symbol,
                           QuorMatrix<unsigned char>& table, unsigned needed, unsigned found,
                           const wxString& where);

    SymbolTable m_symbols;
    FirmwareInfo m_fileInfo;
    FirmwareInfo* m_destInfo;
    MTConfigData m_ownConfig;
    MTConfigData* m_config;
    FirmwareConfigData* m_configData;
    bool m_headerMissing = false;
    int m_textFilesRead = 0;
    wxArrayString m_unconvertedTables;
    wxArrayString m_oversizedScalars;
    wxString m_refusal;
};
