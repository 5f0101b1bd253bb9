/*
 * Holds the status texts and builds the record for a disabled output.
 */
#include "foundation/config/OutputType.h"

const char* const OutputType::kInvalidText = "INVALID";
const char* const OutputType::kDisabledText = "Disabled";
const char* const OutputType::kConflictText = "CONFLICT";

// Copies field by field with a fresh wxObject base; a field added to the class must be added here
// too, or copies lose it.
OutputType::OutputType(const OutputType& other)
    : wxObject(),
      code(other.code),
      pin(other.pin),
      current(other.current),
      connector_type(other.connector_type),
      name(other.name),
      title(other.title),
      type(other.type)
{
}

OutputType OutputType::disabled(int code)
{
    OutputType record;
    record.code = code;
    record.name = kDisabledText;
    record.current = "?";
    record.pin = "0";
    return record;
}
