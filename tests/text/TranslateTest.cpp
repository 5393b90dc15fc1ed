#include <gtest/gtest.h>

#include <map>

#include "core/text/LocalizedTextCatalogue.h"
#include "core/text/StringTables.h"
#include "core/text/StringsFile.h"
#include "core/text/Translate.h"
#include "resources/strings/EmbeddedStringTables.h"

namespace vantor {
namespace {

StringTables germanAndEnglish() {
    StringTables tables;
    tables.add("Localizable", "en", {{"quit", "Quit"}, {"new_version", "New version available: %@"}});
    tables.add("Localizable", "de", {{"quit", "Beenden"}, {"percent", "100 %% sicher"}, {"stray", "Noch %@ und %d"}});
    return tables;
}

TEST(Translate, TakesTheFirstLanguageThatHasTheKeyElseTheFallback) {
    const StringTables tables = germanAndEnglish();
    const std::vector<std::string> german{"de_DE", "de", "en"};
    const std::vector<std::string> french{"fr_FR", "fr", "en"};
    EXPECT_EQ(translate(tables, german, "Localizable", "quit", {}, "Quit"), "Beenden");
    EXPECT_EQ(translate(tables, french, "Localizable", "quit", {}, "Quit"), "Quit");
    const std::vector<std::string> version{"v2.0"};
    EXPECT_EQ(translate(tables, german, "Localizable", "new_version", version, "New version available: %@"),
              "New version available: v2.0");
    EXPECT_EQ(translate(tables, german, "Localizable", "search", {}, "Search"), "Search");
    EXPECT_EQ(translate(tables, german, "Other", "quit", {}, "Quit"), "Quit");
}

TEST(Translate, FormatsEveryTextAndNeverReadsAMissingArgument) {
    const StringTables tables = germanAndEnglish();
    const std::vector<std::string> german{"de"};
    EXPECT_EQ(translate(tables, german, "Localizable", "percent", {}, "100% sure"), "100 % sicher");
    EXPECT_EQ(translate(tables, german, "Localizable", "stray", {}, "Still"), "Noch %@ und %d");
}

TEST(PreferredLanguages, ReadsLanguageThenTheLocaleVariables) {
    using Variables = std::map<std::string, std::string>;
    const std::vector<std::pair<Variables, std::vector<std::string>>> cases{
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de", "en"}},
        {{{"LANGUAGE", "pt_BR:fr"}, {"LANG", "de_DE.UTF-8"}}, {"pt_BR", "pt", "fr", "de_DE", "de", "en"}},
        {{{"LC_ALL", "sv_SE.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, {"sv_SE", "sv", "en"}},
        {{{"LC_MESSAGES", "de_AT@euro"}, {"LANG", "fr_FR"}}, {"de_AT", "de", "en"}},
        {{{"LANG", "C.UTF-8"}}, {"en"}},
        {{{"LANGUAGE", "::"}}, {"en"}},
        {{}, {"en"}},
    };
    for (const auto& [variables, expected] : cases) {
        const auto languages =
            preferredLanguages([&vars = variables](const std::string& name) -> std::optional<std::string> {
                const auto found = vars.find(name);
                return found == vars.end() ? std::nullopt : std::optional<std::string>(found->second);
            });
        EXPECT_EQ(languages, expected);
    }
}

TEST(BundledTables, ParseWithoutErrors) {
    ASSERT_FALSE(embeddedStringTables().empty());
    std::size_t englishKeys = 0;
    for (const EmbeddedStringTable& embedded : embeddedStringTables()) {
        if (std::string_view(embedded.table) == "Localizable" && std::string_view(embedded.language) == "en")
            englishKeys = StringsFile::parse(embedded.content).entries.size();
    }
    ASSERT_GT(englishKeys, texts::catalogue.size());
    for (const EmbeddedStringTable& embedded : embeddedStringTables()) {
        const StringsFile file = StringsFile::parse(embedded.content);
        EXPECT_TRUE(file.errors.empty()) << embedded.table << '.' << embedded.language;
        EXPECT_EQ(file.entries.size(), englishKeys) << embedded.table << '.' << embedded.language;
    }
}

TEST(BundledTables, HoldEveryKeyWithTheEnglishTextTheCodePasses) {
    const StringTables& tables = StringTables::bundled();
    const std::vector<std::string> english{"en"};
    for (const texts::CatalogueEntry& entry : texts::catalogue) {
        EXPECT_EQ(tables.lookup("Localizable", english, entry.key), entry.english) << entry.key;
    }
    EXPECT_EQ(tables.lookup("Localizable", english, "no.such.key"), std::nullopt);
}

} // namespace
} // namespace vantor
