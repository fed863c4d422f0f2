// Fuzz target: any bytes as a localisation CSV must split, convert and build rows or log why not, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "data/CsvReader.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto rows = CsvReader::ReadText(text);
  for (const auto& row : rows) {
    for (const auto& [name, value] : row) {
      const std::string shown = CsvReader::ToText(value);
      // Backslashes are removed after the quotes are trimmed, so a quote may remain (\"x gives "x), a backslash never.
      if (const auto* s = std::get_if<std::string>(&value)) {
        if (s->find('\\') != std::string::npos) __builtin_trap();
        if (shown != *s) __builtin_trap();
      }
    }
  }
  LocalTextList list;
  if (LocalTable::RowsFromCsv(rows, list) && list.Count() != rows.size()) __builtin_trap();

  // Single fields straight through the number rules.
  const CsvValue v = CsvReader::ParseField(text.substr(0, 64));
  (void)CsvReader::ToText(v);
  return 0;
}
