/*
 * Computes MD5 digests as lower-case hex text, from memory in one step or from a file block by
 * block. Both ways run begin, update and finish on one context, which its owner frees on every
 * return path. An empty result means that no digest was made; for a file that covers a failed open
 * or read and an abort alike.
 */
#include "platform/Md5Digest.h"

#include <wx/ffile.h>

#include <openssl/evp.h>

#include <memory>

namespace
{
struct ContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

wxString toHex(const unsigned char* digest, unsigned int size)
{
    static const char kHex[] = "0123456789abcdef";
    wxString text;
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first: the byte 0x3a becomes "3a", so the 16 bytes of an MD5 give 32
        // characters.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

Context begin()
{
    Context context(EVP_MD_CTX_new());
    if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        context.reset();
    return context;
}

wxString finish(EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest, &size) != 1)
        return wxString();
    return toHex(digest, size);
}
}

wxString Md5Digest::ofBytes(const void* data, size_t size)
{
    Context context = begin();
    if (!context || EVP_DigestUpdate(context.get(), data, size) != 1)
        return wxString();
    return finish(context.get());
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
        // Checked before each block, so an abort takes effect after at most one more read.
        if (abort && abort->load())
            return wxString();
        const size_t got = file.Read(buffer, sizeof buffer);
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer, got) != 1)
            return wxString();
        // A short read is the end or an error. A file of 70000 bytes gives 65536 and then 4464;
        // one of exactly 65536 needs a second read, which gives 0.
        if (got < sizeof buffer)
        {
            if (file.Error())
                return wxString();
            break;
        }
    }
    return finish(context.get());
}
