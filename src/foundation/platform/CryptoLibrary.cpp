#include "foundation/platform/CryptoLibrary.h"

#include "foundation/platform/LibrarySymbol.h"

#include <dlfcn.h>

const CryptoLibrary* CryptoLibrary::get()
{
    // Opened once, by whichever thread needs it first; kept for the whole run.
    static const CryptoLibrary* const library = [] {
        auto* opened = new CryptoLibrary;
        if (opened->open())
            return static_cast<const CryptoLibrary*>(opened);
        delete opened;
        return static_cast<const CryptoLibrary*>(nullptr);
    }();
    return library;
}

const char* CryptoLibrary::missingReason()
{
    return get() ? "" : "the cryptography library libcrypto.so.3 cannot be opened";
}

bool CryptoLibrary::open()
{
    void* handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    return LibrarySymbol::take(handle, "EVP_MD_CTX_new", mdContextNew) &&
           LibrarySymbol::take(handle, "EVP_MD_CTX_free", mdContextFree) &&
           LibrarySymbol::take(handle, "EVP_md5", md5) &&
           LibrarySymbol::take(handle, "EVP_DigestInit_ex", digestInit) &&
           LibrarySymbol::take(handle, "EVP_DigestUpdate", digestUpdate) &&
           LibrarySymbol::take(handle, "EVP_DigestFinal_ex", digestFinal) &&
           LibrarySymbol::take(handle, "EVP_CIPHER_CTX_new", cipherContextNew) &&
           LibrarySymbol::take(handle, "EVP_CIPHER_CTX_free", cipherContextFree) &&
           LibrarySymbol::take(handle, "EVP_CIPHER_CTX_ctrl", cipherContextCtrl) &&
           LibrarySymbol::take(handle, "EVP_aes_256_gcm", aes256Gcm) &&
           LibrarySymbol::take(handle, "EVP_EncryptInit_ex", encryptInit) &&
           LibrarySymbol::take(handle, "EVP_EncryptUpdate", encryptUpdate) &&
           LibrarySymbol::take(handle, "EVP_EncryptFinal_ex", encryptFinal) &&
           LibrarySymbol::take(handle, "EVP_DecryptInit_ex", decryptInit) &&
           LibrarySymbol::take(handle, "EVP_DecryptUpdate", decryptUpdate) &&
           LibrarySymbol::take(handle, "EVP_DecryptFinal_ex", decryptFinal) &&
           LibrarySymbol::take(handle, "RAND_bytes", randomBytes) &&
           LibrarySymbol::take(handle, "OPENSSL_cleanse", cleanse);
}
