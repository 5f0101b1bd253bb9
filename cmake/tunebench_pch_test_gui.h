// The test programs' precompiled header: all of wx and the test framework.
#pragma once
#include "tunebench_pch_gui.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
