#pragma once

#include "ecu/eculink/QuorCommand.h"

// Reads every page of the VORU descriptor's page list.
class ReadAllPageCommand : public QuorCommand
{
};
