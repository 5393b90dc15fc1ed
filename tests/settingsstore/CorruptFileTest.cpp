#include "platform/settingsstore/SettingsStore.h"

#include "tests/settingsstore/StoreFixture.h"
#include "tests/support/Unprivileged.h"

namespace vantor {
namespace {

using test::readFile;
using test::writeFile;

struct CorruptCase {
    const char* name;
    std::string content;
};

class CorruptFileTest : public testing::StoreFixture, public ::testing::WithParamInterface<CorruptCase> {
protected:
    void SetUp() override { std::filesystem::create_directories(file.parent_path()); }
    std::filesystem::path aside = file.string() + ".corrupt-20240305T143000Z";
};

TEST_P(CorruptFileTest, IsMovedAsideIntactReportedOnceAndTheDefaultsApply) {
    writeFile(file, GetParam().content);
    const auto store = makeStore();
    store->registerDefaults({{"level", 2}});

    EXPECT_EQ(store->integer("level"), 2);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(aside), GetParam().content);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(file.string()), std::string::npos);
    EXPECT_NE(diagnostics[0].find(aside.string()), std::string::npos);
    EXPECT_EQ(diagnostics[0].find('\n'), std::string::npos);

    store->set("level", 4);
    EXPECT_EQ(makeStore()->integer("level"), 4);
    EXPECT_EQ(readFile(aside), GetParam().content);
    EXPECT_EQ(diagnostics.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptFileTest,
                         ::testing::Values(CorruptCase{"notJson", "{\"level\": 4,"}, CorruptCase{"empty", ""},
                                           CorruptCase{"array", "[1, 2, 3]"}, CorruptCase{"text", "\"level\""},
                                           CorruptCase{"binary", std::string("\0\xff\xfe{", 4)}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CorruptFileTest, WrongTypesUnderKnownKeysAreReadThroughTheConversions) {
    writeFile(file, R"({"flag": "yes", "level": "3", "scale": [1], "names": [1, "a"], "days": {"a": 1}})");
    const auto store = makeStore();
    EXPECT_TRUE(store->boolean("flag"));
    EXPECT_EQ(store->integer("level"), 3);
    EXPECT_EQ(store->floating("scale"), 0.0);
    EXPECT_EQ(store->textList("names"), std::nullopt);
    EXPECT_EQ(store->integerList("days"), std::nullopt);
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(CorruptFileTest, AnEarlierAsideFileIsNeverOverwritten) {
    writeFile(file, "first");
    makeStore();
    writeFile(file, "second");
    makeStore();
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(aside.string() + "-2"), "second");
}

TEST_F(CorruptFileTest, AnUnreadableFileIsMovedAside) {
    if (test::ranAsAnOrdinaryUser()) return;
    writeFile(file, R"({"level": 4})");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    const auto store = makeStore();
    EXPECT_EQ(store->integer("level"), 0);
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(diagnostics.size(), 1u);
}

TEST_F(CorruptFileTest, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
    if (test::ranAsAnOrdinaryUser()) return;
    writeFile(file, "damaged");
    std::filesystem::permissions(file.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto store = makeStore();
    EXPECT_EQ(diagnostics.size(), 1u);
    EXPECT_THROW(store->set("level", 1), SettingsWriteError);
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(file), "damaged");
}

TEST_F(CorruptFileTest, TheDefaultReportIsOneLineOnStandardError) {
    writeFile(file, "nonsense");
    ::testing::internal::CaptureStderr();
    SettingsStore store(file, fixedNow);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_NE(printed.find(aside.string()), std::string::npos);
}

} // namespace
} // namespace vantor
