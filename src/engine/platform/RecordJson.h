// The JSON text of plain records: the form in which the player record is kept on the
// device and sent to and read from the server.
//
// A record names its fields, in declaration order, through one member template:
//
//     struct Player {
//         std::string name;
//         int level = 1;
//         double levelendless = 0;
//         std::vector<int> boosters;
//         bool isBanned = false;
//         template <class V> void VisitFields(V&& v) {
//             v("name", name); v("level", level); v("levelendless", levelendless);
//             v("boosters", boosters); v("isBanned", isBanned);
//         }
//     };
//
// Field types: std::string, int (int32), double, bool, std::vector<int>.
//
// Write gives one object without any blanks, keys in declaration order:
//     {"name":"Ann","level":1,"levelendless":0.0,"boosters":[0,0,0,0],"isBanned":false}
// Strings are JSON-escaped with UTF-8 kept as it is (bytes that are not UTF-8 become
// U+FFFD); doubles always carry a fractional part (0.0, 125.0, 1.5); nothing depends on
// the process locale.
//
// Read overwrites only the fields whose keys appear, in any order; other keys are
// ignored; an array replaces the whole field. It is all or nothing: text that is not one
// JSON object, or that holds a value that does not fit its field (a string for an int,
// 1.5 or 3e9 for an int, a non-integer in an int array, a number for a bool), is refused
// and leaves the record untouched. A null value counts as an absent key. A whole number
// written as a double (12.0) fits an int; any number fits a double.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace record_json_detail {

class Writer {
public:
    Writer();
    void Field(std::string_view name, const std::string& value);
    void Field(std::string_view name, const int& value);
    void Field(std::string_view name, const double& value);
    void Field(std::string_view name, const bool& value);
    void Field(std::string_view name, const std::vector<int>& value);
    std::string Finish();

private:
    void Key(std::string_view name);
    std::string out_;
    bool first_ = true;
};

// Holds the parsed text; checks that each present field fits, then hands the values out.
class Reader {
public:
    explicit Reader(std::string_view text);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool IsObject() const;

    bool Fits(std::string_view name, const std::string&) const;
    bool Fits(std::string_view name, const int&) const;
    bool Fits(std::string_view name, const double&) const;
    bool Fits(std::string_view name, const bool&) const;
    bool Fits(std::string_view name, const std::vector<int>&) const;

    // Only after every field Fits.
    void Take(std::string_view name, std::string& value) const;
    void Take(std::string_view name, int& value) const;
    void Take(std::string_view name, double& value) const;
    void Take(std::string_view name, bool& value) const;
    void Take(std::string_view name, std::vector<int>& value) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;
};

}  // namespace record_json_detail

class RecordJson {
public:
    template <class R>
    static std::string Write(const R& record) {
        record_json_detail::Writer w;
        // VisitFields is one non-const template for reading and writing; the writer only
        // reads the fields it is shown.
        const_cast<R&>(record).VisitFields([&w](std::string_view name, const auto& value) { w.Field(name, value); });
        return w.Finish();
    }

    template <class R>
    static bool Read(std::string_view text, R& record) {
        record_json_detail::Reader r(text);
        if (!r.IsObject()) return false;
        bool fits = true;
        record.VisitFields([&](std::string_view name, auto& value) { fits = fits && r.Fits(name, value); });
        if (!fits) return false;
        record.VisitFields([&r](std::string_view name, auto& value) { r.Take(name, value); });
        return true;
    }
};

}  // namespace engine
