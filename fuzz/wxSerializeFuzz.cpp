// Reads arbitrary bytes as a settings stream, driven by a script of reads taken from the
// front of the input, so every reader path meets corrupt data.
#include "foundation/common/wxSerialize.h"

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <wx/mstream.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes the length, 0 to 64, from the end of the input and the script bytes
    // from the front; a short input just gives a shorter script.
    const std::vector<uint8_t> script = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 64));
    const std::vector<uint8_t> stream = input.ConsumeRemainingBytes<uint8_t>();

    // The memory stream reads the vector in place, so the vector has to outlive it.
    wxMemoryInputStream in(stream.data(), stream.size());
    // The first script byte does double duty: 16 passes 16 % 3 = 1 here and, as the first
    // operation, 16 % 14 = 2 reads a 32-bit value.
    wxSerialize s(in, script.empty() ? 0 : script[0] % 3, "");
    for (const uint8_t op : script)
    {
        if (!s.IsOk())
            break;
        switch (op % 14)
        {
        case 0: { wxUint8 v; s.ReadUint8(v); break; }
        case 1: { wxUint16 v; s.ReadUint16(v); break; }
        case 2: { wxUint32 v; s.ReadUint32(v); break; }
        case 3: { wxUint64 v; s.ReadUint64(v); break; }
        case 4: { int v; s.ReadInt(v); break; }
        case 5: { int a, b; s.ReadIntInt(a, b); break; }
        case 6: { wxString v; s.ReadString(v); break; }
        case 7: { wxArrayString v; s.ReadArrayString(v); break; }
        case 8: { bool v; s.ReadBool(v); break; }
        case 9: { double v; s.ReadDouble(v); break; }
        case 10: { wxDateTime v; s.ReadDateTime(v); break; }
        case 11: { wxMemoryBuffer v; s.ReadRecord(v); break; }
        // Enter and leave are not paired, so a script can leave an object it never entered or end
        // inside one.
        case 12: s.EnterObject(); break;
        default: s.LeaveObject(); break;
        }
    }
    return 0;
}
