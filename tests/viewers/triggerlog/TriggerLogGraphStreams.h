#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include <wx/dynarray.h>

#include <string>
#include <vector>

// Trigger-log streams for the graph window's tests.
namespace TriggerLogGraphStreams
{
// One frame on the wire: the 16-bit words high byte first, then the frame type.
inline std::string frame(const std::vector<int>& words, int type)
{
    wxArrayInt payload;
    for (int word : words)
    {
        payload.push_back((word >> 8) & 0xFF);
        payload.push_back(word & 0xFF);
    }
    payload.push_back(type);
    wxArrayInt wire;
    encodeFrame(payload, wire);
    std::string bytes;
    for (int b : wire)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// 30 primary-only frames, then 10 with a secondary event; 1000 ticks (4 ms) apart: primary
// events every 4 ms from 4 to 120, then every 8 ms from 124 to 196, each followed by a
// secondary one 4 ms later; 200 ms in all.
inline std::string mixed()
{
    std::string bytes;
    int tick = 0;
    for (int i = 0; i < 30; ++i)
        bytes += frame({tick += 1000}, 1);
    for (int i = 0; i < 10; ++i)
    {
        const int primary = tick += 1000;
        bytes += frame({primary, tick += 1000}, 2);
    }
    return bytes;
}

inline std::string header(const wxString& version, const wxString& serial)
{
    FirmwareInfo info;
    info.setVersionString(version);
    info.setSerialNumber(serial);
    return RawLogHelper::getHeaderBlock(info, 2, true);
}
}
