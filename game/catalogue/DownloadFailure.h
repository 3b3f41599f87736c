#pragma once
// Why a song's download failed, in the terms the loading popup tells the player.

namespace game {

enum class DownloadFailure {
    NoConnection, // no answer, or the transfer broke off
    ServerError,  // the server answered with an error, or the song's record is unusable
    NoSpace,      // the archive could not be kept on this device
};

} // namespace game
