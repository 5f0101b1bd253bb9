/*
 * Generates the list's member code; listimpl.cpp must be included before the macro.
 */
#include "foundation/common/IntSet.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(IntSetList);
