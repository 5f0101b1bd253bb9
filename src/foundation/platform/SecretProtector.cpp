/*
 * Encrypts short texts with AES-256-GCM under a key kept in a file of its own, and decrypts them
 * again. A stored text is the prefix followed by the Base64 of nonce, ciphertext and tag, in that
 * order. protect creates the key file on first use, whereas unprotect only reads it, so losing
 * that file makes every text stored under it unreadable. moveKey carries the key to another place,
 * after which callers must pass the new path.
 */
#include "foundation/platform/SecretProtector.h"

#include "foundation/platform/CryptoLibrary.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/base64.h>
#include <wx/filefn.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char kPrefix[] = "aesgcm1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using Key = std::array<unsigned char, kKeySize>;

// Clears the key on every way out of the scope. explicit_bzero is used because a plain memset
// before the end of an object's life may be optimized away. Declare it after the key, so that it
// is destroyed first.
struct KeyWiper
{
    Key& key;
    ~KeyWiper() { explicit_bzero(key.data(), key.size()); }
};

struct CipherFree
{
    const CryptoLibrary* crypto;
    void operator()(EVP_CIPHER_CTX* ctx) const { crypto->cipherContextFree(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

bool readAll(int fd, unsigned char* out, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = ::read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file, here before all the bytes came, and counts as a failure.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Only a regular file of the owner, closed to everybody else, of exactly the key's size.
bool loadKey(const wxString& path, Key& key)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Checked on the open descriptor, so the file judged is the file read. Mode 0600 passes; 0640
    // does not, since 0640 & 077 is 040.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(kKeySize) &&
              readAll(fd, key.data(), key.size());
    ::close(fd);
    return ok;
}

bool writeNewKey(const wxString& path, const Key& key)
{
    // Exclusive creation: an existing key is never replaced, or its secrets would be lost.
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The umask can take bits from the mode given to open, so it is set again. fsync comes before
    // success is reported, because secrets are then encrypted under this key.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // A partial file would be refused by loadKey for its size and would also block every later
    // exclusive creation.
    if (!ok)
        ::unlink(path.fn_str());
    return ok;
}

bool createKey(const CryptoLibrary& crypto, const wxString& path, Key& key)
{
    return crypto.randomBytes(key.data(), static_cast<int>(key.size())) == 1 && writeNewKey(path, key);
}
}

bool SecretProtector::isProtected(const wxString& stored)
{
    return stored.StartsWith(kPrefix);
}

wxString SecretProtector::protect(const wxString& secret, const wxString& keyFile)
{
    // A code point beyond Unicode or a lone surrogate has no UTF-8 form (the conversion
    // asserts): such a text cannot be stored.
    if (!UnicodeText::isEncodable(secret))
        return wxString();
    // Asked for before the key file is touched, so no key is created when the library is missing.
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (!crypto)
        return wxString();
    Key key{};
    KeyWiper wiper{key};
    if (!loadKey(keyFile, key))
    {
        // A key file that exists but was refused stays as it is, and the call fails; a new key is
        // made only where there is none.
        if (wxFileExists(keyFile) || !createKey(*crypto, keyFile, key))
            return wxString();
    }
    const wxScopedCharBuffer plain = secret.utf8_str();
    // Drawn afresh for each call: GCM must never use a nonce twice with the same key. The same
    // secret therefore gives a different text each time.
    std::array<unsigned char, kNonceSize> nonce{};
    if (crypto->randomBytes(nonce.data(), static_cast<int>(nonce.size())) != 1)
        return wxString();

    // GCM ciphertext is as long as its plain text: a 5-byte secret takes 12 + 5 + 16 = 33 bytes,
    // or 44 Base64 characters after the prefix. An empty secret still gives a non-empty result, so
    // an empty return always means failure.
    std::vector<unsigned char> out(kNonceSize + plain.length() + kTagSize);
    std::copy(nonce.begin(), nonce.end(), out.begin());
    Cipher ctx(crypto->cipherContextNew(), CipherFree{crypto});
    int length = 0;
    int total = 0;
    if (!ctx || crypto->encryptInit(ctx.get(), crypto->aes256Gcm(), nullptr, key.data(), nonce.data()) != 1 ||
        crypto->encryptUpdate(ctx.get(), out.data() + kNonceSize, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.length())) != 1)
        return wxString();
    total = length;
    if (crypto->encryptFinal(ctx.get(), out.data() + kNonceSize + total, &length) != 1)
        return wxString();
    total += length;
    // The tag exists only once encryptFinal has run.
    if (crypto->cipherContextCtrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            out.data() + kNonceSize + total) != 1)
        return wxString();
    return wxString(kPrefix) + wxBase64Encode(out.data(), kNonceSize + static_cast<size_t>(total) + kTagSize);
}

SecretProtector::Result SecretProtector::unprotect(const wxString& stored, const wxString& keyFile, wxString& secret)
{
    // Cleared first, so a failure never leaves an old value behind. The caller must not pass the
    // same string as stored and secret.
    secret.clear();
    if (!isProtected(stored))
        return BAD_DATA;
    size_t errorPos = 0;
    const wxString encoded = stored.Mid(sizeof(kPrefix) - 1);
    wxMemoryBuffer data = wxBase64Decode(encoded, wxBase64DecodeMode_Strict, &errorPos);
    // Text that does not decode leaves an empty buffer and fails here too. Exactly 28 bytes are
    // valid: nonce and tag of an empty secret.
    if (encoded.empty() || data.GetDataLen() < kNonceSize + kTagSize)
        return BAD_DATA;
    Key key{};
    KeyWiper wiper{key};
    if (!loadKey(keyFile, key))
        return NO_KEY;
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (!crypto)
        return NO_LIBRARY;

    const auto* bytes = static_cast<const unsigned char*>(data.GetData());
    const size_t cipherSize = data.GetDataLen() - kNonceSize - kTagSize;
    // The extra byte keeps the buffer non-empty when the secret is empty.
    std::vector<unsigned char> plain(cipherSize + 1);
    std::array<unsigned char, kTagSize> tag{};
    std::copy(bytes + kNonceSize + cipherSize, bytes + data.GetDataLen(), tag.begin());
    Cipher ctx(crypto->cipherContextNew(), CipherFree{crypto});
    int length = 0;
    if (!ctx || crypto->decryptInit(ctx.get(), crypto->aes256Gcm(), nullptr, key.data(), bytes) != 1 ||
        crypto->decryptUpdate(ctx.get(), plain.data(), &length, bytes + kNonceSize, static_cast<int>(cipherSize)) != 1 ||
        crypto->cipherContextCtrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1)
        return BAD_DATA;
    int tail = 0;
    // decryptFinal compares the tag, so until it succeeds the decrypted bytes may be forged or
    // come from a wrong key; they are handed out only afterwards.
    const bool authentic = crypto->decryptFinal(ctx.get(), plain.data() + length, &tail) == 1;
    if (!authentic)
    {
        explicit_bzero(plain.data(), plain.size());
        return BAD_DATA;
    }
    secret = UnicodeText::fromUtf8(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(length + tail));
    explicit_bzero(plain.data(), plain.size());
    return OK;
}

bool SecretProtector::moveKey(const wxString& from, const wxString& to)
{
    Key key{};
    KeyWiper wiper{key};
    // Copied, not renamed: the two places are usually on different file systems.
    if (!loadKey(from, key) || !writeNewKey(to, key))
        return false;
    // The old file goes only after the new one is fully written. If removing it fails, the result
    // is false although the new file exists.
    return ::unlink(from.fn_str()) == 0;
}

wxString SecretProtector::unavailableReason()
{
    return CryptoLibrary::missingReason();
}
