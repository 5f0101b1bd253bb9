#pragma once

#include "foundation/common/ProcessBase.h"

#include <functional>

class QuorTuneControllerIF;

// The ECU link as a process the online/offline button can switch: it "runs" while the link is
// up. Starting it begins a fresh detection (also while one is searching), stopping it stops
// the device controller. It has no thread of its own; the controller's workers do the work.
class EcuLinkProcess : public ProcessBase
{
public:
    explicit EcuLinkProcess(QuorTuneControllerIF& controller);

    bool process() override { return false; }
    void start(int priority) override;
    void stop() override;
    void reset() override {}
    bool isRunning() const override;
    void kill() override { stop(); }
    void finished() override {}

    // Whether the last notice said the link is up.
    void setLinked(bool linked) { m_linked = linked; }
    // Asked before a start: the link's pages would replace the working values. False keeps the
    // link as it is.
    void setStartGuard(std::function<bool()> guard) { m_startGuard = std::move(guard); }

private:
    QuorTuneControllerIF& m_controller;
    bool m_linked = false;
    std::function<bool()> m_startGuard;
};
