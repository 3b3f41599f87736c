/*
 * Picks a stretch of a song and cuts it into a short mono clip. Choose works from the timing alone
 * and returns a Stretch; Write takes that stretch, reads the built music, mixes, fades and encodes
 * it, then stores the stretch as JSON, which FromJson can load again. The JSON is written last,
 * after the clip has passed its size limit.
 */
#include "tools/content/PreviewClip.h"

#include "engine/core/Log.h"
#include "tools/content/DecodedMusic.h"
#include "tools/content/FileOutput.h"
#include "tools/content/Mp3Encoder.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongJob.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Log;

nlohmann::json PreviewClip::Stretch::ToJson() const {
    return {{"nameJson", nameJson}, {"start", start}, {"seconds", seconds}};
}

std::optional<PreviewClip::Stretch> PreviewClip::Stretch::FromJson(const nlohmann::json& root) {
    // Types are tested before any get, so malformed JSON fields give nullopt instead of an
    // exception. Ranges are not checked.
    if (!root.is_object() || !root.contains("nameJson") || !root["nameJson"].is_string() || !root.contains("start") ||
        !root["start"].is_number() || !root.contains("seconds") || !root["seconds"].is_number())
        return std::nullopt;
    return Stretch{root["nameJson"].get<std::string>(), root["start"].get<double>(), root["seconds"].get<double>()};
}

PreviewClip::Stretch PreviewClip::Choose(const std::string& nameJson, const SongTiming& timing) {
    const SongForm form(timing);
    int first = -1;
    for (int bar = 0; bar < form.Bars() && first < 0; ++bar)
        if (form.SectionOf(bar) == SongForm::Section::Chorus) first = bar;
    const bool chorus = first >= 0;
    if (!chorus) first = std::min(timing.FirstNoteBar(), std::max(0, form.Bars() - 1));
    // Bars of 2 s give 7, or 14 s of music. The 1e-9 keeps bars of 1.875 s at 8 when the division
    // lands just under it. A bar longer than the limit still counts as one and is shortened below.
    const int fitting = std::max(1, static_cast<int>(std::floor(kLongestSeconds / timing.BarSeconds() + 1e-9)));
    int bars = 0;
    while (bars < fitting && first + bars < form.Bars() &&
           (!chorus || form.SectionOf(first + bars) == SongForm::Section::Chorus))
        ++bars;
    const double start = timing.BarStart(first);
    const double seconds =
        std::min({std::max(bars, 1) * timing.BarSeconds(), kLongestSeconds, timing.MusicSeconds() - start});
    return {nameJson, start, seconds};
}

bool PreviewClip::Write(const std::filesystem::path& generatedDir, const Stretch& stretch,
                        const std::string& lamePath) {
    const std::string& name = stretch.nameJson;
    std::optional<AudioBuffer> music = DecodedMusic::Read(SongJob::MusicPath(generatedDir, name));
    if (!music) return false;
    // Clamped first, so that the unsigned subtraction on the next line cannot wrap.
    const size_t from = std::min(AudioBuffer::FramesFor(stretch.start), music->Frames());
    const size_t frames = std::min(AudioBuffer::FramesFor(stretch.seconds), music->Frames() - from);
    if (frames == 0) {
        Log::Error("content: preview {}: the stretch at {:.2f} s lies outside the music", name, stretch.start);
        return false;
    }
    AudioBuffer clip(1, frames);
    // Half the clip at most, so the two fades never overlap.
    const size_t edge = std::min(AudioBuffer::FramesFor(kEdgeSeconds), frames / 2);
    for (size_t i = 0; i < frames; ++i) {
        float mono = 0;
        for (int channel = 0; channel < music->Channels(); ++channel) mono += music->At(from + i, channel);
        mono /= static_cast<float>(music->Channels());
        // Distance to the nearer end: the first and last frames become silent and the level rises
        // linearly over `edge` frames.
        const size_t fromEdge = std::min(i, frames - 1 - i);
        const float fade = edge > 0 && fromEdge < edge ? static_cast<float>(fromEdge) / static_cast<float>(edge) : 1.0f;
        clip.At(i, 0) = mono * fade;
    }
    const std::filesystem::path path = ClipPath(generatedDir, name);
    if (!Mp3Encoder(lamePath, kKbps).Encode(clip, path)) return false;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // At 56 kbit/s, 15 s of audio is about 105,000 bytes, which leaves some room. An oversized
    // clip is deleted so that it is not left among the resources.
    if (error || bytes > kLargestBytes) {
        Log::Error("content: preview {}: {} bytes, more than {}", name, error ? 0 : bytes, kLargestBytes);
        std::filesystem::remove(path, error);
        return false;
    }
    if (!FileOutput::WriteText(StretchPath(generatedDir, name), stretch.ToJson().dump(2) + "\n")) return false;
    Log::Info("content: preview {}: {:.2f} s from {:.2f} s, {} bytes", name, clip.Seconds(), stretch.start, bytes);
    return true;
}

std::filesystem::path PreviewClip::ClipPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "Resources" / "Preview" / (nameJson + ".mp3");
}

std::filesystem::path PreviewClip::StretchPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "songs" / "preview" / (nameJson + ".json");
}

// Must match ClipPath, without the Resources folder and the extension.
std::string PreviewClip::ClipResource(const std::string& nameJson) { return "Preview/" + nameJson; }

} // namespace content
