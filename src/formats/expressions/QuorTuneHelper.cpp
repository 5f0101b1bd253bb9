/*
 * Defines the shared pointer, null until a source is stored.
 */
#include "formats/expressions/QuorTuneHelper.h"

VariableData* QuorTuneHelper::staticVariables = nullptr;
