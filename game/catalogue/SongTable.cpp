/*
 * Builds the song catalogue from JSON and fills its daily random list. FromJson reads the mods
 * through ReadMod, sharing one record per song path; InitNewHot then decides by the stored day
 * whether to call Load, which rebuilds the stored list from names, or CreateNewHot, which draws
 * with GetRandomSong and commits the result. Load falls back to CreateNewHot when the stored list
 * is absent, unreadable or no longer fits the catalogue. The mods must be read before InitNewHot,
 * since the candidates come from those in memory.
 */
#include "game/catalogue/SongTable.h"

#include "game/common/DateTimeText.h"
#include "game/common/WallClock.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace game {
namespace {

using engine::Log;
using json = nlohmann::json;

constexpr int kSortKeyRange = 100'000'000; // random sort keys are 0 .. this - 1

// Cut to midnight, so InitNewHot compares whole days and not times of day.
DateTime Today() { return engine::Service<WallClock>::Get().Now().Date(); }

std::string DateText(DateTime date) {
    DateTime::Parts parts = date.Breakdown();
    return fmt::format("{:04}-{:02}-{:02}", parts.year, parts.month, parts.day);
}

// Gathering skips the list by this name while SetNewHot writes it by NewHotIndex, so the asset
// must keep the mod of this name at that index; otherwise drawn songs would become candidates
// themselves.
bool IsNewHot(const SongTable::Mod& mod) { return mod.nameMod == SongTable::NewHotName; }
bool IsTutorial(const SongRef& song) { return song->nameSong == SongTable::TutorialName; }

// Has to leave out the same songs as GetRandomSong, because Load compares a restored list with
// this count.
size_t CountCandidates(const std::vector<SongRef>& gathered) {
    return static_cast<size_t>(
        std::count_if(gathered.begin(), gathered.end(), [](const SongRef& s) { return !IsTutorial(s); }));
}

// A malformed mod gives nullopt, on which FromJson rejects the whole table; a song that fails to
// load costs only its own place. A missing "songs" is read as an empty list.
std::optional<SongTable::Mod> ReadMod(const json& value, std::string_view source,
                                      std::map<std::string, SongRef>& loaded) {
    if (!value.is_object() || !value.contains("nameMod") || !value["nameMod"].is_string() ||
        (value.contains("songs") && !value["songs"].is_array())) {
        Log::Error("catalogue: {}: each mod needs a \"nameMod\" text and a \"songs\" array", source);
        return std::nullopt;
    }
    SongTable::Mod mod{value["nameMod"].get<std::string>(), {}};
    for (const json& path : value.value("songs", json::array())) {
        if (!path.is_string()) {
            Log::Error("catalogue: {}: mod \"{}\" names a song by something other than its resource path", source,
                       mod.nameMod);
            return std::nullopt;
        }
        const std::string& songPath = path.get_ref<const std::string&>();
        // Failed loads are kept as null, so a path named by several mods is tried once, though its
        // absence is logged for each mention.
        auto found = loaded.find(songPath);
        if (found == loaded.end()) {
            std::optional<Song> song = Song::Load(songPath);
            found = loaded.emplace(songPath, song ? std::make_shared<const Song>(std::move(*song)) : nullptr).first;
        }
        if (found->second)
            mod.songs.push_back(found->second);
        else
            Log::Error("catalogue: {}: mod \"{}\" leaves out \"{}\", which did not load", source, mod.nameMod,
                       songPath);
    }
    return mod;
}

} // namespace

std::string SongTable::DataNewHot::ToJson() const { return json{{"songName", songName}}.dump(); }

std::optional<SongTable::DataNewHot> SongTable::DataNewHot::FromJson(std::string_view text) {
    // With exceptions off, bad JSON comes back as a discarded value, which is not an object and so
    // ends in nullopt.
    json value = json::parse(text, nullptr, false);
    if (!value.is_object() || !value.contains("songName") || !value["songName"].is_array()) return std::nullopt;
    DataNewHot data;
    for (const json& name : value["songName"]) {
        if (!name.is_string()) return std::nullopt;
        data.songName.push_back(name.get<std::string>());
    }
    return data;
}

std::vector<SongRef> SongTable::GatherSongs() const {
    std::vector<SongRef> songs;
    for (const Mod& m : mod)
        if (!IsNewHot(m)) songs.insert(songs.end(), m.songs.begin(), m.songs.end());
    return songs;
}

std::vector<SongRef> SongTable::GetRandomSong() const {
    std::vector<std::pair<int, SongRef>> keyed;
    // Sorting by one random key per candidate shuffles them: with keys 70, 5 and 31 the order
    // becomes second, third, first. Equal keys keep table order.
    for (SongRef& song : GatherSongs())
        if (!IsTutorial(song)) keyed.emplace_back(engine::Random::Range(0, kSortKeyRange), std::move(song));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (keyed.size() < NewHotSize)
        Log::Warning("catalogue: only {} songs can stand in \"New Hot\", which shows {}; all of them are drawn",
                     keyed.size(), NewHotSize);
    std::vector<SongRef> drawn;
    for (size_t i = 0; i < keyed.size() && i < NewHotSize; ++i) drawn.push_back(std::move(keyed[i].second));
    Log::Info("New Hot: {} songs drawn", drawn.size());
    return drawn;
}

void SongTable::InitNewHot() {
    engine::KeyValueStore& store = engine::Store();
    if (!store.HasKey(IsNewDayKey)) {
        CreateNewHot();
        return;
    }
    DateTime today = Today();
    std::optional<DateTime> stored = DateTimeText::Decode(store.GetString(IsNewDayKey));
    if (!stored) {
        Log::Warning("catalogue: \"{}\" holds no date-time; a new \"New Hot\" list is drawn", IsNewDayKey);
        CreateNewHot();
        return;
    }
    Log::Info("New Hot: today {}, list of {}", DateText(today), DateText(*stored));
    // A stored day after today (the clock was moved back) keeps the list until that day.
    if (*stored < today)
        CreateNewHot();
    else
        Load();
}

void SongTable::CreateNewHot() {
    // The day and its list in one commit: a day stored without its list would keep the
    // previous day's list all day.
    engine::StoreWrites made;
    if (std::optional<std::string> today = DateTimeText::Encode(Today()))
        made.SetString(IsNewDayKey, *today);
    else
        Log::Error("catalogue: today's date has no stored form; \"{}\" is not written", IsNewDayKey);
    std::vector<SongRef> drawn = GetRandomSong();
    DataNewHot data;
    // The names are read off before SetNewHot takes the vector by move; after that, drawn no
    // longer holds the list.
    for (const SongRef& song : drawn) data.songName.push_back(song->Name());
    SetNewHot(std::move(drawn));
    made.SetString(NewHotDataKey, data.ToJson());
    engine::Store().Commit(made);
}

void SongTable::Load() {
    engine::KeyValueStore& store = engine::Store();
    if (!store.HasKey(NewHotDataKey)) {
        CreateNewHot();
        return;
    }
    // The expected size is counted before the loop below moves songs out of gathered, since
    // IsTutorial dereferences each one. With 12 candidates it is 12, with 300 it is 20.
    std::vector<SongRef> gathered = GatherSongs();
    // A catalogue too small for a full list draws all its candidates, so that is what a
    // stored list of it matches.
    size_t expected = std::min(NewHotSize, CountCandidates(gathered));
    std::optional<DataNewHot> data = DataNewHot::FromJson(store.GetString(NewHotDataKey));
    if (!data) {
        Log::Warning("catalogue: \"{}\" is not a stored song list; a new \"New Hot\" list is drawn", NewHotDataKey);
        CreateNewHot();
        return;
    }
    std::vector<std::pair<size_t, SongRef>> kept;
    for (SongRef& song : gathered) {
        // The position in the stored list becomes the sort key, so songs gathered in table order
        // return to the order they were drawn in.
        auto at = std::find(data->songName.begin(), data->songName.end(), song->Name());
        if (at != data->songName.end())
            kept.emplace_back(static_cast<size_t>(at - data->songName.begin()), std::move(song));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A song renamed or removed since the draw lowers the count, for example to 19 where 20 are
    // expected, and the whole list is drawn again rather than shown short.
    if (kept.size() != expected) {
        Log::Info("New Hot: the stored list matches {} songs of the catalogue; a new list is drawn", kept.size());
        CreateNewHot();
        return;
    }
    std::vector<SongRef> restored;
    for (auto& entry : kept) restored.push_back(std::move(entry.second));
    SetNewHot(std::move(restored));
}

void SongTable::SetNewHot(std::vector<SongRef> songs) {
    // A table of fewer than two mods has no slot for the list and stays as it is.
    if (mod.size() <= NewHotIndex) {
        Log::Error("catalogue: the song table has no mod at index {} for \"New Hot\"", NewHotIndex);
        return;
    }
    mod[NewHotIndex].songs = std::move(songs);
}

// The search includes "New Hot", so a drawn song that the first mod lacks is found there and not
// in its own mod. The pointer goes into mod and holds only until that vector changes.
const SongTable::Mod* SongTable::FirstModOf(std::string_view songName) const {
    auto lists = [songName](const Mod& m) {
        return std::any_of(m.songs.begin(), m.songs.end(),
                           [songName](const SongRef& s) { return s->Name() == songName; });
    };
    auto found = std::find_if(mod.begin(), mod.end(), lists);
    return found != mod.end() ? &*found : nullptr;
}

std::optional<SongTable> SongTable::Load(std::string_view resourcePath) {
    std::optional<json> value = engine::Resources::LoadJson(resourcePath);
    if (!value) return std::nullopt;
    return FromJson(*value, resourcePath);
}

std::optional<SongTable> SongTable::FromJson(const json& value, std::string_view resourcePath) {
    if (!value.is_object() || !value.contains("mod") || !value["mod"].is_array()) {
        Log::Error("catalogue: {}: a song table is a JSON object with a \"mod\" array", resourcePath);
        return std::nullopt;
    }
    SongTable table;
    std::map<std::string, SongRef> loaded;
    for (const json& entry : value["mod"]) {
        std::optional<Mod> m = ReadMod(entry, resourcePath, loaded);
        if (!m) return std::nullopt;
        table.mod.push_back(std::move(*m));
    }
    return table;
}

} // namespace game
