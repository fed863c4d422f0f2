// Localisation table: filling rows from CSV maps, decoding the data file, lookups by key and language.
#include "data/LocalTable.h"

#include <exception>

#include "data/LanguageInfo.h"
#include "data/LocalFormat.h"
#include "engine/core/Log.h"

// Built on the first call, so code that runs during static initialisation can already use it. It
// starts without rows until SetData fills it.
LocalTable& LocalTable::Shared() {
    static LocalTable table;
    return table;
}

bool LocalTable::SetData(std::string_view text, bool dataTest) {
    // Decode first so that a damaged file never empties a table that was already good.
    try {
        LocalTextList rows = dataTest ? SaveCodec::BinaryDeserialize<LocalTextList>(std::string(text))
                                      : SaveCodec::BinaryDeserializeFromString<LocalTextList>(text);
        _localTxt.Clear();
        for (auto& row : rows) _localTxt.Add(std::move(row));
        return true;
    } catch (const std::exception& e) {
        // Decoding errors derived from std::exception end here as a false result, so callers must
        // test the result rather than expect a throw.
        engine::Log::Error(std::string("DataLoad Error -> ") + e.what());
        return false;
    }
}

void LocalTable::Clear() { _localTxt.Clear(); }

// Scans from the front, so the earliest of several rows with the same key wins and the cost grows
// with the table. The pointer refers into the table: do not keep it across SetData or Clear.
const LocalTextInfo* LocalTable::Find(std::string_view key) const {
    for (const auto& row : _localTxt) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

std::string LocalTable::Text(std::string_view key, SystemLanguage lang) const {
    const LocalTextInfo* row = Find(key);
    if (!row) {
        engine::Log::Warning("NOT FOUND LOCAL TEXT -> " + std::string(key));
        return "";
    }
    // Column gives nullptr only for a name that is no column. A column that exists but is empty is
    // returned as "", without falling back to English.
    const std::string* text = row->Column(LanguageColumn(lang));
    return text ? *text : row->eng;
}

LocalTextInfo LocalTable::RowFromCsv(const CsvRow& row, std::vector<std::string>* missing) {
    LocalTextInfo info;
    for (const auto& [name, field] : LocalTextInfo::kFields) {
        auto it = row.find(std::string(name));
        // Only an absent column counts as missing; a column that is present with an empty text is
        // accepted.
        if (it == row.end()) {
            if (missing) missing->emplace_back(name);
            continue;
        }
        info.*field = LocalFormat::LineBreaks(CsvReader::ToText(it->second));
    }
    return info;
}

bool LocalTable::RowsFromCsv(const std::vector<CsvRow>& rows, LocalTextList& out, std::string* error) {
    out.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> missing;
        LocalTextInfo info = RowFromCsv(rows[i], &missing);
        if (!missing.empty()) {
            std::string names;
            for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
            // Rows are counted from 1 over the CSV maps, so rows[0] is reported as row 1.
            const std::string message = "Local table row " + std::to_string(i + 1) + " (key \"" + info.key +
                                        "\") lacks the columns: " + names;
            engine::Log::Error(message);
            if (error) *error = message;
            out.Clear();
            return false;
        }
        // A text ICU cannot read as a message would show its braces to players: the table must not ship.
        for (const auto& [name, field] : LocalTextInfo::kFields) {
            std::string why;
            // The key is looked up and never formatted, so it may hold any braces. The other texts
            // are checked after "<>" became a line feed, so a reported position counts that break
            // as one character.
            if (name == "key" || LocalFormat::Check(info.*field, &why)) continue;
            const std::string message = "Local table row " + std::to_string(i + 1) + " (key \"" + info.key +
                                        "\") column " + std::string(name) + " is no valid message: " + why;
            engine::Log::Error(message);
            if (error) *error = message;
            out.Clear();
            return false;
        }
        // The move comes last because the error messages above still read info.key.
        out.Add(std::move(info));
    }
    return true;
}
