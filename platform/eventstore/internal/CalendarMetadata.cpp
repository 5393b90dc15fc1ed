#include "platform/eventstore/internal/CalendarMetadata.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

#include "platform/files/RegularFile.h"

namespace vantor::store {
namespace {

constexpr std::size_t maxMetadataBytes = 64 * 1024;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string_view firstLine(std::string_view text) { return trimmed(text.substr(0, text.find('\n'))); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    auto snapshot = files::readRegularFile(path, maxMetadataBytes);
    if (!snapshot) {
        return std::nullopt;
    }
    return std::move(snapshot->bytes);
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

CalendarKind kindFrom(const std::optional<std::string>& text, const std::string& identifier, const Warning& warn) {
    if (!text) {
        return CalendarKind::ordinary;
    }
    const std::string_view kind = firstLine(*text);
    if (kind == "birthdays") {
        return CalendarKind::birthdays;
    }
    if (kind == "subscription") {
        return CalendarKind::subscription;
    }
    if (!kind.empty()) {
        warn("calendar " + identifier + ": ignoring the unknown kind \"" + std::string(kind) + "\"");
    }
    return CalendarKind::ordinary;
}

std::vector<std::string> addressesFrom(const std::optional<std::string>& text) {
    std::vector<std::string> addresses;
    if (!text) {
        return addresses;
    }
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (const std::string_view address = trimmed(line); !address.empty()) {
            addresses.emplace_back(address);
        }
    }
    return addresses;
}

} // namespace

bool isMetadataFileName(std::string_view name) {
    return name == "displayname" || name == "color" || name == "kind" || name == "addresses";
}

std::optional<Color> parseColor(std::string_view text) {
    const std::string_view value = trimmed(text);
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') {
        return std::nullopt;
    }
    std::array<double, 4> components{0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        const int high = hexDigit(value[1 + i * 2]);
        const int low = hexDigit(value[2 + i * 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        components[i] = (high * 16 + low) / 255.0;
    }
    return Color::rgba(components[0], components[1], components[2], components[3]);
}

Color colorFromIdentifier(std::string_view identifier) {
    // A hue from the identifier's hash, at a fixed saturation and value, so that colours differ
    // between calendars and stay readable.
    const double hue = static_cast<double>(fnv1a(identifier) % 360);
    constexpr double saturation = 0.6;
    constexpr double value = 0.85;
    const double chroma = value * saturation;
    const double x = chroma * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = value - chroma;
    const int sector = static_cast<int>(hue / 60.0);
    const std::array<std::array<double, 3>, 6> table{{
        {chroma, x, 0},
        {x, chroma, 0},
        {0, chroma, x},
        {0, x, chroma},
        {x, 0, chroma},
        {chroma, 0, x},
    }};
    const auto& rgb = table[static_cast<std::size_t>(sector)];
    return Color::rgba(rgb[0] + m, rgb[1] + m, rgb[2] + m);
}

std::string normalizedAddress(std::string_view address) {
    std::string_view value = trimmed(address);
    static constexpr std::string_view mailto = "mailto:";
    std::string lower;
    lower.reserve(value.size());
    for (const char c : value) {
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (std::string_view(lower).starts_with(mailto)) {
        lower.erase(0, mailto.size());
    }
    return lower;
}

StoreCalendar calendarFromMetadata(std::string identifier, std::string sourceTitle, std::string folderName,
                                   const MetadataTexts& texts, const Warning& warn) {
    StoreCalendar calendar;
    calendar.sourceTitle = std::move(sourceTitle);
    const std::string_view displayName = texts.displayname ? firstLine(*texts.displayname) : std::string_view{};
    calendar.title = displayName.empty() ? std::move(folderName) : std::string(displayName);
    std::optional<Color> color;
    if (texts.color) {
        color = parseColor(firstLine(*texts.color));
        if (!color && !firstLine(*texts.color).empty()) {
            warn("calendar " + identifier + ": ignoring the malformed color \"" + std::string(firstLine(*texts.color)) +
                 "\"");
        }
    }
    calendar.color = color.value_or(colorFromIdentifier(identifier));
    calendar.kind = kindFrom(texts.kind, identifier, warn);
    calendar.addresses = addressesFrom(texts.addresses);
    calendar.identifier = std::move(identifier);
    return calendar;
}

StoreCalendar readCalendar(const std::filesystem::path& root, const std::filesystem::path& folder,
                           const Warning& warn) {
    MetadataTexts texts{readSmallFile(folder / "displayname"), readSmallFile(folder / "color"),
                        readSmallFile(folder / "kind"), readSmallFile(folder / "addresses")};
    const std::filesystem::path parent = folder.parent_path();
    return calendarFromMetadata(folder.lexically_relative(root).generic_string(), parent.filename().string(),
                                folder.filename().string(), texts, warn);
}

} // namespace vantor::store
