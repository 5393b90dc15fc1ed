#include "platform/settingsstore/SettingsStore.h"

#include "tests/settingsstore/StoreFixture.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

class SymlinkedFileTest : public testing::StoreFixture {};

// A settings file kept in a dotfiles folder and linked into place stays linked: the write goes
// to the file the link ends at.
TEST_F(SymlinkedFileTest, ASymlinkedSettingsFileIsWrittenThroughToItsTarget) {
    const fs::path dotfiles = folder.path() / "dotfiles" / "settings.json";
    fs::create_directories(dotfiles.parent_path());
    writeFile(dotfiles, R"({"kept": true})");
    fs::create_directories(file.parent_path());
    fs::create_symlink(dotfiles, file);

    makeStore()->set("count", 3);

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_NE(readFile(dotfiles).find("\"count\": 3"), std::string::npos) << readFile(dotfiles);
    EXPECT_NE(readFile(dotfiles).find("\"kept\": true"), std::string::npos);
    EXPECT_EQ(makeStore()->integer("count"), 3);
}

} // namespace
} // namespace vantor
