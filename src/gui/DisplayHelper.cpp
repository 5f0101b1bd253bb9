#include "gui/DisplayHelper.h"

wxSize DisplayHelper::getDisplaySize()
{
    return wxGetDisplaySize();
}
