#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace vantor::test {

// What an ordinary user meets (a file they may not read, a folder they may not write) cannot
// be met as root, who may do anything. Called first in such a test: as an ordinary user it
// returns false and the test goes on; as root it runs this one test again as the user
// "nobody", in a copy of the test program in a folder of that user's, reports the copy's
// failure as this test's, and returns true (the test then ends).
inline bool ranAsAnOrdinaryUser() {
    if (::geteuid() != 0) {
        return false;
    }
    constexpr uid_t nobody = 65534;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();

    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-unprivileged-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder for the unprivileged run";
        return true;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path program = folder / "tests";
    const std::filesystem::path output = folder / "output";
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), program, error);
    if (error || ::chown(folder.c_str(), nobody, nobody) != 0 || ::chmod(folder.c_str(), 0755) != 0) {
        ADD_FAILURE() << "cannot prepare the unprivileged run in " << folder;
        std::filesystem::remove_all(folder, error);
        return true;
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);

    std::vector<std::string> environment = {"HOME=" + folder.string(), "TMPDIR=" + folder.string()};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("TMPDIR=", 0) != 0) {
            environment.push_back(text);
        }
    }
    std::vector<std::string> arguments = {"setpriv", "--reuid=65534",  "--regid=65534", "--clear-groups",
                                          "--",      program.string(), filter};
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (auto& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    auto argv = pointers(arguments);
    auto envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot start setpriv for the unprivileged run";
    } else {
        std::ifstream in(output);
        const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A filter that selects nothing passes too: the copy must say that one test passed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            printed.find("[  PASSED  ] 1 test.") == std::string::npos) {
            ADD_FAILURE() << "the test failed when run as the user nobody:\n" << printed;
        }
    }
    std::filesystem::remove_all(folder, error);
    return true;
}

} // namespace vantor::test
