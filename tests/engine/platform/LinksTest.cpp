// Links: the schemes the game opens, and recording instead of opening in headless runs.
#include <gtest/gtest.h>

#include "engine/platform/Links.h"

using engine::Links;

namespace {

// Passing true makes Open keep the address instead of starting a browser. Accepted links are
// stored exactly as given and in call order, so the upper-case scheme passes the check and is not
// normalized.
TEST(Links, HeadlessRunsRecordTheLinksInOrder) {
    Links links(true);
    EXPECT_TRUE(links.Open("https://example.org/privacy-policy"));
    EXPECT_TRUE(links.Open("market://details?id=org.example.floemark"));
    EXPECT_TRUE(links.Open("HTTP://example.org/a?b=c&d=e"));
    EXPECT_EQ(links.opened(),
              (std::vector<std::string>{"https://example.org/privacy-policy",
                                        "market://details?id=org.example.floemark", "HTTP://example.org/a?b=c&d=e"}));
}

TEST(Links, OnlyWebAndStoreLinksWithoutBlanksAreTaken) {
    const char* refused[] = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.org/",
        "https://",
        "http:///path",
        "https://example.org/a b",
        "https://example.org/\nx",
        "-https://example.org",
        "example.org",
        "market://",
        "xdg-open https://example.org",
    };
    Links links(true);
    ::testing::internal::CaptureStderr();
    // IsAllowed and Open must agree on each entry. Among the cases are a missing host, a space or
    // newline inside, and characters ahead of the scheme. Open reports refusals on stderr, hence
    // the capture around the loop.
    for (const char* url : refused) {
        EXPECT_FALSE(Links::IsAllowed(url)) << url;
        EXPECT_FALSE(links.Open(url)) << url;
    }
    ::testing::internal::GetCapturedStderr();
    // A refused link must leave no trace in the record either.
    EXPECT_TRUE(links.opened().empty());
}

// The query with the id is carried over to the web address, while a link that is already a web
// address comes back unchanged.
TEST(Links, TheDesktopOpensAStoreLinkAsTheStoresWebPage) {
    EXPECT_EQ(Links::ForDesktop("market://details?id=org.example.floemark"),
              "https://play.google.com/store/apps/details?id=org.example.floemark");
    EXPECT_EQ(Links::ForDesktop("https://example.org/x"), "https://example.org/x");
}

}  // namespace
