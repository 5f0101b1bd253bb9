/*
 * Loads libcrypto at run time and fills a table of function pointers from it. The first call of
 * get does the work and later calls return the same result, either a complete table or null, so
 * callers check for null before using a pointer.
 */
#include "platform/CryptoLibrary.h"

#include <dlfcn.h>

namespace
{
// The pointer type comes from the field passed in and the cast checks nothing, so each name must
// be paired with a field of the matching signature.
template <class Function>
bool take(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}
} // namespace

const CryptoLibrary* CryptoLibrary::get()
{
    // Opened once, by whichever thread needs it first; kept for the whole run.
    static const CryptoLibrary* const library = [] {
        auto* opened = new CryptoLibrary;
        if (opened->open())
            return static_cast<const CryptoLibrary*>(opened);
        // Failure is remembered as well: the null stays for the whole run and the library is not
        // tried again.
        delete opened;
        return static_cast<const CryptoLibrary*>(nullptr);
    }();
    return library;
}

const char* CryptoLibrary::missingReason()
{
    // The same text is given when the library opens but lacks one of the functions.
    return get() ? "" : "the cryptography library libcrypto.so.3 cannot be opened";
}

bool CryptoLibrary::open()
{
    void* handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    // The chain stops at the first missing name. The handle stays open because the pointers lead
    // into the library.
    return take(handle, "EVP_MD_CTX_new", mdContextNew) && take(handle, "EVP_MD_CTX_free", mdContextFree) &&
           take(handle, "EVP_md5", md5) && take(handle, "EVP_DigestInit_ex", digestInit) &&
           take(handle, "EVP_DigestUpdate", digestUpdate) && take(handle, "EVP_DigestFinal_ex", digestFinal) &&
           take(handle, "EVP_CIPHER_CTX_new", cipherContextNew) &&
           take(handle, "EVP_CIPHER_CTX_free", cipherContextFree) &&
           take(handle, "EVP_CIPHER_CTX_ctrl", cipherContextCtrl) && take(handle, "EVP_aes_256_gcm", aes256Gcm) &&
           take(handle, "EVP_EncryptInit_ex", encryptInit) && take(handle, "EVP_EncryptUpdate", encryptUpdate) &&
           take(handle, "EVP_EncryptFinal_ex", encryptFinal) && take(handle, "EVP_DecryptInit_ex", decryptInit) &&
           take(handle, "EVP_DecryptUpdate", decryptUpdate) && take(handle, "EVP_DecryptFinal_ex", decryptFinal) &&
           take(handle, "RAND_bytes", randomBytes) && take(handle, "OPENSSL_cleanse", cleanse);
}
