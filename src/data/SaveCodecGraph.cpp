// Mapping between the game's records and object graphs in the standard layouts of the .NET collections
// (List, Dictionary with its comparer and key-value pairs, nullable date-time, BigInteger).
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

#include "data/SaveCodec.h"
#include "data/nrbf/Writer.h"

using nrbf::ArrayRecord;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::MemberTypeInfo;
using nrbf::Node;
using nrbf::NodeKind;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace SaveCodec {
namespace {

// Generic arguments carry a full assembly name, so Argument puts this one wherever a TypeRef
// leaves its library empty. Outside generic arguments, system types are written by name alone.
const std::string kCorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kNumerics = "System.Numerics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGeneric = "System.Collections.Generic.";
// The reading side compares class names with these prefixes, so the type arguments that follow,
// library versions included, are not compared. kGeneric has to stay above them, because constants
// in one file are initialised from top to bottom.
const std::string kListPrefix = kGeneric + "List`1";
const std::string kDictPrefix = kGeneric + "Dictionary`2";

// A type as a generic argument: "[name, library]".
std::string Arg(const std::string& name, const std::string& lib) { return "[" + name + ", " + lib + "]"; }
const std::string kStringArg = Arg("System.String", kCorlib);

// How a stored type appears inside the stream.
struct TypeRef {
  // For a generic type this already holds the bracketed arguments, as built by ListOf, DictOf and
  // PairOf.
  std::string name;     // full name as the stream writes it
  std::string library;  // empty for the system library
  std::string Argument() const { return Arg(name, library.empty() ? kCorlib : library); }
  // Picks how a member of this type is declared in the stream. Text has a kind of its own, a
  // system type needs only its name, and any other type needs its library too, so an empty library
  // decides between the last two.
  MemberTypeInfo Member() const {
    if (name == "System.String") return MemberTypeInfo::Of(BinaryType::String);
    return library.empty() ? MemberTypeInfo::System(name) : MemberTypeInfo::Class(name, library);
  }
};

TypeRef Own(const std::string& name) { return {name, kLibrary}; }
TypeRef ListOf(const TypeRef& t) { return {kListPrefix + "[" + t.Argument() + "]", ""}; }
TypeRef DictOf(const TypeRef& v) { return {kDictPrefix + "[" + kStringArg + "," + v.Argument() + "]", ""}; }
TypeRef PairOf(const TypeRef& v) { return {kGeneric + "KeyValuePair`2[" + kStringArg + "," + v.Argument() + "]", ""}; }

// Names and types run in parallel, and their order fixes the member indices. Builder fills members
// by number, so reordering a list here means changing the matching Builder method as well.
std::shared_ptr<const ClassInfo> MakeClass(const TypeRef& t, std::vector<std::string> names,
                                           std::vector<MemberTypeInfo> types, bool valueType = false) {
  auto c = std::make_shared<ClassInfo>();
  c->name = t.name;
  c->library = t.library;
  c->memberNames = std::move(names);
  c->memberTypes = std::move(types);
  c->isValueType = valueType;
  return c;
}

// Layouts of one List<T>.
struct ListShape {
  TypeRef elem;
  std::shared_ptr<const ClassInfo> cls;
  nrbf::ArrayInfo arrayElem;
  explicit ListShape(const TypeRef& e) : elem(e) {
    // An array type belongs to the library of its element, so SInt[] is declared with the game's
    // library while an array of a system type is declared by name only.
    MemberTypeInfo items = e.library.empty() ? MemberTypeInfo::System(e.name + "[]") : MemberTypeInfo::Class(e.name + "[]", e.library);
    cls = MakeClass(ListOf(e), {"_items", "_size", "_version"},
                    {items, MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32)});
    // Builder passes the address of this to NewArray, and also uses the address of the whole shape
    // as its key for shared empty arrays. A shape therefore must not move or be rebuilt while a
    // graph is being made.
    arrayElem.elementType = e.Member();
  }
};

// Layouts of one Dictionary<string, V>: with and without its pair array, and the pair itself.
struct DictShape {
  TypeRef value;
  // Dict takes full or empty according to the table size, and pair or pairNullFirst according to
  // the first value. The two pair layouts share one class name and differ only in how the value
  // member is declared.
  std::shared_ptr<const ClassInfo> full, empty, pair, pairNullFirst;
  nrbf::ArrayInfo pairArrayElem;
  DictShape(const TypeRef& v, const MemberTypeInfo& valueMember, const MemberTypeInfo& valueMemberIfNullFirst)
      : value(v) {
    TypeRef d = DictOf(v), p = PairOf(v);
    auto i32 = MemberTypeInfo::Prim(PrimitiveType::Int32);
    auto cmp = MemberTypeInfo::System(kGeneric + "GenericEqualityComparer`1[" + kStringArg + "]");
    full = MakeClass(d, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                     {i32, cmp, i32, MemberTypeInfo::System(p.name + "[]")});
    // The pair array is left out of the layout altogether here, not stored as null. ReadDict
    // accepts both forms.
    empty = MakeClass(d, {"Version", "Comparer", "HashSize"}, {i32, cmp, i32});
    pair = MakeClass(p, {"key", "value"}, {MemberTypeInfo::Of(BinaryType::String), valueMember}, true);
    pairNullFirst = MakeClass(p, {"key", "value"}, {MemberTypeInfo::Of(BinaryType::String), valueMemberIfNullFirst}, true);
    pairArrayElem.elementType = MemberTypeInfo::System(p.name);
  }
};

// Layouts for everything Builder writes. Members are initialised in the order they are declared,
// and later ones read earlier ones (sintDict needs sint, userCls needs bint and nullableDate), so
// a new entry goes below whatever it uses. Graph nodes are created from raw pointers to these
// layouts, which is why one long-lived object holds them.
struct Shapes {
  TypeRef sint = Own("SInt"), bint = Own("BInt");
  TypeRef bigInteger{"System.Numerics.BigInteger", kNumerics};
  std::shared_ptr<const ClassInfo> sintCls = MakeClass(
      sint, {"k1", "k2", "s1", "s2"},
      {MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32),
       MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32)});
  std::shared_ptr<const ClassInfo> bintCls = MakeClass(
      bint, {"k1", "k2", "s1", "s2"},
      {MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32), bigInteger.Member(),
       bigInteger.Member()});
  // A value of 32 bits or less can sit in _sign itself, with _bits null; Big and ReadBig hold the
  // rules for choosing and undoing that form.
  std::shared_ptr<const ClassInfo> bigCls =
      MakeClass(bigInteger, {"_sign", "_bits"},
                {MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::PrimArray(PrimitiveType::UInt32)}, true);
  nrbf::ArrayInfo bigBits{nrbf::BinaryArrayType::Single, {}, {}, MemberTypeInfo::Prim(PrimitiveType::UInt32)};
  std::shared_ptr<const ClassInfo> comparerCls =
      MakeClass({kGeneric + "GenericEqualityComparer`1[" + kStringArg + "]", ""}, {}, {});

  ListShape sintList{sint};
  DictShape sintDict{sint, sint.Member(), sint.Member()};
  DictShape bintDict{bint, bint.Member(), bint.Member()};
  DictShape listDict{ListOf(sint), ListOf(sint).Member(), ListOf(sint).Member()};
  TypeRef nullableDate{"System.Nullable`1[" + Arg("System.DateTime", kCorlib) + "]", ""};
  // A boxed nullable in .NET is either null or a plain date-time, so the value member is declared
  // System.DateTime when the first value is present and with the nullable type when it is null.
  // The other dictionaries pass the same declaration twice.
  DictShape timeDict{nullableDate, MemberTypeInfo::System("System.DateTime"), nullableDate.Member()};
  DictShape stringDict{{"System.String", ""}, MemberTypeInfo::Of(BinaryType::String), MemberTypeInfo::Of(BinaryType::String)};
  DictShape dictDict{DictOf(sint), DictOf(sint).Member(), DictOf(sint).Member()};
  TypeRef userData = Own("DataMgr+UserData");
  std::shared_ptr<const ClassInfo> userCls =
      MakeClass(userData, {"_bInt", "_sInt", "_list", "_time", "_string", "_dict"},
                {DictOf(bint).Member(), DictOf(sint).Member(), DictOf(ListOf(sint)).Member(),
                 DictOf(nullableDate).Member(), DictOf({"System.String", ""}).Member(), DictOf(DictOf(sint)).Member()});
  ListShape userList{userData};

  TypeRef block = Own("IngBlockInfo"), stage = Own("IngStageInfo"), ing = Own("IngData");
  std::shared_ptr<const ClassInfo> blockCls = MakeClass(
      block, {"x", "y", "slot_x", "slot_y"},
      {MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32),
       MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Prim(PrimitiveType::Int32)});
  ListShape blockList{block};
  std::shared_ptr<const ClassInfo> stageCls = MakeClass(
      stage, {"lastPlayDate", "imageNum", "_block", "progress", "moveCount"},
      {MemberTypeInfo::Prim(PrimitiveType::DateTime), MemberTypeInfo::Prim(PrimitiveType::Int32), ListOf(block).Member(),
       MemberTypeInfo::Prim(PrimitiveType::Single), MemberTypeInfo::Prim(PrimitiveType::Int32)});
  ListShape stageList{stage};
  std::shared_ptr<const ClassInfo> ingCls = MakeClass(ing, {"_list"}, {ListOf(stage).Member()});
  ListShape ingList{ing};

  TypeRef local = Own("LocalTextInfo");
  // Names are taken from kFields in its own order, and Builder::Local walks the same table, so a
  // field added there reaches both the layout and the written row without a change here.
  std::shared_ptr<const ClassInfo> localCls = [this] {
    std::vector<std::string> names;
    std::vector<MemberTypeInfo> types;
    for (const auto& [name, field] : LocalTextInfo::kFields) {
      names.emplace_back(name);
      types.push_back(MemberTypeInfo::Of(BinaryType::String));
    }
    return MakeClass(local, std::move(names), std::move(types));
  }();
  ListShape localList{local};
};

// Built on first use, not during static initialisation: Own reads kLibrary, which is defined in
// another source file, and the order of initialisation between source files is not fixed. Calls
// should therefore come after start-up of the statics.
const Shapes& S() {
  static const Shapes s;
  return s;
}

// ---------------------------------------------------------------- writing

class Builder {
 public:
  // One Builder serves one graph. Its caches hold nodes of that graph, so reusing them for a
  // second graph would link the two together.
  explicit Builder(Graph& g) : g_(g) {}

  // Returns a reference to the node for s, making it on first sight. The table is kept at most
  // half full, so the probe below always meets a free slot and ends. An empty table grows to 64
  // slots on the first call; once 32 texts are held, the next call needs 2 * 33 = 66 and doubles
  // it to 128.
  Value Str(const std::string& s) {
    // Equal texts share one string object; open addressing over the nodes made so far.
    if (2 * (stringCount_ + 1) > strings_.size()) GrowStrings();
    size_t h = std::hash<std::string_view>{}(s);
    // Works as a modulus only because the table size is a power of two, which GrowStrings keeps.
    size_t mask = strings_.size() - 1;
    size_t i = h & mask;
    // The stored hash is compared first, so texts are compared in full only when their hashes
    // agree.
    for (; strings_[i].node; i = (i + 1) & mask)
      if (strings_[i].hash == h && strings_[i].node->str == s) return Value::Ref(strings_[i].node);
    Node* n = g_.NewString(s);
    strings_[i] = {h, n};
    ++stringCount_;
    return Value::Ref(n);
  }

  // All dictionaries of a graph refer to a single comparer object, made when the first of them is
  // written.
  Value Comparer() {
    if (!comparer_) comparer_ = g_.NewClass(S().comparerCls.get());
    return Value::Ref(comparer_);
  }

  template <class T, class F>
  Value List(const ListShape& shape, const nrbf::NetList<T>& list, F&& element) {
    // Capacity and version are passed on with the elements, so a list that was read and is written
    // again keeps both.
    return ListOf(shape, list.Count(), list.capacity(), list.version(), [&](size_t i) { return element(list[i]); });
  }

  template <class F>
  Value ListOf(const ListShape& shape, size_t count, int32_t capacity, int32_t version, F&& element) {
    // Node pointers are held here while element adds further nodes to the graph, so the graph must
    // keep nodes at fixed addresses as it grows.
    Node* n = g_.NewClass(shape.cls.get());
    Node* items;
    if (capacity == 0) {
      // Every empty list of one element type shares the same empty array.
      Node*& shared = emptyArrays_[&shape];
      if (!shared) shared = g_.NewArray(ArrayRecord::Binary, &shape.arrayElem, 0);
      items = shared;
    } else {
      // The array is as long as the capacity, not the count: 3 elements with capacity 4 give 4
      // slots, of which the last keeps what NewArray put there. The count must not exceed the
      // capacity, or the loop would write past the end.
      items = g_.NewArray(ArrayRecord::Binary, &shape.arrayElem, static_cast<size_t>(capacity));
      for (size_t i = 0; i < count; ++i) items->elements[i] = element(i);
    }
    n->members[0] = Value::Ref(items);
    n->members[1] = Value::Of(Primitive::Int32(static_cast<int32_t>(count)));
    n->members[2] = Value::Of(Primitive::Int32(version));
    return Value::Ref(n);
  }

  template <class V, class F>
  Value Dict(const DictShape& shape, const nrbf::NetDict<V>& d, F&& value) {
    // The table size decides, not the number of entries: a dictionary with a table but no entries
    // still gets a pair array, of length 0.
    bool hasPairs = d.hashSize() != 0;
    Node* n = g_.NewClass(hasPairs ? shape.full.get() : shape.empty.get());
    n->members[0] = Value::Of(Primitive::Int32(d.version()));
    n->members[1] = Comparer();
    n->members[2] = Value::Of(Primitive::Int32(d.hashSize()));
    if (hasPairs) {
      // The array is sized by Count and filled by ForEach, so the two have to agree on the number
      // of entries.
      Node* arr = g_.NewArray(ArrayRecord::Binary, &shape.pairArrayElem, d.Count());
      size_t i = 0;
      bool first = true;
      // The first pair settles the layout for the whole array. If the first value is null, every
      // pair uses pairNullFirst; a null that comes later changes nothing.
      const ClassInfo* pairCls = shape.pair.get();
      d.ForEach([&](const std::string& k, const V& v) {
        Value val = value(v);
        if (first && val.IsNull()) pairCls = shape.pairNullFirst.get();
        first = false;
        Node* p = g_.NewClass(pairCls);
        p->members[0] = Str(k);
        p->members[1] = std::move(val);
        arr->elements[i++] = Value::Ref(p);
      });
      n->members[3] = Value::Ref(arr);
    }
    return Value::Ref(n);
  }

  // The four integers go out as they are held, in the member order of sintCls. ReadSInt gives the
  // same four to SInt::FromStored.
  Value SIntV(const SInt& s) {
    Node* n = g_.NewClass(S().sintCls.get());
    n->members[0] = Value::Of(Primitive::Int32(s.k1));
    n->members[1] = Value::Of(Primitive::Int32(s.k2));
    n->members[2] = Value::Of(Primitive::Int32(s.s1));
    n->members[3] = Value::Of(Primitive::Int32(s.s2));
    return Value::Ref(n);
  }

  // Follows the two forms of the .NET BigInteger. A small number is held in _sign with _bits null,
  // so 5 becomes _sign 5. A larger one has _sign 1 or -1 and its magnitude in 32-bit words, lowest
  // first, so -4294967297 becomes _sign -1 with _bits {1, 1}.
  Value Big(const mpz_class& v) {
    Node* n = g_.NewClass(S().bigCls.get());
    // INT32_MIN is kept out of the short form, as .NET does: it is written as _sign -1 with the
    // single word 2147483648. Zero takes the short form, so the branch below only has to tell
    // negative from positive.
    if (v.fits_sint_p() && v != INT32_MIN && v >= INT32_MIN && v <= INT32_MAX) {
      n->members[0] = Value::Of(Primitive::Int32(static_cast<int32_t>(v.get_si())));
      n->members[1] = Value::Null();
    } else {
      n->members[0] = Value::Of(Primitive::Int32(sgn(v) < 0 ? -1 : 1));
      // Rounds the bit length up to whole words: 33 bits give (33 + 31) / 32 = 2.
      size_t words = (mpz_sizeinbase(v.get_mpz_t(), 2) + 31) / 32;
      std::vector<uint32_t> w(words);
      size_t count = 0;
      // Least significant word first, 4 bytes each, native byte order. mpz_export ignores the
      // sign, which is why it was stored separately above.
      mpz_export(w.data(), &count, -1, 4, 0, 0, v.get_mpz_t());
      Node* bits = g_.NewArray(ArrayRecord::SinglePrimitive, &S().bigBits, count);
      for (size_t i = 0; i < count; ++i) bits->elements[i] = Value::Of(Primitive::UInt32(w[i]));
      n->members[1] = Value::Ref(bits);
    }
    return Value::Ref(n);
  }

  Value BIntV(const BInt& b) {
    Node* n = g_.NewClass(S().bintCls.get());
    n->members[0] = Value::Of(Primitive::Int32(b.k1));
    n->members[1] = Value::Of(Primitive::Int32(b.k2));
    n->members[2] = Big(b.s1);
    n->members[3] = Big(b.s2);
    return Value::Ref(n);
  }

  Value SIntListV(const UserData::SIntList& l) {
    return List(S().sintList, l, [&](const SInt& s) { return SIntV(s); });
  }
  Value SIntDictV(const UserData::SIntDict& d) {
    return Dict(S().sintDict, d, [&](const SInt& s) { return SIntV(s); });
  }

  // Member numbers follow the name list of userCls. Texts met as keys or values in any of the six
  // dictionaries go through the same Str table and so are shared across all of them, and across
  // users in one graph.
  Value User(const UserData& u) {
    const Shapes& s = S();
    Node* n = g_.NewClass(s.userCls.get());
    n->members[0] = Dict(s.bintDict, u._bInt, [&](const BInt& b) { return BIntV(b); });
    n->members[1] = SIntDictV(u._sInt);
    n->members[2] = Dict(s.listDict, u._list, [&](const UserData::SIntList& l) { return SIntListV(l); });
    n->members[3] = Dict(s.timeDict, u._time, [&](const std::optional<nrbf::DateTime>& t) {
      return t ? Value::Of(Primitive::DateTime(t->dateData)) : Value::Null();
    });
    // The one dictionary here that may be absent. Null and empty are kept apart, and ReadUser
    // restores the difference.
    n->members[4] = u._string ? Dict(s.stringDict, *u._string,
                                     [&](const std::optional<std::string>& t) { return t ? Str(*t) : Value::Null(); })
                              : Value::Null();
    n->members[5] = Dict(s.dictDict, u._dict, [&](const UserData::SIntDict& d) { return SIntDictV(d); });
    return Value::Ref(n);
  }

  // Shared records keep their sharing in the stream.
  template <class T, class F>
  Value Shared(const std::shared_ptr<T>& p, F&& make) {
    if (!p) return Value::Null();
    // Identity is the address of the record, not its content: two equal records held by different
    // pointers are written twice. The records must stay alive and in place for as long as the
    // Builder is used.
    auto it = shared_.find(p.get());
    if (it != shared_.end()) return Value::Ref(it->second);
    Value v = make(*p);
    // Entered only after make has returned, so this relies on a record not containing itself.
    // Stages hold blocks and blocks hold only numbers, so no such loop arises.
    shared_.emplace(p.get(), v.node);
    return v;
  }

  Value Block(const IngBlockInfo& b) {
    Node* n = g_.NewClass(S().blockCls.get());
    n->members[0] = Value::Of(Primitive::Int32(b.x));
    n->members[1] = Value::Of(Primitive::Int32(b.y));
    n->members[2] = Value::Of(Primitive::Int32(b.slot_x));
    n->members[3] = Value::Of(Primitive::Int32(b.slot_y));
    return Value::Ref(n);
  }

  Value Stage(const IngStageInfo& st) {
    Node* n = g_.NewClass(S().stageCls.get());
    n->members[0] = Value::Of(Primitive::DateTime(st.lastPlayDate.dateData));
    n->members[1] = Value::Of(Primitive::Int32(st.imageNum));
    // A missing block list is written as null, and a null pointer inside the list becomes a null
    // element through Shared.
    n->members[2] = st._block ? List(S().blockList, *st._block,
                                      [&](const std::shared_ptr<IngBlockInfo>& b) {
                                        return Shared(b, [&](const IngBlockInfo& x) { return Block(x); });
                                      })
                              : Value::Null();
    n->members[3] = Value::Of(Primitive::Single(st.progress));
    n->members[4] = Value::Of(Primitive::Int32(st.moveCount));
    return Value::Ref(n);
  }

  Value Ing(const IngData& d) {
    Node* n = g_.NewClass(S().ingCls.get());
    n->members[0] = List(S().stageList, d._list, [&](const std::shared_ptr<IngStageInfo>& st) {
      return Shared(st, [&](const IngStageInfo& x) { return Stage(x); });
    });
    return Value::Ref(n);
  }

  Value Local(const LocalTextInfo& row) {
    Node* n = g_.NewClass(S().localCls.get());
    size_t i = 0;
    // Must visit the fields in the order used for localCls, since the index is simply counted up.
    // A field marked null is written as null, so it stays distinct from an empty text.
    for (const auto& [name, field] : LocalTextInfo::kFields)
      n->members[i++] = row.IsNull(name) ? Value::Null() : Str(row.*field);
    return Value::Ref(n);
  }

 private:
  // A null node marks a free slot. The hash is kept so that growing the table does not have to
  // hash each text again.
  struct Interned {
    size_t hash = 0;
    Node* node = nullptr;
  };
  void GrowStrings() {
    // Starts at 64 and doubles, which keeps the size a power of two for the mask.
    std::vector<Interned> old(std::max<size_t>(64, strings_.size() * 2));
    old.swap(strings_);
    size_t mask = strings_.size() - 1;
    for (const Interned& e : old) {
      if (!e.node) continue;
      // Entries are placed anew because the wider mask changes their home slot: hash 70 sits at 70
      // & 63 = 6 in 64 slots but at 70 in 128. No texts are compared, as the entries already
      // differ from one another.
      size_t i = e.hash & mask;
      while (strings_[i].node) i = (i + 1) & mask;
      strings_[i] = e;
    }
  }

  Graph& g_;
  std::vector<Interned> strings_;
  size_t stringCount_ = 0;
  std::unordered_map<const ListShape*, Node*> emptyArrays_;
  // Holds stages and blocks together, keyed by record address.
  std::unordered_map<const void*, Node*> shared_;
  Node* comparer_ = nullptr;
};

// ---------------------------------------------------------------- reading

[[noreturn]] void Bad(const std::string& what) { throw SaveError("save data has an unexpected shape: " + what); }

// The common entry check of the reading side: a null, a number, a text or an array in place of an
// object ends in a SaveError that carries what as the location.
const Node* ClassNode(const Value& v, const std::string& what) {
  if (v.kind != Value::Kind::Ref || !v.node || v.node->kind != NodeKind::Class) Bad(what + " is not an object");
  return v.node;
}

// Compares the full class name but not the library, so a record saved under another library name
// is still accepted.
const Node* Expect(const Value& v, const std::string& className, const std::string& what) {
  const Node* n = ClassNode(v, what);
  if (n->cls->name != className) Bad(what + " is a " + n->cls->name + ", expected " + className);
  return n;
}

// For generic types, whose full name includes their arguments. A list of the wrong element type
// passes here and is caught when its first element is read.
const Node* ExpectPrefix(const Value& v, const std::string& prefix, const std::string& what) {
  const Node* n = ClassNode(v, what);
  if (n->cls->name.compare(0, prefix.size(), prefix) != 0) Bad(what + " is a " + n->cls->name);
  return n;
}

// For members that must be present. Code that tolerates a missing one calls n->Member directly and
// tests for null, as ReadDict and ReadLocal do.
const Value& Member(const Node* n, const char* name) {
  const Value* v = n->Member(name);
  if (!v) Bad(n->cls->name + " lacks its member " + name);
  return *v;
}

// Accepts the listed integer types whatever width the stream chose, and widens them to 64 bits.
// UInt64, floating-point numbers and the remaining primitive types are refused.
int64_t Integer(const Value& v, const std::string& what) {
  if (v.kind != Value::Kind::Prim) Bad(what + " is not a number");
  switch (v.prim.type) {
    case PrimitiveType::Byte: case PrimitiveType::SByte: case PrimitiveType::Int16: case PrimitiveType::UInt16:
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Int64: return v.prim.AsInt64();
    default: Bad(what + " is a " + std::string(nrbf::PrimitiveName(v.prim.type)) + ", expected an integer");
  }
}

int32_t Int32(const Value& v, const std::string& what) {
  int64_t x = Integer(v, what);
  if (x < INT32_MIN || x > INT32_MAX) Bad(what + " does not fit in 32 bits");
  return static_cast<int32_t>(x);
}

int32_t IntMember(const Node* n, const char* name) {
  const Value& v = Member(n, name);
  // The usual case is answered before the message text is put together, since that would build a
  // string for each number read. Other integer types take the longer way through the range check
  // in Int32.
  if (v.kind == Value::Kind::Prim && v.prim.type == PrimitiveType::Int32) return static_cast<int32_t>(v.prim.bits);
  return Int32(v, n->cls->name + "." + name);
}

// Member positions of one expected layout, worked out once per class layout met in the stream.
template <size_t N>
struct Fields {
  std::array<const char*, N> names;
  // The address and the serial together: a reused address or a copied layout both miss.
  const ClassInfo* cls = nullptr;
  uint64_t serial = 0;
  std::array<int, N> at{};
  // The index i refers to names, not to the node, so a stream may store its members in any order.
  // Names are looked up again only when the layout differs from the one used last, which makes
  // long runs of equal objects cheap to read.
  const Value& Get(const Node* n, size_t i) {
    if (n->cls != cls || n->cls->serial != serial) {
      for (size_t k = 0; k < N; ++k) {
        at[k] = n->cls->MemberIndex(names[k]);
        if (at[k] < 0 || static_cast<size_t>(at[k]) >= n->members.size()) Bad(n->cls->name + " lacks its member " + names[k]);
      }
      cls = n->cls;
      serial = n->cls->serial;
    }
    return n->members[static_cast<size_t>(at[i])];
  }
  // Same split as IntMember: a plain Int32 returns at once, and the path for the message is built
  // only for other types.
  int32_t Int(const Node* n, size_t i) {
    const Value& v = Get(n, i);
    if (v.kind == Value::Kind::Prim && v.prim.type == PrimitiveType::Int32) return static_cast<int32_t>(v.prim.bits);
    return Int32(v, n->cls->name + "." + names[i]);
  }
};

// A null is not a text here, so callers that allow null test for it first.
std::string Text(const Value& v, const std::string& what) {
  if (v.kind != Value::Kind::Ref || !v.node || v.node->kind != NodeKind::String) Bad(what + " is not a text");
  return v.node->str;
}

nrbf::DateTime Date(const Value& v, const std::string& what) {
  // The stored 64 bits are taken over unchanged, so the kind held in the top two bits survives
  // along with the ticks.
  if (v.kind == Value::Kind::Prim && v.prim.type == PrimitiveType::DateTime) return {v.prim.bits};
  // A boxed date-time written as an object of its own.
  if (v.kind == Value::Kind::Ref && v.node && v.node->kind == NodeKind::Class && v.node->cls->name == "System.DateTime") {
    // dateData is tried first because it holds the kind as well as the ticks; ticks alone is the
    // fallback.
    if (const Value* dd = v.node->Member("dateData"); dd && dd->kind == Value::Kind::Prim) return {dd->prim.bits};
    if (const Value* t = v.node->Member("ticks"); t && t->kind == Value::Kind::Prim)
      return nrbf::DateTime::FromTicks(t->prim.AsInt64(), 0);
  }
  Bad(what + " is not a date-time");
}

const Node* ArrayNode(const Value& v, const std::string& what) {
  if (v.kind != Value::Kind::Ref || !v.node || v.node->kind != NodeKind::Array) Bad(what + " is not an array");
  if (v.node->Rank() != 1) Bad(what + " is not a one-dimensional array");
  return v.node;
}

// Undoes Builder::ListOf. The element callback receives each value with the location text for its
// own errors.
template <class T, class F>
nrbf::NetList<T> ReadList(const Value& v, const std::string& what, F&& element) {
  const Node* n = ExpectPrefix(v, kListPrefix, what);
  const Node* items = ArrayNode(Member(n, "_items"), what + "._items");
  int32_t size = IntMember(n, "_size");
  int32_t version = IntMember(n, "_version");
  // Tested before reserve, so the memory set aside is bounded by the array that was really read.
  if (size < 0 || static_cast<size_t>(size) > items->elements.size()) Bad(what + " has a size outside its array");
  std::vector<T> out;
  out.reserve(static_cast<size_t>(size));
  // Slots past _size are spare capacity and are not looked at.
  for (int32_t i = 0; i < size; ++i)
    out.push_back(element(items->elements[static_cast<size_t>(i)], what));
  // The array length comes back as the capacity: one element in a 4-slot array gives a list of
  // count 1 and capacity 4, which ListOf writes out again with 4 slots.
  return nrbf::NetList<T>::Restore(std::move(out), static_cast<int32_t>(items->elements.size()), version);
}

// Undoes Builder::Dict. Pairs are gathered in stream order and handed to Restore with the stored
// version and table size.
template <class V, class F>
nrbf::NetDict<V> ReadDict(const Value& v, const std::string& what, F&& value) {
  const Node* n = ExpectPrefix(v, kDictPrefix, what);
  int32_t version = IntMember(n, "Version");
  int32_t hashSize = IntMember(n, "HashSize");
  std::vector<std::pair<std::string, V>> pairs;
  // An absent or null pair array both mean no entries.
  if (const Value* kv = n->Member("KeyValuePairs"); kv && !kv->IsNull()) {
    const Node* arr = ArrayNode(*kv, what + ".KeyValuePairs");
    pairs.reserve(arr->elements.size());
    for (const Value& e : arr->elements) {
      static const std::string kPair = kGeneric + "KeyValuePair`2";
      const Node* p = ExpectPrefix(e, kPair, what);
      // Each instantiation has its own cache, so reading a dictionary of dictionaries does not
      // make the outer and inner pair layouts push each other out. Get returns a reference into
      // the node, not into the cache, so it stays valid while value reads nested data.
      static thread_local Fields<2> f{{"key", "value"}};
      std::string key = Text(f.Get(p, 0), what);
      pairs.emplace_back(std::move(key), value(f.Get(p, 1), what));
    }
  }
  if (hashSize > 0x7FEFFFFD) Bad(what + " has an impossible table size");
  // Restore reports input it rejects as std::invalid_argument. It is turned into a SaveError here
  // so that callers have one exception type to catch, with the dictionary named in the message.
  try {
    return nrbf::NetDict<V>::Restore(version, hashSize, std::move(pairs));
  } catch (const std::invalid_argument& e) {
    Bad(what + ": " + e.what());
  }
}

SInt ReadSInt(const Value& v, const std::string& what) {
  static thread_local Fields<4> f{{"k1", "k2", "s1", "s2"}};
  const Node* n = Expect(v, "SInt", what);
  return SInt::FromStored(f.Int(n, 0), f.Int(n, 1), f.Int(n, 2), f.Int(n, 3));
}

// Undoes Builder::Big. With null _bits the number is _sign itself; otherwise only whether _sign is
// negative matters, and the words give the magnitude: _sign -1 with {1, 1} is -(1 + 4294967296).
mpz_class ReadBig(const Value& v, const std::string& what) {
  const Node* n = Expect(v, "System.Numerics.BigInteger", what);
  int32_t sign = IntMember(n, "_sign");
  const Value& bits = Member(n, "_bits");
  if (bits.IsNull()) return mpz_class(sign);
  const Node* arr = ArrayNode(bits, what + "._bits");
  if (arr->ElementType().binaryType != BinaryType::Primitive) Bad(what + "._bits is not an array of numbers");
  std::vector<uint32_t> w;
  w.reserve(arr->elements.size());
  // The cast brings a signed element back to its bit pattern, so an Int32 of -1 counts as
  // 4294967295.
  for (const Value& e : arr->elements) w.push_back(static_cast<uint32_t>(Integer(e, what + "._bits")));
  mpz_class m;
  // An empty word array is skipped and leaves m at zero.
  if (!w.empty()) mpz_import(m.get_mpz_t(), w.size(), -1, 4, 0, 0, w.data());
  return sign < 0 ? mpz_class(-m) : m;
}

BInt ReadBInt(const Value& v, const std::string& what) {
  const Node* n = Expect(v, "BInt", what);
  return BInt::FromStored(IntMember(n, "k1"), IntMember(n, "k2"), ReadBig(Member(n, "s1"), what + ".s1"),
                          ReadBig(Member(n, "s2"), what + ".s2"));
}

UserData::SIntDict ReadSIntDict(const Value& v, const std::string& what) {
  return ReadDict<SInt>(v, what, ReadSInt);
}

template <class V, class F>
nrbf::NetDict<V> ReadDictOrEmpty(const Value& v, const std::string& what, F&& f) {
  // A null dictionary is read as an empty one, and the next write stores it as an object, not as
  // null.
  if (v.IsNull()) return {};
  return ReadDict<V>(v, what, f);
}

// Members are found by name, so their order in the stream does not matter, but each of the six
// must be present; null is allowed for them. Error messages start from the member's own name,
// without the list position.
UserData ReadUser(const Value& v, const std::string& what) {
  const Node* n = Expect(v, "DataMgr+UserData", what);
  UserData u;
  u._bInt = ReadDictOrEmpty<BInt>(Member(n, "_bInt"), "_bInt", ReadBInt);
  u._sInt = ReadDictOrEmpty<SInt>(Member(n, "_sInt"), "_sInt", ReadSInt);
  u._list = ReadDictOrEmpty<UserData::SIntList>(Member(n, "_list"), "_list", [](const Value& x, const std::string& w) {
    return ReadList<SInt>(x, w, ReadSInt);
  });
  u._time = ReadDictOrEmpty<std::optional<nrbf::DateTime>>(
      Member(n, "_time"), "_time", [](const Value& x, const std::string& w) -> std::optional<nrbf::DateTime> {
        if (x.IsNull()) return std::nullopt;
        return Date(x, w);
      });
  const Value& str = Member(n, "_string");
  if (str.IsNull()) {
    u._string.reset();
  } else {
    u._string = ReadDict<std::optional<std::string>>(
        str, "_string", [](const Value& x, const std::string& w) -> std::optional<std::string> {
          if (x.IsNull()) return std::nullopt;
          return Text(x, w);
        });
  }
  u._dict = ReadDictOrEmpty<UserData::SIntDict>(Member(n, "_dict"), "_dict", ReadSIntDict);
  return u;
}

// Keeps shared records shared when read back.
struct SharedReader {
  std::unordered_map<const Node*, std::shared_ptr<void>> seen;
  template <class T, class F>
  std::shared_ptr<T> Get(const Value& v, F&& make) {
    // Mirrors Builder::Shared, where a null pointer was written as null.
    if (v.IsNull()) return nullptr;
    auto it = seen.find(v.node);
    if (it != seen.end()) return std::static_pointer_cast<T>(it->second);
    auto p = std::make_shared<T>(make());
    seen.emplace(v.node, p);
    return p;
  }
};

IngStageInfo ReadStage(const Value& v, const std::string& what, SharedReader& sr) {
  const Node* n = Expect(v, "IngStageInfo", what);
  IngStageInfo st;
  st.lastPlayDate = Date(Member(n, "lastPlayDate"), what + ".lastPlayDate");
  st.imageNum = IntMember(n, "imageNum");
  const Value& blocks = Member(n, "_block");
  // Null leaves _block as the constructor set it, so a stage without a block list differs from one
  // whose list is empty.
  if (!blocks.IsNull()) {
    st._block = ReadList<std::shared_ptr<IngBlockInfo>>(blocks, what + "._block", [&](const Value& b, const std::string& w) {
      return sr.Get<IngBlockInfo>(b, [&] {
        const Node* bn = Expect(b, "IngBlockInfo", w);
        return IngBlockInfo(IntMember(bn, "x"), IntMember(bn, "y"), IntMember(bn, "slot_x"), IntMember(bn, "slot_y"));
      });
    });
  }
  const Value& pr = Member(n, "progress");
  // Stage writes a Single; a Double is accepted too and narrowed by AsSingle.
  if (pr.kind != Value::Kind::Prim || (pr.prim.type != PrimitiveType::Single && pr.prim.type != PrimitiveType::Double))
    Bad(what + ".progress is not a number");
  st.progress = pr.prim.AsSingle();
  st.moveCount = IntMember(n, "moveCount");
  return st;
}

IngData ReadIng(const Value& v, const std::string& what) {
  const Node* n = Expect(v, "IngData", what);
  IngData d;
  // Passed down to ReadStage, so one reader covers both the stages of this record and the blocks
  // inside them.
  SharedReader sr;
  const Value& list = Member(n, "_list");
  if (!list.IsNull()) {
    d._list = ReadList<std::shared_ptr<IngStageInfo>>(list, what + "._list", [&](const Value& s, const std::string& w) {
      return sr.Get<IngStageInfo>(s, [&] { return ReadStage(s, w, sr); });
    });
  }
  return d;
}

LocalTextInfo ReadLocal(const Value& v, const std::string& what) {
  const Node* n = Expect(v, "LocalTextInfo", what);
  LocalTextInfo row;
  for (const auto& [name, field] : LocalTextInfo::kFields) {
    const Value* m = n->Member(name);
    // A row without this member keeps the field's default, so texts saved before a field was added
    // to kFields can still be read. A stored null is different and is marked with SetNull.
    if (!m) continue;
    if (m->IsNull()) row.SetNull(name);
    else row.*field = Text(*m, what);
  }
  return row;
}

// Common start of the three FromGraph versions: the root must be a list, and each element is read
// by the callback.
template <class T, class F>
nrbf::NetList<T> ReadRoot(const Graph& g, F&& element) {
  if (!g.root) Bad("no root object");
  return ReadList<T>(Value::Ref(g.root), "root list", [&](const Value& v, const std::string& w) {
    // Elements of the outermost list are held by value, so there is nothing a null could become.
    // The inner stage and block lists hold pointers and do allow it.
    if (v.IsNull()) Bad(w + " is null");
    return element(v, w);
  });
}

}  // namespace

// ToStream calls these specialisations and then writes the graph. List returns a reference to the
// list node, which becomes the root; the Builder may go afterwards because the nodes belong to the
// graph.
template <>
void ToGraph<UserDataList>(const UserDataList& list, Graph& g) {
  Builder b(g);
  g.root = b.List(S().userList, list, [&](const UserData& u) { return b.User(u); }).node;
}

template <>
void ToGraph<IngDataList>(const IngDataList& list, Graph& g) {
  Builder b(g);
  g.root = b.List(S().ingList, list, [&](const IngData& d) { return b.Ing(d); }).node;
}

template <>
void ToGraph<LocalTextList>(const LocalTextList& list, Graph& g) {
  Builder b(g);
  g.root = b.List(S().localList, list, [&](const LocalTextInfo& r) { return b.Local(r); }).node;
}

// A new list with one element added: capacity 4, version 1.
std::string SerializeSingle(const UserData& u) {
  Graph g;
  Builder b(g);
  // The callback ignores its index as it runs just once, for slot 0 of 4. User reads straight from
  // u, so the record is not copied.
  g.root = b.ListOf(S().userList, 1, 4, 1, [&](size_t) { return b.User(u); }).node;
  // A FormatError from the writer becomes a SaveError, the same translation ToStream makes for
  // whole lists.
  try {
    return EncodeStream(nrbf::Write(g));
  } catch (const nrbf::FormatError& e) {
    throw SaveError(e.what());
  }
}

std::string SerializeSingle(const IngData& d) {
  Graph g;
  Builder b(g);
  g.root = b.ListOf(S().ingList, 1, 4, 1, [&](size_t) { return b.Ing(d); }).node;
  try {
    return EncodeStream(nrbf::Write(g));
  } catch (const nrbf::FormatError& e) {
    throw SaveError(e.what());
  }
}

// The reverse of ToGraph, called by FromStream once the stream has been parsed. The result owns
// copies of its data, so the graph can be dropped afterwards.
template <>
UserDataList FromGraph<UserDataList>(const Graph& g) {
  return ReadRoot<UserData>(g, ReadUser);
}

template <>
IngDataList FromGraph<IngDataList>(const Graph& g) {
  return ReadRoot<IngData>(g, ReadIng);
}

template <>
LocalTextList FromGraph<LocalTextList>(const Graph& g) {
  return ReadRoot<LocalTextInfo>(g, ReadLocal);
}

}  // namespace SaveCodec
