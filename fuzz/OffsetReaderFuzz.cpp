// Plays arbitrary ECU answers to the memory-row offset reader in Man mode, byte by byte as
// the exchange driver would: it must stay within its buffers and states, and after a stop it
// must end. The first byte chooses the output mode (its low two bits, 3 read as events), the
// CRC flag (bit 2) and two rows instead of one (bit 3); 0xFF pairs stand for a run of 400
// passes without a byte.
#include "foundation/common/DirHelper.h"
#include "ecu/ecuclients/OffsetReaderClient.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"
#include "FuzzTempDir.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <cstddef>
#include <cstdint>

namespace
{
class Target : public wxEvtHandler
{
public:
    Target() { Bind(wxEVT_INPUT, &Target::onPacket, this); }

private:
    void onPacket(InputEvent& event)
    {
        const VORUPacket& packet = event.getPacket();
        fuzzCheck((packet.getType() == 149 && packet.getLength() == 0) ||
                  (packet.getType() == 65 && packet.getLength() == 36));
    }
};

void checkState(const OffsetReaderClient& client)
{
    const int state = client.getState();
    fuzzCheck(state >= OffsetReaderClient::STATE_START_MAN && state <= OffsetReaderClient::STATE_DONE);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static FuzzTempDir dir;
    if (size == 0 || dir.path().empty())
        return 0;
    DirHelper::ensureDir(DirHelper::DIR_ECU, wxString(dir.path()));
    Target target;
    const int outputMode = (data[0] & 3) == 3 ? OffsetReaderClient::OUTPUT_EVENT : (data[0] & 3);
    const bool crc = (data[0] & 4) != 0;
    wxArrayString rows;
    rows.Add("1A");
    if (data[0] & 8)
        rows.Add("FF");
    OffsetReaderClient client(ECUInfo::Man, rows, 0, crc);
    // The row-list client has no target; the packet checks need one.
    OffsetReaderClient withTarget(ECUInfo::Man, [&] {
        wxStringToStringHashMap map;
        map["x"] = "1AF";
        return map;
    }(), &target, crc);
    OffsetReaderClient& reader = (data[0] & 8) ? client : withTarget;
    reader.setOutputMode(outputMode);
    reader.setIdleSleep(0);

    uint8_t buffer[256];
    for (size_t i = 1; i < size && !reader.isFinished(); ++i)
    {
        int length = 0;
        reader.write(buffer, length);
        fuzzCheck(length == 0 || (length == 5 && buffer[0] == 'm' && buffer[1] == 'd' && buffer[2] == 'x'));
        if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF)
        {
            ++i;
            for (int k = 0; k < 400 && !reader.isFinished(); ++k)
                reader.read(nullptr, 0);
        }
        else
        {
            uint8_t byte = data[i];
            reader.read(&byte, 1);
        }
        checkState(reader);
    }
    reader.interrupt();
    for (int pass = 0; pass < 8 && !reader.isFinished(); ++pass)
    {
        int length = 0;
        reader.write(buffer, length);
        reader.read(nullptr, 0);
        checkState(reader);
    }
    fuzzCheck(reader.isFinished());
    reader.finish();
    return 0;
}
