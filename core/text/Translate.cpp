#include "core/text/Translate.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/TextFormat.h"

namespace vantor {
namespace {

void addLanguage(std::vector<std::string>& languages, const std::string& name) {
    std::string language = name.substr(0, name.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX") {
        return;
    }
    const auto addOnce = [&languages](const std::string& l) {
        if (std::find(languages.begin(), languages.end(), l) == languages.end()) {
            languages.push_back(l);
        }
    };
    addOnce(language);
    if (const std::size_t region = language.find('_'); region != std::string::npos) {
        addOnce(language.substr(0, region));
    }
}

struct Bundle {
    const StringTables& tables;
    std::vector<std::string> languages;
};

const Bundle& bundle() {
    static const Bundle found{StringTables::bundled(), preferredLanguages([](const std::string& name) {
                                  const char* value = std::getenv(name.c_str());
                                  return value ? std::optional<std::string>(value) : std::nullopt;
                              })};
    return found;
}

} // namespace

std::vector<std::string>
preferredLanguages(const std::function<std::optional<std::string>(const std::string&)>& variable) {
    std::vector<std::string> languages;
    if (const auto list = variable("LANGUAGE")) {
        std::size_t start = 0;
        while (start <= list->size()) {
            const std::size_t colon = std::min(list->find(':', start), list->size());
            addLanguage(languages, list->substr(start, colon - start));
            start = colon + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = variable(name); value && !value->empty()) {
            addLanguage(languages, *value);
            break;
        }
    }
    addLanguage(languages, "en");
    return languages;
}

std::string translate(const StringTables& tables, std::span<const std::string> languages, std::string_view table,
                      std::string_view key, std::span<const std::string> arguments, std::string_view fallback) {
    const std::string_view text = tables.lookup(table, languages, key).value_or(fallback);
    return formatText(text, arguments);
}

std::string tr(std::string_view table, std::string_view key, std::span<const std::string> arguments,
               std::string_view fallback) {
    const Bundle& found = bundle();
    return translate(found.tables, found.languages, table, key, arguments, fallback);
}

} // namespace vantor
