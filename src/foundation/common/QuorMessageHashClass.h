#pragma once

#include "foundation/common/QuorMessage.h"

#include <wx/hashmap.h>
#include <wx/object.h>

WX_DECLARE_STRING_HASH_MAP(QuorMessage*, QuorMessageHash);

// The message catalogue: messages by name. Created by class name through the registry, and
// the owner of the messages it maps.
class QuorMessageHashClass : public wxObject, public QuorMessageHash
{
public:
    QuorMessageHashClass() = default;
    ~QuorMessageHashClass() override;

    // Stores the message under its name, deleting one stored before under that name.
    void put(QuorMessage* message);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(QuorMessageHashClass);
};
