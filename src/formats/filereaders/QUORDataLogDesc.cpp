#include "formats/filereaders/QUORDataLogDesc.h"

#include <wx/arrimpl.cpp>

#include <algorithm>

WX_DEFINE_OBJARRAY(DataLogRowArray);

QUORDataLogDesc::QUORDataLogDesc() : m_fileList(nullptr)
{
}

bool QUORDataLogDesc::isNameRow(size_t row) const
{
    return std::binary_search(m_nameRows.begin(), m_nameRows.end(), row);
}
