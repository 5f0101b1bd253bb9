#pragma once

#include <wx/string.h>

#include <map>

// A name mapped to set or not set: a firmware's option flags, and the defines a description
// is read under. Ordered, so logs and walks come out the same on every run.
using BoolHash = std::map<wxString, bool>;
