#include "foundation/common/QuorMessageHashClass.h"

wxIMPLEMENT_DYNAMIC_CLASS(QuorMessageHashClass, wxObject);

QuorMessageHashClass::~QuorMessageHashClass()
{
    for (auto& entry : *this)
        delete entry.second;
    clear();
}

void QuorMessageHashClass::put(QuorMessage* message)
{
    QuorMessage*& slot = (*this)[message->getName()];
    if (slot != message)
        delete slot;
    slot = message;
}
