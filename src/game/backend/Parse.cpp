/*
 * Sends the game's requests to the backend and interprets what comes back. An operation takes its
 * addresses and keys from CurrentSettings, adds a body where it has a record to send, and passes
 * the request to Exchange, the one place that reaches the network. Start and Exchange share the
 * connection flag: the first sets it, the second obeys and clears it. The functions that judge or
 * read an answer work on its text alone and need no instance.
 */
#include "game/backend/Parse.h"

#include <locale>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"

namespace floemark {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Platform;
using engine::Task;

void Parse::Awake() {
    Instance = this;
    const engine::GameConfig& c = Platform::config();
    AppKey = c.applicationId;
    MasterKey = c.restKey;
    ServerIP = c.playersUrl;
    ServerIPStatistic = c.statisticsUrl;
    StatisticID = c.statisticsId;
    // Numbers and dates on the main thread are written and read the same everywhere.
    std::locale::global(std::locale::classic());
}

void Parse::Start() {
    // Without a configured server there is nobody to talk to: the game plays on the
    // device's profile alone.
    isInternetAvailable = Platform::device().IsNetworkReachable() && Platform::config().hasServer();
}

void Parse::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake by now, and it must not be
    // cleared from under that one.
    if (Instance == this) Instance = nullptr;
}

Parse::Settings Parse::CurrentSettings() {
    // The values go into Settings by position, so both lists must follow the order of its fields.
    // Falling back to the configuration lets the static operations work while no component exists.
    if (Instance)
        return {Instance->AppKey, Instance->MasterKey, Instance->ServerIP, Instance->ServerIPStatistic,
                Instance->StatisticID};
    const engine::GameConfig& c = Platform::config();
    return {c.applicationId, c.restKey, c.playersUrl, c.statisticsUrl, c.statisticsId};
}

HttpRequest Parse::Request::GetHttpRequestMessage(std::string_view method, std::string path) {
    HttpRequest r;
    // Anything but an exact "POST" or "PUT" becomes a GET.
    r.method = method == "POST" ? HttpMethod::Post : method == "PUT" ? HttpMethod::Put : HttpMethod::Get;
    r.url = std::move(path);
    Settings s = CurrentSettings();
    r.headers = {{"X-Parse-Application-Id", s.appKey}, {"X-Parse-REST-API-Key", s.restKey}};
    return r;
}

Task<std::string> Parse::Exchange(HttpRequest request) {
    if (!isInternetAvailable || request.url.empty()) return Task<std::string>::Done("[]");
    // The answer is read where it arrives, so a fire-and-forget update clears the flag
    // on a failed connection too.
    return Platform::http().Send(std::move(request)).Then([](const HttpResponse& r) -> std::string {
        // Other failures also yield "[]" but leave the flag alone, so the next operation is still
        // tried.
        if (r.error == engine::HttpError::ConnectFailed) isInternetAvailable = false;
        return r.ok() ? r.body : std::string("[]");
    });
}

Task<std::string> Parse::Request::Get(std::string_view command) {
    return Exchange(GetHttpRequestMessage("GET", CurrentSettings().players + std::string(command)));
}

Task<std::string> Parse::Request::Send(const PlayerRecord& objectToSend) {
    HttpRequest r = GetHttpRequestMessage("POST", CurrentSettings().players);
    r.body = engine::RecordJson::Write(objectToSend);
    return Exchange(std::move(r));
}

Task<std::string> Parse::Request::Update(const PlayerRecord& objectToUpdate, std::string_view command) {
    HttpRequest r = GetHttpRequestMessage("PUT", CurrentSettings().players + "/" + std::string(command));
    r.body = engine::RecordJson::Write(objectToUpdate);
    return Exchange(std::move(r));
}

Task<std::string> Parse::GetVersion() {
    Settings s = CurrentSettings();
    // Checked before the url is built: with "/" and the query appended it would no longer be
    // empty, and Exchange would send it.
    if (s.statistics.empty()) return Task<std::string>::Done("[]");
    return Exchange(Request::GetHttpRequestMessage("GET", s.statistics + "/" + s.statisticId + "?keys=version"));
}

namespace {
// The last argument turns exceptions off: bad text gives a discarded value, which is neither an
// object nor an array, and the callers' type checks rely on that.
nlohmann::json ParsedAnswer(std::string_view answer) {
    return nlohmann::json::parse(answer.begin(), answer.end(), nullptr, false);
}
}  // namespace

bool Parse::IsEmptyAnswer(std::string_view answer) {
    if (answer.empty() || answer == "[]") return true;
    auto j = ParsedAnswer(answer);
    if (j.is_array()) return j.empty();
    // Text that is no JSON, such as a web page, ends here and counts as not empty.
    if (!j.is_object()) return false;
    auto results = j.find("results");
    return results != j.end() && results->is_array() && results->empty();
}

bool Parse::IsNoMatch(std::string_view answer) {
    auto j = ParsedAnswer(answer);
    if (!j.is_object()) return false;
    auto results = j.find("results");
    return results != j.end() && results->is_array() && results->empty();
}

void Parse::FromParseResponseToJson(std::string_view _json, PlayerRecord& _class) {
    auto j = ParsedAnswer(_json);
    if (!j.is_object()) return;
    const nlohmann::json* record = &j;
    // The presence of "results" alone decides the shape: with it the answer is a query's, without
    // it the object itself is the record. The pointer aims into j, which therefore has to live
    // until the record is written out below.
    if (auto results = j.find("results"); results != j.end()) {
        // A query's answer: one record, or none to take.
        if (!results->is_array() || results->size() != 1) return;
        record = &(*results)[0];
    }
    if (!record->is_object()) return;
    // RecordJson reads text, so the record is serialised again. The replace handler substitutes
    // invalid UTF-8, where the default one would throw.
    engine::RecordJson::Read(record->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), _class);
}

}  // namespace floemark
