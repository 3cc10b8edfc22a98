/*
 * Builds and reads the flat JSON object behind RecordJson. Writer appends each field straight to
 * one string, from the opening brace in its constructor to the closing one in Finish. Reader
 * parses the whole text once, and each Take then looks up a single key. A Take that finds no
 * fitting value returns without touching its target, which is how one bad field keeps its old
 * value while the others are read.
 */
#include "RecordJson.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Invariant.h"

namespace engine::record_json_detail {

namespace {

using Json = nlohmann::json;

void AppendString(std::string& out, const std::string& value) {
    // nlohmann's escaping: quotes, backslashes and control characters escaped, UTF-8 kept,
    // invalid bytes replaced rather than thrown about.
    out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A number as an int32: a fraction cut off toward zero, beyond the range the nearest end.
std::optional<int> AsInt(const Json& v) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Unsigned comes first because is_number_integer is true for unsigned values too:
    // 18446744073709551615 read as int64_t would turn into -1 instead of the largest int.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(kMax) ? kMax : static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        return i < kMin ? kMin : i > kMax ? kMax : static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isnan(d)) return std::nullopt;
        d = std::trunc(d);
        // The range is checked before the cast, since casting a double that does not fit an int is
        // undefined. -2.7 has become -2 by now, and 1e12 gives kMax.
        return d <= kMin ? kMin : d >= kMax ? kMax : static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

Writer::Writer() { out_.push_back('{'); }

void Writer::Key(std::string_view name) {
    // The comma goes in front of each key but the first, so Finish has no trailing one to remove.
    if (!first_) out_.push_back(',');
    first_ = false;
    AppendString(out_, std::string(name));
    out_.push_back(':');
}

void Writer::Field(std::string_view name, const std::string& value) {
    Key(name);
    AppendString(out_, value);
}

void Writer::Field(std::string_view name, const int& value) {
    Key(name);
    out_ += Invariant::FormatInt(value);
}

void Writer::Field(std::string_view name, const double& value) {
    Key(name);
    out_ += Invariant::FormatDouble(value);
}

void Writer::Field(std::string_view name, const bool& value) {
    Key(name);
    out_ += value ? "true" : "false";
}

void Writer::Field(std::string_view name, const std::vector<int>& value) {
    Key(name);
    out_.push_back('[');
    for (size_t i = 0; i < value.size(); ++i) {
        if (i) out_.push_back(',');
        out_ += Invariant::FormatInt(value[i]);
    }
    out_.push_back(']');
}

std::string Writer::Finish() {
    out_.push_back('}');
    // The text is moved out, so a Writer gives its result once and must not be used afterwards.
    return std::move(out_);
}

// NOLINTNEXTLINE(bugprone-exception-escape): nothing here throws; the check reads the JSON type's moves.
struct Reader::Parsed {
    Json json;
    // The value under `name`, or null when the key is absent or holds null.
    const Json* Find(std::string_view name) const {
        // On a value that is not an object, find gives end(), so after a failed parse each Take
        // changes nothing.
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) return nullptr;
        return &*it;
    }
};

Reader::Reader(std::string_view text) : parsed_(std::make_unique<Parsed>()) {
    // No exceptions: a parse error gives a "discarded" value.
    parsed_->json = Json::parse(text.begin(), text.end(), nullptr, false);
}

// Defined here because the unique_ptr needs the complete Parsed type to delete it, and the header
// only declares it.
Reader::~Reader() = default;

bool Reader::IsObject() const { return parsed_->json.is_object(); }

void Reader::Take(std::string_view name, std::string& value) const {
    const Json* v = parsed_->Find(name);
    if (v && v->is_string()) value = v->get<std::string>();
}

void Reader::Take(std::string_view name, int& value) const {
    const Json* v = parsed_->Find(name);
    if (!v) return;
    if (auto i = AsInt(*v)) value = *i;
}

void Reader::Take(std::string_view name, double& value) const {
    const Json* v = parsed_->Find(name);
    // Whole numbers count as well: 3 reads as 3.0.
    if (v && v->is_number() && std::isfinite(v->get<double>())) value = v->get<double>();
}

void Reader::Take(std::string_view name, bool& value) const {
    const Json* v = parsed_->Find(name);
    if (v && v->is_boolean()) value = v->get<bool>();
}

void Reader::Take(std::string_view name, std::vector<int>& value) const {
    const Json* v = parsed_->Find(name);
    if (!v || !v->is_array()) return;
    std::vector<int> taken;
    taken.reserve(v->size());
    // An entry that is no number becomes 0 instead of being dropped, so the ones after it keep
    // their index: [1,"x",3] gives 1, 0, 3.
    for (const Json& e : *v) taken.push_back(AsInt(e).value_or(0));
    value = std::move(taken);
}

}  // namespace engine::record_json_detail
