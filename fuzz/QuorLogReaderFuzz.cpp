// A data log read to its end (QuorLogReader), with seeks on the way. The first byte chooses:
// even, the rest of the input is the whole file; odd, the next five bytes choose a header
// (block size, layout version, record and GPS sizes) and the rest are its blocks, so that
// every layout is reached without the fuzzer having to spell a header. Every packet must be
// whole, the reading must end, and nothing may be read outside the buffers.
#include "FuzzSupport.h"

#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> chosenHeaderFile(const uint8_t* data, size_t size)
{
    if (size < 6)
        return std::vector<uint8_t>(data, data + size);
    const int blockSize = 1 + ((data[1] | (data[2] << 8)) % 1024);
    const int version = data[3] % 4;
    const int recordLength = data[4];
    const int gpsLength = (data[5] & 0x80) ? 14 : data[5] % 32;
    std::string text = "# fuzz\nBlockSize=" + std::to_string(blockSize) + "\n";
    if (version != 0)
        text += "LogVersion=" + std::to_string(version) + "\n";
    text += "DataLength=" + std::to_string(recordLength) + "\nGPSDataLength=" + std::to_string(gpsLength) + "\n";
    std::vector<uint8_t> file(text.begin(), text.end());
    file.resize(QuorLogReader::kHeaderSize, 0);
    file.insert(file.end(), data + 6, data + size);
    return file;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    const std::vector<uint8_t> file =
        (data[0] & 1) ? chosenHeaderFile(data, size) : std::vector<uint8_t>(data + 1, data + size);
    static const wxString path = fuzzTempPath("fuzz.quorlog");
    if (!writeFuzzInput(path, file.data(), file.size()))
        return 0;

    QuorLogReader reader;
    reader.open(path);
    const int header = reader.ParseHeader();
    // Where a cut file ends is said only of a file whose header was read whole.
    const wxString cutHeader = QuorLogReader::describeCutHeader(path);
    fuzzCheck(cutHeader.empty() || header < 0);
    VORUPacket packet;
    if (header != 0)
    {
        fuzzCheck(header < 0);
        fuzzCheck(reader.getNext(packet) == -1);
        return 0;
    }
    fuzzCheck(reader.getVersion() >= 1 && reader.getVersion() <= 3);
    const wxString partialEnd = reader.describePartialEnd();
    fuzzCheck(partialEnd.empty() || partialEnd.StartsWith("It ends at byte "));
    // A version 1 record takes at least one byte and brings at most one fix; a frame takes
    // six. Each seek below may hand out the data once more.
    const size_t bound = 2 * file.size() + 2;
    const uint8_t steer = data[0];
    size_t handedOut = 0;
    for (int pass = 0; pass < 4; ++pass)
    {
        size_t thisPass = 0;
        int result = 0;
        while ((result = reader.getNext(packet)) == 0)
        {
            fuzzCheck(packet.getSize() == packet.getLength() + 6u);
            if (reader.getVersion() == 1)
            {
                fuzzCheck(packet.getType() == 7);
                fuzzCheck(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
            }
            fuzzCheck(++thisPass <= bound);
            // Seek from the middle of the data, once per pass.
            if (thisPass == 3 && (steer & 0x10))
                reader.seekToFraction(((steer >> 5) & 7) / 7.0);
        }
        fuzzCheck(result == -2);
        handedOut += thisPass;
        if (pass == 0)
            reader.seekToData();
        else if (pass == 1)
            reader.restart();
        else if (pass == 2)
            reader.seekToFraction(((steer >> 1) & 7) / 6.0);
    }
    fuzzCheck(handedOut <= 4 * bound);
    return 0;
}
