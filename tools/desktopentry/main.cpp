// Build tool: fills the desktop menu entry and the software-centre description with the game's own translations.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/CsvReader.h"
#include "engine/platform/Paths.h"

namespace {

// Table column -> the locale name desktop files and AppStream use. English is the untranslated base text.
constexpr std::pair<std::string_view, std::string_view> kLocales[] = {
    {"kor", "ko"}, {"jp", "ja"},   {"ch1", "zh_CN"}, {"ch2", "zh_TW"}, {"ger", "de"},  {"ru", "ru"},  {"sp", "es"},
    {"sw", "sv"},  {"it", "it"},   {"gr", "el"},     {"dm", "da"},     {"prt", "pt"},  {"pld", "pl"}, {"frs", "fr"},
    {"fin", "fi"}, {"mal", "ms"},  {"vet", "vi"},    {"tai", "th"},    {"slo", "sk"},  {"ukr", "uk"}, {"indi", "id"},
    {"chc", "cs"}, {"cra", "hr"},  {"tk", "tr"},     {"hug", "hu"},    {"hin", "hi"},
};

int Usage() {
    std::fprintf(stderr,
                 "usage: desktopentry TABLE.csv NAME_KEY COMMENT_KEY TEMPLATE... OUTPUT_FOLDER\n"
                 "  each TEMPLATE (a .desktop or metainfo .xml file ending in .in) is written to OUTPUT_FOLDER without\n"
                 "  its .in, with {{NAME}}, {{COMMENT}} and {{TRANSLATIONS_NAME}}, {{TRANSLATIONS_COMMENT}} filled in\n");
    return 2;
}

// A column the row lacks reads the same as an empty cell, so callers need only test for empty
// text.
std::string Cell(const CsvRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : CsvReader::ToText(it->second);
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Apostrophes
// pass through unchanged; the result fits element text and double-quoted attributes.
std::string XmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A desktop-entry value is one line; the table's "<>" line breaks and stray control characters cannot appear in it.
std::string OneLine(std::string s) {
    for (auto& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    size_t p;
    while ((p = s.find("<>")) != std::string::npos) s.replace(p, 2, " ");
    return s;
}

void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a placeholder inside a translation is left
    // as it is and the loop cannot run forever. The searched text must not be empty.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) s.replace(p, what.size(), with);
}

// The lines of one translated field, in the template's own format.
std::string Translations(const CsvRow& row, bool xml, const char* field) {
    std::ostringstream out;
    const std::string english = OneLine(Cell(row, "eng"));
    for (const auto& [column, locale] : kLocales) {
        const std::string text = OneLine(Cell(row, std::string(column)));
        // A language without text gets no line, which leaves readers of the file to fall back on
        // the untranslated value.
        if (text.empty()) continue;
        // For the German column a desktop entry gets a line such as Name[de]=Text; the XML form
        // puts the same locale in an attribute and must escape the text.
        if (xml) out << "  <" << field << " xml:lang=\"" << locale << "\">" << XmlEscape(text) << "</" << field << ">\n";
        else out << field << "[" << locale << "]=" << text << "\n";
    }
    std::string s = out.str();
    if (!s.empty()) s.pop_back();  // the template's line carries its own line end
    // Without an English base text the whole field counts as untranslated, even if other columns
    // are filled.
    return english.empty() ? std::string() : s;
}

}  // namespace

// Looks up the name and comment rows once, then fills each template in turn and writes it to the
// last argument's folder. Six arguments are the least: the program, the table, two keys, one
// template and the folder. A failure stops the run with status 1, and files already written stay.
int main(int argc, char** argv) {
    if (argc < 6) return Usage();
    const std::string table = argv[1], nameKey = argv[2], commentKey = argv[3], outDir = argv[argc - 1];
    const std::vector<CsvRow> rows = CsvReader::Read(table, "utf-8");
    const CsvRow* nameRow = nullptr;
    const CsvRow* commentRow = nullptr;
    for (const auto& r : rows) {
        const std::string key = Cell(r, "key");
        // The first row with a key wins over later duplicates. The pointers reach into rows, which
        // must stay unchanged while they are used.
        if (key == nameKey && !nameRow) nameRow = &r;
        if (key == commentKey && !commentRow) commentRow = &r;
    }
    if (!nameRow || !commentRow) {
        std::fprintf(stderr, "desktopentry: %s has no row '%s' or '%s'\n", table.c_str(), nameKey.c_str(),
                     commentKey.c_str());
        return 1;
    }
    for (int i = 4; i < argc - 1; ++i) {
        const std::string in = argv[i];
        std::string text;
        // The size test comes before substr, which would throw for a name shorter than three
        // characters, and four characters leave at least one for the output name.
        if (!engine::ReadFile(in, text) || in.size() < 4 || in.substr(in.size() - 3) != ".in") {
            std::fprintf(stderr, "desktopentry: cannot read the template %s (a file ending in .in)\n", in.c_str());
            return 1;
        }
        const bool xml = in.find(".xml") != std::string::npos;
        const std::string name = OneLine(Cell(*nameRow, "eng")), comment = OneLine(Cell(*commentRow, "eng"));
        // The replacement order does no harm to the longer placeholders: the braces are part of
        // the searched text, so {{NAME}} does not match inside {{TRANSLATIONS_NAME}}.
        ReplaceAll(text, "{{NAME}}", xml ? XmlEscape(name) : name);
        ReplaceAll(text, "{{COMMENT}}", xml ? XmlEscape(comment) : comment);
        ReplaceAll(text, "{{TRANSLATIONS_NAME}}", Translations(*nameRow, xml, xml ? "name" : "Name"));
        ReplaceAll(text, "{{TRANSLATIONS_COMMENT}}", Translations(*commentRow, xml, xml ? "summary" : "Comment"));
        std::string base = in.substr(0, in.size() - 3);
        // Drops the folder: po/game.desktop.in becomes game.desktop. Without a slash find_last_of
        // returns npos, and npos + 1 wraps to 0, which keeps the whole name.
        base = base.substr(base.find_last_of('/') + 1);
        std::string error;
        if (!engine::WriteFileAtomic(outDir + "/" + base, text, &error)) {
            std::fprintf(stderr, "desktopentry: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
