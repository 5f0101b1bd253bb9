/*
 * Assembles a whole device on one simulator from the program's own mode and rate commands, the
 * firmware identity, the boot loader's identity and the page protocol. installOn registers them in
 * sequence, and its "S" handler picks the answer by the current mode.
 */
#include "ecusim/ConnectionPersona.h"

#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/TxData.h"

#include <wx/string.h>

namespace
{
std::string textOf(const TxData& data)
{
    // Built from the length, so zero bytes within a command are kept.
    return std::string(data.data, data.data + data.len);
}
}

ConnectionPersona::ConnectionPersona(const MegatunePersona::Description& pages)
    : m_megatune(std::make_shared<MegatunePersona>(pages)),
      m_identity(FirmwareIdentityPersona::ecu()),
      m_bootIdentity(BootLoaderPersona::ecuIdentity('3', kBootSerial))
{
}

void ConnectionPersona::installOn(EcuSimulator& ecu)
{
    ecu.answerModeCommands(textOf(DeviceModeSelector::readBootEntryCommand(nullptr, false)),
                           textOf(DeviceModeSelector::readBootEntryCommand(nullptr, true)));
    for (int rate : {4800, 9600, 19200, 38400, 57600, 115200})
        ecu.acceptRateCommand(BaudRateSelector::rateCommand(rate).ToStdString(), rate);
    m_identity.install(ecu);
    // One command, two answers: the boot loader's identity or the firmware's options.
    const Bytes options = m_identity.reply("S");
    // Both answers are copied into the handler, so a setBootIdentity after installOn does not
    // reach it.
    const Bytes boot = m_bootIdentity;
    ecu.onText("S", [options, boot](EcuSimulator& device) {
        device.sendBytes(device.mode() == EcuSimulator::MODE_BOOT ? boot : options);
    });
    m_megatune->installOn(ecu);
}
