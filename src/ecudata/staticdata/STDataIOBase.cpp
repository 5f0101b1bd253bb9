#include "ecudata/staticdata/STDataIOBase.h"

bool STDataIOBase::writeByte(int /*page*/, int /*offset*/, int /*value*/)
{
    return false;
}

bool STDataIOBase::readPage(int /*page*/)
{
    return false;
}
