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

std::optional<int> AsInt(const Json& v) {
    if (v.is_number_integer()) {
        // is_number_integer covers signed and unsigned storage.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

Writer::Writer() { out_.push_back('{'); }

void Writer::Key(std::string_view name) {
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
    return std::move(out_);
}

struct Reader::Parsed {
    Json json;
    // The value under `name`, or null when the key is absent or holds null.
    const Json* Find(std::string_view name) const {
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) return nullptr;
        return &*it;
    }
};

Reader::Reader(std::string_view text) : parsed_(std::make_unique<Parsed>()) {
    // No exceptions: a parse error gives a "discarded" value.
    parsed_->json = Json::parse(text.begin(), text.end(), nullptr, false);
}

Reader::~Reader() = default;

bool Reader::IsObject() const { return parsed_->json.is_object(); }

bool Reader::Fits(std::string_view name, const std::string&) const {
    const Json* v = parsed_->Find(name);
    return !v || v->is_string();
}

bool Reader::Fits(std::string_view name, const int&) const {
    const Json* v = parsed_->Find(name);
    return !v || AsInt(*v).has_value();
}

bool Reader::Fits(std::string_view name, const double&) const {
    const Json* v = parsed_->Find(name);
    return !v || (v->is_number() && std::isfinite(v->get<double>()));
}

bool Reader::Fits(std::string_view name, const bool&) const {
    const Json* v = parsed_->Find(name);
    return !v || v->is_boolean();
}

bool Reader::Fits(std::string_view name, const std::vector<int>&) const {
    const Json* v = parsed_->Find(name);
    if (!v) return true;
    if (!v->is_array()) return false;
    for (const Json& e : *v)
        if (!AsInt(e)) return false;
    return true;
}

void Reader::Take(std::string_view name, std::string& value) const {
    if (const Json* v = parsed_->Find(name)) value = v->get<std::string>();
}

void Reader::Take(std::string_view name, int& value) const {
    if (const Json* v = parsed_->Find(name)) value = *AsInt(*v);
}

void Reader::Take(std::string_view name, double& value) const {
    if (const Json* v = parsed_->Find(name)) value = v->get<double>();
}

void Reader::Take(std::string_view name, bool& value) const {
    if (const Json* v = parsed_->Find(name)) value = v->get<bool>();
}

void Reader::Take(std::string_view name, std::vector<int>& value) const {
    const Json* v = parsed_->Find(name);
    if (!v) return;
    std::vector<int> taken;
    taken.reserve(v->size());
    for (const Json& e : *v) taken.push_back(*AsInt(e));
    value = std::move(taken);
}

}  // namespace engine::record_json_detail
