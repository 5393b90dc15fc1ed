#include "platform/settingsstore/SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "tests/settingsstore/StoreFixture.h"

namespace vantor {
namespace {

using test::readFile;
using test::writeFile;

class SettingsStoreTest : public testing::StoreFixture {
protected:
    QJsonObject fileObject() const {
        const auto text = readFile(file);
        return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).object();
    }
};

TEST_F(SettingsStoreTest, MissingFileReadsAbsentValuesAndWritesNothing) {
    const auto store = makeStore();
    EXPECT_FALSE(store->boolean("flag"));
    EXPECT_EQ(store->integer("count"), 0);
    EXPECT_EQ(store->floating("scale"), 0.0);
    EXPECT_EQ(store->text("name"), std::nullopt);
    EXPECT_EQ(store->textList("names"), std::nullopt);
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsStoreTest, RegisteredDefaultsAnswerReadsButAreNeverWritten) {
    const auto store = makeStore();
    store->registerDefaults({{"scale", 1}, {"flag", true}, {"days", SettingValue::integerList({0, 6})}});
    EXPECT_EQ(store->floating("scale"), 1.0); // the integer 1 reads as 1.0
    EXPECT_TRUE(store->boolean("flag"));
    EXPECT_EQ(store->integerList("days"), (std::vector<std::int64_t>{0, 6}));

    store->set("other", "x");
    const auto written = fileObject();
    EXPECT_EQ(written.keys(), QStringList{"other"});
}

TEST_F(SettingsStoreTest, RemovingAUserValueFallsBackToTheDefault) {
    const auto store = makeStore();
    store->registerDefaults({{"level", 2}});
    store->set("level", 5);
    EXPECT_EQ(store->integer("level"), 5);
    store->remove("level");
    EXPECT_EQ(store->integer("level"), 2);
    EXPECT_FALSE(fileObject().contains("level"));
}

TEST_F(SettingsStoreTest, ANewStoreOverTheSameFileReadsWhatTheOldOneWrote) {
    {
        const auto store = makeStore();
        store->set("flag", true);
        store->set("count", std::int64_t{-7});
        store->set("scale", 1.15);
        store->set("name", "E d MMM yyyy");
        store->set("names", SettingValue::textList({"a/b", "ü"}));
        store->set("days", SettingValue::integerList({6, 3}));
        store->set("whole", 1.0);
    }
    const auto store = makeStore();
    EXPECT_TRUE(store->boolean("flag"));
    EXPECT_EQ(store->integer("count"), -7);
    EXPECT_DOUBLE_EQ(store->floating("scale"), 1.15);
    EXPECT_EQ(store->text("name"), "E d MMM yyyy");
    EXPECT_EQ(store->textList("names"), (std::vector<std::string>{"a/b", "ü"}));
    EXPECT_EQ(store->integerList("days"), (std::vector<std::int64_t>{6, 3}));
    EXPECT_EQ(store->floating("whole"), 1.0);
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(SettingsStoreTest, KeysTheProgramDoesNotKnowSurviveAWrite) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, R"({"shortcut": {"key": 49, "mods": [1, 2]}, "flag": false})");
    const auto store = makeStore();
    store->set("flag", true);
    const auto written = fileObject();
    EXPECT_EQ(written.value("shortcut").toObject().value("key").toInteger(), 49);
    EXPECT_TRUE(written.value("flag").toBool());
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFilesBehind) {
    const auto store = makeStore();
    for (int i = 0; i < 5; ++i)
        store->set("count", i);
    const auto entries =
        std::distance(std::filesystem::directory_iterator(file.parent_path()), std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsStoreTest, AFailedWriteThrowsAndChangesNothing) {
    const auto store = makeStore();
    store->set("count", 1);
    std::vector<std::int64_t> seen;
    const auto subscription = store->observe("count", [&](const auto& v) { seen.push_back(toInteger(v)); });
    // The folder becomes a plain file: no temporary file can be made there.
    std::filesystem::remove_all(file.parent_path());
    writeFile(file.parent_path(), "");
    EXPECT_THROW(store->set("count", 2), SettingsWriteError);
    EXPECT_THROW(store->remove("count"), SettingsWriteError);
    EXPECT_EQ(store->integer("count"), 1);
    EXPECT_EQ(seen, std::vector<std::int64_t>{1});
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStorePath, FollowsXdgConfigHomeElseHome) {
    const ScopedEnvironment home("HOME", "/home/someone");
    {
        const ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/config-home");
        EXPECT_EQ(SettingsStore::defaultPath(), "/tmp/config-home/vantor-calendar/settings.json");
    }
    const ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/someone/.config/vantor-calendar/settings.json");
}

} // namespace
} // namespace vantor
