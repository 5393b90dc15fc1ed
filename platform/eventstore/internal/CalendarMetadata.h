#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/Color.h"
#include "platform/eventstore/StoreCalendar.h"
#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// The names of the metadata files a calendar folder may hold.
bool isMetadataFileName(std::string_view name);

// "#RRGGBB" or "#RRGGBBAA" (surrounding blanks allowed); none for anything else.
std::optional<Color> parseColor(std::string_view text);

// A colour chosen from a calendar identifier, the same on every run.
Color colorFromIdentifier(std::string_view identifier);

// An address without surrounding blanks and a leading "mailto:", in lower case.
std::string normalizedAddress(std::string_view address);

// The calendar of a folder, `identifier` being the folder's path relative to `root`.
// Missing, empty or malformed metadata files fall back to the defaults.
StoreCalendar readCalendar(const std::filesystem::path& root, const std::filesystem::path& folder, const Warning& warn);

// The calendar that the metadata file texts describe (absent texts for absent files).
struct MetadataTexts {
    std::optional<std::string> displayname, color, kind, addresses;
};
StoreCalendar calendarFromMetadata(std::string identifier, std::string sourceTitle, std::string folderName,
                                   const MetadataTexts& texts, const Warning& warn);

} // namespace vantor::store
