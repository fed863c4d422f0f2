// Reads the authors' CSV tables into rows of column name -> value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A cell: a field that reads as a 32-bit integer, else as a 32-bit float, else its text.
using CsvValue = std::variant<int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;

struct CsvReader {
    // A comma followed by an even number of double quotes up to the end of the line: a comma outside quotes.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // CR LF, LF CR, LF or CR.
    static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    // Removed from both ends of every field.
    static constexpr std::string_view TRIM_CHARS = "\"";

    // When not empty (data-test mode), Read looks for the file's name in this folder instead of the file's own folder.
    static std::string dataTestFolder;

    // Reads a whole file in the given encoding ("utf-8" is the only one the tables use).
    // A missing or unreadable file logs an error and gives no rows.
    static std::vector<CsvRow> Read(const std::string& file, const std::string& encoding);

    // The table algorithm on text already in memory: header line, then one row per non-empty keyed line.
    static std::vector<CsvRow> ReadText(std::string_view text);

    // Splits text at every match of one of the two expressions above (the expression text is passed).
    static std::vector<std::string> Split(std::string_view text, std::string_view pattern);

    // Removes surrounding quotes and every backslash, then reads the field as a number when it is one.
    static CsvValue ParseField(std::string_view field);

    // The usual text form of a cell: integers in decimal, floats in their shortest round-trip form.
    static std::string ToText(const CsvValue& value);

    // The path Read opens for file, with the data-test folder applied.
    static std::string ResolvePath(const std::string& file);
};
