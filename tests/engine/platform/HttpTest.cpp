// The HTTP client against a loopback server that records what arrives: the request on the
// wire, answers of any status, failures told apart, and results awaited by routines.
#include <gtest/gtest.h>

#include <fstream>

#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/NullHttp.h"
#include "engine/platform/Platform.h"
#include "support/TestWorld.h"

using namespace engine;
using platform_test::LoopbackServer;

namespace {

// Turns an asynchronous request into a blocking one. WaitIdle returns once the client has no work
// left, so the task must be ready by then; a request that could hang needs a time limit on the
// client first.
HttpResponse Await(Http& http, Task<HttpResponse> task) {
    http.WaitIdle();
    EXPECT_TRUE(task.Ready());
    return task.Result();
}

TEST(HttpEncoding, ComponentsEncodeAllButUnreservedAndUrlsOnlyWhatTheyCannotCarry) {
    // The é is two bytes in UTF-8, C3 A9, and each byte gets its own escape.
    EXPECT_EQ(Http::EncodeComponent(R"({"deviceId":"a b+c&d=é"})"),
              "%7B%22deviceId%22%3A%22a%20b%2Bc%26d%3D%C3%A9%22%7D");
    EXPECT_EQ(Http::EncodeComponent("AZaz09-._~"), "AZaz09-._~");
    // EncodeUrl keeps the characters that give a URL its structure. A percent sign followed by two
    // hex digits counts as an escape already made and stays, while a lone one, as in "100%",
    // becomes %25.
    struct Case {
        const char* url;
        const char* sent;
    } cases[] = {
        {R"(http://h/classes/Player?where={"deviceId":"a b"})",
         "http://h/classes/Player?where=%7B%22deviceId%22:%22a%20b%22%7D"},
        {"http://h/p?keys=nickname,level&order=-level&limit=1000",
         "http://h/p?keys=nickname,level&order=-level&limit=1000"},
        {"http://[::1]:8080/a/b;c?x=$1&y=(2)*!'@#frag", "http://[::1]:8080/a/b;c?x=$1&y=(2)*!'@#frag"},
        {"http://h/ü|^`<>\\", "http://h/%C3%BC%7C%5E%60%3C%3E%5C"},
        {"http://h/already%20done%7B", "http://h/already%20done%7B"},
        {"http://h/100%", "http://h/100%25"},
        {"http://h/tab\there", "http://h/tab%09here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::EncodeUrl(c.url), c.sent) << c.url;
        // Encoding must be repeatable: "100%" turns into "100%25", and the second pass finds a
        // complete escape there and leaves it. Otherwise a URL encoded by the caller would be
        // changed on sending.
        EXPECT_EQ(Http::EncodeUrl(Http::EncodeUrl(c.url)), c.sent) << "twice: " << c.url;
    }
}

TEST(HttpSafety, PlainHttpGoesOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/parse/classes/Player", true},
        {"HTTPS://Example.org:8443/parse", true},
        {"http://127.0.0.1:1337/parse/classes/Player", true},
        {"http://127.8.9.10/parse", true},
        {"http://localhost:8080/parse", true},
        {"http://LOCALHOST/parse", true},
        {"http://[::1]:8080/parse", true},
        {"http://example.org/parse/classes/Player", false},
        {"http://192.168.1.20:1337/parse", false},
        {"http://10.0.0.1/parse", false},
        {"http://0.0.0.0:1337/parse", false},
        {"http://127.evil.example/parse", false},
        {"http://localhost.example.org/parse", false},
        {"http://127.0.0.1@example.org/parse", false},
        {"http://example.org\\@127.0.0.1/parse", false},
        {"http://example.org%2f@127.0.0.1/", false},
        {"http://[::2]/parse", false},
        {"ftp://127.0.0.1/parse", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/parse", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto why = Http::RefusedUrl(c.url);
        // RefusedUrl returns the reason for a refusal, so an empty optional means the URL may be
        // used.
        EXPECT_EQ(!why.has_value(), c.allowed) << c.url << ": " << why.value_or("");
    }
    const auto plain = Http::RefusedUrl("http://example.org/parse");
    ASSERT_TRUE(plain.has_value());
    EXPECT_NE(plain->find("plain HTTP to example.org"), std::string::npos) << *plain;
    EXPECT_NE(plain->find("HTTPS"), std::string::npos) << *plain;
}

TEST(HttpSafety, APlainRequestToAnAddressThatIsNotLoopbackIsNeverSent) {
    // 0.0.0.0 reaches this machine's listeners all the same, but is no loopback address:
    // a client that sent plain HTTP there would send it anywhere.
    LoopbackServer server;
    CurlHttp http;
    const std::string url = "http://0.0.0.0:" + std::to_string(server.port()) + "/parse";
    HttpResponse r = Await(http, http.Get(url));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, HttpError::Other);
    EXPECT_NE(r.errorText.find("plain HTTP"), std::string::npos) << r.errorText;
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent";
    // The same client then reaches the same server, which shows that the empty request list above
    // came from the refusal and not from a server that was down.
    EXPECT_TRUE(Await(http, http.Get(server.Url("/parse"))).ok()) << "the loopback address is answered";
}

TEST(Http, SendsMethodEncodedUrlHeadersAndJsonBodyAsTheyAre) {
    struct Case {
        HttpMethod method;
        const char* word;
        bool body;
    } cases[] = {{HttpMethod::Get, "GET", false}, {HttpMethod::Post, "POST", true}, {HttpMethod::Put, "PUT", true}};
    for (const Case& c : cases) {
        // A new server and client for each method keep the count of recorded requests at one.
        LoopbackServer server;
        CurlHttp http;
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url(R"(/parse/classes/Player?where={"deviceId":"d 1"})");
        request.headers = {{"X-Parse-Application-Id", "app"}, {"X-Parse-REST-API-Key", "rest key"}};
        // The non-ASCII letter, the escaped quotes and the 0.0 must arrive byte for byte. A client
        // that parsed and rewrote the JSON could change them.
        const std::string body = R"({"nickname":"Zoë \"Z\"","levelendless":0.0})";
        if (c.body) request.body = body;
        HttpResponse r = Await(http, http.Send(request));
        ASSERT_TRUE(r.ok()) << r.errorText;
        EXPECT_EQ(r.status, 200);
        auto got = server.requests();
        ASSERT_EQ(got.size(), 1u) << c.word;
        EXPECT_EQ(got[0].requestLine,
                  std::string(c.word) + " /parse/classes/Player?where=%7B%22deviceId%22:%22d%201%22%7D HTTP/1.1");
        EXPECT_EQ(got[0].Header("X-Parse-Application-Id"), "app");
        EXPECT_EQ(got[0].Header("X-Parse-REST-API-Key"), "rest key");
        if (c.body) {
            EXPECT_EQ(got[0].Header("Content-Type"), "application/json") << c.word;
            EXPECT_EQ(got[0].body, body);
            // The body has to go out at once. An Expect header would ask the server for permission
            // first and delay the request.
            EXPECT_EQ(got[0].Header("Expect"), "<missing>");
        } else {
            EXPECT_EQ(got[0].Header("Content-Type"), "<missing>");
            EXPECT_EQ(got[0].body, "");
        }
    }
}

TEST(Http, AnErrorStatusIsAnAnswerWithItsWholeBody) {
    const std::string body = R"({"code":101,"error":"Object not found."})";
    LoopbackServer server(LoopbackServer::Behaviour::Answer, 404, body);
    CurlHttp http;
    HttpResponse r = Await(http, http.Get(server.Url("/parse/classes/Player/nope")));
    // ok() says that an answer arrived, not that the status was a success, so callers have to look
    // at the status too.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.error, HttpError::None);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, body);
}

// ConnectFailed is kept for the case where nobody listens. A connection that opens and then
// breaks, a silent server, an unsupported scheme and a malformed header are all Other.
TEST(Http, ARefusedConnectionIsToldApartFromOtherFailures) {
    CurlHttp http;
    HttpResponse refused =
        Await(http, http.Get("http://127.0.0.1:" + std::to_string(platform_test::ClosedPort()) + "/x"));
    EXPECT_EQ(refused.error, HttpError::ConnectFailed) << refused.errorText;
    EXPECT_EQ(refused.status, 0);

    LoopbackServer hangsUp(LoopbackServer::Behaviour::CloseWithoutAnswer);
    HttpResponse broken = Await(http, http.Get(hangsUp.Url("/x")));
    EXPECT_EQ(broken.error, HttpError::Other) << broken.errorText;

    LoopbackServer silent(LoopbackServer::Behaviour::NeverAnswer);
    // The limit has to be set before the request. Without it Await would block for as long as the
    // client's default allows.
    http.SetTimeout(std::chrono::milliseconds(200));
    HttpResponse late = Await(http, http.Get(silent.Url("/x")));
    EXPECT_EQ(late.error, HttpError::Other) << late.errorText;

    HttpResponse scheme = Await(http, http.Get("ftp://127.0.0.1/x"));
    EXPECT_EQ(scheme.error, HttpError::Other);
    // The line break inside the value would start a second header on the wire. hangsUp has already
    // recorded the request for "broken", so a count of one means this one never left.
    HttpRequest injected{HttpMethod::Get, hangsUp.Url("/x"), {{"X-Parse-REST-API-Key", "k\r\nX-Evil: 1"}}, {}};
    EXPECT_EQ(Await(http, http.Send(injected)).error, HttpError::Other);
    EXPECT_EQ(hangsUp.requests().size(), 1u) << "a malformed header must not be sent";
}

TEST(Http, TheGamesClientGivesUpOnASilentServerAfterTheConfiguredLimit) {
    LoopbackServer silent(LoopbackServer::Behaviour::NeverAnswer);
    platform_test::TempDir dir;
    // The file must be complete before SetUp, which builds the shared client from it: 0.3 seconds
    // becomes its limit. Reset at the end keeps that client from reaching later tests.
    std::ofstream(dir / "floemark.json") << R"({"requestTimeoutSeconds": 0.3})";
    Platform::SetUp({dir / "data", dir / "floemark.json", true});
    HttpResponse late = Await(Platform::http(), Platform::http().Get(silent.Url("/x")));
    EXPECT_EQ(late.error, HttpError::Other) << late.errorText;
    EXPECT_EQ(late.status, 0);
    Platform::Reset();
}

TEST(Http, AnAnswerLargerThanTheCapFailsAndOneAtTheCapComesWhole) {
    struct Case {
        size_t size;
        bool whole;
    };
    // The cap is inclusive. One byte more makes the request fail with an empty body, so a caller
    // never takes a truncated answer for a whole one.
    for (Case c : {Case{Http::kMaxBodyBytes, true}, Case{Http::kMaxBodyBytes + 1, false}}) {
        LoopbackServer server(LoopbackServer::Behaviour::Answer, 200, std::string(c.size, 'x'));
        CurlHttp http;
        HttpResponse r = Await(http, http.Get(server.Url("/big")));
        EXPECT_EQ(r.ok(), c.whole) << c.size << ": " << r.errorText;
        EXPECT_EQ(r.body.size(), c.whole ? c.size : 0u) << c.size;
    }
}

TEST(Http, ErrorTextsNeverCarryHeadersOrBodies) {
    CurlHttp http;
    // The header value and the body both contain "secret", so one search of the error text covers
    // them.
    HttpRequest r{HttpMethod::Post,
                  "http://127.0.0.1:" + std::to_string(platform_test::ClosedPort()) + "/x",
                  {{"X-Parse-REST-API-Key", "secret-rest-key"}},
                  std::string("{\"secret\":\"body\"}")};
    HttpResponse answer = Await(http, http.Send(r));
    EXPECT_EQ(answer.error, HttpError::ConnectFailed);
    EXPECT_EQ(answer.errorText.find("secret"), std::string::npos) << answer.errorText;
}

TEST(Http, DestroyingTheClientCancelsARequestThatWouldWaitForever) {
    LoopbackServer silent(LoopbackServer::Behaviour::NeverAnswer);
    // Declared outside the block so that the task outlives its client. The client's destructor has
    // to complete it with an error, or a routine awaiting it would never go on.
    Task<HttpResponse> pending;
    {
        CurlHttp http;
        pending = http.Get(silent.Url("/x"));
        while (silent.requests().empty()) std::this_thread::yield();  // the request is on the wire
    }
    ASSERT_TRUE(pending.Ready());
    EXPECT_EQ(pending.Result().error, HttpError::Other);
}

TEST(Http, NullClientAnswersAtOnceAsNotConnected) {
    NullHttp http;
    auto t = http.Post("http://127.0.0.1:1/x", {}, "{}");
    // There is no WaitIdle here: the task must be ready as soon as Post returns.
    ASSERT_TRUE(t.Ready());
    EXPECT_EQ(t.Result().error, HttpError::ConnectFailed);
}

struct Fetcher : Component {
    Http* http = nullptr;
    std::string url;
    std::optional<HttpResponse> got;
    bool resumedOnMainThread = false;
    // Set when the component is constructed, which happens on the test's own thread. The routine
    // compares against it after it resumes.
    std::thread::id mainThread = std::this_thread::get_id();

    Routine FetchRoutine() {
        HttpResponse r = co_await http->Get(url);
        resumedOnMainThread = std::this_thread::get_id() == mainThread;
        got = std::move(r);
    }
};

TEST(Http, ARoutineAwaitsTheAnswerAndResumesOnTheMainThreadInAFrame) {
    LoopbackServer server(LoopbackServer::Behaviour::Answer, 201, R"({"objectId":"abcde"})");
    // Declared before the world and so destroyed after it, which keeps the component's pointer to
    // the client valid.
    CurlHttp http;
    testing_support::TestWorld w;
    auto& f = w.scene.CreateObject("fetcher").AddComponent<Fetcher>();
    f.http = &http;
    f.url = server.Url("/parse/classes/Player");
    f.StartRoutine(f.FetchRoutine());
    http.WaitIdle();  // the answer is in; unless it came before the wait began, the routine has not seen it
    // One frame is enough for a routine whose answer is in to resume and fill in got.
    w.Step();
    ASSERT_TRUE(f.got);
    EXPECT_TRUE(f.resumedOnMainThread);
    EXPECT_EQ(f.got->status, 201);
    EXPECT_EQ(f.got->body, R"({"objectId":"abcde"})");
}

}  // namespace
