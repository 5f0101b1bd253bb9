/*
 * Starts the control base unattached, with null pointers and id -1.
 */
#include "viewers/widgets/QuorControlBase.h"

QuorControlBase::QuorControlBase()
    : GroupMember(nullptr, defaultGaugeProperties, nullptr, -1)
    , SelectableWidgetBase(nullptr)
{
}

QuorControlBase::~QuorControlBase() = default;
