// Any bytes as the shipped AiM settings of the display ("aimdsettings.db", read by
// `AimDisplaySettingsDb`). Byte 0 even: the rest is the whole file. Odd: the rest, split at
// NUL bytes, fills well-formed tables in turn (a text "\x01" stands for NULL): a mode (name,
// custom, fixed value, bottom, AiM), a dot (title, value, bottom) and a channel (name, id,
// multiplier, addend, conversion, both dot titles), again and again up to 40 times. The file
// is never changed; every list keeps to what the tables hold, no dot title reads "INVALID",
// the catalogue names one record each and its ids belong to listed names.
#include "tuning/aim/AimDisplaySettingsDb.h"

#include "FuzzSqlite.h"
#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/ffile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::string fileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while (file.IsOpened() && (got = file.Read(buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, got);
    return bytes;
}

void plant(const std::string& path, const std::vector<std::string>& texts)
{
    fuzzExecSql(path, "CREATE TABLE aimmodes (id INTEGER PRIMARY KEY, name TEXT, iscustom, isfixedvar, isbottom, isaim);"
                      "CREATE TABLE aimdotposition (title TEXT, value, isbottom);"
                      "CREATE TABLE aimchannels (channelname TEXT, channelid, a, b, conversion, dottop, dotbottom);");
    // Enough rows to reach every path; more only repeat them.
    for (size_t i = 0; i < texts.size() && i < 40 * 15; i += 15)
    {
        std::vector<std::string> mode;
        for (size_t j = 0; j < 5; ++j)
            mode.push_back(fuzzText(texts, i + j));
        fuzzRunSql(path, "INSERT INTO aimmodes (name, iscustom, isfixedvar, isbottom, isaim) VALUES (?, ?, ?, ?, ?);",
                   mode);
        fuzzRunSql(path, "INSERT INTO aimdotposition VALUES (?, ?, ?);",
                   {fuzzText(texts, i + 5), fuzzText(texts, i + 6), fuzzText(texts, i + 7)});
        std::vector<std::string> channel;
        for (size_t j = 8; j < 15; ++j)
            channel.push_back(fuzzText(texts, i + j));
        fuzzRunSql(path, "INSERT INTO aimchannels VALUES (?, ?, ?, ?, ?, ?, ?);", channel);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const wxString path = fuzzTempPath(AimDisplaySettingsDb::FILE_NAME);
    const std::string file(path.utf8_str());
    if ((data[0] & 1) == 0)
    {
        if (!writeFuzzInput(path, data + 1, size - 1))
            return 0;
    }
    else
    {
        std::remove(file.c_str());
        plant(file, fuzzSplitTexts(data + 1, size - 1));
    }
    const std::string before = fileBytes(path);
    {
        AimDisplaySettingsDb settings(path);
        size_t modes = 0;
        for (bool bottom : {false, true})
            for (bool aim : {false, true})
                modes += settings.readModes(bottom, aim).size();
        if ((data[0] & 1) != 0)
            fuzzCheck(modes <= (size + 14) / 15);
        for (bool bottom : {false, true})
            for (const wxString& title : settings.readDotTitles(bottom))
                fuzzCheck(title != "INVALID");
        const AimDisplaySettingsDb::ChannelCatalogue catalogue = settings.readChannels();
        fuzzCheck(catalogue.names.size() == catalogue.records.size());
        fuzzCheck(catalogue.ids.size() <= catalogue.names.size());
        for (const auto& entry : catalogue.ids)
            fuzzCheck(catalogue.names.Index(entry.first) != wxNOT_FOUND);
        if (!settings.isOpen())
            fuzzCheck(modes == 0 && catalogue.records.empty());
    }
    fuzzCheck(fileBytes(path) == before);
    return 0;
}
