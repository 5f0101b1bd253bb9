// A machine without libcrypto (support/NoCryptoLibrary): digests and secrets must say why they
// cannot be made instead of passing for a damaged file or a wrong key.
#include "foundation/platform/Md5Digest.h"
#include "foundation/platform/SecretProtector.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/base64.h>
#include <wx/ffile.h>

#include <sys/stat.h>

#include <string>

TEST(CryptoLibraryMissingTest, DigestsAndSecretsNameTheMissingLibrary)
{
    TempDir dir;
    EXPECT_TRUE(Md5Digest::ofBytes("abc", 3).empty());
    const wxString file = dir.path() + "/data.bin";
    {
        wxFFile out(file, "wb");
        ASSERT_TRUE(out.IsOpened());
        out.Write("abc", 3);
    }
    EXPECT_TRUE(Md5Digest::ofFile(file).empty());
    EXPECT_NE(Md5Digest::unavailableReason().Find("libcrypto.so.3"), wxNOT_FOUND) << Md5Digest::unavailableReason();

    const wxString keyFile = dir.path() + "/key";
    EXPECT_TRUE(SecretProtector::protect("secret", keyFile).empty());
    EXPECT_NE(SecretProtector::unavailableReason().Find("cannot be opened"), wxNOT_FOUND);

    // A valid key and a well-formed stored form: only the library is missing.
    {
        wxFFile out(keyFile, "wb");
        ASSERT_TRUE(out.IsOpened());
        const std::string key(32, 'k');
        out.Write(key.data(), key.size());
    }
    ASSERT_EQ(::chmod(keyFile.fn_str(), 0600), 0);
    const std::string body(12 + 5 + 16, 'x');
    const wxString stored = "aesgcm1:" + wxBase64Encode(body.data(), body.size());
    wxString secret = "left";
    EXPECT_EQ(SecretProtector::unprotect(stored, keyFile, secret), SecretProtector::NO_LIBRARY);
    EXPECT_TRUE(secret.empty());
}
