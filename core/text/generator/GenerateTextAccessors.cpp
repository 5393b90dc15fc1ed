// Writes the accessors of one strings table: a header and a source with one function per
// key, named after the key ("settings.menu_bar.show_icon" gives settingsMenuBarShowIcon), and
// a catalogue header that lists every text without arguments with its key and English text.
// The English text of each key is the fallback in the code.
//
// Usage: generate-text-accessors <table> <english strings file> <output folder>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/text/StringsFile.h"

namespace {

std::string accessorName(std::string_view key) {
    std::string name;
    bool upper = false;
    for (const char c : key) {
        if (c == '.' || c == '_' || c == '-') {
            upper = !name.empty();
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            throw std::runtime_error("the key \"" + std::string(key) + "\" has a character no function name can hold");
        }
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
        throw std::runtime_error("the key \"" + std::string(key) + "\" gives no function name");
    return name;
}

// The number of "%@" arguments of a format; "%%" is a literal percent sign.
int argumentCount(std::string_view format) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (format[i + 1] == '@') ++count;
        ++i;
    }
    return count;
}

std::string literal(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string parameters(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) out += ", ";
        out += "std::string_view argument" + std::to_string(i);
    }
    return out;
}

void write(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) try {
    if (argc != 4) {
        std::cerr << "usage: generate-text-accessors <table> <strings file> <output folder>\n";
        return 2;
    }
    const std::string table = argv[1];
    const std::filesystem::path stringsFile = argv[2];
    const std::filesystem::path output = argv[3];

    std::ifstream in(stringsFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + stringsFile.string());
    std::stringstream content;
    content << in.rdbuf();
    const auto parsed = vantor::StringsFile::parse(content.str());
    if (!parsed.errors.empty()) {
        for (const auto& error : parsed.errors)
            std::cerr << stringsFile.string() << ": " << error << '\n';
        return 1;
    }

    const std::string note = "// Generated from " + stringsFile.filename().string() + " at build time; do not edit.\n";
    std::ostringstream header;
    std::ostringstream source;
    std::ostringstream catalogue;
    header << "#pragma once\n\n"
           << note << "\n#include <string>\n#include <string_view>\n\nnamespace vantor::texts {\n\n"
           << "// The texts of the strings table \"" << table << "\". A text without arguments is looked up once,\n"
           << "// on first use (safe when several threads ask first at the same time), and kept for the life\n"
           << "// of the process; a text with arguments is looked up and filled at each use.\n";
    source << note << "\n#include \"core/text/LocalizedTexts.h\"\n\n#include \"core/text/Translate.h\"\n\n"
           << "namespace vantor::texts {\nnamespace {\n\nconstexpr std::string_view table = " << literal(table)
           << ";\n\n} // namespace\n";
    catalogue << "#pragma once\n\n"
              << note << "\n#include <array>\n#include <string>\n#include <string_view>\n\n"
              << "#include \"core/text/LocalizedTexts.h\"\n\nnamespace vantor::texts {\n\n"
              << "// Every text of the table without arguments: its accessor, key and English text.\n"
              << "struct CatalogueEntry {\n    const std::string& (*read)();\n    std::string_view key;\n"
              << "    std::string_view english;\n};\n\n";

    std::set<std::string> names;
    std::ostringstream entries;
    int constants = 0;
    for (const auto& [key, english] : parsed.entries) {
        const std::string name = accessorName(key);
        if (!names.insert(name).second) throw std::runtime_error("two keys give the accessor name " + name);
        const int count = argumentCount(english);
        const std::string comment = " // " + literal(key) + ", English " + literal(english) + "\n";
        if (count == 0) {
            ++constants;
            header << "const std::string& " << name << "();" << comment;
            source << "\nconst std::string& " << name << "() {\n    static const std::string text = tr(table, "
                   << literal(key) << ", {}, " << literal(english) << ");\n    return text;\n}\n";
            entries << "    CatalogueEntry{&" << name << ", " << literal(key) << ", " << literal(english) << "},\n";
        } else {
            header << "std::string " << name << "(" << parameters(count) << ");" << comment;
            source << "\nstd::string " << name << "(" << parameters(count)
                   << ") {\n    const std::string arguments[] = {";
            for (int i = 1; i <= count; ++i)
                source << (i > 1 ? ", " : "") << "std::string(argument" << i << ")";
            source << "};\n    return tr(table, " << literal(key) << ", arguments, " << literal(english) << ");\n}\n";
        }
    }
    header << "\n} // namespace vantor::texts\n";
    source << "\n} // namespace vantor::texts\n";
    catalogue << "inline const std::array<CatalogueEntry, " << constants << "> catalogue{{\n"
              << entries.str() << "}};\n\n} // namespace vantor::texts\n";

    write(output / "LocalizedTexts.h", header.str());
    write(output / "LocalizedTexts.cpp", source.str());
    write(output / "LocalizedTextCatalogue.h", catalogue.str());
    return 0;
} catch (const std::exception& error) {
    std::cerr << "generate-text-accessors: " << error.what() << '\n';
    return 1;
}
