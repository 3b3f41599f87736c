/*
 * Turns an audio buffer into an MP3 by running the lame program on a scratch WAV. Encode writes
 * the WAV, waits for the program and commits its temporary output once it has succeeded.
 */
#include "tools/content/Mp3Encoder.h"

#include "engine/core/Log.h"
#include "tools/content/FileOutput.h"
#include "tools/content/WavWriter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <vector>

extern char** environ;

namespace content {
namespace {

using engine::Log;

// Runs a program with arguments, no shell involved; returns its exit status, -1 if it could
// not be started.
int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers refer to the strings in `arguments`, which live until the child has been waited
    // for.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and counts as -1, a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

Mp3Encoder::Mp3Encoder(std::string lamePath, int kbps) : lamePath_(std::move(lamePath)), kbps_(kbps) {}

bool Mp3Encoder::Encode(const AudioBuffer& audio, const std::filesystem::path& path) const {
    std::filesystem::path scratch = path;
    scratch += ".wav.tmp";
    if (!WavWriter::WriteDirect(audio, scratch)) return false;
    int status = Run({lamePath_, "--quiet", "--noreplaygain", "-b", std::to_string(kbps_), scratch.string(),
                      FileOutput::Temporary(path).string()});
    // The scratch file goes before the status is checked, so a failed encoding does not leave it
    // behind either.
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (status != 0) {
        Log::Error("content: {} failed on {} (exit status {})", lamePath_, path.string(), status);
        return false;
    }
    return FileOutput::Commit(path);
}

} // namespace content
