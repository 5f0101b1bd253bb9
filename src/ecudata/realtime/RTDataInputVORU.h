#pragma once

#include "foundation/common/RealtimeInputId.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataInputBase.h"

class SymbolMgr;
class VORUPacket;

// The input of the ECU's packets: live and replayed frames arrive through the manager's
// onPacket and are decoded into the value map on the thread that hands them over.
class RTDataInputVORU : public RTDataInputBase
{
public:
    enum
    {
        ID = kRtInputEcu
    };

    // Neither the table nor the full map is owned; a null full map gives the decoder its own.
    RTDataInputVORU(SymbolMgr* symbols, DoubleHash* fullValues);

    // Brings the order of the calculated values up to date with the requested names.
    void prepare() override;
    // Packets arrive through decodePacket; nothing to pull.
    int updateViewerModel() override { return 0; }
    int poll() override { return 0; }
    // Decoded values are read from the value map, never through here.
    double getValue(const wxString&) override { return -1.0; }
    bool accepts(int) override { return true; }
    bool isReady() override { return true; }
    int getId() override { return ID; }
    // Forgets every decoded value.
    void reset() override;

    // False when the packet was no frame or was refused (logged).
    bool decodePacket(const VORUPacket& packet);
    // prepare and decodePacket in one.
    bool prepareAndDecode(const VORUPacket& packet);
    // The sources' link went (RTDataMgrBase::SOURCE_*): their values leave the value map
    // until their frames come again.
    void withdraw(int sources);

    RT2ViewerConverter& getConverter() { return m_converter; }

private:
    RT2ViewerConverter m_converter;
};
