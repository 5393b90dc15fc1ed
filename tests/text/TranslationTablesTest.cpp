// Every translation of the strings table is complete and inserts what the English text
// inserts: a missing key would show English in the middle of a translated window, and a lost
// or extra "%@" would drop an argument or read past the arguments given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text/StringsFile.h"
#include "resources/strings/EmbeddedStringTables.h"

namespace vantor {
namespace {

// The placeholders of a format, in order: "%@", "%%" and "%1$@"-style numbered ones.
std::vector<std::string> placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '$'))
            ++end;
        if (end < text.size()) {
            found.push_back(text.substr(i, end - i + 1));
        }
        i = end;
    }
    return found;
}

std::map<std::string, StringsFile> localizableTables() {
    std::map<std::string, StringsFile> tables;
    for (const EmbeddedStringTable& table : embeddedStringTables()) {
        if (table.table == "Localizable") {
            tables.emplace(std::string(table.language), StringsFile::parse(table.content));
        }
    }
    return tables;
}

TEST(TranslationTables, TheLanguagesMostDesktopsUseAreThere) {
    const auto tables = localizableTables();
    for (const char* language : {"en", "de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "ja", "zh_CN"}) {
        EXPECT_TRUE(tables.count(language)) << "no strings table for " << language;
    }
}

TEST(TranslationTables, EveryTableHasEveryKeyNoOtherAndTheSamePlaceholders) {
    const auto tables = localizableTables();
    ASSERT_TRUE(tables.count("en"));
    const StringsFile& english = tables.at("en");
    ASSERT_FALSE(english.entries.empty());
    for (const auto& [language, table] : tables) {
        EXPECT_TRUE(table.errors.empty()) << language << ": " << (table.errors.empty() ? "" : table.errors.front());
        for (const auto& [key, text] : english.entries) {
            const auto found = table.entries.find(key);
            if (found == table.entries.end()) {
                ADD_FAILURE() << language << " lacks \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << language << ": \"" << key << "\" is empty";
            auto expected = placeholders(text);
            auto translated = placeholders(found->second);
            std::sort(expected.begin(), expected.end());
            std::sort(translated.begin(), translated.end());
            EXPECT_EQ(translated, expected) << language << ": \"" << key << "\" = \"" << found->second << "\"";
        }
        for (const auto& [key, text] : table.entries) {
            EXPECT_TRUE(english.entries.count(key)) << language << " has \"" << key << "\", which English has not";
        }
    }
}

TEST(TranslationTables, PlaceholdersAreFoundInOrder) {
    EXPECT_EQ(placeholders("in %@"), std::vector<std::string>({"%@"}));
    EXPECT_EQ(placeholders("100%% of %@"), std::vector<std::string>({"%%", "%@"}));
    EXPECT_EQ(placeholders("%2$@ %1$@"), std::vector<std::string>({"%2$@", "%1$@"}));
    EXPECT_TRUE(placeholders("none").empty());
}

} // namespace
} // namespace vantor
