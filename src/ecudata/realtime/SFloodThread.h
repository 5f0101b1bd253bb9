#pragma once

#include <wx/thread.h>

class CommunicationBase;
class QuorTuneControllerIF;

// The plain flood: stops the device link and sends "S" every millisecond until Delete.
class SFloodThread : public wxThread
{
public:
    static constexpr unsigned kPauseMs = 1;

    // Neither is owned.
    SFloodThread(QuorTuneControllerIF* controller, CommunicationBase* port);

protected:
    ExitCode Entry() override;

private:
    QuorTuneControllerIF* m_controller;
    CommunicationBase* m_port;
};
