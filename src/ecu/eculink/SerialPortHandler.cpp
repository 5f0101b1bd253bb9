/*
 * A serial port that takes its rate from its settings through its own setBaudRate and leaves the
 * line handling to its base.
 */
#include "ecu/eculink/SerialPortHandler.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/SerialConfig.h"

SerialPortHandler::SerialPortHandler(SerialConfig* config)
    : SerialPortHandlerSFile(config, {"SerialPortHandler", "SerialPortHandler DTOR"})
{
    setBaudRate(config ? config->getBaudRate() : 0);
}

void SerialPortHandler::setBaudRate(int baud)
{
    Logger::logMessage(0, "SerialPortHandler::setBaudRate: %i", baud);
    storeBaudRate(baud);
}
