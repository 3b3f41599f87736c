// beatroad-tool: content and QA tool. Every subcommand runs the same code paths as the game.
#include "ToolCommand.h"

#include "game/catalogue/AssetPath.h"

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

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
    app.add_option("--remote-base", remoteBase,
                   "Base address of the remote asset tree downloads use (a URL ending in Android/), instead of the settings");
    std::vector<std::pair<CLI::App*, tool::ToolAction>> actions;
    for (auto& command : tool::Commands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        actions.emplace_back(sub, command.setup(*sub));
    }
    CLI11_PARSE(app, argc, argv);
    engine::Settings settings;
    if (!remoteBase.empty()) game::AssetPath::SetRemoteBase(settings, remoteBase);
    engine::ServiceScope<engine::Settings> settingsScope(settings);
    // Tools print their results on stdout; the engine log goes to stderr.
    for (auto& [sub, action] : actions)
        if (sub->parsed()) return action();
    return 1;
}
