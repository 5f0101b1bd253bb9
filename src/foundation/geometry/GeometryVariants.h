#pragma once

#include "foundation/common/ObjectVariantData.h"
#include "foundation/geometry/wxPointEx.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"
#include "foundation/geometry/wxSizeEx.h"

#include <wx/variant.h>

// The geometry value types in variants. Each payload's type name is its value's class name.
using wxPointExVariantData = ObjectVariantData<wxPointEx>;
using wxSizeExVariantData = ObjectVariantData<wxSizeEx>;
using wxRealPointExVariantData = ObjectVariantData<wxRealPointEx>;
using wxRealSizeVariantData = ObjectVariantData<wxRealSize>;
using wxRealRectVariantData = ObjectVariantData<wxRealRect>;

wxVariant& operator<<(wxVariant& variant, const wxPointEx& value);
wxPointEx& operator<<(wxPointEx& value, const wxVariant& variant);
// Falls back to (-1, -1), the value of wxDefaultPosition.
wxPointEx wxPointExFromVariant(const wxVariant& variant);
wxVariant wxPointExToVariant(const wxPointEx& value);

wxVariant& operator<<(wxVariant& variant, const wxSizeEx& value);
wxSizeEx& operator<<(wxSizeEx& value, const wxVariant& variant);
// Falls back to (-1, -1), the value of wxDefaultSize.
wxSizeEx wxSizeExFromVariant(const wxVariant& variant);
wxVariant wxSizeExToVariant(const wxSizeEx& value);

wxVariant& operator<<(wxVariant& variant, const wxRealPointEx& value);
wxRealPointEx& operator<<(wxRealPointEx& value, const wxVariant& variant);
// Falls back to the default point.
wxRealPointEx wxRealPointExFromVariant(const wxVariant& variant);
wxVariant wxRealPointExToVariant(const wxRealPointEx& value);

wxVariant& operator<<(wxVariant& variant, const wxRealSize& value);
wxRealSize& operator<<(wxRealSize& value, const wxVariant& variant);
// Falls back to wxDefaultRealSize.
wxRealSize wxRealSizeFromVariant(const wxVariant& variant);
wxVariant wxRealSizeToVariant(const wxRealSize& value);

wxVariant& operator<<(wxVariant& variant, const wxRealRect& value);
wxRealRect& operator<<(wxRealRect& value, const wxVariant& variant);
// Falls back to wxDefaultRealRect.
wxRealRect wxRealRectFromVariant(const wxVariant& variant);
wxVariant wxRealRectToVariant(const wxRealRect& value);
