// beatroad-tool store: reads and writes the game's key-value store file with the same store
// code the game runs, for authors and tests (set up a player's progress, look at it after a
// run). Values go to stdout; store errors are logged on stderr.
#include "ToolCommand.h"

#include "game/common/DateTimeText.h"

#include "engine/assets/PersistentFolder.h"
#include "engine/store/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace tool {
namespace {

struct StoreArguments {
    std::string dataFolder;
    std::string key;
    int32_t number = 0;
    std::string text;
};

// Returns the exit code.
using StoreAction = std::function<int(engine::KeyValueStore& store, const StoreArguments& arguments)>;

struct StoreSubcommand {
    CLI::App* command;
    StoreAction action;
    bool writes; // reading commands open the store read-only and never create it
};

int Print(const auto& value) {
    std::cout << value << "\n";
    return 0;
}

// Every key and value as one JSON object: integers as numbers, texts as strings. Bytes that
// are not UTF-8 (only a hand-edited file holds them) are shown as U+FFFD.
int Dump(engine::KeyValueStore& store) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : store.Entries()) {
        if (entry.isInt)
            object[entry.key] = entry.intValue;
        else
            object[entry.key] = entry.textValue;
    }
    return Print(object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The store logs a failed write and goes on reporting what its file holds, so reading the
// value back tells whether the write reached the file. Each default differs from the value.
bool Holds(engine::KeyValueStore& store, const std::string& key, int32_t number) {
    return store.GetInt(key, number == 0 ? 1 : 0) == number;
}
bool Holds(engine::KeyValueStore& store, const std::string& key, const std::string& text) {
    return store.GetString(key, text + "?") == text;
}

template <typename Value>
int Set(engine::KeyValueStore& store, const std::string& key, const Value& value) {
    if constexpr (std::is_same_v<Value, int32_t>)
        store.SetInt(key, value);
    else
        store.SetString(key, value);
    return Holds(store, key, value) ? 0 : Fail("cannot write \"" + key + "\"");
}

int SetDateTime(engine::KeyValueStore& store, const StoreArguments& a) {
    std::optional<game::DateTime> local = game::DateTimeText::ParseLocal(a.text);
    if (!local) return Fail("not a date-time of the form YYYY-MM-DDTHH:MM:SS: \"" + a.text + "\"");
    std::optional<std::string> text = game::DateTimeText::Encode(*local);
    if (!text) return Fail("\"" + a.text + "\" has no moment the game can store");
    return Set(store, a.key, *text);
}

int GetDateTime(engine::KeyValueStore& store, const StoreArguments& a) {
    if (!store.HasKey(a.key)) return Fail("no value under \"" + a.key + "\"");
    std::string text = store.GetString(a.key);
    std::optional<game::DateTime> local = game::DateTimeText::Decode(text);
    if (!local) return Fail("\"" + a.key + "\" does not hold a date-time text: \"" + text + "\"");
    return Print(game::DateTimeText::FormatLocal(*local));
}

int RunOnStore(const std::filesystem::path& folder, const StoreSubcommand& sub, const StoreArguments& arguments) {
    std::filesystem::path file = engine::SqliteStore::PathIn(folder);
    std::error_code error;
    if (!sub.writes && !std::filesystem::is_regular_file(file, error))
        return Fail("the folder " + folder.string() + " has no store (no " +
                    std::string(engine::SqliteStore::FileName()) + ")");
    using Access = engine::SqliteStore::Access;
    engine::SqliteStore store(file, sub.writes ? Access::ReadWrite : Access::ReadOnly);
    // Values kept in memory would vanish with this process: say so instead of pretending.
    if (!store.IsPersistent()) return Fail("cannot open the store in " + folder.string());
    return sub.action(store, arguments);
}

ToolAction SetUpStoreCommand(CLI::App& command) {
    auto arguments = std::make_shared<StoreArguments>();
    auto subcommands = std::make_shared<std::vector<StoreSubcommand>>();
    command.add_option("--data", arguments->dataFolder,
                       "Persistent folder holding " + std::string(engine::SqliteStore::FileName()) +
                           " (default: $XDG_DATA_HOME/beatroad or ~/.local/share/beatroad)");
    command.require_subcommand(1);
    // --data may also follow the subcommand.
    command.fallthrough();

    auto add = [&](const char* name, const char* description, StoreAction action) {
        CLI::App* sub = command.add_subcommand(name, description);
        sub->add_option("KEY", arguments->key, "Store key")->required();
        subcommands->push_back({sub, std::move(action), std::string_view(name).starts_with("set-")});
        return sub;
    };
    add("get-int", "Print the integer under KEY (0 when absent or a text)",
        [](auto& store, const auto& a) { return Print(store.GetInt(a.key)); });
    add("get-string", "Print the text under KEY (empty when absent or an integer)",
        [](auto& store, const auto& a) { return Print(store.GetString(a.key)); });
    add("has", "Print true when KEY holds a value, false otherwise",
        [](auto& store, const auto& a) { return Print(store.HasKey(a.key) ? "true" : "false"); });
    add("set-int", "Store the 32-bit integer N under KEY",
        [](auto& store, const auto& a) { return Set(store, a.key, a.number); })
        ->add_option("N", arguments->number, "Signed 32-bit integer")
        ->required();
    add("set-string", "Store TEXT under KEY", [](auto& store, const auto& a) { return Set(store, a.key, a.text); })
        ->add_option("TEXT", arguments->text, "Text value")
        ->required();
    add("set-datetime", "Store a local date-time (YYYY-MM-DDTHH:MM:SS, in the zone of TZ) in the game's form",
        SetDateTime)
        ->add_option("DATETIME", arguments->text, "Local date-time, e.g. 2026-12-22T09:30:00")
        ->required();
    add("get-datetime", "Print the date-time under KEY as a local YYYY-MM-DDTHH:MM:SS (in the zone of TZ)",
        GetDateTime);
    CLI::App* dump = command.add_subcommand("dump", "Print every key and value as one JSON object");
    subcommands->push_back({dump, [](auto& store, const auto&) { return Dump(store); }, false});

    return [arguments, subcommands]() -> int {
        std::filesystem::path folder = arguments->dataFolder.empty() ? engine::PersistentFolder::Default()
                                                                     : std::filesystem::path(arguments->dataFolder);
        for (const auto& sub : *subcommands) {
            if (sub.command->parsed()) return RunOnStore(folder, sub, *arguments);
        }
        return Fail("no store subcommand given");
    };
}

ToolCommand storeCommand{"store", "Read and write the key-value store in a persistent folder", SetUpStoreCommand};

} // namespace
} // namespace tool
