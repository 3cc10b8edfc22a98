// The record text: exact form in declaration order, reading that overwrites only what is
// there and only what it can read, and refusal of anything but one object. Numbers do not follow the locale.
#include <gtest/gtest.h>

#include <cstdio>

#include "GermanLocale.h"
#include "engine/platform/RecordJson.h"

using engine::RecordJson;

namespace {

// A sample record whose defaults differ from Sample in some fields and match it in others, so
// tests can tell a kept field from an overwritten one.
struct Pilot {
    std::string nickname;
    int level = 1;
    double levelendless = 0;
    double best = 125;
    std::vector<int> boosters{0, 0, 0, 0};
    bool isBanned = false;
    std::string lang = "en";

    // The one list of fields that RecordJson works from. The order of these calls is the order of
    // keys in the written text, and the fields are passed as mutable references so that reading
    // can assign them.
    template <class V>
    void VisitFields(V&& v) {
        v("nickname", nickname);
        v("level", level);
        v("levelendless", levelendless);
        v("best", best);
        v("boosters", boosters);
        v("isBanned", isBanned);
        v("lang", lang);
    }
    // Compares each member exactly, doubles included, so a round trip must restore every bit of a
    // number's value.
    bool operator==(const Pilot&) const = default;
};

// Holds what is hard to write: quotes, a backslash, letters beyond ASCII and both int limits. The
// fields not set here keep their defaults.
Pilot Sample() {
    Pilot p;
    p.nickname = "Ann \"Ice\" \\ Łódź 星";
    p.level = -7;
    p.boosters = {3, 0, 2147483647, -2147483647 - 1};
    p.isBanned = true;
    return p;
}

// The text of Sample(). Doubles keep a ".0" even when whole, which tells them from ints. In the
// raw string a backslash stands for itself, so the escapes are part of the expected output.
const char* kGolden = R"({"nickname":"Ann \"Ice\" \\ Łódź 星","level":-7,"levelendless":0.0,"best":125.0,)"
                      R"("boosters":[3,0,2147483647,-2147483648],"isBanned":true,"lang":"en"})";

TEST(RecordJson, WritesTheGoldenText) {
    EXPECT_EQ(RecordJson::Write(Sample()), kGolden);
    Pilot p;
    p.levelendless = 1.5;
    p.best = 0.1;
    p.nickname = "tab\tline\nend\x01";
    p.boosters.clear();
    EXPECT_EQ(RecordJson::Write(p), R"({"nickname":"tab\tline\nend\u0001","level":1,"levelendless":1.5,"best":0.1,)"
                                    R"("boosters":[],"isBanned":false,"lang":"en"})");
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    Pilot back;
    // A leftover element that must vanish: reading replaces the array and does not append to it.
    back.boosters = {9};
    ASSERT_TRUE(RecordJson::Read(kGolden, back));
    EXPECT_EQ(back, Sample());
    Pilot odd;
    odd.levelendless = 123456789.125;
    odd.best = 1e300;
    Pilot read;
    ASSERT_TRUE(RecordJson::Read(RecordJson::Write(odd), read));
    EXPECT_EQ(read, odd);
}

TEST(RecordJson, OverwritesOnlyThePresentKeysInAnyOrderIgnoringOthers) {
    Pilot p = Sample();
    // Reordered, two fields missing, unknown keys of every kind, an array of a new length,
    // numbers in the server's forms (125 for a double, 12.0 for an int), null as absent.
    const char* text = R"({"boosters":[1,2],"createdAt":"2024-03-15T14:05:09.000Z","extra":{"deep":[1,{"x":null}]},)"
                       R"("levelendless":125,"level":12.0,"lang":null,"objectId":"abc"})";
    ASSERT_TRUE(RecordJson::Read(text, p));
    // Starts from Sample because nickname, best and isBanned are absent from the text and lang is
    // null there, so all four must stay.
    Pilot expected = Sample();
    expected.boosters = {1, 2};
    expected.levelendless = 125;
    expected.level = 12;
    EXPECT_EQ(p, expected);
    // An empty object is valid and changes nothing.
    EXPECT_TRUE(RecordJson::Read("{}", p));
    EXPECT_EQ(p, expected);
}

TEST(RecordJson, RefusesAnythingButOneObjectAndLeavesTheRecordUntouched) {
    const char* refused[] = {
        "[]",
        "",
        "null",
        "garbage",
        "{\"level\":2",
        "{\"level\":2} {}",
        "[{\"level\":2}]",
        "\"{}\"",
        "42",
        "{\"nickname\":\"\xff\xfe\"}",
    };
    for (const char* text : refused) {
        // Several refused texts begin with a readable level, such as the one followed by a second
        // object. The record may thus change only after the whole text has been accepted.
        Pilot p = Sample();
        EXPECT_FALSE(RecordJson::Read(text, p)) << text;
        EXPECT_EQ(p, Sample()) << text;
    }
}

TEST(RecordJson, AValueThatCannotBeReadKeepsItsFieldAndTheRestIsTaken) {
    // `expect` adjusts a Sample whose nickname is already "Bob". An empty one means the unreadable
    // field keeps its old value, such as level -7.
    struct Case {
        const char* text;
        void (*expect)(Pilot&);
    };
    // Fractions are cut toward zero, so -250.9 gives -250, and numbers beyond int stop at its
    // limits, so 3000000000 gives 2147483647. Text or a number where another kind belongs is not
    // converted.
    const Case cases[] = {
        {R"({"nickname":"Bob","level":"2"})", [](Pilot&) {}},
        {R"({"nickname":"Bob","level":2.5})", [](Pilot& p) { p.level = 2; }},
        {R"({"nickname":"Bob","level":-250.9})", [](Pilot& p) { p.level = -250; }},
        {R"({"nickname":"Bob","level":3000000000})", [](Pilot& p) { p.level = 2147483647; }},
        {R"({"nickname":"Bob","level":-1e300})", [](Pilot& p) { p.level = -2147483647 - 1; }},
        {R"({"nickname":"Bob","level":18446744073709551615})", [](Pilot& p) { p.level = 2147483647; }},
        {R"({"nickname":"Bob","isBanned":1})", [](Pilot&) {}},
        {R"({"nickname":"Bob","boosters":[1,"2",null,7.5,{}]})",
         [](Pilot& p) {
             // Inside an array an unreadable element becomes 0 instead of keeping the old one, and
             // 7.5 becomes 7. The length is that of the text, five here.
             p.boosters = {1, 0, 0, 7, 0};
         }},
        {R"({"nickname":"Bob","boosters":3})", [](Pilot&) {}},
        {R"({"nickname":7,"level":2})", [](Pilot& p) { p.nickname = "Ann \"Ice\" \\ Łódź 星", p.level = 2; }},
        {R"({"nickname":"Bob","levelendless":"1.5","best":1e300})", [](Pilot& p) { p.best = 1e300; }},
    };
    for (const Case& c : cases) {
        Pilot p = Sample();
        EXPECT_TRUE(RecordJson::Read(c.text, p)) << c.text;
        Pilot expected = Sample();
        // Set before `expect` runs, so the case with an unreadable nickname can put the old one
        // back.
        expected.nickname = "Bob";
        c.expect(expected);
        EXPECT_EQ(p, expected) << c.text;
    }
}

TEST(RecordJson, NumbersIgnoreTheProcessLocale) {
    platform_test::GermanLocale german;
    if (german.cLocale()) {
        // Proves that C formatting really uses a decimal comma now. Otherwise the checks below
        // could pass without testing anything.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5") << "the German locale did not take";
    } else {
        std::printf("note: no German C locale here; only the C++ global locale is German\n");
    }
    Pilot p = Sample();
    p.levelendless = 1234.5;
    std::string text = RecordJson::Write(p);
    // The comma at the end of the pattern closes the number, so further digits or a different
    // separator would not match.
    EXPECT_NE(text.find("\"levelendless\":1234.5,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"best\":125.0,"), std::string::npos) << text;
    Pilot back;
    // Covers a fraction, an exponent and a number long enough for thousands grouping, each of
    // which a locale-aware parser could read differently.
    ASSERT_TRUE(RecordJson::Read(R"({"levelendless":0.25,"best":1e3,"level":1000000})", back));
    EXPECT_EQ(back.levelendless, 0.25);
    EXPECT_EQ(back.best, 1000.0);
    EXPECT_EQ(back.level, 1000000);
}

}  // namespace
