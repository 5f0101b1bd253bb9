#pragma once

#include "foundation/common/Interruptable.h"
#include "foundation/common/ProcessBase.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <mutex>

class QuorLogReader;
class VORUPacket;
class wxEvtHandler;

// Looks for the first GPS packet with a plausible date in one log, on a worker thread of its
// own, and posts one result to its handler as a GeneralEvent whose int value is the code
// (FOUND carries the date text "Y.MM.DD-hh.mm.ss"). One pass per worker.
class GPSAnalyzer : public ProcessBase, public Interruptable
{
public:
    enum Code
    {
        FOUND = 1,
        NOT_FOUND = 0,
        NO_LOG = -1,
        INTERRUPTED = -2,
        // The packet limit came before the end: the log was not searched to its end.
        LIMIT_REACHED = -3
    };
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr int kPriority = 50;

    // The handler is not owned; its owner stops the worker before it goes.
    GPSAnalyzer(const wxString& logPath, wxEvtHandler* handler, uint32_t packetLimit);
    ~GPSAnalyzer() override;

    bool process() override;
    void reset() override {}
    void finished() override {}
    void interrupt() override;
    // Waits for the pass; one that outlives the wait never posts and never touches this.
    void stop() override;
    // The sender of this worker's result events.
    const void* getToken() const { return m_pass.get(); }

    // The date text of a type-7 page-32 packet of 21 payload bytes or more whose year is after
    // 2010; false for any other packet.
    static bool decodeGPSDate(const VORUPacket& packet, wxString& date);
    // The whole search without posting: the code, and the date for FOUND. More than `limit`
    // packets are not read; the flag, when given, is looked at after every packet.
    static int searchLog(const wxString& logPath, uint32_t packetLimit, const Interruptable* stop, wxString& date);

private:
    // What a pass uses: kept alive by a pass that a stop gave up waiting for.
    struct Pass final : public Interruptable
    {
        void interrupt() override { setInterrupted(); }
        wxString logPath;
        wxEvtHandler* handler = nullptr;
        uint32_t packetLimit = kNoLimit;
        std::mutex lock;
        bool abandoned = false;
    };
    static void postResult(Pass& pass, int code, const wxString& date);

    std::shared_ptr<Pass> m_pass;
    bool m_ran = false;
};
