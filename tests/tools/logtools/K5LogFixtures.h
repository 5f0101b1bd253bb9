#pragma once

#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacket.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"

#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdint>
#include <string>
#include <vector>

// Raw logs and descriptions of the shipped sample K5 for the converter's and the analyser's
// tests: the description's real-time frame, written the way the ECU's log writer does.
namespace K5LogFixtures
{
// The built program tree (its drawn widgets need its graphics) with a writable tree of its
// own in a temporary directory: the settings files and the config folder live there.
class ProgramTreeSettings
{
public:
    ProgramTreeSettings()
    {
        BitmapCanvasParentBase::initDefaultTheme();
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        wxFileName::Mkdir(configDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    ~ProgramTreeSettings()
    {
        ConfigBase::destroyConfigFiles();
    }
    ProgramTreeSettings(const ProgramTreeSettings&) = delete;
    ProgramTreeSettings& operator=(const ProgramTreeSettings&) = delete;

    static wxString configDir() { return DirHelper::getDir(DirHelper::DIR_CONFIG, true); }
    static std::string fileText(int index) { return TempDir::readText(getConfigFilePath(index)); }

private:
    ShippedProgramTree m_tree;
};

inline wxString sampleIni()
{
    return TestPaths::source("/resources/tree/config/quorTune-k5-1.4.0.ini");
}

// The header of a log of that firmware version; an empty version leaves the identity out.
inline wxString headerFor(const wxString& version)
{
    wxString text = "BlockSize=512\nLogVersion=2\n";
    if (!version.empty())
        text += "Version=" + version + "\nSerialNumber=v2.1_u014000\nSignature=K5 sample firmware\n";
    return text;
}

// One record of the sample description: rpm and map at their offsets, the rest zero.
inline VORUPacket sampleRecord(int rpm, int map, int second = 0)
{
    std::vector<uint8_t> frame(100, 0);
    frame[0] = static_cast<uint8_t>(second);
    frame[2] = 80; // coolant 40 C
    // MAP in quarters of a kPa, the engine speed at 14-15, both high byte first.
    frame[4] = static_cast<uint8_t>((map * 4) >> 8);
    frame[5] = static_cast<uint8_t>(map * 4);
    frame[8] = 147;
    frame[14] = static_cast<uint8_t>(rpm >> 8);
    frame[15] = static_cast<uint8_t>(rpm);
    return VORUPacket(0, 7, 1, static_cast<uint8_t>(frame.size()), frame.data());
}

struct Sample
{
    int rpm;
    int map;
};

inline void writeLog(const wxString& path, const wxString& header, const std::vector<Sample>& records)
{
    VORUFileLogger logger;
    logger.setFileName(path);
    logger.setHeaderText(header);
    logger.setLogging(true);
    int second = 0;
    for (const Sample& record : records)
        logger.addPacket(sampleRecord(record.rpm, record.map, second++ / 10));
    logger.setLogging(false);
}

// rpm 1000 + 7 i and map i % 200.
inline std::vector<Sample> rampRecords(int count)
{
    std::vector<Sample> records;
    for (int i = 0; i < count; ++i)
        records.push_back({1000 + (7 * i) % 6000, i % 200});
    return records;
}

// The sample description under a name of another version, its log columns cut to `columns`.
inline void writeIniVariant(const wxString& path, int columns)
{
    const std::string text = TempDir::readText(sampleIni());
    std::string out;
    int entries = 0;
    size_t from = 0;
    while (from < text.size())
    {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        if (line.rfind("entry = ", 0) == 0 && ++entries > columns)
            continue;
        out += line + "\n";
    }
    TempDir::writeText(path, out);
}

inline size_t countLines(const std::string& text)
{
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}
}
