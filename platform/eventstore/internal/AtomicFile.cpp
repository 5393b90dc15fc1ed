#include "platform/eventstore/internal/AtomicFile.h"

#include "platform/eventstore/StoreError.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/files/AtomicReplace.h"

namespace vantor::store {
namespace {

WriteStep writeStepOf(files::ReplaceStep step) {
    switch (step) {
    case files::ReplaceStep::temporaryCreated:
        return WriteStep::temporaryCreated;
    case files::ReplaceStep::partiallyWritten:
        return WriteStep::partiallyWritten;
    case files::ReplaceStep::written:
        return WriteStep::written;
    case files::ReplaceStep::synced:
        return WriteStep::synced;
    case files::ReplaceStep::replaced:
        break;
    }
    return WriteStep::renamed;
}

} // namespace

std::uint64_t contentHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash ^ bytes.size();
}

std::optional<FileSnapshot> readSnapshot(const std::filesystem::path& path) {
    return files::readWholeRegularFile(path, maxItemBytes);
}

namespace {

void write(const std::filesystem::path& target, const std::string& content, files::ReplaceOptions options,
           const ReplaceHooks& hooks) {
    if (hooks.step) {
        options.stepHook = [&hooks](files::ReplaceStep step) { hooks.step(writeStepOf(step)); };
    }
    options.syncFolder = hooks.syncFolder;
    options.warning = hooks.warning;
    try {
        files::replaceFile(target, content, options);
    } catch (const files::ReplaceError& error) {
        throw StoreError(error.kind() == files::ReplaceError::Kind::conflict ? StoreError::Code::conflict
                                                                             : StoreError::Code::io,
                         error.what(), error.systemError());
    }
}

} // namespace

void replaceFile(const std::filesystem::path& target, const std::string& content, const FileStamp& expected,
                 const ReplaceHooks& hooks) {
    files::ReplaceOptions options;
    options.expected = [&expected](const FileStamp& displaced) { return displaced == expected; };
    write(target, content, std::move(options), hooks);
}

void createFile(const std::filesystem::path& target, const std::string& content, const ReplaceHooks& hooks) {
    std::error_code error;
    if (std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found) {
        throw StoreError(StoreError::Code::conflict, target.string() + " exists already; nothing was changed");
    }
    write(target, content, files::ReplaceOptions{}, hooks);
}

} // namespace vantor::store
