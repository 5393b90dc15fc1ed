#include "platform/desktop/KeyFile.h"

#include <fstream>
#include <sstream>

namespace vantor {
namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

} // namespace

KeyFile KeyFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return KeyFile{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

KeyFile KeyFile::parse(std::string_view text) {
    KeyFile file;
    Group* current = nullptr;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            current = &file.groups_[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) {
            continue;
        }
        // The first occurrence of a key wins, as the desktop's own readers do.
        current->emplace(std::string(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1))));
    }
    return file;
}

std::optional<std::string> KeyFile::value(std::string_view group, std::string_view key) const {
    const Group* g = this->group(group);
    if (g == nullptr) {
        return std::nullopt;
    }
    const auto it = g->find(key);
    return it == g->end() ? std::nullopt : std::optional<std::string>(it->second);
}

const KeyFile::Group* KeyFile::group(std::string_view name) const {
    const auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

} // namespace vantor
