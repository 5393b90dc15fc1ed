#include "platform/desktop/DesktopExec.h"

namespace vantor {
namespace {

// The general escapes of desktop-entry string values: \s \n \t \r \\.
std::string unescapeString(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

std::string escapeString(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

class ExecSplitter {
public:
    explicit ExecSplitter(const ExecFields& fields) : fields_(fields) {}

    std::optional<std::vector<std::string>> split(std::string_view text) {
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                quoted = !quoted;
                literal_ = true;
            } else if (c == '\\' && i + 1 < text.size()) {
                current_ += text[++i];
                literal_ = true;
            } else if (c == '%' && i + 1 < text.size()) {
                expandField(text[++i]);
            } else if ((c == ' ' || c == '\t' || c == '\n') && !quoted) {
                finishArgument();
            } else {
                current_ += c;
                literal_ = true;
            }
        }
        if (quoted) {
            return std::nullopt;
        }
        finishArgument();
        if (arguments_.empty()) {
            return std::nullopt;
        }
        return arguments_;
    }

private:
    void expandField(char code) {
        switch (code) {
        case '%':
            current_ += '%';
            literal_ = true;
            break;
        case 'c':
            current_ += fields_.name;
            literal_ = true;
            break;
        case 'k':
            current_ += fields_.location;
            literal_ = true;
            break;
        case 'i':
            if (!fields_.icon.empty()) {
                arguments_.push_back("--icon");
                current_ += fields_.icon;
                literal_ = true;
            }
            break;
        default:
            break; // %f %F %u %U and the deprecated codes: nothing to pass
        }
    }

    void finishArgument() {
        if (literal_) {
            arguments_.push_back(current_);
        }
        current_.clear();
        literal_ = false;
    }

    const ExecFields& fields_;
    std::vector<std::string> arguments_;
    std::string current_;
    bool literal_ = false; // the argument holds text or quotes, not only dropped codes
};

} // namespace

std::optional<std::vector<std::string>> execArguments(std::string_view exec, const ExecFields& fields) {
    return ExecSplitter(fields).split(unescapeString(exec));
}

std::string execValue(const std::vector<std::string>& arguments) {
    std::string quoted;
    for (const std::string& argument : arguments) {
        if (!quoted.empty()) {
            quoted += ' ';
        }
        quoted += '"';
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                quoted += '\\';
            } else if (c == '%') {
                quoted += '%';
            }
            quoted += c;
        }
        quoted += '"';
    }
    return escapeString(quoted);
}

} // namespace vantor
