/*
 * Stores the two pointers it is given and answers a command by logging its number, using neither
 * pointer.
 */
#include "gui/SDCardDirector.h"

#include "common/Logger.h"

SDCardDirector::SDCardDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame), m_device(device)
{
}

void SDCardDirector::runCommand(int command)
{
    Logger::logMessage(0, "SDCardDirector::runCommand() %d: not available in this build", command);
}
