#include "core/text/TextFormat.h"

#include <cctype>
#include <optional>

namespace vantor {
namespace {

// The argument number of a positional "%N$@" starting at `at` (the "%"), and its length.
std::optional<std::pair<std::size_t, std::size_t>> positional(std::string_view format, std::size_t at) {
    std::size_t i = at + 1;
    std::size_t number = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) != 0 && number < 1000) {
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
        ++i;
    }
    if (i == at + 1 || number == 0 || format.substr(i, 2) != "$@") {
        return std::nullopt;
    }
    return std::pair{number, i + 2 - at};
}

} // namespace

std::string formatText(std::string_view format, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(format.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        out.append(format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
        if (percent == std::string_view::npos) {
            break;
        }
        const std::string_view rest = format.substr(percent);
        if (rest.starts_with("%%")) {
            out += '%';
            i = percent + 2;
        } else if (rest.starts_with("%@") && nextArgument < arguments.size()) {
            out += arguments[nextArgument++];
            i = percent + 2;
        } else if (const auto position = positional(format, percent); position && position->first <= arguments.size()) {
            out += arguments[position->first - 1];
            i = percent + position->second;
        } else {
            out += '%';
            i = percent + 1;
        }
    }
    return out;
}

} // namespace vantor
