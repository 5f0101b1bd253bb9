// Any card log bytes, in both recording formats: every packet written is whole (start byte,
// type 7, a payload that holds its page bytes, a matching CRC), numbered from 0 without gaps,
// a GPS packet's bytes after its record are zero, and the trigger log holds the input unchanged.
// Inputs shorter than a block are also tried padded to one block, with their first byte as
// the record length.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/SDCardLogFileWriter.h"

#include "FuzzSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kCardBlock = 512;

std::vector<uint8_t> fileBytes(const wxString& path)
{
    std::vector<uint8_t> bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    fuzzCheck(file.Read(bytes.data(), bytes.size()) == bytes.size());
    return bytes;
}

void checkPacketLog(const wxString& path)
{
    const std::vector<uint8_t> file = fileBytes(path);
    fuzzCheck(file.size() % kCardBlock == 0 && file.size() > kCardBlock);
    unsigned expectedAddress = 0;
    for (size_t at = kCardBlock; at < file.size(); at += kCardBlock)
    {
        size_t pos = 0;
        while (pos + 4 <= kCardBlock && file[at + pos] == VORUPacket::START_BYTE)
        {
            const uint8_t* p = file.data() + at + pos;
            const size_t length = p[3];
            fuzzCheck(pos + length + 6 <= kCardBlock);
            fuzzCheck(p[1] == (expectedAddress & 0xFF) && p[2] == 7);
            fuzzCheck(length >= 3 && p[4] == 0 && p[5] == 0 && (p[6] == 0x01 || p[6] == 0x20));
            fuzzCheck(checkPacketCrc(p + 1, static_cast<unsigned>(length + 5)));
            if (p[6] == 0x20)
            {
                fuzzCheck(length >= 3 + SDCardLogFileWriter::kGpsRecordSize + 3);
                for (size_t i = 3 + SDCardLogFileWriter::kGpsRecordSize; i < length; ++i)
                    fuzzCheck(p[4 + i] == 0);
            }
            ++expectedAddress;
            pos += length + 6;
        }
        // What follows the packets is the block's zero fill.
        for (size_t i = pos; i + 1 < kCardBlock; ++i)
            fuzzCheck(file[at + i] == 0);
    }
}

void removeWrittenFiles()
{
    wxArrayString files;
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_ECU), &files, wxEmptyString, wxDIR_FILES);
    for (const wxString& file : files)
        wxRemoveFile(file);
}

void convert(const uint8_t* data, size_t size)
{
    FirmwareInfo info;
    info.setSerialNumber("v1_2345");
    SDCardLogFileWriter writer(info, nullptr, nullptr);

    if (writer.saveBlockLog(data, size))
        checkPacketLog(writer.getLogPath());
    else
        fuzzCheck(!writer.getError().empty());
    removeWrittenFiles();

    const bool framed = writer.saveFramedLog(data, size);
    if (framed)
        checkPacketLog(writer.getLogPath());
    if (!writer.getTriggerLogPath().empty())
    {
        const std::vector<uint8_t> trigger = fileBytes(writer.getTriggerLogPath());
        fuzzCheck(trigger.size() == kCardBlock + size);
        fuzzCheck(std::memcmp(trigger.data() + kCardBlock, data, size) == 0);
    }
    fuzzCheck(framed || !writer.getError().empty());
    fuzzCheck(!framed || !writer.getTriggerLogPath().empty());
    removeWrittenFiles();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static bool folderReady = false;
    if (!folderReady)
    {
        folderReady = true;
        wxUnsetEnv("QUORDIR_RW");
        const wxString root = fuzzTempPath("program");
        wxMkdir(root);
        DirHelper::init(root);
        DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_ECU));
    }

    convert(size == 0 ? nullptr : data, size);
    if (size > 0 && size < kCardBlock)
    {
        std::vector<uint8_t> block(kCardBlock, 0);
        std::memcpy(block.data(), data, size);
        block[kCardBlock - 1] = data[0];
        convert(block.data(), block.size());
    }
    return 0;
}
