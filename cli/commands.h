#pragma once

// The commands of the command line, in one list: `tessarin --help` lists them and the entry
// point runs them from it, so a new command is one entry.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace exchange {
struct ImageFunctions;
}

namespace cli {

struct Command {
    std::string_view name;     // "convert", the first argument
    std::string_view operands; // "INPUT...", for the usage line
    std::string_view summary;  // one line for `tessarin --help`
    // The command on the program's arguments, reading and writing images with the functions the
    // program gives: the commands themselves are on Qt Core alone.
    int (*run)(int argc, char** argv, const exchange::ImageFunctions& images);
};

std::span<const Command> commands();

// The command of a name, or none.
const Command* commandNamed(std::string_view name);

// "       tessarin convert [OPTION]... INPUT...\n" for each command, for the program's usage.
std::string commandUsageLines();
// "Commands:\n  convert  ...\n" with a pointer to each command's --help.
std::string commandSummaries();

// The command nearest to a first argument that looks like a mistyped one (no option, no folder
// or extension, and no file of that name), or none when it looks like a file to open.
std::optional<std::string_view> mistypedCommand(std::string_view argument);

} // namespace cli
