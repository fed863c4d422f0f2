// The binary object stream reader and writer: every record type, references, cycles and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/nrbf/Reader.h"
#include "data/nrbf/Writer.h"

using namespace nrbf;

namespace {

// Little builder of raw streams for the tests.
struct Bytes {
  std::vector<uint8_t> b;
  // Keeps the low eight bits and returns the builder, so that calls chain in stream order.
  Bytes& U8(int v) { b.push_back(static_cast<uint8_t>(v)); return *this; }
  Bytes& I32(int32_t v) {
    // Lowest byte first. The cast to unsigned makes the shift of a negative number well defined:
    // -1 becomes four 0xFF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& I64(int64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  // The length goes out as a single byte, which agrees with the format's variable-length prefix
  // only up to 127 bytes. A longer string would need a prefix of more bytes.
  Bytes& Str(const std::string& s) {
    U8(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Writes 17 bytes: the record type and four 32-bit numbers, the first being the id of the root
  // object. Only the root id varies between tests.
  Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& End() { return U8(11); }
};

// A FormatError is not caught here, so a stream that should be valid fails the calling test.
Graph ReadOk(const Bytes& s) {
  Graph g;
  Read(s.b, g);
  return g;
}

// The root's members d and e name ids 4 and 5 before those records appear, and object 4 points
// back to the root. References can therefore be resolved only once the later records are known.
TEST(NrbfStream, ReadsEveryRecordTypeAndResolvesReferences) {
  Bytes s;
  s.Header(1)
      .U8(12).I32(2).Str("Lib")  // BinaryLibrary
      // ClassWithMembersAndTypes id 1 "Root": a(Int32) b(String) c(Object) d(Class Item) e(PrimitiveArray Double)
      .U8(5).I32(1).Str("Root").I32(5).Str("a").Str("b").Str("c").Str("d").Str("e")
      .U8(0).U8(1).U8(2).U8(4).U8(7)
      .U8(8).Str("Item").I32(2).U8(6)
      .I32(2)
      .I32(42)                       // a: untyped primitive
      .U8(6).I32(3).Str("hello")     // b: BinaryObjectString
      .U8(8).U8(5).Str("12.5")       // c: MemberPrimitiveTyped Decimal
      .U8(9).I32(4)                  // d: reference to 4
      .U8(9).I32(5)                  // e: reference to 5
      // ClassWithMembers id 4 "Item" (untyped): x via MemberPrimitiveTyped Char, back = reference to root
      .U8(3).I32(4).Str("Item").I32(2).Str("x").Str("back").I32(2)
      .U8(8).U8(3).U8(0xC3).U8(0xA9)
      .U8(9).I32(1)
      .U8(15).I32(5).I32(2).U8(6).I64(0).I64(0x3FF0000000000000)  // ArraySinglePrimitive of Double
      // SystemClassWithMembers id 6, with its own members as records
      .U8(2).I32(6).Str("Sys").I32(1).Str("v").U8(10)
      // ArraySingleObject id 7: a run of 3 nulls, one string, a run of 2 nulls
      .U8(16).I32(7).I32(6).U8(13).U8(3).U8(6).I32(8).Str("s").U8(14).I32(2)
      .U8(17).I32(9).I32(2).U8(9).I32(3).U8(10)  // ArraySingleString: ref to "hello", null
      // BinaryArray id 10: rectangular 2x2 with lower bounds of Int32
      .U8(7).I32(10).U8(5).I32(2).I32(2).I32(2).I32(1).I32(1).U8(0).U8(8).I32(1).I32(2).I32(3).I32(4)
      // ClassWithId id 11 reusing the layout of 4
      .U8(1).I32(11).I32(4).U8(8).U8(3).U8('z').U8(10)
      .End();
  Graph g = ReadOk(s);
  ASSERT_NE(g.root, nullptr);
  const Node* root = g.root;
  EXPECT_EQ(root->cls->name, "Root");
  EXPECT_EQ(root->cls->library, "Lib");
  EXPECT_EQ(root->Member("a")->prim.AsInt64(), 42);
  EXPECT_EQ(root->Member("b")->node->str, "hello");
  // A Decimal is kept as its text and a Char as its UTF-8 bytes, so these two are compared through
  // text and not as numbers.
  EXPECT_EQ(*root->Member("c")->prim.text, "12.5");
  const Node* item = root->Member("d")->node;
  EXPECT_EQ(*item->Member("x")->prim.text, "\xC3\xA9");
  EXPECT_EQ(item->Member("back")->node, root) << "a cycle back to the root resolves";
  EXPECT_DOUBLE_EQ(root->Member("e")->node->elements[1].prim.AsDouble(), 1.0);
  // Ids 1 and 3 to 11 are objects, which makes 10. Id 2 is the library and does not become a node.
  EXPECT_EQ(g.NodeCount(), 10u);
}

TEST(NrbfStream, ClassWithIdSharesTheLayout) {
  Bytes s;
  // The second object names id 1 as its layout, so only its member value 8 follows, with no names
  // or types. Reading to the end shows that the reader took the Int32 type from the first object.
  s.Header(1).U8(4).I32(1).Str("P").I32(1).Str("v").U8(0).U8(8).I32(7)
      .U8(1).I32(2).I32(1).I32(8)
      .End();
  Graph g = ReadOk(s);
  EXPECT_EQ(g.root->Member("v")->prim.AsInt64(), 7);
}

struct BadCase {
  const char* name;
  Bytes stream;
  const char* expect;  // part of the error text
};

// Apart from the first two, every stream starts with a valid header, so the error comes from the
// single rule broken after it.
std::vector<BadCase> BadCases() {
  std::vector<BadCase> v;
  v.push_back({"empty", Bytes{}, "empty stream"});
  v.push_back({"no header", Bytes{}.U8(11), "header"});
  // The string announces 5 bytes and only one follows.
  v.push_back({"truncated", Bytes{}.Header().U8(6).I32(1).U8(5).U8('a'), "ends early"});
  v.push_back({"unknown record", Bytes{}.Header().U8(99), "unknown record type"});
  v.push_back({"remoting", Bytes{}.Header().U8(21), "remoting"});
  v.push_back({"no end", Bytes{}.Header().U8(6).I32(1).Str("x"), "ends early"});
  v.push_back({"trailing", Bytes{}.Header().U8(6).I32(1).Str("x").End().U8(0), "after the end"});
  v.push_back({"missing root", Bytes{}.Header(5).U8(6).I32(1).Str("x").End(), "root object"});
  // An id may be defined later than it is used, so a dangling one can be reported only after the
  // other records have been read.
  v.push_back({"dangling reference",
               Bytes{}.Header().U8(16).I32(1).I32(1).U8(9).I32(77).End(), "never defines"});
  v.push_back({"duplicate id", Bytes{}.Header().U8(6).I32(1).Str("x").U8(6).I32(1).Str("y").End(), "defined twice"});
  // The array has two places and the run claims three nulls.
  v.push_back({"null run past end", Bytes{}.Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(), "past the end"});
  v.push_back({"null run in member",
               Bytes{}.Header().U8(2).I32(1).Str("C").I32(1).Str("m").U8(13).U8(1).End(), "outside an array"});
  v.push_back({"huge array", Bytes{}.Header().U8(16).I32(1).I32(0x7fffffff).End(), "limit"});
  // A thousand Int32 values need 4000 bytes, far more than remain, so the declared length can be
  // refused before the elements are read.
  v.push_back({"primitive array longer than stream",
               Bytes{}.Header().U8(15).I32(1).I32(1000).U8(8).I32(1).End(), "longer than the stream"});
  v.push_back({"negative length", Bytes{}.Header().U8(16).I32(1).I32(-1).End(), "negative"});
  // Five bytes of seven bits each carry 35 bits, and the last byte sets bits beyond the 31 that a
  // length may use.
  v.push_back({"bad string length", Bytes{}.Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f), "31 bits"});
  v.push_back({"unknown layout", Bytes{}.Header().U8(1).I32(1).I32(9).End(), "not defined"});
  v.push_back({"undeclared library",
               Bytes{}.Header().U8(5).I32(1).Str("C").I32(0).I32(3).End(), "not declared"});
  v.push_back({"bad primitive code",
               Bytes{}.Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(0).U8(4).End(), "primitive type code"});
  v.push_back({"bad member type code",
               Bytes{}.Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).End(), "member type code"});
  v.push_back({"second header", Bytes{}.Header().Header(), "second stream header"});
  Bytes deep;
  deep.Header();
  // Each object is the only member of the one before it, and a null closes the chain. The stream
  // is otherwise well formed, so nothing but the depth of 100 can cause the error.
  for (int i = 0; i < 100; ++i) deep.U8(2).I32(i + 1).Str("N").I32(1).Str("n");
  deep.U8(10).End();
  v.push_back({"nesting too deep", deep, "deeper than the limit"});
  return v;
}

TEST(NrbfStream, MalformedStreamsFailWithAClearError) {
  for (auto& c : BadCases()) {
    Graph g;
    try {
      // The try block is used instead of EXPECT_THROW because the message has to be checked as
      // well. An exception of another type is not caught and fails the test.
      Read(c.stream.b, g);
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(NrbfStream, EveryPrefixOfAValidStreamFailsCleanly) {
  Graph src;
  auto cls = std::make_shared<ClassInfo>();
  cls->name = "C";
  cls->library = "L";
  cls->memberNames = {"i", "s", "self"};
  cls->memberTypes = {MemberTypeInfo::Prim(PrimitiveType::Int32), MemberTypeInfo::Of(BinaryType::String),
                      MemberTypeInfo::Class("C", "L")};
  // The class must be complete before this call, since the member slots assigned below come with
  // the new node.
  Node* n = src.NewClass(cls);
  n->members[0] = Value::Of(Primitive::Int32(5));
  n->members[1] = Value::Ref(src.NewString("text"));
  // The node refers to itself, so the writer must emit a reference here; following the pointer
  // would never end.
  n->members[2] = Value::Ref(n);
  src.root = n;
  std::vector<uint8_t> bytes = Write(src);
  // Stops one byte short of the whole stream. The full one is read afterwards, which shows that
  // the failures come from the cut and not from the content.
  for (size_t len = 0; len < bytes.size(); ++len) {
    Graph g;
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(len));
    EXPECT_THROW(Read(part, g), FormatError) << "prefix of " << len << " bytes";
  }
  Graph back;
  Read(bytes, back);
  EXPECT_EQ(back.root->Member("self")->node, back.root) << "a self reference survives writing and reading";
  // Writing the graph that was read gives the same bytes, so ids, order and layouts all survive
  // the round trip.
  EXPECT_EQ(Write(back), bytes);
}

TEST(NrbfStream, WriterRejectsAValueThatDoesNotFitItsType) {
  Graph g;
  auto cls = std::make_shared<ClassInfo>();
  cls->name = "C";
  cls->memberNames = {"i"};
  cls->memberTypes = {MemberTypeInfo::Prim(PrimitiveType::Int32)};
  g.root = g.NewClass(cls);
  // The member is declared Int32 but holds a string reference. The writer throws instead of
  // converting it or writing a stream whose layout lies about its data.
  g.root->members[0] = Value::Ref(g.NewString("not a number"));
  EXPECT_THROW(Write(g), FormatError);
}

TEST(NrbfStream, CountsThatTheRemainingBytesCannotBackAreRefusedBeforeAnythingIsMade) {
  // 32 bytes declaring eight million elements, all of them one run of nulls: about 300 MB of values if believed.
  Bytes nulls;
  nulls.Header().U8(16).I32(1).I32(8000000).U8(14).I32(8000000).End();
  ASSERT_EQ(nulls.b.size(), 32u);
  // A class of 300 members named once, then used again and again by 9-byte records.
  Bytes reuse;
  reuse.Header().U8(4).I32(1).Str("C").I32(300);
  for (int i = 0; i < 300; ++i) reuse.Str("m");
  for (int i = 0; i < 300; ++i) reuse.U8(2);  // every member an object, read as a record
  for (int i = 0; i < 300; ++i) reuse.U8(10);  // null
  // Each record is read as a member of the one before and asks for 300 more values: 58 records,
  // 522 bytes in all, would claim 17,400.
  for (int id = 2; id < 60; ++id) reuse.U8(1).I32(id).I32(1);
  for (const Bytes* s : {&nulls, &reuse}) {
    Graph g;
    try {
      Read(s->b, g);
      ADD_FAILURE() << "read a stream of " << s->b.size() << " bytes holding " << g.NodeCount() << " nodes";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("bytes can hold"), std::string::npos) << e.what();
    }
  }
  // A real run of nulls, the tail of a list's array, still reads.
  Bytes tail;
  // A list's spare places are a legitimate run of nulls: this stream has 39 bytes for 200
  // elements. The limit must therefore allow more elements than bytes, or ordinary lists would
  // stop loading.
  tail.Header().U8(16).I32(1).I32(200).U8(6).I32(2).Str("a").U8(14).I32(199).End();
  Graph g = ReadOk(tail);
  ASSERT_TRUE(g.root);
  EXPECT_EQ(g.root->elements.size(), 200u);
}

}  // namespace
