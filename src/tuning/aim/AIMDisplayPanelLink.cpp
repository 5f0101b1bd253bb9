// AIMDisplayPanel, split by concern: the dash link: relayed frames, port settings, link button and device events.
#include "tuning/aim/AIMDisplayPanel.h"

#include "tuning/aim/aimChannelFilter.h"
#include "foundation/config/ConfigFile.h"
#include "tuning/aim/AIMCommunicationThread.h"
#include "tuning/aim/voruPacketToAIMFrame.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/aim/AIMCommunicationConfig.h"
#include "tuning/aim/AIMTestButtonPanel.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/msgdlg.h>

namespace
{
// Settings group that reloadPortSettings loads the dash port from.
const char* const kAimGroup = "/aimsettings";
// Has to match the id the sender posts: OnGeneralEvent drops other ids apart from the timeout
// notice.
constexpr int kGeneralAimConfigClosed = 512;
}

bool AIMDisplayPanel::relayFrameOf(const VORUPacket& packet, uint8_t* frame)
{
    // Header, three payload bytes and the CRC: a packet that holds less is no frame, and its
    // header is not read.
    if (!frame || packet.getSize() < 9 || packet.getType() != Voru::AIM_CHANNEL || packet.getLength() != 3)
        return false;
    // The first payload byte is the channel number, so a channel the filter refuses is turned down
    // before any conversion.
    if (!aimChannelFilter::passes(packet.getPayload()[0]))
        return false;
    return voruPacketToAIMFrame(packet, frame);
}

// On an AIM panel the event ends here whether or not it yields a frame; on other panels it is
// skipped, so further handlers still get it.
void AIMDisplayPanel::OnInputEvent(InputEvent& event)
{
    if (!m_isAim)
    {
        event.Skip();
        return;
    }
    const VORUPacket packet(event.getPacket());
    uint8_t frame[5];
    // Bytes from the dash reach the ECU only as checked frames, and only while the user runs
    // the link.
    if (!m_aimRunning || !relayFrameOf(packet, frame))
        return;
    // A null manager or one of another kind fails the cast, and the viewers are then simply not
    // told. They are notified only if the facade reports true for the packet.
    if (auto* facade = dynamic_cast<RTDataMgrFacade*>(m_manager))
        if (facade->onPacket(packet))
            facade->notifyViewers();
    if (m_commandTarget && m_dataMgr && m_dataMgr->isConnected())
        m_commandTarget->request(new RawCommand(TxData(frame, 5)));
}

// Changes m_aimPortConfig alone, and leaves it as it was when there is no settings file. A thread
// that already exists has to be given the result separately.
void AIMDisplayPanel::reloadPortSettings()
{
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
    {
        SerialConfigMgr manager(file, kAimGroup);
        manager.load(&m_aimPortConfig);
    }
}

// Changes the strip but not the thread or m_aimRunning, which the callers handle. STATE_STOP
// becomes STATE_START, while 0 stays 0 so that a test that is not enabled does not become
// startable.
void AIMDisplayPanel::setLinkStopped()
{
    if (!m_testButtons)
        return;
    const uint8_t state = m_testButtons->getTestState();
    m_testButtons->setTestState(state == 0 ? 0 : AIMTestButtonPanel::STATE_START);
}

void AIMDisplayPanel::OnLinkButton(wxCommandEvent& event)
{
    if (!m_isAim || !m_aimThread)
        return;
    const int id = event.GetId();
    if (id == AIMTestButtonPanel::ID_AIM_PORT)
    {
        auto* dialog = new AIMCommunicationConfig(this);
        dialog->Show();
    }
    else if (id == AIMTestButtonPanel::ID_AIM_START)
    {
        // Filter and port settings are renewed at each start, so a change since the last start
        // counts.
        refillChannelFilter();
        reloadPortSettings();
        const wxArrayString ports = SerialPorts::enumerate();
        const wxString port = m_aimPortConfig.getPortName();
        // The comparison is case-sensitive: "com5" does not match an enumerated "COM5". A refusal
        // returns before the thread or the running flag is touched.
        if (port.empty() || ports.Index(port, true) == wxNOT_FOUND)
        {
            wxMessageBox("The AIM communication port is invalid\nClick on the AIM Port button\nto select the proper port",
                         "Information", wxOK | wxICON_INFORMATION, this);
            return;
        }
        m_aimThread->setSerialConfig(m_aimPortConfig);
        m_aimRunning = true;
        m_aimThread->start();
        if (m_testButtons)
        {
            // STATE_STOP alone disables Start and AIM Port, so the port settings cannot be opened
            // from the strip while the link runs.
            const bool enabled = m_testButtons->getTestState() != 0;
            m_testButtons->setTestState(enabled ? AIMTestButtonPanel::STATE_STOP : 0);
        }
    }
    else if (id == AIMTestButtonPanel::ID_AIM_STOP)
    {
        // Input events still waiting to be handled after this point are no longer relayed, because
        // OnInputEvent tests the flag.
        m_aimRunning = false;
        m_aimThread->stop();
        setLinkStopped();
    }
}

void AIMDisplayPanel::OnGeneralEvent(GeneralEvent& event)
{
    if (event.GetId() == AIMCommunicationThread::kTimeoutNoticeId &&
        event.getText() == AIMCommunicationThread::kTimeoutNoticeText)
    {
        wxMessageBox("Can not open port/timeout", "Error", wxOK, this);
        return;
    }
    if (event.GetId() != kGeneralAimConfigClosed)
        return;
    // Comes before the value test, so the panel accepts input again even when the settings are
    // left unchanged.
    Enable();
    if (event.getIntValue() < 1)
        return;
    // A value of 1 or more replaces the thread: the old one goes first, then the settings are read
    // for the new one. The new thread is not started here; with value 1 the strip offers Start,
    // with a higher one it shows the test as not enabled.
    if (m_aimThread)
    {
        m_aimThread->stop();
        delete m_aimThread;
        m_aimThread = nullptr;
    }
    reloadPortSettings();
    m_aimThread = new AIMCommunicationThread(m_aimPortConfig, this);
    m_aimRunning = false;
    if (m_testButtons)
        m_testButtons->setTestState(event.getIntValue() == 1 ? AIMTestButtonPanel::STATE_START : 0);
}

void AIMDisplayPanel::OnCommunicationEvent(CommunicationEvent& event)
{
    if (event.GetId() != CommunicationEvent::CANNOT_OPEN_PORT)
        return;
    // The link is put to rest before the message box, which handles events while it waits for the
    // user.
    setLinkStopped();
    m_aimRunning = false;
    if (m_aimThread)
        m_aimThread->stop();
    wxMessageBox(wxString("Cannot open port\nIf you think the port settings should be OK (the test was succesful), ") +
                     "please remove and re-plug USB/RS232 adapter",
                 "Error", wxOK | wxICON_ERROR, this);
}

void AIMDisplayPanel::OnClose(wxCloseEvent&)
{
    // Passes the close on to the parent without force, so the parent may still veto it.
    if (GetParent())
        GetParent()->Close(false);
}
