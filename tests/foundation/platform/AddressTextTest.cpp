#include "foundation/platform/AddressText.h"

#include <gtest/gtest.h>

TEST(AddressTextTest, UserInfoNeverLeavesAnAddress)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        // Nothing to remove.
        {"", ""},
        {"http://example.com/a?b=c", "http://example.com/a?b=c"},
        {"https://example.com:8443", "https://example.com:8443"},
        {"http://[::1]:8080/list", "http://[::1]:8080/list"},
        {"not an address", "not an address"},
        {"example.com/fw.php", "example.com/fw.php"},
        // User and password, only a user, an empty password.
        {"http://user:secret@example.com/fw.php?command=list", "http://example.com/fw.php?command=list"},
        {"https://user:secret@example.com:8443/x", "https://example.com:8443/x"},
        {"http://user@example.com/", "http://example.com/"},
        {"http://user:@example.com", "http://example.com"},
        {"ftp://user:secret@example.com", "ftp://example.com"},
        {"HTTP://User:Secret@Example.com/", "HTTP://Example.com/"},
        // A password holding "@" or ":": the host begins after the last "@" of the authority.
        {"https://user:p@ss:w@example.com:8080/x?y=z", "https://example.com:8080/x?y=z"},
        {"http://user:secret@[::1]:8080/list", "http://[::1]:8080/list"},
        {"http://user:secret@[fe80::1%25eth0]/", "http://[fe80::1%25eth0]/"},
        // "@" after the authority belongs to the path, query or fragment.
        {"http://example.com/path/a@b.zip", "http://example.com/path/a@b.zip"},
        {"http://example.com/path?mail=a:b@c", "http://example.com/path?mail=a:b@c"},
        {"http://example.com#x@y", "http://example.com#x@y"},
        {"http://user:secret@example.com/a@b?c=d@e", "http://example.com/a@b?c=d@e"},
        // Without a scheme, as libcurl also takes an address.
        {"user:secret@example.com/fw.php", "example.com/fw.php"},
        // Addresses inside a longer text, such as an error of the transfer library.
        {"Failed to reach http://user:secret@example.com/x: refused",
         "Failed to reach http://example.com/x: refused"},
        {"from \"https://a:b@one.example\" to <http://c:d@two.example/p>",
         "from \"https://one.example\" to <http://two.example/p>"},
        // A longer text is not one address: a mail address in it stays.
        {"write to me@example.com", "write to me@example.com"},
        // Nor is a mail link's recipient user info.
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"MAILTO:a@b.example?subject=x", "MAILTO:a@b.example?subject=x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressText::withoutUserInfo(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.shown)) << c.text;
}
