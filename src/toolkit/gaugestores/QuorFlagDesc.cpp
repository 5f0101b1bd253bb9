/*
 * Orders flags by title for a list sort; a flag whose title is missing or null counts as having an
 * empty one and comes first.
 */
#include "toolkit/gaugestores/QuorFlagDesc.h"

namespace
{
wxString flagTitleOf(const QuorFlagDesc& desc)
{
    const auto found = desc.properties.find(wxS("title"));
    return found == desc.properties.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}
} // namespace

QuorFlagDesc::QuorFlagDesc() = default;

QuorFlagDesc::~QuorFlagDesc() = default;

int compareFlagDescsByTitle(QuorFlagDesc** first, QuorFlagDesc** second)
{
    return flagTitleOf(**first).CmpNoCase(flagTitleOf(**second));
}
