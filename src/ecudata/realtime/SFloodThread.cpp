#include "ecudata/realtime/SFloodThread.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/CommunicationBase.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/utils.h>

#include <exception>

SFloodThread::SFloodThread(QuorTuneControllerIF* controller, CommunicationBase* port)
    : wxThread(wxTHREAD_DETACHED), m_controller(controller), m_port(port)
{
}

wxThread::ExitCode SFloodThread::Entry()
{
    if (m_controller != nullptr)
        m_controller->startDevice(false);
    while (!TestDestroy())
    {
        try
        {
            m_port->SendString("S", 1);
        }
        catch (const std::exception& e)
        {
            // A port that fails now fails on every pass: one line, then give up.
            Logger::logMessage(0, wxString::Format("%s in line:%d ", __PRETTY_FUNCTION__, __LINE__) +
                                      UnicodeText::fromUtf8(e.what()));
            break;
        }
        wxMilliSleep(kPauseMs);
    }
    return 0;
}
