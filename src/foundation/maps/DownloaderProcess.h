#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"
#include "foundation/common/SteadyClock.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/web/TransferAbort.h"

#include <atomic>
#include <mutex>

class ContentLoaderBase;

// Runs the loader once per start over its own copy of a load record, on a worker. When the
// worker ends, by itself or because it was stopped or killed, its observers get the record as
// it stood, once, on the thread that ended it. A running transfer is ended through the
// loader's abort flag; the record of an ended pass keeps "resultType" 0.
class DownloaderProcess : public ProcessBase, public Observable
{
public:
    // The clock times the passes; an empty one reads the steady clock.
    DownloaderProcess(int id, ContentLoaderBase* loader, const wxVariantHash& record, SteadyClock clock = {});
    ~DownloaderProcess() override;

    bool process() override;
    void start(int priority) override;
    void stop() override;
    void reset() override {}
    void kill() override;
    void finished() override;

    // More than the milliseconds since construction or the start of the last pass.
    bool isExpired(int ms) const;

    int getId() const { return m_id; }
    int getPassCount() const { return m_passCount; }

private:
    long long nowMs() const;

    SteadyClock m_clock;
    ContentLoaderBase* m_loader;
    // Guarded by m_recordLock while a worker may be in a pass.
    wxVariantHash m_record;
    std::atomic<int> m_passCount{0};
    int m_id;
    std::atomic<long long> m_lastStart;

    std::mutex m_recordLock;
    // The record went to the observers while the pass was still out: a late pass keeps its
    // result to itself.
    bool m_handedOver = false;
    TransferAbort m_abort;
};
