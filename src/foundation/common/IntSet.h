/*
 * Declares a hash set of ints and a list holding pointers to such sets.
 */
#pragma once

#include <wx/hashset.h>
#include <wx/list.h>

WX_DECLARE_HASH_SET(int, wxIntegerHash, wxIntegerEqual, IntSet);

WX_DECLARE_LIST(IntSet, IntSetList);
