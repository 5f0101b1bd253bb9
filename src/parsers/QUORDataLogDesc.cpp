#include "parsers/QUORDataLogDesc.h"

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(DataLogRowArray);

QUORDataLogDesc::QUORDataLogDesc() : m_fileList(nullptr)
{
}
