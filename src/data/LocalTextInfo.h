// One row of the localisation table: a text key and its text in each of the 27 language columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct LocalTextInfo {
  std::string key;
  std::string kor, eng, jp, ch1, ch2, ger, ru, sp, sw, it, gr, dm, prt, pld, frs, fin, mal, vet, tai, slo, ukr,
      indi, chc, cra, tk, hug, hin;

  using Field = std::string LocalTextInfo::*;
  // Every member in stored order, with the column name it is read from.
  static constexpr std::array<std::pair<std::string_view, Field>, 28> kFields = {{
      {"key", &LocalTextInfo::key}, {"kor", &LocalTextInfo::kor}, {"eng", &LocalTextInfo::eng},
      {"jp", &LocalTextInfo::jp},   {"ch1", &LocalTextInfo::ch1}, {"ch2", &LocalTextInfo::ch2},
      {"ger", &LocalTextInfo::ger}, {"ru", &LocalTextInfo::ru},   {"sp", &LocalTextInfo::sp},
      {"sw", &LocalTextInfo::sw},   {"it", &LocalTextInfo::it},   {"gr", &LocalTextInfo::gr},
      {"dm", &LocalTextInfo::dm},   {"prt", &LocalTextInfo::prt}, {"pld", &LocalTextInfo::pld},
      {"frs", &LocalTextInfo::frs}, {"fin", &LocalTextInfo::fin}, {"mal", &LocalTextInfo::mal},
      {"vet", &LocalTextInfo::vet}, {"tai", &LocalTextInfo::tai}, {"slo", &LocalTextInfo::slo},
      {"ukr", &LocalTextInfo::ukr}, {"indi", &LocalTextInfo::indi}, {"chc", &LocalTextInfo::chc},
      {"cra", &LocalTextInfo::cra}, {"tk", &LocalTextInfo::tk},   {"hug", &LocalTextInfo::hug},
      {"hin", &LocalTextInfo::hin},
  }};

  // Fills the row from a column-name → text map; absent columns stay empty.
  template <class Map>
  void Init(const Map& row) {
    for (const auto& [name, field] : kFields) {
      auto it = row.find(std::string(name));
      if (it != row.end()) this->*field = it->second;
    }
  }

  // Columns that were null in the stream read as "" and are written back as null while they stay empty.
  uint32_t nulls = 0;
  bool IsNull(std::string_view name) const {
    const int i = IndexOf(name);
    return i >= 0 && (nulls >> i & 1u) && (this->*kFields[static_cast<size_t>(i)].second).empty();
  }
  void SetNull(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) return;
    nulls |= 1u << i;
    (this->*kFields[static_cast<size_t>(i)].second).clear();
  }
  static int IndexOf(std::string_view name) {
    for (size_t i = 0; i < kFields.size(); ++i)
      if (kFields[i].first == name) return static_cast<int>(i);
    return -1;
  }

  // The text of a column by name, nullptr for a name that is no column.
  const std::string* Column(std::string_view name) const {
    for (const auto& [n, field] : kFields)
      if (n == name) return &(this->*field);
    return nullptr;
  }
};
