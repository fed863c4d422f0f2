// The in-memory localisation table: rows in file order, found by key, read in one language's column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/CsvReader.h"
#include "data/LocalTextInfo.h"
#include "data/SaveCodec.h"
#include "data/SystemLanguage.h"

class LocalTable {
public:
    // The rows as loaded, in the order of the source file (the data manager's `_localTxt`).
    LocalTextList _localTxt;

    // The table the whole game reads its texts from.
    static LocalTable& Shared();

    // Replaces every row with those decoded from text: the data file's content, or (dataTest) the path of a data
    // file to read. A text that cannot be decoded logs "DataLoad Error -> " and leaves the table as it was.
    bool SetData(std::string_view text, bool dataTest = false);
    void Clear();

    // The first row whose key equals key (ordinal), or nullptr.
    const LocalTextInfo* Find(std::string_view key) const;

    // The text of key in a language's column ("eng" for a language without one). A missing key logs
    // "NOT FOUND LOCAL TEXT -> key" and gives "".
    std::string Text(std::string_view key, SystemLanguage lang) const;

    // A row from one CSV map: each member the text form of its column with "<>" turned into a line feed.
    // Columns that are absent are named in missing (when given) and left empty.
    static LocalTextInfo RowFromCsv(const CsvRow& row, std::vector<std::string>* missing = nullptr);

    // Every CSV map as a row, in order. A row without one of the 28 columns, or with a text that is no valid ICU
    // message (unbalanced braces, a plural without its "other" form), is an error: it is logged, named in error
    // (when given), and the result is empty, since a partial table must never ship.
    static bool RowsFromCsv(const std::vector<CsvRow>& rows, LocalTextList& out, std::string* error = nullptr);

};
