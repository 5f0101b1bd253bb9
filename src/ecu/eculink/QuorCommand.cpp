/*
 * Names a command for log lines by trying its dynamic type against each known kind in turn.
 */
#include "ecu/eculink/QuorCommand.h"

#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/WritePageCommand.h"

wxString QuorCommand::kindName(const QuorCommand* command)
{
    if (command == nullptr)
        return "null";
    // A class derived from a listed kind also passes that kind's test and takes its name. A new
    // kind needs its own test here, or it is logged as "QuorCommand".
    if (dynamic_cast<const ReadPageCommand*>(command))
        return "ReadPageCommand";
    if (dynamic_cast<const ReadAllPageCommand*>(command))
        return "ReadAllPageCommand";
    if (dynamic_cast<const WritePageCommand*>(command))
        return "WritePageCommand";
    if (dynamic_cast<const BurnCommand*>(command))
        return "BurnCommand";
    if (dynamic_cast<const StringCommand*>(command))
        return "StringCommand";
    if (dynamic_cast<const RawCommand*>(command))
        return "RawCommand";
    return "QuorCommand";
}
