// The browser's HttpNetwork: every transfer is a fetch() of the page, whose body is read as a
// stream and written chunk by chunk into the job (the .part file in the page's file system,
// or memory). The browser moves the bytes; its callbacks run on the main thread between
// frames, so the "lock" of ReadShared has nothing to guard. Results match the desktop's:
// a rejected fetch or a broken-off body is a transport failure, a status outside 200..299
// ends at once as that status, a body the browser's storage has no room for is a storage
// failure ("not enough space" to the player).
#include "engine/net/HttpNetwork.h"

#include "engine/net/HttpClient.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// The running fetches by number; a job leaves when it ends or is cancelled, and a callback
// of a fetch that left is ignored.
std::unordered_map<int, std::shared_ptr<HttpJob>>& Running() {
    static std::unordered_map<int, std::shared_ptr<HttpJob>> running;
    return running;
}

int FetchNumber(const HttpJob& job) { return static_cast<int>(reinterpret_cast<intptr_t>(job.Handle())); }

HttpJob* Find(int fetch) {
    auto at = Running().find(fetch);
    return at == Running().end() ? nullptr : at->second.get();
}

// A fetch that was rejected or whose body broke off says nothing more of why (a redirect loop
// or a redirect the browser refused look the same): a connection fault. The job itself tells
// a body over the limit, an invalid Content-Length and a body short of it.
void EndFetch(int fetch, long status, std::string why) {
    auto at = Running().find(fetch);
    if (at == Running().end()) return;
    std::shared_ptr<HttpJob> job = std::move(at->second);
    Running().erase(at);
    const TransferFault fault = why.empty() ? TransferFault::None : TransferFault::Connection;
    job->End(status, fault, std::move(why));
    job->PublishEnd();
}

// Starts fetch `number` of `url` (the page's fetch(), not to be shadowed by the number's
// name); its callbacks are the beatroad_fetch_* functions. Module.beatroadFetches holds each
// fetch's AbortController while it runs.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, StartFetch, (int number, const char* urlText), {
    const url = UTF8ToString(urlText);
    const fetches = Module.beatroadFetches || (Module.beatroadFetches = new Map());
    const controller = new AbortController();
    fetches.set(number, controller);
    const running = () => fetches.get(number) === controller;
    const withText = (text, use) => {
        const bytes = new TextEncoder().encode(text);
        const at = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, at);
        HEAPU8[at + bytes.length] = 0;
        try { use(at); } finally { _free(at); }
    };
    const end = (status, why) => {
        if (!running()) return;
        fetches.delete(number);
        withText(why, (at) => _beatroad_fetch_end(number, status, at));
    };
    // Room left in the origin's storage, where a downloaded file ends up.
    const room = (navigator.storage && navigator.storage.estimate)
        ? navigator.storage.estimate().then((e) => e.quota - e.usage, () => Infinity) : Promise.resolve(Infinity);
    (async () => {
        // Nothing reaches the job before Prepare has returned and HttpNetwork::Start holds it.
        await null;
        let response;
        try {
            response = await globalThis.fetch(url, {signal: controller.signal, cache: 'no-cache'});
        } catch (e) {
            end(0, 'fetch failed: ' + e.message);
            return;
        }
        if (!running()) return;
        // -1: no length given; -2: a length that is no whole number of bytes.
        const header = response.headers.get('Content-Length');
        const given = header === null ? NaN : Number(header);
        const length = header === null ? -1 : header.trim() !== "" && Number.isSafeInteger(given) && given >= 0 ? given : -2;
        if (!response.ok) {
            controller.abort();
            end(response.status, "");
            return;
        }
        // The job judges the length first: one over its limit is the server's fault, not a
        // lack of room here.
        if (!_beatroad_fetch_headers(number, length)) {
            controller.abort();
            end(response.status, "");
            return;
        }
        if (length > 0) {
            const free = await room;
            if (!running()) return;
            if (length > free) {
                controller.abort();
                withText('not enough space in the browser storage: ' + length + ' bytes needed, ' + free + ' free',
                         (at) => _beatroad_fetch_storage_error(number, at));
                end(response.status, "");
                return;
            }
        }
        try {
            const reader = response.body.getReader();
            for (;;) {
                const chunk = await reader.read();
                if (!running()) return;
                if (chunk.done) break;
                const at = _malloc(chunk.value.length);
                HEAPU8.set(chunk.value, at);
                const taken = _beatroad_fetch_body(number, at, chunk.value.length);
                _free(at);
                if (taken !== chunk.value.length) {
                    controller.abort();
                    end(response.status, "");
                    return;
                }
            }
        } catch (e) {
            end(response.status, 'the body broke off: ' + e.message);
            return;
        }
        end(response.status, "");
    })();
});

EM_JS(void, AbortFetch, (int number), {
    const fetches = Module.beatroadFetches;
    const controller = fetches && fetches.get(number);
    if (!controller) return;
    fetches.delete(number);
    controller.abort();
});
// clang-format on

} // namespace

extern "C" {

// 1 when the job takes a body of this length, 0 when it does not (the reason is in the job).
EMSCRIPTEN_KEEPALIVE int beatroad_fetch_headers(int fetch, double contentLength) {
    HttpJob* job = Find(fetch);
    if (!job) return 0;
    job->SetContentLength(static_cast<int64_t>(contentLength));
    job->Publish();
    return job->TakesBody() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int beatroad_fetch_body(int fetch, const char* data, int size) {
    HttpJob* job = Find(fetch);
    if (!job) return 0;
    const size_t taken = job->WriteBody(data, static_cast<size_t>(size));
    job->Publish();
    return static_cast<int>(taken);
}

EMSCRIPTEN_KEEPALIVE void beatroad_fetch_storage_error(int fetch, const char* why) {
    if (HttpJob* job = Find(fetch)) job->FailStorage(why);
}

EMSCRIPTEN_KEEPALIVE void beatroad_fetch_end(int fetch, int status, const char* why) { EndFetch(fetch, status, why); }

} // extern "C"

bool HttpJob::Prepare(const std::string& url, const HttpClientSettings&) {
    static int lastFetch = 0;
    const int fetch = ++lastFetch;
    handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(fetch));
    StartFetch(fetch, url.c_str());
    return true;
}

void HttpJob::ReleaseHandle() { AbortFetch(FetchNumber(*this)); }

struct HttpNetwork::State {
    std::vector<int> started; // this network's fetches, to drop when it goes
};

HttpNetwork::HttpNetwork() : state_(std::make_unique<State>()) {}

HttpNetwork::~HttpNetwork() {
    for (int fetch : state_->started) {
        auto at = Running().find(fetch);
        if (at == Running().end()) continue;
        at->second->Release();
        Running().erase(at);
    }
}

// The fetch began in Prepare; its callbacks come no earlier than the next turn of the
// browser's event loop, when the job is already here.
void HttpNetwork::Start(std::shared_ptr<HttpJob> job) {
    const int fetch = FetchNumber(*job);
    std::erase_if(state_->started, [](int each) { return !Running().contains(each); });
    state_->started.push_back(fetch);
    Running().emplace(fetch, std::move(job));
}

void HttpNetwork::Cancel(HttpJob& job) {
    job.cancelled = true;
    auto at = Running().find(FetchNumber(job));
    if (at == Running().end()) return;
    std::shared_ptr<HttpJob> held = std::move(at->second);
    Running().erase(at);
    held->Release();
}

void HttpNetwork::BeginRead() {}
void HttpNetwork::EndRead() {}

void HttpNetwork::WaitForChange(std::chrono::milliseconds) {}

} // namespace engine
