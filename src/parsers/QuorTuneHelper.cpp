#include "parsers/QuorTuneHelper.h"

VariableData* QuorTuneHelper::staticVariables = nullptr;
