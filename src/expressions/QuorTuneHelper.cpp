/*
 * Defines the shared static variable pointer, which starts out null.
 */
#include "expressions/QuorTuneHelper.h"

VariableData* QuorTuneHelper::staticVariables = nullptr;
