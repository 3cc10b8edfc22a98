// The one component that talks to the backend server over its REST protocol. Every
// operation runs in the background and yields the answer's body as text, or "[]" when
// the exchange failed; no failure reaches a caller as an error. A failure to connect
// clears `isInternetAvailable`, after which every operation yields "[]" at once without
// sending anything, until the next start of the scene sets it from the reachability.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/platform/Http.h"
#include "game/record/Player.h"

namespace floemark {

class Parse : public engine::Component {
public:
    static inline Parse* Instance = nullptr;

    // The server's settings, from the build's configuration file. MasterKey holds the
    // REST key the game is given (never the server's master key).
    std::string AppKey;
    std::string MasterKey;
    std::string ServerIP;
    std::string ServerIPStatistic;
    std::string StatisticID;

    // Process-wide: outlives scene reloads; written by workers, read by the main thread.
    static inline std::atomic<bool> isInternetAvailable{true};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    class Request {
    public:
        // GET of the players' URL followed directly by `command` (a query).
        static engine::Task<std::string> Get(std::string_view command);
        // POST of the record's text to the players' URL.
        static engine::Task<std::string> Send(const PlayerRecord& objectToSend);
        // PUT of the record's text to the players' URL + "/" + `command` (its objectId).
        static engine::Task<std::string> Update(const PlayerRecord& objectToUpdate, std::string_view command);
        // A request of `method` ("GET", "POST" or "PUT") to `path` with the two headers.
        static engine::HttpRequest GetHttpRequestMessage(std::string_view method, std::string path);
    };

    // GET of the statistics object's version.
    static engine::Task<std::string> GetVersion();

    // Overwrites `_class` from an answer read as JSON: a query's {"results":[ record ]}
    // with exactly one record, or one record object on its own (a creation's answer).
    // Anything else (no record, several, text that is no JSON) leaves it unchanged. The
    // answer's texts are only ever values: a name that looks like brackets or braces
    // steers nothing.
    static void FromParseResponseToJson(std::string_view _json, PlayerRecord& _class);

    // An answer with no data in it: the failed exchange's "[]", an empty body, or a query
    // whose results are empty. Judged from the answer's JSON, never from text inside it.
    static bool IsEmptyAnswer(std::string_view answer);
    // The server's answer to a query that matched nothing: {"results":[]}. A failed
    // exchange ("[]") or any other answer is not.
    static bool IsNoMatch(std::string_view answer);

private:
    struct Settings {
        std::string appKey, restKey, players, statistics, statisticId;
    };
    static Settings CurrentSettings();
    static engine::Task<std::string> Exchange(engine::HttpRequest request);
};

}  // namespace floemark
