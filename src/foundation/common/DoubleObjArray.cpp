#include "foundation/common/DoubleObjArray.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(DoubleObjArray);
