#pragma once

#include "foundation/common/QuorMessage.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstddef>

class QuorMessageHashClass;

// Loads the message catalogue and looks messages up by name.
class QuorMessageHashHelper
{
public:
    static const char* const kCatalogueFileName;
    // The shipped catalogue is 5 KB.
    static constexpr size_t kMaxCatalogueBytes = 4 * 1024 * 1024;

    // Fills the catalogue from the configuration directory's catalogue file (the copy shipped
    // beside the program when the writable tree has none); true when it holds a message.
    static bool LoadMessages(QuorMessageHashClass& catalogue);
    // Fills the catalogue from the given file.
    static bool LoadMessages(QuorMessageHashClass& catalogue, const wxString& path);
    // A copy of the named message with the variables filled in; never fails.
    static QuorMessage GetQuorMsg(const wxString& name, const wxStringToStringHashMap* variables = nullptr);

private:
    QuorMessageHashHelper() = delete;
};
