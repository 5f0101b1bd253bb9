#include "foundation/geometry/GeometryVariants.h"

// Each type gets the same four forwarders; only the fallback differs.
#define TB_VALUE_VARIANT_FUNCTIONS(T, fallback)                                                    \
    wxVariant& operator<<(wxVariant& variant, const T& value)                                      \
    {                                                                                              \
        return insertIntoVariant(variant, value);                                                  \
    }                                                                                              \
    T& operator<<(T& value, const wxVariant& variant)                                              \
    {                                                                                              \
        return extractFromVariant(value, variant);                                                 \
    }                                                                                              \
    T T##FromVariant(const wxVariant& variant)                                                     \
    {                                                                                              \
        return valueFromVariant(variant, fallback);                                                \
    }                                                                                              \
    wxVariant T##ToVariant(const T& value)                                                         \
    {                                                                                              \
        return valueToVariant(value);                                                              \
    }

// The values of wxDefaultPosition and wxDefaultSize, which live in wx's GUI library.
TB_VALUE_VARIANT_FUNCTIONS(wxPointEx, wxPointEx(-1, -1))
TB_VALUE_VARIANT_FUNCTIONS(wxSizeEx, wxSizeEx(-1, -1))
TB_VALUE_VARIANT_FUNCTIONS(wxRealPointEx, wxRealPointEx())
TB_VALUE_VARIANT_FUNCTIONS(wxRealSize, wxDefaultRealSize)
TB_VALUE_VARIANT_FUNCTIONS(wxRealRect, wxDefaultRealRect)
