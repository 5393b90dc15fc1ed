#include "core/text/StringsFile.h"

#include <optional>

namespace vantor {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipSpaceAndComments();
        return pos_ >= text_.size();
    }
    int line() const { return line_; }

    // A quoted text with its escapes resolved, or none (with the reason) when there is none.
    std::optional<std::string> quoted(std::string& error) {
        skipSpaceAndComments();
        if (!take('"')) {
            error = "expected a quoted text";
            return std::nullopt;
        }
        std::string value;
        while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
            char c = text_[pos_++];
            if (c == '\\' && pos_ < text_.size()) {
                const char escaped = text_[pos_++];
                c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            value += c;
        }
        if (!take('"')) {
            error = "unterminated quoted text";
            return std::nullopt;
        }
        return value;
    }

    bool expect(char c) {
        skipSpaceAndComments();
        return take(c);
    }

    // Moves to the end of the current line, to resume after a malformed entry.
    void skipLine() {
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            ++pos_;
        }
    }

private:
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipSpaceAndComments() {
        while (pos_ < text_.size()) {
            const std::string_view rest = text_.substr(pos_);
            if (rest.starts_with("/*")) {
                const std::size_t end = rest.find("*/");
                advance(end == std::string_view::npos ? rest.size() : end + 2);
            } else if (rest.starts_with("//")) {
                const std::size_t end = rest.find('\n');
                advance(end == std::string_view::npos ? rest.size() : end);
            } else if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n') {
                advance(1);
            } else {
                return;
            }
        }
    }

    void advance(std::size_t count) {
        for (std::size_t i = 0; i < count && pos_ < text_.size(); ++i) {
            line_ += text_[pos_++] == '\n' ? 1 : 0;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

StringsFile StringsFile::parse(std::string_view content) {
    StringsFile file;
    Reader reader(content);
    while (!reader.atEnd()) {
        const int line = reader.line();
        std::string error;
        std::optional<std::string> key = reader.quoted(error);
        std::optional<std::string> value;
        if (key && !reader.expect('=')) {
            error = "expected \"=\" after the key";
        } else if (key) {
            value = reader.quoted(error);
            if (value && !reader.expect(';')) {
                error = "expected \";\" after the text";
            }
        }
        if (!error.empty()) {
            file.errors.push_back("line " + std::to_string(line) + ": " + error);
            if (reader.line() == line) {
                reader.skipLine();
            }
            continue;
        }
        file.entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    return file;
}

} // namespace vantor
