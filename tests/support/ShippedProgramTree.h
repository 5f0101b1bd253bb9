#pragma once

#include "foundation/common/DirHelper.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <cstdlib>

// The program tree the build lays out, read only, with the writable part in a temporary
// directory of its own, as the program finds them at its start; the writable part is
// forgotten again when it goes.
class ShippedProgramTree
{
public:
    ShippedProgramTree()
    {
        setenv("QUORDIR_RW", m_writable.path().utf8_str(), 1);
        DirHelper::init(TestPaths::programDir());
    }
    ~ShippedProgramTree() { unsetenv("QUORDIR_RW"); }
    ShippedProgramTree(const ShippedProgramTree&) = delete;
    ShippedProgramTree& operator=(const ShippedProgramTree&) = delete;

    const TempDir& writable() const { return m_writable; }

private:
    TempDir m_writable;
};
