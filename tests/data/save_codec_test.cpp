// The save format: Base64, the cipher layer, the file write, and records that come back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/SaveCodec.h"
#include "data/nrbf/Reader.h"
#include "support/EngineFixture.h"

namespace {

std::vector<uint8_t> B(std::string_view s) { return {s.begin(), s.end()}; }

TEST(SaveCodec, Base64MatchesTheStandardAlphabetAndPadding) {
  // The plain texts leave one, two or no bytes over after groups of three, giving two, one or no
  // padding signs. The last case reaches the slash of the standard alphabet.
  struct Case { const char* plain; const char* encoded; };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"\xff\xfe\xfd", "//79"}}) {
    EXPECT_EQ(SaveCodec::Base64Encode(B(c.plain)), c.encoded);
    EXPECT_EQ(SaveCodec::Base64Decode(c.encoded), B(c.plain));
  }
  EXPECT_EQ(SaveCodec::Base64Decode("Zm9v\r\nYg=="), B("foob")) << "line breaks are skipped";
  // The bad texts cover a length that is not a multiple of four, a foreign character, too much
  // padding, data after padding, padding before data, and non-ASCII letters.
  for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg==Zg==", "Zm=v", "éé=="})
    EXPECT_THROW(SaveCodec::Base64Decode(bad), SaveError) << bad;
}

TEST(SaveCodec, CipherLayerRoundTripsAndRejectsAWrongKey) {
  std::string t = SaveCodec::EncryData("한국어 text");
  EXPECT_EQ(SaveCodec::Decrypt(t), "한국어 text");
  EXPECT_EQ(SaveCodec::Base64Decode(t).size() % 16, 0u);
  // The key is shared by the whole process, so it is kept and put back before the remaining
  // checks. Leaving the other key in place would affect every later test that reads or writes a
  // save.
  std::string saved = SaveCodec::Key();
  SaveCodec::SetKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  EXPECT_THROW(SaveCodec::Decrypt(t), SaveError);
  SaveCodec::SetKey(saved);
  EXPECT_THROW(SaveCodec::SetKey("short"), SaveError);
  // This is valid Base64 but decodes to 3 bytes, which is not a multiple of the 16-byte block.
  EXPECT_THROW(SaveCodec::Decrypt("Zm9v"), SaveError) << "not whole cipher blocks";
}

// Puts at least one entry in every map, with both enum and free-text keys. ClearCount is in the
// small and the big number map with different values, so mixing the two up would show.
UserData SampleRecord() {
  UserData u;
  u.SetString(USER_DATA::Uid, "device-1");
  u.SetSInt(USER_DATA::ClearCount, 12);
  u.SetSInt("free key", -5);
  u.SetBInt(USER_DATA::ClearCount, mpz_class("-123456789012345678901234567890"));
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(4), false);
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(9), false);
  u.SetDict(USER_DATA::StageMoveCount, "7", 30);
  u.SetDict(USER_DATA::StageBlockCount, "7", 25);
  u.SetTime(USER_DATA::SaveTime, nrbf::DateTime::FromTicks(637000000000000000, nrbf::DateTime::Local));
  // Stores an entry whose value is nothing, which is different from having no entry at all.
  u.SetTime(USER_DATA::Uid, std::nullopt);
  return u;
}

TEST(SaveCodec, RecordReadsBackWithEveryMapUnchanged) {
  UserDataList list;
  list.Add(SampleRecord());
  UserDataList back = SaveCodec::BinaryDeserializeFromString<UserDataList>(SaveCodec::BinarySerialize(list));
  ASSERT_EQ(back.Count(), 1u);
  UserData& u = back[0];
  EXPECT_EQ(u.GetString(USER_DATA::Uid), "device-1");
  EXPECT_EQ(u.GetSInt(USER_DATA::ClearCount, 0).Get(), 12);
  EXPECT_EQ(u.GetSInt("free key", 0).Get(), -5);
  EXPECT_EQ(u.GetBInt(USER_DATA::ClearCount).Get(), mpz_class("-123456789012345678901234567890"));
  // The list holds 4 and 9, so index 1 shows that the order survived too.
  EXPECT_EQ(u.FindIndexFromList(USER_DATA::RewardedPictureNumList, 9, false), 1);
  EXPECT_EQ(u.GetDict(USER_DATA::StageMoveCount, "7")->Get(), 30);
  EXPECT_EQ(u.GetDict(USER_DATA::StageBlockCount, "7")->Get(), 25);
  EXPECT_EQ(u.GetTime(USER_DATA::SaveTime)->Ticks(), 637000000000000000);
  EXPECT_EQ(u.GetTime(USER_DATA::SaveTime)->KindBits(), nrbf::DateTime::Local);
  EXPECT_TRUE(u._time.Contains("Uid")) << "a stored nothing stays stored";
  EXPECT_FALSE(u.GetTime(USER_DATA::Uid).has_value());
  // The dictionaries' bookkeeping numbers are part of the save. Filling new maps with Set calls
  // while reading could give other numbers, and the next write would then differ.
  EXPECT_EQ(u._sInt.version(), list[0]._sInt.version());
  EXPECT_EQ(u._sInt.hashSize(), list[0]._sInt.hashSize());
}

TEST(SaveCodec, ThreePuzzlesOfTwentyFivePiecesReadBackUnchanged) {
  IngData d;
  for (int s = 0; s < 3; ++s) {
    auto st = std::make_shared<IngStageInfo>();
    st->imageNum = 100 + s;
    // The three dates differ by a single tick, so any rounding of the time would be caught.
    st->lastPlayDate = nrbf::DateTime::FromTicks(637000000000000000 + s, nrbf::DateTime::Local);
    st->progress = 0.37f + static_cast<float>(s) * 0.1f;
    st->moveCount = 11 * s;
    IngBlockList blocks;
    // The 25 pieces get distinct x and y on a 5 by 5 grid, and a target slot derived from the
    // index: piece 7 has x 2, y 1, slot_x 1 and slot_y 4. Swapped fields would therefore show up.
    for (int i = 0; i < 25; ++i) blocks.Add(std::make_shared<IngBlockInfo>(i % 5, i / 5, (i * 3) % 5, (i * 2) % 5));
    st->_block = std::move(blocks);
    d._list.Add(st);
  }
  IngDataList list;
  list.Add(d);
  IngDataList back = SaveCodec::BinaryDeserializeFromString<IngDataList>(SaveCodec::BinarySerialize(list));
  ASSERT_EQ(back[0]._list.Count(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    const IngStageInfo& a = *d._list[s];
    const IngStageInfo& b = *back[0]._list[s];
    EXPECT_EQ(b.imageNum, a.imageNum);
    EXPECT_EQ(b.lastPlayDate, a.lastPlayDate);
    // Compared exactly and not within a tolerance, since the float must come back bit for bit.
    EXPECT_EQ(b.progress, a.progress);
    EXPECT_EQ(b.moveCount, a.moveCount);
    ASSERT_EQ(b._block->Count(), 25u);
    for (size_t i = 0; i < 25; ++i) {
      EXPECT_EQ((*b._block)[i]->x, (*a._block)[i]->x);
      EXPECT_EQ((*b._block)[i]->y, (*a._block)[i]->y);
      EXPECT_EQ((*b._block)[i]->slot_x, (*a._block)[i]->slot_x);
      EXPECT_EQ((*b._block)[i]->slot_y, (*a._block)[i]->slot_y);
    }
  }
}

TEST(SaveCodec, TextOfAnObjectIsTheLineItsFileHolds) {
  testsupport::TempDir dir;
  UserDataList list;
  list.Add(SampleRecord());
  std::string path = dir.path() + "/udf.bin";
  SaveCodec::BinarySerialize(list, path);
  // Binary mode keeps the line end as written, so the comparison covers every byte of the file.
  std::ifstream f(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(f)), {});
  // Comparing against a second serialisation works only because the same list gives the same text
  // each time; nothing random goes into the encryption.
  EXPECT_EQ(content, SaveCodec::BinarySerialize(list) + "\n");
  EXPECT_EQ(SaveCodec::SerializeSingle(list[0]), SaveCodec::BinarySerialize(list))
      << "a new one-element list is what the files hold";
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "udf.bin") << "no temporary file is left behind";
}

TEST(SaveCodec, WrongTypeOrEmptyOrDamagedTextsAreRejected) {
  LocalTextList rows;
  LocalTextInfo r;
  r.key = "k";
  rows.Add(r);
  std::string local = SaveCodec::BinarySerialize(rows);
  // Every layer of this text is valid and only the type of the root object is wrong. Reading it as
  // its own type on the next line proves that the type is what gets refused.
  EXPECT_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>(local), SaveError) << "wrong type";
  EXPECT_EQ(SaveCodec::BinaryDeserializeFromString<LocalTextList>(local)[0].key, "k");
  std::string damaged = SaveCodec::EncryData(SaveCodec::Base64Encode(B("\x00\x01\x00\x00\x00garbage")));
  EXPECT_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>(damaged), SaveError);
  // This text decrypts, but what comes out is not Base64, so it fails at the inner layer; the
  // plain text below already fails at the outer one.
  EXPECT_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>(SaveCodec::EncryData("not base64 !!")), SaveError);
  EXPECT_THROW(SaveCodec::BinaryDeserializeFromString<UserDataList>("plain text"), SaveError);
}

TEST(SaveCodec, ASixtyFiveByteSaveThatDeclaresMillionsOfValuesIsRefusedWithoutTakingTheirRoom) {
  // Header, an object array of eight million elements, one run of eight million nulls, the end: 32 bytes.
  std::vector<uint8_t> stream = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t b : {16, 1, 0, 0, 0, 0x00, 0x12, 0x7A, 0x00, 14, 0x00, 0x12, 0x7A, 0x00, 11}) stream.push_back(b);
  const std::string line = SaveCodec::EncodeStream(stream) + "\n";
  // The 32 stream bytes become 44 characters of Base64, padded to 48 bytes for the cipher, then 64
  // characters of Base64, plus the line end: 65.
  ASSERT_EQ(line.size(), 65u);
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/id.bin";
  // Written as raw text because the codec would not produce such a stream from real records.
  // Reading it back by path then takes the same route as a normal save.
  SaveCodec::WriteFileAtomic(path, line);
  try {
    SaveCodec::BinaryDeserialize<IngDataList>(path);
    ADD_FAILURE() << "a save of eight million nulls was read";
  } catch (const SaveError& e) {
    // Checking the message shows that the count was refused, and not merely that the root had the
    // wrong type after the values had been made.
    EXPECT_NE(std::string(e.what()).find("bytes can hold"), std::string::npos) << e.what();
  }
}

TEST(SaveCodec, NullTextsStayNullThroughAReadAndAWrite) {
  UserData u;
  // The map holds optional texts, so a key can be present with a null value. Storing an empty text
  // instead would change the file.
  u._string->Set("Uid", std::nullopt);
  u._string->Set("Name", std::string("Mina"));
  UserDataList records;
  records.Add(std::move(u));
  const std::string text = SaveCodec::BinarySerialize(records);
  UserDataList back = SaveCodec::BinaryDeserializeFromString<UserDataList>(text);
  ASSERT_EQ(back.Count(), 1u);
  const std::optional<std::string>* uid = back[0]._string->Find("Uid");
  ASSERT_NE(uid, nullptr);
  EXPECT_FALSE(uid->has_value());
  EXPECT_EQ(back[0].GetString(USER_DATA::Uid), "") << "a null text reads as empty";
  // GetString has just returned an empty text for the null. The identical output shows that this
  // read did not replace the null in the map.
  EXPECT_EQ(SaveCodec::BinarySerialize(back), text) << "and is written back as null";

  LocalTextInfo row;
  row.key = "title";
  row.eng = "Brindle";
  // The null mark is kept apart from the text: kor reads as an empty string either way, and only
  // IsNull tells a null column from an empty one.
  row.SetNull("kor");
  LocalTextList rows;
  rows.Add(row);
  const std::string local = SaveCodec::BinarySerialize(rows);
  LocalTextList again = SaveCodec::BinaryDeserializeFromString<LocalTextList>(local);
  ASSERT_EQ(again.Count(), 1u);
  EXPECT_TRUE(again[0].IsNull("kor"));
  EXPECT_FALSE(again[0].IsNull("eng"));
  EXPECT_EQ(again[0].kor, "");
  EXPECT_EQ(SaveCodec::BinarySerialize(again), local);
}

}  // namespace
