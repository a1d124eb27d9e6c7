/*
 * Holds the table that pairs each command's name with the function that runs it, and derives from
 * it the lookup, the usage lines, the help summary and the guess at a mistyped name. The span,
 * pointers and names handed out refer to the table itself, which lives as long as the program. For
 * the guess, an edit distance picks the closest entry.
 */
#include "cli/commands.h"

#include "cli/convert.h"
#include "cli/fontcommand.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <vector>

namespace cli {

namespace {

constexpr std::array<Command, 2> Commands = {{
    {"convert", "INPUT...",
     "images and array texts to C byte arrays, or a picture to an image file", convert},
    {"font", "FONT", "a TrueType, OpenType or bitmap font to the C header of a display font",
     fontCommand},
}};

// The fewest insertions, deletions and substitutions that turn one word into the other.
std::size_t editDistance(std::string_view from, std::string_view to) {
    // One row is enough: row[j] is the distance from the part of from read so far to the first j
    // characters of to. For "fnt" and "font" it ends at 1, the inserted o.
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            // Kept before it is overwritten, as it is the next column's diagonal.
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

} // namespace

std::span<const Command> commands() {
    return Commands;
}

const Command* commandNamed(std::string_view name) {
    for (const Command& command : Commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string commandUsageLines() {
    std::string lines;
    for (const Command& command : Commands) {
        lines += "       tessarin ";
        lines += command.name;
        lines += " [OPTION]... ";
        lines += command.operands;
        lines += '\n';
    }
    return lines;
}

std::string commandSummaries() {
    std::size_t width = 0;
    for (const Command& command : Commands)
        width = std::max(width, command.name.size());
    std::string text = "Commands:\n";
    for (const Command& command : Commands) {
        text += "  ";
        text += command.name;
        // With convert the longest at 7, font gets 7 + 2 - 4 = 5 spaces, so the summaries line up.
        text += std::string(width + 2 - command.name.size(), ' ');
        text += command.summary;
        text += '\n';
    }
    text += "'tessarin COMMAND --help' describes each command's options.\n";
    return text;
}

std::optional<std::string_view> mistypedCommand(std::string_view argument) {
    if (argument.empty() || argument.front() == '-' ||
        argument.find_first_of("./\\") != std::string_view::npos)
        return std::nullopt;
    struct stat info = {};
    if (::stat(std::string(argument).c_str(), &info) == 0)
        return std::nullopt;
    // A tie keeps the earlier entry, as only a smaller distance replaces it.
    const Command* nearest = &Commands.front();
    for (const Command& command : Commands) {
        if (editDistance(argument, command.name) < editDistance(argument, nearest->name))
            nearest = &command;
    }
    return nearest->name;
}

} // namespace cli
