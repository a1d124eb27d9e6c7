#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace picture {

// The names joined as a sentence lists choices: "a", "a or b", "a, b or c". Every list of names
// in messages and help is written by it.
template <typename Range, typename Name> std::string nameList(const Range& items, Name&& nameOf) {
    std::string list;
    std::size_t count = 0;
    for (auto it = std::begin(items); it != std::end(items); ++it)
        ++count;
    std::size_t i = 0;
    for (const auto& item : items) {
        if (i > 0)
            list += i + 1 == count ? " or " : ", ";
        list += std::string_view(nameOf(item));
        ++i;
    }
    return list;
}

// The names as a usage line offers them: "a|b|c".
template <typename Range, typename Name>
std::string nameChoices(const Range& items, Name&& nameOf) {
    std::string list;
    for (const auto& item : items) {
        if (!list.empty())
            list += '|';
        list += std::string_view(nameOf(item));
    }
    return list;
}

// The item whose name is `name`, or none: a name that nameList and nameChoices offer, read back.
template <typename Range, typename Name>
auto itemNamed(const Range& items, Name&& nameOf, std::string_view name)
    -> std::optional<std::remove_cvref_t<decltype(*std::begin(items))>> {
    for (const auto& item : items) {
        if (std::string_view(nameOf(item)) == name)
            return item;
    }
    return std::nullopt;
}

} // namespace picture
