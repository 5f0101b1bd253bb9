#pragma once

#include "comm/QuorCommand.h"

// Reads every page of the VORU descriptor's page list.
class ReadAllPageCommand : public QuorCommand
{
};
