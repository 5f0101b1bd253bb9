/*
 * Copies variants, hashes of variants and memory buffers so that the copy has data of its own,
 * with lists and hashes handled by recursion.
 */
#include "foundation/common/DeepCopyHelper.h"

wxVariant DeepCopyHelper::deepCopy(const wxVariant& variant)
{
    wxVariant copy;
    if (variant.IsNull())
        return copy;
    if (variant.GetType() == "list")
    {
        // Makes the copy a list before anything is appended, so an empty list stays a list and
        // does not turn null.
        copy.NullList();
        for (size_t i = 0; i < variant.GetCount(); ++i)
            copy.Append(deepCopy(variant[i]));
    }
    else if (wxVariantData* data = variant.GetData()->Clone())
    {
        // The copy takes over the clone, which must not be released here.
        copy.SetData(data);
    }
    else
    {
        copy = variant;
    }
    // The name belongs to the variant and not to its data, so cloning alone would lose it.
    copy.SetName(variant.GetName());
    return copy;
}

wxVariantHash DeepCopyHelper::deepCopy(const wxVariantHash& values)
{
    wxVariantHash copy(values.size());
    for (const auto& entry : values)
        copy[entry.first] = deepCopy(entry.second);
    return copy;
}

Int2wxVariantHash DeepCopyHelper::deepCopy(const Int2wxVariantHash& values)
{
    Int2wxVariantHash copy(values.size());
    for (const auto& entry : values)
        copy[entry.first] = deepCopy(entry.second);
    return copy;
}

wxMemoryBuffer DeepCopyHelper::deepCopy(const wxMemoryBuffer& buffer)
{
    // Reserves the same capacity; the length comes only from the bytes appended.
    wxMemoryBuffer copy(buffer.GetBufSize());
    if (buffer.GetDataLen() > 0)
        copy.AppendData(buffer.GetData(), buffer.GetDataLen());
    return copy;
}
