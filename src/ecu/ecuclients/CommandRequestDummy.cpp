#include "ecu/ecuclients/CommandRequestDummy.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/QuorCommand.h"

void CommandRequestDummy::request(QuorCommand* command)
{
    Logger::logMessage(0, "%s in line:%d no ECU link, released unexecuted: %s", __PRETTY_FUNCTION__, __LINE__,
                       QuorCommand::kindName(command));
    delete command;
}

bool CommandRequestDummy::tryRequest(QuorCommand* command)
{
    request(command);
    return false;
}
