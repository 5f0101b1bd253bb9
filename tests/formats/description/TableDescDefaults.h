#pragma once

#include "formats/description/QuorTableDesc.h"

#include <gtest/gtest.h>

// A table descriptor as made, before a description fills it: steps of one, 2D, three
// digits without decimals, no mapper.
inline void expectTableDescDefaults(const QuorTableDesc& table)
{
    EXPECT_DOUBLE_EQ(table.largeCellStep, 1.0);
    EXPECT_DOUBLE_EQ(table.smallCellStep, 1.0);
    EXPECT_FALSE(table.is3D);
    EXPECT_EQ(table.numberWidth, 3);
    EXPECT_EQ(table.numberPrec, 0);
    EXPECT_FALSE(table.useTableMapper);
}
