// The build's configuration file: where it is looked for, what it holds, and keys that
// never show.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/platform/GameConfig.h"

using engine::GameConfig;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

const char* kFull = R"({
  "playersUrl": "http://127.0.0.1:1337/parse/classes/Player/",
  "statisticsUrl": "http://127.0.0.1:1337/parse/classes/Statistics",
  "statisticsId": "Stat12345",
  "applicationId": "app-id-secret",
  "restKey": "rest-key-secret",
  "androidReleaseKey": "unit-android", "iosReleaseKey": "unit-ios",
  "androidTestKey": "test-android", "iosTestKey": "test-ios",
  "privacyHost": "example.org", "packageId": "org.example.floemark",
  "contactEmail": "hello@example.org",
  "offline": true
})";

// Neither folder exists in a new TempDir, so Locate has nothing to offer and returns an empty
// path. Load passes over that in silence, unlike a path that names a missing file, which gets a
// "no file" message in a later test.
TEST(GameConfig, WithoutAFileTheGameHasNoServer) {
    TempDir dir;
    EXPECT_EQ(GameConfig::Locate({}, dir / "bin", dir / "config"), fs::path());
    ::testing::internal::CaptureStderr();
    GameConfig c = GameConfig::Load(GameConfig::Locate({}, dir / "bin", dir / "config"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no file at all is no mistake";
    EXPECT_FALSE(c.hasServer());
    EXPECT_FALSE(c.offline);
    EXPECT_TRUE(c.source.empty());
    EXPECT_NE(c.Describe().find("none (no server)"), std::string::npos);
}

TEST(GameConfig, ReadsEveryValueAndMasksTheKeys) {
    TempDir dir;
    // The unnamed stream closes at the semicolon, so the text is on disk before Load reads it. A
    // named stream could still hold it in its buffer.
    std::ofstream(dir / "floemark.json") << kFull;
    GameConfig c = GameConfig::Load(dir / "floemark.json");
    EXPECT_TRUE(c.hasServer());
    EXPECT_EQ(c.playersUrl, "http://127.0.0.1:1337/parse/classes/Player");  // trailing slash gone
    EXPECT_EQ(c.statisticsUrl, "http://127.0.0.1:1337/parse/classes/Statistics");
    EXPECT_EQ(c.statisticsId, "Stat12345");
    EXPECT_EQ(c.applicationId, "app-id-secret");
    EXPECT_EQ(c.restKey, "rest-key-secret");
    EXPECT_EQ(c.androidReleaseKey, "unit-android");
    EXPECT_EQ(c.iosReleaseKey, "unit-ios");
    EXPECT_EQ(c.androidTestKey, "test-android");
    EXPECT_EQ(c.iosTestKey, "test-ios");
    EXPECT_EQ(c.privacyHost, "example.org");
    EXPECT_EQ(c.packageId, "org.example.floemark");
    EXPECT_EQ(c.contactEmail, "hello@example.org");
    EXPECT_TRUE(c.offline);
    EXPECT_EQ(c.source, dir / "floemark.json");
    std::string shown = c.Describe();
    // One search covers both masked values, because applicationId and restKey end in the same
    // word. The length may be shown: "rest-key-secret" has 15 characters. statisticsId is not
    // masked and stays readable.
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_NE(shown.find("restKey: (set, 15 characters)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Stat12345"), std::string::npos);
}

TEST(GameConfig, UnusableFilesAndValuesAreReportedByKeyNeverByValue) {
    TempDir dir;
    // The object breaks off after its first pair, so parsing fails with the key's value already
    // read. A message that quoted the input would leak it.
    std::ofstream(dir / "broken.json") << R"({"restKey": "rest-key-secret", )";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GameConfig::Load(dir / "broken.json").hasServer());
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("not a JSON object"), std::string::npos) << console;
    EXPECT_EQ(console.find("secret"), std::string::npos) << console;

    // The two adjacent literals form one object. The wrong types leave restKey empty and offline
    // false without spoiling the rest, and the two addresses are enough for hasServer, with
    // applicationId absent.
    std::ofstream(dir / "typed.json")
        << R"({"playersUrl":"https://a/p","statisticsUrl":"https://a/s","restKey":12345678,)"
           R"("offline":"yes","colour":"blue"})";
    ::testing::internal::CaptureStderr();
    GameConfig typed = GameConfig::Load(dir / "typed.json");
    console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(typed.hasServer());
    EXPECT_EQ(typed.restKey, "");
    EXPECT_FALSE(typed.offline);
    EXPECT_NE(console.find("restKey is not a string"), std::string::npos) << console;
    EXPECT_NE(console.find("offline is not true or false"), std::string::npos) << console;
    EXPECT_NE(console.find("unknown key colour"), std::string::npos) << console;
    EXPECT_EQ(console.find("12345678"), std::string::npos) << console;

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GameConfig::Load(dir / "missing.json").hasServer());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no file"), std::string::npos)
        << "a file that was asked for and is missing is worth a word";
}

TEST(GameConfig, TheRequestLimitIsAFewSecondsUnlessANumberOfSecondsIsGiven) {
    using std::chrono::milliseconds;
    struct Case {
        const char* text;
        milliseconds limit;
        bool reported;
    };
    // 0.25 seconds becomes 250 ms. Zero, a negative number, 1e9 and a quoted "5" fall back to 3000
    // ms and are reported, while an absent key gets the same 3000 ms without a word.
    for (const Case& c :
         {Case{"{}", milliseconds(3000), false}, Case{R"({"requestTimeoutSeconds": 12})", milliseconds(12000), false},
          Case{R"({"requestTimeoutSeconds": 0.25})", milliseconds(250), false},
          Case{R"({"requestTimeoutSeconds": 0})", milliseconds(3000), true},
          Case{R"({"requestTimeoutSeconds": -3})", milliseconds(3000), true},
          Case{R"({"requestTimeoutSeconds": 1e9})", milliseconds(3000), true},
          Case{R"({"requestTimeoutSeconds": "5"})", milliseconds(3000), true}}) {
        std::string problems;
        auto parsed = GameConfig::Parse(c.text, &problems);
        // An unusable limit must not fail the parse. The assertion also stops the test before an
        // empty result is dereferenced.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->requestTimeout, c.limit) << c.text;
        EXPECT_EQ(problems.find("requestTimeoutSeconds") != std::string::npos, c.reported) << c.text << problems;
    }
}

TEST(GameConfig, TheGivenFileWinsThenTheProgramsFolderThenTheUsersConfig) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "config/floemark");
    // Files are added from the weakest place to the strongest, so that each new answer from Locate
    // shows one place overriding another.
    std::ofstream(dir / "config/floemark/floemark.json") << "{}";
    EXPECT_EQ(GameConfig::Locate({}, dir / "bin", dir / "config"), dir / "config/floemark/floemark.json");
    std::ofstream(dir / "bin/floemark.json") << "{}";
    EXPECT_EQ(GameConfig::Locate({}, dir / "bin", dir / "config"), dir / "bin/floemark.json");
    // A given path comes back though no such file exists and two others do. Falling through to
    // those would hide a mistyped path from Load's report.
    EXPECT_EQ(GameConfig::Locate(dir / "missing.json", dir / "bin", dir / "config"), dir / "missing.json");
}

}  // namespace

namespace {

TEST(GameConfig, AServerElsewhereOverPlainHttpIsNotUsedAndTheReasonIsSaid) {
    struct Case {
        const char* players;
        const char* statistics;
        bool server;
    } cases[] = {
        {"https://example.org/parse/classes/Player", "https://example.org/parse/classes/Statistics", true},
        {"http://127.0.0.1:1337/parse/classes/Player", "http://localhost:1337/parse/classes/Statistics", true},
        {"http://example.org/parse/classes/Player", "https://example.org/parse/classes/Statistics", false},
        {"https://example.org/parse/classes/Player", "http://203.0.113.9/parse/classes/Statistics", false},
    };
    // The last two pairs each spoil just one address, so both have to pass before there is a
    // server.
    for (const Case& c : cases) {
        TempDir dir;
        // The raw string pieces supply the quotes around the two addresses, which contain nothing
        // that JSON needs escaped.
        std::ofstream(dir / "floemark.json") << R"({"playersUrl":")" << c.players << R"(","statisticsUrl":")"
                                             << c.statistics << R"(","applicationId":"a","restKey":"r"})";
        ::testing::internal::CaptureStderr();
        GameConfig config = GameConfig::Load(dir / "floemark.json");
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(config.hasServer(), c.server) << c.players << " " << c.statistics;
        if (c.server) {
            EXPECT_EQ(console, "") << c.players;
        } else {
            EXPECT_NE(console.find("plain HTTP to"), std::string::npos) << console;
            EXPECT_NE(console.find("HTTPS"), std::string::npos) << console;
        }
    }
}

}  // namespace
