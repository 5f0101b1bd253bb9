#include "foundation/config/FirmwareInfo.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(FirmwareInfo, wxObject);

namespace
{
// Round trip through ISO-8859-1: a character it cannot hold empties the text, NUL ends it.
wxString latin1Pass(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
    {
        if (c.GetValue() > 0xFF)
            return wxString();
    }
    for (wxUniChar c : text)
    {
        if (c.GetValue() == 0)
            break;
        out += c;
    }
    return out;
}

wxString trimmed(const wxString& text)
{
    wxString copy(text);
    copy.Trim(true).Trim(false);
    return copy;
}

// A whole decimal integer: blanks and a sign in front, at least one digit, nothing after.
bool readWholeInt(const wxString& text, int& value)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* begin = utf8.data();
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    // strtol accepts a lone sign or blanks only when digits follow; make sure there was one.
    bool digit = false;
    for (const char* p = begin; p != end; ++p)
        digit = digit || (*p >= '0' && *p <= '9');
    if (!digit)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// A version text is used as part of a folder name; it must not step into another folder.
bool isPlainName(const wxString& text)
{
    const wxString separators = wxFileName::GetPathSeparators() + "/\\";
    for (wxUniChar c : text)
    {
        if (c.GetValue() == 0 || separators.Find(c) != wxNOT_FOUND)
            return false;
    }
    return text != "." && text != "..";
}
}

FirmwareInfo::FirmwareInfo()
{
    m_knownOptions = {
        {1, "PS2KEYBOARD"},
        {2, "N2O_RETARD"},
        {4, "WARNING_BEEP"},
        {8, "EXPENSIVE_MISC1OUT"},
        {16, "EXPENSIVE_MISC2OUT"},
        {32, "INJECTOR_DEADTIME_SIMPLE"},
        {64, "INJECTOR_TRIM"},
        {128, "KNOCK_ALTERNATIVE"},
        {256, "TOYOTA_1JZ_VVTI"},
        {512, "A340E"},
        {1024, "ALTERNATIVE_AE_DE_FILM"},
    };
    Logger::logMessage(0, "m_fwOptions: %d", m_fwOptions);
}

FirmwareInfo::FirmwareInfo(const FirmwareInfo& other) = default;
FirmwareInfo& FirmwareInfo::operator=(const FirmwareInfo& other) = default;
FirmwareInfo::~FirmwareInfo() = default;

void FirmwareInfo::setCompilationTime(const wxString& text)
{
    m_compilationTime = trimmed(latin1Pass(text));
}

void FirmwareInfo::setVersionString(const wxString& text)
{
    m_version = trimmed(latin1Pass(text));
}

void FirmwareInfo::setSignature(const wxString& text)
{
    m_signature = trimmed(text);
}

void FirmwareInfo::setSerialNumber(const wxString& text)
{
    m_serialNumber = trimmed(text);
    if (m_serialNumber.StartsWith("v"))
    {
        m_device = 1;
        const int underscore = m_serialNumber.Find('_');
        const wxString kind = underscore == wxNOT_FOUND ? wxString() : m_serialNumber.Mid(underscore + 1);
        const wxUniChar first = kind.empty() ? wxUniChar(0) : kind[0];
        if (first == 'u')
            m_bootFileType = BOOT_UHEX;
        else if (first == 'v')
            m_bootFileType = BOOT_VHEX;
        else if (first == 's')
            m_bootFileType = BOOT_SHEX;
        else if (first == 'l')
            m_bootFileType = BOOT_LHEX;
        else
            m_bootFileType = BOOT_HEX;
    }
    else if (m_serialNumber.StartsWith("r"))
    {
        m_device = 2;
        m_bootFileType = getSerialNumberValue() >= 3072 ? BOOT_CHEX2 : BOOT_CHEX;
    }
    else
    {
        m_serialNumber = "UNKNOWN";
        m_device = 1;
        m_bootFileType = BOOT_HEX;
    }
}

void FirmwareInfo::setSerialNumberBytes(const unsigned char* bytes, size_t count)
{
    wxString text;
    for (size_t i = 0; i < count && bytes[i] != 0; ++i)
        text += wxUniChar(static_cast<unsigned>(bytes[i]));
    text += "_";
    if (count >= 12)
    {
        const uint32_t raw = Math::getBigEndian(bytes + 8, 4);
        text += wxString::Format("%u", static_cast<unsigned>(raw - 0x01010100u));
    }
    setSerialNumber(text);
}

void FirmwareInfo::setDevice(int device)
{
    m_device = device;
}

void FirmwareInfo::setBootloaderVersion(int version)
{
    m_bootloaderVersion = version;
    m_bootFileType = (version == -1 || version == 50 || version == 51) ? BOOT_HEX : BOOT_UHEX;
}

void FirmwareInfo::setBootFileType(BootFileType type)
{
    m_bootFileType = type;
}

int FirmwareInfo::getSerialNumberValue() const
{
    const wxString lower = m_serialNumber.Lower();
    const int underscore = lower.Find('_');
    if (underscore == wxNOT_FOUND)
        return -1;
    const wxString part = lower.Mid(underscore + 1);
    if (part.empty())
        return -1;
    for (size_t start = 0; start < part.length(); ++start)
    {
        int value = 0;
        if (readWholeInt(part.Mid(start), value))
            return value;
    }
    return 0;
}

FirmwareVersion FirmwareInfo::getVersion() const
{
    FirmwareVersion version;
    FirmwareVersion::parse(m_version, version);
    return version;
}

void FirmwareInfo::parseVersion(const wxString& text, FirmwareVersion& out)
{
    FirmwareVersion::parse(text, out);
}

bool FirmwareInfo::isEmpty() const
{
    if (m_device == 1)
        return m_compilationTime.empty() && m_version.empty() && m_serialNumber.empty() && m_signature.empty();
    if (m_device == 2)
        return m_version.empty() && m_serialNumber.empty() && m_signature.empty();
    return true;
}

bool FirmwareInfo::isSupported() const
{
    return (m_device == 1 && m_version.StartsWith("1")) || m_device == 2;
}

bool FirmwareInfo::isNewOrbelUnit() const
{
    return m_device == 2 && !m_serialNumber.StartsWith("r2.1") && getSerialNumberValue() >= 3072;
}

void FirmwareInfo::setFirmwareOptions(const wxString& text)
{
    m_options = text;
    m_optionFlags.clear();
    if (text.length() >= 26 && text.length() <= 29)
    {
        const unsigned high = text[24].GetValue() & 0xFF;
        const unsigned low = text[25].GetValue() & 0xFF;
        m_fwOptions = static_cast<int>(high * 256 + low);
        updateOptionFlags();
    }
    updateSignatureFlags();
    Logger::logMessage(0, "m_fwOptions: %d", m_fwOptions);
}

void FirmwareInfo::setFirmwareCompileOptions(const wxString& text)
{
    if (text.empty())
        return;
    const wxString copy = trimmed(text);
    Logger::logMessage(0, "%s", "FirmwareInfo::setFirmwareCompileOptions(): " + copy);
    m_fwOptions = static_cast<int>(Math::hexToInt(copy));
    m_optionFlags.clear();
    updateOptionFlags();
    updateSignatureFlags();
    Logger::logMessage(0, "m_fwOptions: %d", m_fwOptions);
}

wxString FirmwareInfo::getCompileOptionsText() const
{
    if (m_fwOptions == -1)
        return wxString();
    return wxString::Format("%08X", static_cast<unsigned>(m_fwOptions));
}

void FirmwareInfo::mergeOptionFlags(const BoolHash& flags)
{
    for (const auto& entry : flags)
        m_optionFlags[entry.first] = entry.second;
}

bool FirmwareInfo::isPs2Keyboard() const
{
    const auto name = m_knownOptions.find(1);
    if (name == m_knownOptions.end())
        return false;
    const auto flag = m_optionFlags.find(name->second);
    return flag != m_optionFlags.end() && flag->second;
}

bool FirmwareInfo::isTable12x12() const
{
    return m_signature.Contains("12x12") || m_signature.Contains("12X12");
}

bool FirmwareInfo::isTable16x14() const
{
    return m_signature.Contains("16x14") || m_signature.Contains("16X14");
}

bool FirmwareInfo::hasKpaRange2() const
{
    return m_signature.Contains("kpa=2,2") || m_signature.Contains("kpa=4,2");
}

bool FirmwareInfo::hasKpaRange1() const
{
    return m_signature.Contains("kpa=2,1") || m_signature.Contains("kpa=4,1");
}

void FirmwareInfo::getPackedVersion(uint32_t& packed) const
{
    const FirmwareVersion v = getVersion();
    packed = (isPs2Keyboard() ? 0x8000u : 0u) | ((static_cast<uint32_t>(v.m_major) & 7u) << 10) |
             ((static_cast<uint32_t>(v.m_minor) & 7u) << 7) | (static_cast<uint32_t>(v.m_build) & 127u);
}

bool FirmwareInfo::isVersionAndCompileOptionsIdentical(const FirmwareInfo& other) const
{
    const bool versionsEqual = getVersion() == other.getVersion();
    const bool optionsEqual = getCompileOptionsText() == other.getCompileOptionsText();
    const bool identical = m_device == 1 ? versionsEqual && optionsEqual && m_fwOptions != -1 : versionsEqual;
    Logger::logMessage(0, "m_device: %d", m_device);
    Logger::logMessage(0, "isVersionEqual: %d", versionsEqual ? 1 : 0);
    Logger::logMessage(0, "%s", m_version);
    Logger::logMessage(0, "%s", other.m_version);
    Logger::logMessage(0, "isOptionsEqual: %d", optionsEqual ? 1 : 0);
    Logger::logMessage(0, "%s", getCompileOptionsText());
    Logger::logMessage(0, "%s", other.getCompileOptionsText());
    Logger::logMessage(0, "isIdentical: %d", identical ? 1 : 0);
    return identical;
}

void FirmwareInfo::updateOptionFlags()
{
    for (const auto& option : m_knownOptions)
        m_optionFlags[option.second] = (m_fwOptions & option.first) == option.first;
}

void FirmwareInfo::updateSignatureFlags()
{
    m_optionFlags["12X12"] = isTable12x12();
    m_optionFlags["HIGHBOOST"] = hasKpaRange2();
}

namespace
{
// The description folder of the version in the folder: its own spelling first, then any
// folder whose version reads as the same numbers ("1.4.00" and "1.4.0"), so one header
// serves both the ECU's spelling and the file's.
wxString headerIn(const wxString& folder, const wxString& prefix, const wxString& version)
{
    const wxString separator = DirHelper::getSeparator();
    const wxString exact = folder + prefix + version + separator + "global.h";
    if (wxFileExists(exact))
        return exact;
    // Only a version of numbers compares as numbers: "" or "abc" would read as 0.0.0.
    if (version.empty() || !wxIsdigit(version[0]) || !wxDir::Exists(folder))
        return wxString();
    wxDir dir(folder);
    if (!dir.IsOpened())
        return wxString();
    const FirmwareVersion wanted(version);
    wxString name;
    for (bool more = dir.GetFirst(&name, prefix + "*", wxDIR_DIRS); more; more = dir.GetNext(&name))
    {
        const wxString candidate = name.Mid(prefix.length());
        if (candidate.empty() || !wxIsdigit(candidate[0]) || !isPlainName(candidate) ||
            FirmwareVersion(candidate) != wanted)
            continue;
        const wxString header = folder + name + separator + "global.h";
        if (wxFileExists(header))
            return header;
    }
    return wxString();
}
}

wxString FirmwareInfo::getHeaderFile() const
{
    if (!isPlainName(m_version))
    {
        Logger::logMessage(0, "%s", "FirmwareInfo::getHeaderFile() version is not a plain name: " + m_version);
        return wxString();
    }
    const wxString prefix = m_device == 2 ? "orbel_" : "firmware_";
    // With QUORDIR_RW the writable tree starts without headers; the ones that ship with the
    // program serve until the user puts one there.
    const wxString folders[] = {DirHelper::getDir(DirHelper::DIR_PROJECTS, true),
                                DirHelper::getDir(DirHelper::DIR_FW_DESC, true),
                                shippedConfigDir() + "fw_desc" + DirHelper::getSeparator()};
    for (const wxString& folder : folders)
    {
        const wxString header = headerIn(folder, prefix, m_version);
        if (!header.empty())
        {
            Logger::logMessage(0, "%s", "FirmwareInfo::getHeaderFile() header: " + header);
            return header;
        }
    }
    Logger::logMessage(0, "%s", "FirmwareInfo::getHeaderFile() header NOT FOUND: " + folders[1] + prefix + m_version +
                                    DirHelper::getSeparator() + "global.h");
    return wxString();
}

wxString FirmwareInfo::getDefaultConfigFile() const
{
    wxString pattern = "config_*.quorcfg";
    if (m_device == 2)
        pattern = "orbel_*.quorcfg";
    else if (m_device == 3)
        pattern = "brane_*.quorcfg";
    const wxString folder = DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true);
    const wxString name = findBestVersion(folder, pattern, '_');
    // An update of the shipped file is read in its place.
    return name.empty() ? wxString() : DirHelper::updatedFile(folder + name);
}

wxString FirmwareInfo::getIniFile() const
{
    const wxString pattern = getIniPrefix() + getDeviceName(m_device) + "*.ini";
    return findBestVersion(DirHelper::getDir(DirHelper::DIR_CONFIG, true), pattern, '-');
}

wxString FirmwareInfo::getIniPath() const
{
    const wxString own = getIniFile();
    if (!own.empty())
        return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + own;
    const wxString pattern = getIniPrefix() + getDeviceName(m_device) + "*.ini";
    const wxString shipped = findBestVersion(shippedConfigDir(), pattern, '-');
    if (!shipped.empty())
        return DirHelper::updatedFile(shippedConfigDir() + shipped);
    // An installed firmware package carries its description in the project's firmware folder.
    if (!isPlainName(m_version) || m_version.empty() || !wxIsdigit(m_version[0]))
        return wxString();
    const FirmwareVersion wanted(m_version);
    const wxString prefix = getFirmwareFolderPrefix();
    for (const wxString& root : projectRoots())
    {
        if (root.empty() || !wxDir::Exists(root))
            continue;
        wxLogNull quiet;
        wxDir dir(root);
        if (!dir.IsOpened())
            continue;
        wxString name;
        for (bool more = dir.GetFirst(&name, prefix + "*", wxDIR_DIRS); more; more = dir.GetNext(&name))
        {
            const wxString candidate = name.Mid(prefix.length());
            if (candidate.empty() || !wxIsdigit(candidate[0]) || !isPlainName(candidate) ||
                FirmwareVersion(candidate) != wanted)
                continue;
            const wxString folder = root + name + DirHelper::getSeparator();
            const wxString found = findBestVersion(folder, pattern, '-');
            if (!found.empty())
                return DirHelper::updatedFile(folder + found);
        }
    }
    return wxString();
}

wxArrayString FirmwareInfo::getIniSearchPlaces() const
{
    wxArrayString places;
    places.Add(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    if (!shippedConfigDir().empty())
        places.Add(shippedConfigDir());
    for (const wxString& root : projectRoots())
        if (!root.empty())
            places.Add(root + getFirmwareFolderPrefix() + m_version + DirHelper::getSeparator());
    return places;
}

wxString FirmwareInfo::getFirmwareFolderPrefix() const
{
    return m_device == 2 ? "orbel_" : "firmware_";
}

wxArrayString FirmwareInfo::projectRoots()
{
    wxArrayString roots;
    const wxString own = DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
    if (!own.empty())
        roots.Add(own);
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    const wxString shipped = program.empty() ? wxString() : program + "quorprojects" + DirHelper::getSeparator();
    if (!shipped.empty() && shipped != own)
        roots.Add(shipped);
    return roots;
}

wxString FirmwareInfo::shippedConfigDir()
{
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    return program.empty() ? wxString() : program + "config" + DirHelper::getSeparator();
}

void FirmwareInfo::getIniFiles(int device, wxArrayString& files)
{
    const wxString folder = DirHelper::getDir(DirHelper::DIR_CONFIG, false);
    if (folder.empty() || !wxDirExists(folder))
        return;
    wxDir::GetAllFiles(folder, &files, getIniPrefix() + getDeviceName(device) + "*.ini",
                       wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
}

wxString FirmwareInfo::getDeviceName(int device)
{
    if (device == 2)
        return "orbel";
    if (device == 3)
        return "Brane";
    return "k5";
}

wxString FirmwareInfo::getIniPrefix()
{
    return "quorTune-";
}

wxString FirmwareInfo::findBestVersion(const wxString& folder, const wxString& pattern,
                                       wxUniChar versionStart) const
{
    const FirmwareVersion wanted = getVersion();
    if (folder.empty() || !wxDirExists(folder))
        return wxString();
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return wxString();
    wxString best;
    FirmwareVersion bestVersion;
    wxString name;
    for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
    {
        const int from = name.Find(versionStart, true);
        const int to = name.Find('.', true);
        const wxString part = (from == wxNOT_FOUND || to == wxNOT_FOUND || to <= from)
                                  ? wxString()
                                  : name.Mid(from + 1, to - from - 1);
        const FirmwareVersion version(part);
        if (version == wanted)
            return name;
        // Another major number is another firmware generation with its own layout, never
        // a stand-in for this one.
        if (version < wanted && version.m_major == wanted.m_major && version.m_minor == wanted.m_minor &&
            version > bestVersion)
        {
            best = name;
            bestVersion = version;
        }
    }
    return best;
}
