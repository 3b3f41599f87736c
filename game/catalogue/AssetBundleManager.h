#pragma once
// Runs the game's downloads of remote asset archives. Each transfer is a waiting routine of
// this single-instance component, resumed once per frame on the main thread after the engine
// has taken in what its network thread moved (engine::HttpClient, polled in the frame's clock
// phase), so progress and result callbacks run on the main thread, once per frame, in any
// order among several transfers. A transfer ends with the component (its request is cancelled and its
// temporary file removed); there is no retry and no time limit beyond the HTTP client's stall
// timeout.
//
// Bodies go either to memory (small files) or, when a destination file is given, straight to
// a temporary file beside it that is renamed onto it only once the whole body arrived; a
// large archive is never held in memory and a failed transfer leaves no file behind.

#include "game/catalogue/DownloadFailure.h"
#include "game/common/Singleton.h"

#include "engine/routine/RoutineRunner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game {

class AssetBundleManager : public Singleton<AssetBundleManager> {
public:
    // What a successful transfer received: the body in memory, or the file it was written to.
    struct Received {
        std::vector<uint8_t> bytes;                              // memory transfers
        std::filesystem::path file;                              // file transfers: the destination, complete
        DownloadFailure failure = DownloadFailure::NoConnection; // failed transfers: why
    };
    using ResultCallback = std::function<void(bool success, const Received& received)>;
    using ProgressCallback = std::function<void(float progress)>; // 0..1

    // Starts a GET of `url` as a routine of this component; it runs at once up to its first
    // frame wait. Logs "StartDownload At: <url>" and the progress of every frame. `onResult`
    // gets (false, why) for a network error, an HTTP error status or a body that could not be
    // written, right after a last progress of what had arrived, else (true, the body or the
    // written file). Either callback may be empty.
    engine::RoutineHandle StartDownloadAsset(std::string url, ResultCallback onResult, ProgressCallback onUpdate,
                                             std::filesystem::path destinationFile = {});

private:
    engine::Routine DownloadAsset(std::string url, ResultCallback onResult, ProgressCallback onUpdate,
                                  std::filesystem::path destinationFile);
};

} // namespace game
