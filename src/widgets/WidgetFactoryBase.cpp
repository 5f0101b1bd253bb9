#include "widgets/WidgetFactoryBase.h"

wxIMPLEMENT_ABSTRACT_CLASS(WidgetFactoryBase, wxObject);
