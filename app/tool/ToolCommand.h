#pragma once
// Subcommands of beatroad-tool register themselves from their own source file:
//   static ToolCommand chart{"chart", "Dump a chart's note timeline", SetUpChartCommand};
// The setup function adds options to the subcommand and returns the action run when the
// subcommand is chosen; the action returns the process exit code.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace tool {

using ToolAction = std::function<int()>;
using ToolSetup = std::function<ToolAction(CLI::App& command)>;

class ToolCommand {
public:
    ToolCommand(std::string name, std::string description, ToolSetup setup);
};

// Writes "error: <reason>" on standard error and returns exit code 1.
int Fail(const std::string& reason);

} // namespace tool
