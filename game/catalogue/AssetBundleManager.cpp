/*
 * Downloads one URL per routine, reporting progress each frame until the request is done and then
 * a single result. StartDownloadAsset launches the DownloadAsset coroutine; a failure is mapped to
 * a DownloadFailure, and a success carries either the body or the file path.
 */
#include "game/catalogue/AssetBundleManager.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <iterator>

namespace game {
namespace {

// A progress line, formatted without allocating.
void LogProgress(float progress) {
    // format_to_n writes at most 48 characters and adds no terminator, hence the view with a
    // length measured from the returned end.
    char line[48];
    auto end = fmt::format_to_n(line, sizeof line, "DownloadAsset progress: {:.3f}", progress).out;
    engine::Log::Write(engine::LogLevel::Info, std::string_view(line, static_cast<size_t>(std::distance(line, end))));
}

DownloadFailure FailureOf(engine::HttpResult result) {
    switch (result) {
    case engine::HttpResult::HttpError:
    case engine::HttpResult::BadResponse: return DownloadFailure::ServerError;
    case engine::HttpResult::StorageError: return DownloadFailure::NoSpace;
    // Results not named above, success included, land here, so this is asked only after a failure
    // is certain.
    default: return DownloadFailure::NoConnection;
    }
}

} // namespace

engine::RoutineHandle AssetBundleManager::StartDownloadAsset(std::string url, ResultCallback onResult,
                                                             ProgressCallback onUpdate,
                                                             std::filesystem::path destinationFile) {
    return engine::StartRoutine(
        *this, DownloadAsset(std::move(url), std::move(onResult), std::move(onUpdate), std::move(destinationFile)));
}

// Parameters are taken by value because the routine outlives the call: they live in the coroutine
// frame across frame waits, where references could dangle.
engine::Routine AssetBundleManager::DownloadAsset(std::string url, ResultCallback onResult, ProgressCallback onUpdate,
                                                  std::filesystem::path destinationFile) {
    engine::Log::Info("StartDownload At: {}", url);
    // Released when the routine ends, however it ends: finished, or stopped with this component.
    engine::HttpRequest request = engine::Http().Get(url, {destinationFile});
    int loggedTenth = -1; // progress is logged once per tenth reached, not every frame
    while (!request.IsDone()) {
        float progress = request.Progress();
        // Truncation gives the tenth: 0.37 becomes 3 and is logged only if 3 was not reached
        // before. Starting from -1 lets tenth 0 be logged too.
        const int tenth = static_cast<int>(progress * 10.0f);
        if (tenth > loggedTenth) {
            loggedTenth = tenth;
            LogProgress(progress);
        }
        if (onUpdate) onUpdate(progress);
        co_await engine::WaitNextFrame();
    }
    if (request.Result() != engine::HttpResult::Success) {
        engine::Log::Error("AssetBundleManager > DownloadAsset_WWW : Failed to download asset {}: {}", url,
                           request.Error());
        Received failed;
        failed.failure = FailureOf(request.Result());
        if (onUpdate) onUpdate(request.Progress()); // what arrived before it broke off
        if (onResult) onResult(false, failed);
        co_return;
    }
    Received received;
    if (destinationFile.empty())
        received.bytes = request.Body();
    else
        received.file = std::move(destinationFile);
    // The body has been taken by now, so the request is let go before onResult runs.
    request.Release();
    if (onResult) onResult(true, received);
}

} // namespace game
