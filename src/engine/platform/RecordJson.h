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
// ignored; an array replaces the whole field. Text that is not one JSON object is refused
// and leaves the record untouched. Within an object every field is read on its own: a
// value that cannot be read as its field (a string for an int, a number for a bool) leaves
// that field as it was and the others are still taken. A null value counts as an absent
// key. Numbers are brought to their field: an int takes the whole part of a number written
// with a fraction (250.5 reads as 250), a number beyond the int32 range reads as the
// nearest end of it; a double takes any finite number. In an int array an entry that is
// not a number reads as 0.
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

// Holds the parsed text and hands out the value of each field that can be read.
class Reader {
public:
    explicit Reader(std::string_view text);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool IsObject() const;

    // Each leaves `value` as it was when the key is absent or its value cannot be read.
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
        record.VisitFields([&r](std::string_view name, auto& value) { r.Take(name, value); });
        return true;
    }
};

}  // namespace engine
