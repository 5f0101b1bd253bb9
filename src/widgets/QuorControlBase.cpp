/*
 * Default-constructs both bases with null pointers, the default property record and -1.
 */
#include "widgets/QuorControlBase.h"

QuorControlBase::QuorControlBase()
    : GroupMember(nullptr, GaugeProperties::defaultRecord(), nullptr, -1)
    , SelectableWidgetBase(nullptr)
{
}

QuorControlBase::~QuorControlBase() = default;
