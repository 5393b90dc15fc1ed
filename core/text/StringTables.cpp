#include "core/text/StringTables.h"

#include "core/text/StringsFile.h"
#include "platform/log/Log.h"
#include "resources/strings/EmbeddedStringTables.h"

namespace vantor {

void StringTables::add(const std::string& table, const std::string& language, Entries entries) {
    tables_.insert_or_assign(table + '.' + language, std::move(entries));
}

std::optional<std::string_view> StringTables::lookup(std::string_view table, std::span<const std::string> languages,
                                                     std::string_view key) const {
    for (const std::string& language : languages) {
        const auto found = tables_.find(std::string(table) + '.' + language);
        if (found == tables_.end()) {
            continue;
        }
        if (const auto entry = found->second.find(key); entry != found->second.end()) {
            return std::string_view(entry->second);
        }
    }
    return std::nullopt;
}

const StringTables& StringTables::bundled() {
    static const StringTables tables = [] {
        StringTables result;
        for (const EmbeddedStringTable& embedded : embeddedStringTables()) {
            StringsFile file = StringsFile::parse(embedded.content);
            for (const std::string& error : file.errors) {
                log::warning("strings table " + std::string(embedded.table) + '.' + std::string(embedded.language) +
                             ", " + error);
            }
            result.add(std::string(embedded.table), std::string(embedded.language), std::move(file.entries));
        }
        return result;
    }();
    return tables;
}

} // namespace vantor
