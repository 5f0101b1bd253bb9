#pragma once

#include "foundation/config/FirmwareVersion.h"

#include <cstdint>

// Base of the byte-stream protocol parsers (the AiM dash parser of the AiM test window). A
// parser overrides what its protocol needs; the rest answers as a protocol without them.
class ProtocolBase
{
public:
    ProtocolBase() = default;
    virtual ~ProtocolBase() = default;

    // Takes received bytes.
    virtual int parse(const uint8_t* bytes, int count) = 0;
    // Fills the buffer with the next bytes to send and sets length to their count.
    virtual int tx(uint8_t* buffer, int* length) = 0;
    virtual void idle() {}
    // The ECUInfo::EcuMode this protocol speaks; -1 for none.
    virtual int getDeviceMode() const { return -1; }
    virtual int getState() const = 0;
    virtual int getErrorCount() const { return 0; }
    virtual void resetSetState() {}
    virtual void requestSetState() {}
    virtual void clearSetStateDone() {}
    virtual bool isSetStateDone() const { return false; }
    virtual int getPendingCount() const { return 0; }

protected:
    int32_t m_status = 0;
    int32_t m_lastResult = -1;
    FirmwareVersion m_version;
};
