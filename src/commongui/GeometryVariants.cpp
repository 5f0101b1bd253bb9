/*
 * Generates the conversions between wxVariant and five geometry types: two stream operators, a
 * FromVariant function and a ToVariant function for each. The bodies only forward to the shared
 * helpers such as insertIntoVariant and valueFromVariant, so a change in a helper reaches all five
 * types. The type name is pasted into the function names, as in wxPointExFromVariant, so it must
 * be a single plain identifier.
 */
#include "commongui/GeometryVariants.h"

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

// The fallback is pasted as an expression into the function body, so it is evaluated at each call
// and not during static initialisation. For wxPointEx it is built from wxDefaultPosition, which is
// (-1, -1).
TB_VALUE_VARIANT_FUNCTIONS(wxPointEx, wxPointEx(wxDefaultPosition))
TB_VALUE_VARIANT_FUNCTIONS(wxSizeEx, wxSizeEx(wxDefaultSize))
TB_VALUE_VARIANT_FUNCTIONS(wxRealPointEx, wxRealPointEx())
TB_VALUE_VARIANT_FUNCTIONS(wxRealSize, wxDefaultRealSize)
TB_VALUE_VARIANT_FUNCTIONS(wxRealRect, wxDefaultRealRect)
