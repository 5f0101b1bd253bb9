#include "eculink/QuorCommand.h"

#include "eculink/BurnCommand.h"
#include "eculink/RawCommand.h"
#include "eculink/ReadAllPageCommand.h"
#include "eculink/ReadPageCommand.h"
#include "eculink/StringCommand.h"
#include "eculink/WritePageCommand.h"

wxString QuorCommand::kindName(const QuorCommand* command)
{
    if (command == nullptr)
        return "null";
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
