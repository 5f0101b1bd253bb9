#pragma once

#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/buffer.h>
#include <wx/variant.h>

// wx variants and memory buffers share their data with a reference count that is not
// thread-safe. What is posted to another thread therefore gets copies that share nothing with
// the poster's values.
class DeepCopyHelper
{
public:
    virtual ~DeepCopyHelper() = default;

    // A variant with its own data; lists are copied element by element. A payload that cannot
    // clone itself is shared as before.
    static wxVariant deepCopy(const wxVariant& variant);
    static wxVariantHash deepCopy(const wxVariantHash& values);
    static Int2wxVariantHash deepCopy(const Int2wxVariantHash& values);
    static wxMemoryBuffer deepCopy(const wxMemoryBuffer& buffer);
};
