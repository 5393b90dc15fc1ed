#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::bench {

// `khal list` over a set of vdir calendars, configured in a folder of its own: the zone is
// Europe/Berlin and khal's cache lives in that folder.
class KhalList {
public:
    static constexpr const char* program = "/usr/bin/khal";

    KhalList(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& calendars);

    static bool isInstalled();
    // Forgets khal's cache, so that the next run reads every file.
    void dropCache() const;
    // Lists the days from `first` to `last` (YYYY-MM-DD), output thrown away; false when khal failed.
    bool run(const std::string& first, const std::string& last) const;

private:
    std::filesystem::path config_;
    std::filesystem::path cache_;
};

} // namespace vantor::bench
