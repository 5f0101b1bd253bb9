// The GPS date search of the renaming by GPS date; the first byte chooses, modulo 2: the
// rest as one stored packet for the date decoder (a date it gives reads back to a year after
// 2010 in the "Y.MM.DD-hh.mm.ss" form), or as the data of a log behind a fixed header,
// searched with and without the first-log limit (one of the search's codes, a date with a
// found one).
#include "tools/filebrowser/GPSAnalyzer.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void anyPacket(const uint8_t* data, size_t size)
{
    const VORUPacket packet(VORUPacket::StoredBytes{}, data, size);
    wxString date;
    if (!GPSAnalyzer::decodeGPSDate(packet, date))
    {
        fuzzCheck(date.empty());
        return;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    fuzzCheck(std::sscanf(date.utf8_str(), "%d.%d.%d-%d.%d.%d", &year, &month, &day, &hour, &minute, &second) == 6);
    fuzzCheck(year > 2010 && year <= 2127 && month <= 15 && day <= 31 && hour <= 65 && second % 10 == 0);
}

void anyLog(const uint8_t* data, size_t size)
{
    std::string header = "Version=1.1.73\nBlockSize=512\nLogVersion=2\n";
    header.resize(512, '\0');
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), data, data + size);
    const wxString path = fuzzTempPath("sdcard.quorlog");
    if (!writeFuzzInput(path, bytes.data(), bytes.size()))
        return;
    for (uint32_t limit : {150u, GPSAnalyzer::kNoLimit})
    {
        wxString date;
        const int code = GPSAnalyzer::searchLog(path, limit, nullptr, date);
        fuzzCheck(code == GPSAnalyzer::FOUND || code == GPSAnalyzer::NOT_FOUND || code == GPSAnalyzer::NO_LOG ||
                  (code == GPSAnalyzer::LIMIT_REACHED && limit != GPSAnalyzer::kNoLimit));
        fuzzCheck((code == GPSAnalyzer::FOUND) == !date.empty());
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        anyPacket(data + 1, size - 1);
    else
        anyLog(data + 1, size - 1);
    return 0;
}
