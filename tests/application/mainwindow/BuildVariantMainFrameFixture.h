#pragma once

#include "foundation/common/BuildVariant.h"

#include "support/PlainMainFrameTest.h"

#include <gtest/gtest.h>

#include <string>

// The main window of one build variant on the shipped tree: the parameter says console.
class BuildVariantMainFrameTest : public PlainMainFrameTest, public ::testing::WithParamInterface<bool>
{
public:
    // Names the instances after the variant.
    static std::string variantName(const ::testing::TestParamInfo<bool>& info)
    {
        return info.param ? "Console" : "Windowed";
    }

protected:
    void SetUp() override
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(GetParam());
        PlainMainFrameTest::SetUp();
    }
    void TearDown() override
    {
        PlainMainFrameTest::TearDown();
        BuildVariant::setConsole(wasConsole);
    }

    bool wasConsole = false;
};
