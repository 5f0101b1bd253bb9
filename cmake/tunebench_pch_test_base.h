// The test programs' precompiled header: wxBase and the test framework.
#pragma once
#include "tunebench_pch_base.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
