#pragma once

#include "foundation/common/Int2wxVariantHash.h"

// Comparators for sorting the rows of a list control (ListCtrlRowArray::Sort) by one of its
// first three columns, as text ignoring case or as whole numbers. A row that lacks the cell
// gets an empty one, which reads as "" or 0.
int compareTextAsc0(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareTextAsc1(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareTextAsc2(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareTextDesc0(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareTextDesc1(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareTextDesc2(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberAsc0(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberAsc1(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberAsc2(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberDesc0(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberDesc1(Int2wxVariantHash** first, Int2wxVariantHash** second);
int compareNumberDesc2(Int2wxVariantHash** first, Int2wxVariantHash** second);
