// The stored "New Hot" song list ("NewHotData") read from arbitrary text, as a store file
// edited or damaged outside the game gives it. Beyond "no crash": a list that reads writes
// back to a text that reads as the same list, and that text is written the same way again.
#include "game/catalogue/SongTable.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "newhot_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using DataNewHot = game::SongTable::DataNewHot;
    std::optional<DataNewHot> read = DataNewHot::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    const std::string written = read->ToJson();
    std::optional<DataNewHot> again = DataNewHot::FromJson(written);
    Check(again.has_value(), "a list the game writes reads back");
    Check(again->songName == read->songName, "a list reads back with the same song names");
    Check(again->ToJson() == written, "a list is written the same way twice");
    return 0;
}
