#pragma once

#include "foundation/config/BoolHash.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

class MTConfigData;
class SymbolMgr;

// Both carry id -1. They are thread events because this area links wxBase only, where the
// command event does not exist.
// Posted to the registered handler after the global description was loaded with notice.
wxDECLARE_EVENT(wxEVT_MTCONFIG_LOADED, wxThreadEvent);
// Posted when no readable description fits the firmware of a global load.
wxDECLARE_EVENT(wxEVT_MTCONFIG_NOT_FOUND, wxThreadEvent);

// Loads the firmware description that fits a firmware identity into a container.
class MTConfigHelper
{
public:
    // Fills the defines from a settings group: a key is a true define unless its value is "0".
    using ProjectParamsReader = void (*)(BoolHash& defines, const wxString& group);

    // The readable description file that fits the firmware; empty when none is installed.
    static wxString findDescription(const FirmwareInfo& info);
    // Null, or the global container, loads the global description. False when no readable
    // description fits; the container then keeps what it held and is marked not loaded.
    static bool parseMTConfigData(const FirmwareInfo& info, MTConfigData* data = nullptr, bool notify = true);
    // Reads the description file of the config folder (or the file of a whole path) into the
    // emptied container, under the defines with the session parameters added. False when the
    // file could not be read.
    // An else or endif without its if throws ParserException, here and in parseMTConfigData.
    static bool commonParse(BoolHash& defines, MTConfigData* data, const wxString& fileName,
                            const FirmwareVersion& version);
    // Links every calculated symbol to the calculated symbols its expression uses, then
    // levels them; symbols on a dependency cycle are reported and keep no level.
    static void buildDependencies(SymbolMgr& table);
    static bool parseFirmwareHeader(const FirmwareInfo& info, MTConfigData* data = nullptr);
    static void notifyLoaded();
    // The default configuration of the firmware whose header was read last, when it exists.
    static wxString getDefaultConfigFile();
    static wxArrayString getSymbolNames();

    static void setEventHandler(wxEvtHandler* handler);
    static wxEvtHandler* getEventHandler();
    // The projects code supplies its own reader; without one the group is read directly
    // from k5gui.cfg.
    static void setProjectParamsReader(ProjectParamsReader reader);

private:
    MTConfigHelper() = delete;
};
