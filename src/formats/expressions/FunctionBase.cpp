/*
 * Appends a call's number and text arguments to separate lists.
 */
#include "formats/expressions/FunctionBase.h"

void FunctionBase::addValue(double value)
{
    values.Add(value);
}

void FunctionBase::addText(const wxString& text)
{
    texts.Add(text);
}
