#include "common/UnicodeHelper.h"

#include <wx/strconv.h>

#include <cstdlib>
#include <cstring>

char* UnicodeHelper::toCString(const wxString& text)
{
    const wxCharBuffer narrow = text.mb_str(wxConvLibc);
    if (!narrow.data() || (narrow.length() == 0 && !text.empty()))
        return nullptr;
    const size_t size = narrow.length() + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, narrow.data(), size);
    return copy;
}
