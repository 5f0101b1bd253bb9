#pragma once

#include "foundation/config/BoolHash.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/FirmwareVersion.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>

// The identity of one firmware, as a device reports it or a log or configuration header
// records it. Copies share nothing, so device events can carry one by value.
class FirmwareInfo : public wxObject
{
public:
    FirmwareInfo();
    FirmwareInfo(const FirmwareInfo& other);
    FirmwareInfo& operator=(const FirmwareInfo& other);
    ~FirmwareInfo() override;

    void setCompilationTime(const wxString& text);
    void setVersionString(const wxString& text);
    void setSignature(const wxString& text);
    // Also decides the device kind and the boot-file type.
    void setSerialNumber(const wxString& text);
    // The serial text built from the raw 12-byte serial of a device (the Orbel's identity
    // answer and its boot loader's): the text before the first NUL, "_" and the unit number.
    void setSerialNumberBytes(const unsigned char* bytes, size_t count);
    void setDevice(int device);
    // Also decides the boot-file type.
    void setBootloaderVersion(int version);
    // The boot-file type alone, for a boot loader whose answer held no serial text to
    // derive it from.
    void setBootFileType(BootFileType type);

    int getDevice() const { return m_device; }
    const wxString& getCompilationTime() const { return m_compilationTime; }
    const wxString& getVersionString() const { return m_version; }
    const wxString& getSerialNumber() const { return m_serialNumber; }
    const wxString& getSignature() const { return m_signature; }
    int getFirmwareOptions() const { return m_fwOptions; }
    const wxString& getOptionsText() const { return m_options; }
    const BoolHash& getOptionFlags() const { return m_optionFlags; }
    const std::map<int, wxString>& getKnownOptions() const { return m_knownOptions; }
    BootFileType getBootFileType() const { return m_bootFileType; }
    int getBootloaderVersion() const { return m_bootloaderVersion; }

    // The number after the first "_" of the serial text; -1 when there is none.
    int getSerialNumberValue() const;
    FirmwareVersion getVersion() const;
    static void parseVersion(const wxString& text, FirmwareVersion& out);

    bool isEmpty() const;
    bool isSupported() const;
    bool isNewOrbelUnit() const;

    // Compile options.
    // The raw options answer of the ECU, one byte per character.
    void setFirmwareOptions(const wxString& text);
    // Eight hexadecimal digits, as headers carry them under "CompileOptions".
    void setFirmwareCompileOptions(const wxString& text);
    // "%08X" of the mask; empty while the mask is not set.
    wxString getCompileOptionsText() const;
    void mergeOptionFlags(const BoolHash& flags);
    bool isPs2Keyboard() const;
    bool isTable12x12() const;
    bool isTable16x14() const;
    bool hasKpaRange2() const;
    bool hasKpaRange1() const;
    // The 16-bit version word that SD-card logs store.
    void getPackedVersion(uint32_t& packed) const;
    // Whether a reconnected device still runs the same firmware.
    bool isVersionAndCompileOptionsIdentical(const FirmwareInfo& other) const;

    // Files that belong to this firmware; empty texts when nothing fits.
    wxString getHeaderFile() const;
    wxString getDefaultConfigFile() const;
    // The description's file name alone, without its folder.
    wxString getIniFile() const;
    // The description's whole path: the config folder's file, else, when that folder has
    // none that fits, the one that ships with the program, else the one in the firmware
    // folder of this version among the projects (the user's, then the shipped ones); empty
    // when none exists.
    wxString getIniPath() const;
    // The folders getIniPath looks in, in its order, for telling the user where none was.
    wxArrayString getIniSearchPlaces() const;
    // The config folder of the program tree, whatever QUORDIR_RW says; empty before the
    // directories are set up.
    static wxString shippedConfigDir();
    static void getIniFiles(int device, wxArrayString& files);
    static wxString getDeviceName(int device);
    static wxString getIniPrefix();

private:
    // "firmware_" or "orbel_": how the projects' firmware folders of the device begin.
    wxString getFirmwareFolderPrefix() const;
    // The user's projects folder and the program's own, each once.
    static wxArrayString projectRoots();
    void updateOptionFlags();
    void updateSignatureFlags();
    // The best name in the folder for the wanted version, or "" (exact match, else the
    // newest older one of the same generation).
    wxString findBestVersion(const wxString& folder, const wxString& pattern,
                             wxUniChar versionStart) const;

    int m_device = -1;
    wxString m_compilationTime;
    wxString m_version;
    wxString m_serialNumber;
    wxString m_signature;
    int m_fwOptions = -1;
    wxString m_options;
    std::map<int, wxString> m_knownOptions;
    BoolHash m_optionFlags;
    BootFileType m_bootFileType = BOOT_UNKNOWN;
    int m_bootloaderVersion = -1;

    wxDECLARE_DYNAMIC_CLASS(FirmwareInfo);
};
