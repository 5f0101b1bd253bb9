/*
 * Gives every record its own heap copies of the page packets, so that clearing or destroying one
 * record cannot free packets another still lists. Both constructors switch the list to deleting
 * its contents, and copying goes through copyPages(), which clones packet by packet. The other
 * fields are copied one by one, so a field added to the class must also be added by hand to the
 * copy constructor and to the assignment operator.
 */
#include "ecu/ecuclients/MegatuneConfig.h"

MegatuneConfig::MegatuneConfig()
{
    pages.DeleteContents(true);
}

MegatuneConfig::MegatuneConfig(const MegatuneConfig& other)
    : syncMinAnswer(other.syncMinAnswer), syncBufferSize(other.syncBufferSize),
      realtimeCheckType(other.realtimeCheckType), isK5(other.isK5), pageCheckType(other.pageCheckType),
      ecuPageCrc(other.ecuPageCrc), altRealtimeCommandAllowed(other.altRealtimeCommandAllowed),
      deviceType(other.deviceType), firmwareVersion(other.firmwareVersion),
      realtimeCommand(other.realtimeCommand), realtimeLength(other.realtimeLength),
      realtimePacketId(other.realtimePacketId), pageSizes(other.pageSizes), pageCrcs(other.pageCrcs),
      pageCount(other.pageCount), timeout(other.timeout), interWriteDelay(other.interWriteDelay),
      rterrorcount(other.rterrorcount), lineBaudRate(other.lineBaudRate), pollRate(other.pollRate),
      pacingBaudRate(other.pacingBaudRate)
{
    // pages is absent from the initialiser list, so it starts empty and receives clones here.
    // pageCount has been copied already, and copyPages() leaves it alone.
    pages.DeleteContents(true);
    copyPages(other.pages);
}

MegatuneConfig& MegatuneConfig::operator=(const MegatuneConfig& other)
{
    // Without this check, assigning a record to itself would delete its packets in Clear() and
    // then find none left to copy.
    if (this == &other)
        return *this;
    syncMinAnswer = other.syncMinAnswer;
    syncBufferSize = other.syncBufferSize;
    realtimeCheckType = other.realtimeCheckType;
    isK5 = other.isK5;
    pageCheckType = other.pageCheckType;
    ecuPageCrc = other.ecuPageCrc;
    altRealtimeCommandAllowed = other.altRealtimeCommandAllowed;
    deviceType = other.deviceType;
    firmwareVersion = other.firmwareVersion;
    realtimeCommand = other.realtimeCommand;
    realtimeLength = other.realtimeLength;
    realtimePacketId = other.realtimePacketId;
    pageSizes = other.pageSizes;
    pageCrcs = other.pageCrcs;
    timeout = other.timeout;
    interWriteDelay = other.interWriteDelay;
    rterrorcount = other.rterrorcount;
    lineBaudRate = other.lineBaudRate;
    pollRate = other.pollRate;
    pacingBaudRate = other.pacingBaudRate;
    pages.Clear();
    copyPages(other.pages);
    pageCount = other.pageCount;
    return *this;
}

MegatuneConfig::~MegatuneConfig() = default;

void MegatuneConfig::clearPages()
{
    pages.Clear();
    pageCount = 0;
}

void MegatuneConfig::addPage(VORUPacket* packet)
{
    if (!packet)
        return;
    pages.Append(packet);
    ++pageCount;
}

void MegatuneConfig::copyPages(const VORUPacketList& from)
{
    for (const VORUPacket* packet : from)
        pages.Append(new VORUPacket(*packet));
}
