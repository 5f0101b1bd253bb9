#pragma once

#include "foundation/config/SymbolTable.h"
#include "formats/filereaders/SimpleMapParser.h"
#include "formats/lineparsers/StructInstance.h"

#include <wx/datetime.h>
#include <wx/event.h>

#include <memory>
#include <vector>

class EepromCfgSaverListener;
class GeneralEvent;
class HeaderParser;
class SymbolMgr;

// Writes the ECU's 4096-byte EEPROM as a ".quorcfg2" text file in QUOR_Files: one
// "name=value" line per variable that the firmware's C header and linker map place in the
// EEPROM. Subclasses get the bytes (download) and end with postDone or loadImage.
class EepromCfgSaverBase : public wxEvtHandler
{
public:
    static constexpr int kEepromSize = 4096;

    // The symbol table is optional and not owned: without one each save makes its own.
    explicit EepromCfgSaverBase(SymbolMgr* symbolMgr = nullptr);
    ~EepromCfgSaverBase() override;

    virtual void download() = 0;
    virtual wxString getSourceName() const = 0;

    void parseHeader(const wxString& headerPath, const wxString& makefilePath);
    void parseMap(const wxString& mapPath);
    // The listener (not owned) shows progress when asked and the result; then download.
    void start(bool showProgress, EepromCfgSaverListener* listener);

    // The file written, empty when it could not be.
    wxString saveConfig();
    wxString writeConfig(const SymbolTable& symbols);
    wxString writeHeader() const;

    // "eepromcfg_YYYY.MM.DD_HH.MM.SS.quorcfg2" in QUOR_Files.
    static wxString makeFileName(const wxDateTime& time);

    const std::vector<unsigned char>& getImage() const { return m_image; }
    int getLoadedCount() const { return m_loadedCount; }

protected:
    void onGeneralEvent(GeneralEvent& event);
    // Posts the end of the download: value 0 when all 4096 bytes are loaded, 1 otherwise.
    void postDone();
    // A whole image replaces the EEPROM image; any other size is only counted. Then postDone.
    void loadImage(const unsigned char* data, size_t size);

    std::vector<unsigned char> m_image;
    int m_loadedCount;

private:
    // Big-endian value of size bytes at the offset.
    uint32_t readValue(int offset, int size) const;

    SymbolMgr* m_symbolMgr;
    std::unique_ptr<HeaderParser> m_headerParser;
    StructInstanceMap m_structs;
    SymbolOffsetHash m_addresses;
    EepromCfgSaverListener* m_listener;
    bool m_showProgress;
    wxDateTime m_saveTime;
};
