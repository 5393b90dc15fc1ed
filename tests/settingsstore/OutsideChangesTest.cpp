#include "platform/settingsstore/SettingsStore.h"

#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/settingsstore/StoreFixture.h"

namespace vantor {
namespace {

using test::readFile;
using test::writeFile;

QJsonObject fileObject(const std::filesystem::path& path) {
    const std::string text = readFile(path);
    return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).object();
}

// Saves as an editor does that writes a new file and renames it over the old one.
void saveAsEditor(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path temporary = path.string() + ".editing";
    writeFile(temporary, content);
    std::filesystem::rename(temporary, path);
}

class OutsideChangesTest : public testing::StoreFixture {};

TEST_F(OutsideChangesTest, AHandEditSurvivesTheNextChangeInTheProgram) {
    const auto store = makeStore();
    store->set("level", 1);
    writeFile(file, R"({"level": 1, "calendar_app_command": ["gnome-calendar"]})");
    store->set("scale", 2.0);

    const QJsonObject saved = fileObject(file);
    EXPECT_EQ(saved.value("calendar_app_command").toArray().at(0).toString(), "gnome-calendar");
    EXPECT_EQ(saved.value("level").toInteger(), 1);
    EXPECT_EQ(saved.value("scale").toDouble(), 2.0);
    EXPECT_EQ(store->textList("calendar_app_command"), std::vector<std::string>{"gnome-calendar"});
}

TEST_F(OutsideChangesTest, ObserversHearOfTheKeysThatChangedOutsideOnly) {
    const auto store = makeStore();
    store->registerDefaults({{"gone", 7}});
    store->set("same", 1);
    store->set("changed", 1);
    store->set("gone", 1);
    std::mutex mutex;
    std::map<std::string, std::vector<std::int64_t>> seen;
    std::vector<StoreSubscription> subscriptions;
    for (const char* key : {"same", "changed", "gone", "added"}) {
        subscriptions.push_back(store->observe(key, [&, key = std::string(key)](const auto& v) {
            const std::lock_guard lock(mutex);
            seen[key].push_back(toInteger(v));
        }));
    }
    writeFile(file, R"({"same": 1, "changed": 2, "added": 3})");
    store->reload();

    const std::lock_guard lock(mutex);
    EXPECT_EQ(seen["same"], std::vector<std::int64_t>{1});
    EXPECT_EQ(seen["changed"], (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(seen["gone"], (std::vector<std::int64_t>{1, 7})) << "the default applies again";
    EXPECT_EQ(seen["added"], (std::vector<std::int64_t>{0, 3}));
}

TEST_F(OutsideChangesTest, AnEditorsSaveIsTakenInWithoutBeingAsked) {
    const auto store = makeStore();
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::int64_t> seen;
    const auto subscription = store->observe("level", [&](const auto& v) {
        const std::lock_guard lock(mutex);
        seen.push_back(toInteger(v));
        arrived.notify_all();
    });
    saveAsEditor(file, R"({"level": 5})");

    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 5}));
    EXPECT_EQ(store->integer("level"), 5);
}

TEST_F(OutsideChangesTest, TwoWritersOfTheSameFileLoseNoKey) {
    const auto first = makeStore();
    const auto second = makeStore();
    constexpr int keys = 300;
    const auto writeKeys = [](SettingsStore& store, const std::string& prefix) {
        for (int i = 0; i < keys; ++i)
            store.set(prefix + std::to_string(i), i);
    };
    std::thread a(writeKeys, std::ref(*first), "a");
    std::thread b(writeKeys, std::ref(*second), "b");
    a.join();
    b.join();

    EXPECT_EQ(fileObject(file).size(), 2 * keys);
    const auto reader = makeStore();
    for (int i = 0; i < keys; ++i) {
        EXPECT_EQ(reader->integer("a" + std::to_string(i)), i);
        EXPECT_EQ(reader->integer("b" + std::to_string(i)), i);
    }
}

TEST_F(OutsideChangesTest, ABrokenOutsideEditIsMovedAsideAsAtStart) {
    const auto store = makeStore();
    store->registerDefaults({{"level", 2}});
    store->set("level", 4);
    writeFile(file, R"({"level": 5,)");
    store->reload();

    const std::filesystem::path aside = file.string() + ".corrupt-20240305T143000Z";
    EXPECT_EQ(readFile(aside), R"({"level": 5,)");
    EXPECT_EQ(store->integer("level"), 2);
    ASSERT_EQ(diagnostics.size(), 1U);
    EXPECT_NE(diagnostics[0].find(aside.string()), std::string::npos);
    store->set("scale", 1.5);
    EXPECT_EQ(makeStore()->floating("scale"), 1.5);
}

TEST_F(OutsideChangesTest, AHugeFileIsRefusedUnreadWithAClearMessage) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, "{");
    std::filesystem::resize_file(file, std::uintmax_t{300} * 1024 * 1024); // sparse: costs no disk
    const auto store = makeStore();

    EXPECT_EQ(store->value("level"), std::nullopt);
    ASSERT_EQ(diagnostics.size(), 1U);
    EXPECT_NE(diagnostics[0].find("larger than 4 MiB"), std::string::npos) << diagnostics[0];
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".corrupt-20240305T143000Z"),
              std::uintmax_t{300} * 1024 * 1024);
}

TEST_F(OutsideChangesTest, ANumberOutOfRangeSpoilsOnlyItsOwnValue) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, R"({"big": 1e400, "small": -2E+999, "tiny": 1e-400, "level": 3, "names": ["a"]})");
    const auto store = makeStore();

    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(store->integer("level"), 3);
    EXPECT_EQ(store->textList("names"), std::vector<std::string>{"a"});
    EXPECT_EQ(store->floating("big"), std::numeric_limits<double>::max());
    EXPECT_EQ(store->floating("small"), -std::numeric_limits<double>::max());
    EXPECT_EQ(store->floating("tiny"), 0.0);
}

} // namespace
} // namespace vantor
