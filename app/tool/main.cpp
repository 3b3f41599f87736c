// beatroad-tool: content and QA tool. Every subcommand runs the same code paths as the game.
#include "ToolCommand.h"

#include "game/catalogue/AssetPath.h"
#include "game/common/DateTimeText.h"
#include "game/common/FixedWallClock.h"
#include "game/common/SystemWallClock.h"

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

namespace tool {
namespace {

struct Registered {
    std::string name;
    std::string description;
    ToolSetup setup;
};

std::vector<Registered>& Commands() {
    static std::vector<Registered> commands;
    return commands;
}

// The system's wall clock, or from --now one that stands at that moment; commands that run
// frames (simulate) let it run on with their simulated time.
std::unique_ptr<game::WallClock> MakeWallClock(const std::string& now) {
    if (now.empty()) return std::make_unique<game::SystemWallClock>();
    std::optional<game::DateTime> local = game::DateTimeText::ParseLocal(now);
    std::optional<int64_t> utc = local ? local->ToUtcTicks() : std::nullopt;
    if (!utc) return nullptr;
    return std::make_unique<game::FixedWallClock>(*utc);
}

// The first word of the command line that is neither an option nor the value of one of the
// global options (--remote-base URL, --now MOMENT): the subcommand asked for; empty if none.
std::string AskedSubcommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--remote-base" || word == "--now") {
            ++i;
            continue;
        }
        if (!word.starts_with('-')) return std::string(word);
    }
    return {};
}

// "error: unknown subcommand "bogus" (known: chart, ...)" when the command line names no
// subcommand the tool has; true when it did.
bool ReportUnknownSubcommand(int argc, char** argv) {
    const std::string asked = AskedSubcommand(argc, argv);
    if (asked.empty()) return false;
    std::vector<std::string> names;
    for (const Registered& command : Commands()) names.push_back(command.name);
    std::sort(names.begin(), names.end());
    if (std::binary_search(names.begin(), names.end(), asked)) return false;
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    Fail("unknown subcommand \"" + asked + "\" (known: " + known + ")");
    return true;
}

} // namespace

ToolCommand::ToolCommand(std::string name, std::string description, ToolSetup setup) {
    Commands().push_back({std::move(name), std::move(description), std::move(setup)});
}

int Fail(const std::string& reason) {
    std::cerr << "error: " << reason << "\n";
    return 1;
}

} // namespace tool

int main(int argc, char** argv) {
    CLI::App app{"beatroad-tool: content and QA tool for beatroad"};
    app.require_subcommand(1);
    // Global options may also follow the subcommand.
    app.fallthrough();
    std::string remoteBase;
    app.add_option(
        "--remote-base", remoteBase,
        "Base address of the remote asset tree downloads use (a URL ending in Android/), instead of the settings");
    std::string now;
    app.add_option(
        "--now", now,
        "Start the wall clock at this local moment (YYYY-MM-DDTHH:MM:SS, zone of TZ) instead of the system's");
    std::vector<std::pair<CLI::App*, tool::ToolAction>> actions;
    for (auto& command : tool::Commands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        actions.emplace_back(sub, command.setup(*sub));
    }
    if (tool::ReportUnknownSubcommand(argc, argv)) return 1;
    CLI11_PARSE(app, argc, argv);
    engine::Settings settings;
    if (!remoteBase.empty()) game::AssetPath::SetRemoteBase(settings, remoteBase);
    engine::ServiceScope<engine::Settings> settingsScope(settings);
    std::unique_ptr<game::WallClock> wallClock = tool::MakeWallClock(now);
    if (!wallClock) return tool::Fail("--now wants a local date-time YYYY-MM-DDTHH:MM:SS, not \"" + now + "\"");
    engine::ServiceScope<game::WallClock> wallClockScope(*wallClock);
    // Tools print their results on stdout; the engine log goes to stderr.
    for (auto& [sub, action] : actions)
        if (sub->parsed()) return action();
    return 1;
}
