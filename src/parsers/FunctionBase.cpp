#include "parsers/FunctionBase.h"

void FunctionBase::addValue(double value)
{
    m_values.Add(value);
}

void FunctionBase::addString(const wxString& text)
{
    m_strings.Add(text);
}
