// Conversion between the save records and their JSON form for the save tool and the interop test.
#include "SaveJson.h"

#include <cstring>
#include <stdexcept>

#include "data/nrbf/Reader.h"

namespace SaveJson {
namespace {

// Converts three kinds of save lists to JSON and back, keeping stored fields such as capacities,
// versions and masks beside the readable values. DecodeAny turns a save text into an object graph,
// picks the list type from the root's class name and calls Of; EncodeAny follows the "kind" that
// Of wrote to RecordFrom, IngFrom or LocalFrom and serializes the result. The list and dictionary
// helpers take a function for their elements, so nested containers are built by nesting calls.
// ListFrom and DictFrom mirror ListJson and DictJson, and the two sides must change together.
template <class T, class F>
Json ListJson(const nrbf::NetList<T>& l, F&& item) {
  Json items = Json::array();
  for (const T& x : l) items.push_back(item(x));
  return Json{{"capacity", l.capacity()}, {"version", l.version()}, {"items", std::move(items)}};
}

// Pairs are written as [key, value] arrays, not as one JSON object, so the order given by ForEach
// is kept and no key can overwrite another.
template <class V, class F>
Json DictJson(const nrbf::NetDict<V>& d, F&& value) {
  Json pairs = Json::array();
  d.ForEach([&](const std::string& k, const V& v) { pairs.push_back(Json::array({k, value(v)})); });
  return Json{{"version", d.version()}, {"hashSize", d.hashSize()}, {"pairs", std::move(pairs)}};
}

// "value" is there for the reader. SIntFrom ignores it while "k1" is present, so changing the
// value alone in the JSON has no effect; the four stored fields must be removed too.
Json SIntJson(const SInt& s) {
  return Json{{"value", s.Get()}, {"k1", s.k1}, {"k2", s.k2}, {"s1", s.s1}, {"s2", s.s2}};
}

// The big numbers travel as decimal text, because a JSON integer in this library holds at most 64
// bits.
Json BIntJson(const BInt& b) {
  return Json{{"value", b.Get().get_str()}, {"k1", b.k1}, {"k2", b.k2}, {"s1", b.s1.get_str()}, {"s2", b.s2.get_str()}};
}

// Checks first so that the error names the field, where the library's own lookup would throw a
// different exception type. The result refers into j and is valid only as long as j is.
const Json& At(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) throw std::runtime_error(std::string("JSON lacks the field \"") + key + "\"");
  return j.at(key);
}

int32_t I32(const Json& j, const char* key) {
  const Json& v = At(j, key);
  if (!v.is_number_integer()) throw std::runtime_error(std::string("JSON field \"") + key + "\" is not an integer");
  // Read as 64 bits so the range test sees the real number: 2147483648 is refused instead of
  // turning into a negative value.
  int64_t x = v.get<int64_t>();
  if (x < INT32_MIN || x > INT32_MAX) throw std::runtime_error(std::string("JSON field \"") + key + "\" is out of range");
  return static_cast<int32_t>(x);
}

mpz_class Big(const Json& j, const char* key) {
  const Json& v = At(j, key);
  mpz_class m;
  // The type test must come first, since get would throw the library's exception for a value that
  // is not text. Even a small plain JSON number is refused here.
  if (!v.is_string() || m.set_str(v.get<std::string>(), 10) != 0)
    throw std::runtime_error(std::string("JSON field \"") + key + "\" is not a decimal number text");
  return m;
}

template <class T, class F>
nrbf::NetList<T> ListFrom(const Json& j, F&& item) {
  std::vector<T> items;
  const Json& arr = At(j, "items");
  if (!arr.is_array()) throw std::runtime_error("JSON \"items\" is not an array");
  for (const Json& x : arr) items.push_back(item(x));
  // Capacity and version may be left out of hand-written JSON; they then become the item count and
  // 0. If present, they must be valid 32-bit integers.
  int32_t cap = j.contains("capacity") ? I32(j, "capacity") : static_cast<int32_t>(items.size());
  int32_t ver = j.contains("version") ? I32(j, "version") : 0;
  return nrbf::NetList<T>::Restore(std::move(items), cap, ver);
}

template <class V, class F>
nrbf::NetDict<V> DictFrom(const Json& j, F&& value) {
  std::vector<std::pair<std::string, V>> pairs;
  const Json& arr = At(j, "pairs");
  if (!arr.is_array()) throw std::runtime_error("JSON \"pairs\" is not an array");
  for (const Json& p : arr) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_string()) throw std::runtime_error("JSON pair is not [key, value]");
    pairs.emplace_back(p[0].get<std::string>(), value(p[1]));
  }
  // Both counters are optional: without them the hash size is 0 and the version equals the number
  // of pairs, so three pairs give version 3.
  int32_t hs = j.contains("hashSize") ? I32(j, "hashSize") : 0;
  int32_t ver = j.contains("version") ? I32(j, "version") : static_cast<int32_t>(pairs.size());
  return nrbf::NetDict<V>::Restore(ver, hs, std::move(pairs));
}

SInt SIntFrom(const Json& j) {
  // "k1" decides the form: once it is there, the other three stored fields are required and go
  // back as they are. Without it a new SInt is made from "value".
  if (j.contains("k1")) return SInt::FromStored(I32(j, "k1"), I32(j, "k2"), I32(j, "s1"), I32(j, "s2"));
  return SInt(I32(j, "value"));
}

BInt BIntFrom(const Json& j) {
  if (j.contains("k1")) return BInt::FromStored(I32(j, "k1"), I32(j, "k2"), Big(j, "s1"), Big(j, "s2"));
  return BInt(Big(j, "value"));
}

std::string StrFrom(const Json& j) {
  if (!j.is_string()) throw std::runtime_error("JSON value is not a text");
  return j.get<std::string>();
}

uint64_t U64(const Json& j, const char* key) {
  const Json& v = At(j, key);
  if (!v.is_number_integer()) throw std::runtime_error(std::string("JSON field \"") + key + "\" is not an integer");
  return v.get<uint64_t>();
}

}  // namespace

Json Of(const UserDataList& list) {
  return Json{{"kind", "record"}, {"list", ListJson(list, [](const UserData& u) {
                 Json j;
                 j["_bInt"] = DictJson(u._bInt, BIntJson);
                 j["_sInt"] = DictJson(u._sInt, SIntJson);
                 j["_list"] = DictJson(u._list, [](const UserData::SIntList& l) { return ListJson(l, SIntJson); });
                 j["_time"] = DictJson(u._time, [](const std::optional<nrbf::DateTime>& t) {
                   return t ? Json(t->dateData) : Json(nullptr);
                 });
                 // Null can occur at two levels: here for a dictionary that is absent as a whole,
                 // and inside a pair for a key whose text is null. RecordFrom keeps the two apart.
                 j["_string"] = u._string ? DictJson(*u._string, [](const std::optional<std::string>& s) {
                   return s ? Json(*s) : Json(nullptr);
                 })
                                          : Json(nullptr);
                 j["_dict"] = DictJson(u._dict, [](const UserData::SIntDict& d) { return DictJson(d, SIntJson); });
                 return j;
               })}};
}

Json Of(const IngDataList& list) {
  return Json{{"kind", "ing"}, {"list", ListJson(list, [](const IngData& d) {
                 return Json{{"_list", ListJson(d._list, [](const std::shared_ptr<IngStageInfo>& st) -> Json {
                               // A null entry is written as null, not skipped, so the entries
                               // after it keep their positions.
                               if (!st) return nullptr;
                               Json j;
                               j["lastPlayDate"] = st->lastPlayDate.dateData;
                               j["imageNum"] = st->imageNum;
                               j["_block"] = st->_block ? ListJson(*st->_block, [](const std::shared_ptr<IngBlockInfo>& b) -> Json {
                                 if (!b) return nullptr;
                                 return Json{{"x", b->x}, {"y", b->y}, {"slot_x", b->slot_x}, {"slot_y", b->slot_y}};
                               })
                                                        : Json(nullptr);
                               j["progress"] = static_cast<double>(st->progress);
                               uint32_t bits;
                               // The bit pattern brings the float back exactly, even a NaN, which
                               // JSON numbers cannot express. A progress of 0.5 gives 1056964608.
                               // memcpy reads the bits without breaking the aliasing rules.
                               std::memcpy(&bits, &st->progress, 4);
                               j["progressBits"] = bits;
                               j["moveCount"] = st->moveCount;
                               return j;
                             })}};
               })}};
}

Json Of(const LocalTextList& list) {
  return Json{{"kind", "local"}, {"list", ListJson(list, [](const LocalTextInfo& row) {
                 Json j;
                 for (const auto& [name, field] : LocalTextInfo::kFields)
                   j[std::string(name)] = row.IsNull(name) ? Json(nullptr) : Json(row.*field);
                 return j;
               })}};
}

UserDataList RecordFrom(const Json& j) {
  return ListFrom<UserData>(At(j, "list"), [](const Json& u) {
    UserData d;
    d._bInt = DictFrom<BInt>(At(u, "_bInt"), BIntFrom);
    d._sInt = DictFrom<SInt>(At(u, "_sInt"), SIntFrom);
    d._list = DictFrom<UserData::SIntList>(At(u, "_list"), [](const Json& l) { return ListFrom<SInt>(l, SIntFrom); });
    d._time = DictFrom<std::optional<nrbf::DateTime>>(At(u, "_time"), [](const Json& t) -> std::optional<nrbf::DateTime> {
      if (t.is_null()) return std::nullopt;
      if (!t.is_number_integer()) throw std::runtime_error("JSON time is not an integer");
      return nrbf::DateTime{t.get<uint64_t>()};
    });
    // The field itself must be there, as At throws without it; only an explicit null stands for
    // the absent dictionary.
    if (At(u, "_string").is_null()) {
      d._string.reset();
    } else {
      d._string = DictFrom<std::optional<std::string>>(At(u, "_string"), [](const Json& t) -> std::optional<std::string> {
        if (t.is_null()) return std::nullopt;
        return StrFrom(t);
      });
    }
    d._dict = DictFrom<UserData::SIntDict>(At(u, "_dict"), [](const Json& x) { return DictFrom<SInt>(x, SIntFrom); });
    return d;
  });
}

IngDataList IngFrom(const Json& j) {
  return ListFrom<IngData>(At(j, "list"), [](const Json& d) {
    IngData data;
    data._list = ListFrom<std::shared_ptr<IngStageInfo>>(At(d, "_list"), [](const Json& s) -> std::shared_ptr<IngStageInfo> {
      if (s.is_null()) return nullptr;
      auto st = std::make_shared<IngStageInfo>();
      st->lastPlayDate = nrbf::DateTime{U64(s, "lastPlayDate")};
      st->imageNum = I32(s, "imageNum");
      if (!At(s, "_block").is_null()) {
        st->_block = ListFrom<std::shared_ptr<IngBlockInfo>>(At(s, "_block"), [](const Json& b) -> std::shared_ptr<IngBlockInfo> {
          if (b.is_null()) return nullptr;
          return std::make_shared<IngBlockInfo>(I32(b, "x"), I32(b, "y"), I32(b, "slot_x"), I32(b, "slot_y"));
        });
      }
      // The bits win over "progress", so an edited "progress" counts only once "progressBits" is
      // removed.
      if (s.contains("progressBits")) {
        auto bits = static_cast<uint32_t>(U64(s, "progressBits"));
        std::memcpy(&st->progress, &bits, 4);
      } else {
        st->progress = static_cast<float>(At(s, "progress").get<double>());
      }
      st->moveCount = I32(s, "moveCount");
      return st;
    });
    return data;
  });
}

LocalTextList LocalFrom(const Json& j) {
  return ListFrom<LocalTextInfo>(At(j, "list"), [](const Json& r) {
    LocalTextInfo row;
    for (const auto& [name, field] : LocalTextInfo::kFields) {
      std::string n(name);
      // A field left out keeps what a new LocalTextInfo holds, while an explicit null is recorded
      // through SetNull.
      if (!r.contains(n)) continue;
      if (r.at(n).is_null()) row.SetNull(name);
      else row.*field = StrFrom(r.at(n));
    }
    return row;
  });
}

Json DecodeAny(std::string_view saveText) {
  auto stream = SaveCodec::DecodeStream(saveText);
  nrbf::Graph g;
  try {
    nrbf::Read(stream, g);
  } catch (const nrbf::FormatError& e) {
    // Format errors from the reader are passed on as SaveError, the type also thrown below for
    // data of the wrong shape.
    throw SaveError(e.what());
  }
  // Must come before the class name is read, since a root of another kind need not have a class.
  if (!g.root || g.root->kind != nrbf::NodeKind::Class) throw SaveError("save data does not hold a list");
  const std::string& name = g.root->cls->name;
  // The list's class name carries its element type behind two brackets. The comma in the pattern
  // ends that type name, so a longer name that merely starts with IngData does not match.
  if (name.find("[[DataMgr+UserData,") != std::string::npos) return Of(SaveCodec::FromGraph<UserDataList>(g));
  if (name.find("[[IngData,") != std::string::npos) return Of(SaveCodec::FromGraph<IngDataList>(g));
  if (name.find("[[LocalTextInfo,") != std::string::npos) return Of(SaveCodec::FromGraph<LocalTextList>(g));
  throw SaveError("save data holds an unknown type: " + name);
}

std::string EncodeAny(const Json& j) {
  // A "kind" that is not text becomes an empty string and ends in the error at the bottom; a
  // missing one already throws in At.
  const std::string kind = At(j, "kind").is_string() ? At(j, "kind").get<std::string>() : "";
  if (kind == "record") return SaveCodec::BinarySerialize(RecordFrom(j));
  if (kind == "ing") return SaveCodec::BinarySerialize(IngFrom(j));
  if (kind == "local") return SaveCodec::BinarySerialize(LocalFrom(j));
  throw std::runtime_error("JSON \"kind\" must be record, ing or local");
}

}  // namespace SaveJson
