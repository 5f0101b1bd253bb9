#pragma once

#include "foundation/common/QuorObjArray.h"
#include "toolkit/gaugestores/GUIDescField.h"

// The fields of one editor, in order; it owns copies of what it is given.
class GUIDescFieldArray : public QuorObjArray<GUIDescField>
{
public:
    using QuorObjArray<GUIDescField>::QuorObjArray;

    void DoEmpty() { Empty(); }
};
