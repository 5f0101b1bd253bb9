/*
 * Computes MD5 digests with OpenSSL functions taken from CryptoLibrary at run time. Both public
 * digests follow the same path: begin makes a context, update feeds it bytes, finish reads the
 * result as hexadecimal text. An empty string stands for failure throughout.
 */
#include "foundation/platform/Md5Digest.h"

#include "foundation/platform/CryptoLibrary.h"

#include <wx/ffile.h>

#include <memory>

namespace
{
struct ContextFree
{
    // Kept in the deleter so that update and finish reach the library through the context alone;
    // null only beside an empty context, whose deleter never runs.
    const CryptoLibrary* crypto;
    void operator()(EVP_MD_CTX* context) const { crypto->mdContextFree(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

wxString toHex(const unsigned char* digest, unsigned int size)
{
    static const char kHex[] = "0123456789abcdef";
    wxString text;
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first: the byte 0xa7 gives "a", then "7".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

// Empty when the library is missing.
Context begin()
{
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (!crypto)
        return Context(nullptr, ContextFree{nullptr});
    Context context(crypto->mdContextNew(), ContextFree{crypto});
    // A context that could not be initialised is freed here, so callers need only test for an
    // empty one.
    if (context && crypto->digestInit(context.get(), crypto->md5(), nullptr) != 1)
        context.reset();
    return context;
}

bool update(const Context& context, const void* data, size_t size)
{
    return context.get_deleter().crypto->digestUpdate(context.get(), data, size) == 1;
}

wxString finish(const Context& context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (context.get_deleter().crypto->digestFinal(context.get(), digest, &size) != 1)
        return wxString();
    return toHex(digest, size);
}
}

wxString Md5Digest::ofBytes(const void* data, size_t size)
{
    Context context = begin();
    if (!context || !update(context, data, size))
        return wxString();
    return finish(context);
}

wxString Md5Digest::ofFile(const wxString& path, const std::atomic<bool>* abort)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return wxString();
    Context context = begin();
    if (!context)
        return wxString();
    char buffer[65536];
    while (true)
    {
        // Looked at before each block, so a raised flag takes effect after at most 64 KiB more.
        if (abort && abort->load())
            return wxString();
        const size_t got = file.Read(buffer, sizeof buffer);
        if (got > 0 && !update(context, buffer, got))
            return wxString();
        // A short read means the end or a failure; only Error tells them apart, and without it a
        // half-read file would get a digest. A file of exactly 65536 bytes takes a second read,
        // which gets 0.
        if (got < sizeof buffer)
        {
            if (file.Error())
                return wxString();
            break;
        }
    }
    return finish(context);
}

wxString Md5Digest::unavailableReason()
{
    return CryptoLibrary::missingReason();
}
