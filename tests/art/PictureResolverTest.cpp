// Resource names resolve to dropped-in files or the generator; the PNG cache survives damage.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "art/PictureCache.h"
#include "art/PictureWorker.h"
#include "art/PictureExport.h"
#include "art/PictureGenerator.h"
#include "art/PictureResolver.h"

namespace {

namespace fs = std::filesystem;

// Checks how a picture name becomes an image, using real files in a scratch directory made for
// each test that needs one. A name is first resolved to a dropped-in file or to the generator, and
// the load that follows paints the numbered picture when the file cannot be decoded. The cache and
// export tests write through the library and read back from disk, comparing pixels with a fresh
// GeneratePicture of the same number and size. That comparison relies on the generator giving
// identical pixels each time for the same arguments.
class TempDir {
 public:
  TempDir() {
    // The test's name is part of the path, so differently named tests do not share files.
    // current_test_info() is null outside a running test, so a TempDir must be created inside a
    // test body.
    path_ = fs::temp_directory_path() / ("brindle_art_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended before its destructor may have left files here, and an old cached
    // PNG would change what the tests see. Removing a path that does not exist is not an error.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

TEST(PictureResolver, ResourceNameHasFourDigits) {
  EXPECT_EQ(art::PictureResourceName(7), "Stages/brindle/brindle_0007");
  EXPECT_EQ(art::PictureResourceName(500), "Stages/brindle/brindle_0500");
}

TEST(PictureResolver, RejectsOtherNames) {
  // In turn: nothing at all, a number without padding, a letter among the digits, number zero, a
  // step out of the folder, another folder, and five digits.
  for (const char* bad : {"", "Stages/brindle/brindle_7", "Stages/brindle/brindle_00a7", "Stages/brindle/brindle_0000",
                          "Stages/brindle/brindle_../x", "Stages/other/brindle_0007", "Stages/brindle/brindle_00071"})
    EXPECT_EQ(art::ResolvePicture(bad, "").kind, art::PictureSource::Kind::Invalid) << bad;
}

TEST(PictureResolver, PrefersDroppedInFile) {
  TempDir dir;
  fs::create_directories(dir.Path() / "Stages/brindle");
  // Picture 3 at 40 pixels is stored under number 12 and later asked for at 256. A width of 40
  // with these pixels can then only come from the file, not from painting picture 12.
  const art::Image photo = art::GeneratePicture(3, 40);
  ASSERT_TRUE(art::SavePng(photo, (dir.Path() / "Stages/brindle/brindle_0012.png").string()));
  const art::PictureSource found = art::ResolvePicture("Stages/brindle/brindle_0012", dir.Path().string());
  EXPECT_EQ(found.kind, art::PictureSource::Kind::File);
  EXPECT_EQ(found.number, 12);
  const art::Image loaded = art::LoadPicture(found, 256, "");
  EXPECT_EQ(loaded.width, 40);
  EXPECT_EQ(loaded.rgba, photo.rgba);

  // Number 13 has no file in the same directory, so the choice is made for each name and not for
  // the whole folder.
  const art::PictureSource gen = art::ResolvePicture("Stages/brindle/brindle_0013", dir.Path().string());
  EXPECT_EQ(gen.kind, art::PictureSource::Kind::Generated);
  EXPECT_EQ(art::LoadPicture(gen, 64, "").rgba, art::GeneratePicture(13, 64).rgba);
}

TEST(PictureResolver, UnreadableFileFallsBackToGenerator) {
  TempDir dir;
  fs::create_directories(dir.Path() / "Stages/brindle");
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  // Resolving still reports File because the content is not decoded until LoadPicture.
  std::ofstream(dir.Path() / "Stages/brindle/brindle_0005.jpg") << "not a jpeg";
  const art::PictureSource src = art::ResolvePicture("Stages/brindle/brindle_0005", dir.Path().string());
  ASSERT_EQ(src.kind, art::PictureSource::Kind::File);
  std::string error;
  const art::Image img = art::LoadPicture(src, 64, "", &error);
  // The fallback paints the number taken from the name at the size asked for. The error is filled
  // even though a usable picture comes back, so callers cannot take a message to mean that there
  // is no image.
  EXPECT_EQ(img.rgba, art::GeneratePicture(5, 64).rgba);
  EXPECT_FALSE(error.empty());
}

TEST(PictureCache, WritesOnceAndReadsBack) {
  TempDir dir;
  const art::Image first = art::PictureCache::Get(21, 96, dir.Path().string());
  const std::string file = art::PictureCache::CachePath(21, 96, dir.Path().string());
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(art::PictureCache::Get(21, 96, dir.Path().string()).rgba, first.rgba);
  EXPECT_EQ(first.rgba, art::GeneratePicture(21, 96).rgba);
}

TEST(PictureCache, WithTheWorkerThePictureComesAtOnceAndItsFileFollows) {
  TempDir dir;
  art::PictureWorker::SetBackground(true);
  const art::Image img = art::PictureCache::Get(33, 96, dir.Path().string());
  EXPECT_EQ(img.rgba, art::GeneratePicture(33, 96).rgba);
  const std::string file = art::PictureCache::CachePath(33, 96, dir.Path().string());
  // Get may return before the file exists, so the test polls, for at most 10000 sleeps of a
  // millisecond.
  for (int i = 0; i < 10000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The worker is put back before the assertion, because a failing ASSERT leaves the test at once
  // and background mode would stay on for later tests.
  art::PictureWorker::Clear();
  art::PictureWorker::SetBackground(false);
  ASSERT_TRUE(fs::exists(file)) << "written by the worker";
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  EXPECT_EQ(art::LoadPng(file).rgba, img.rgba);
}

TEST(PictureCache, DamagedFileIsRepainted) {
  TempDir dir;
  const std::string file = art::PictureCache::CachePath(8, 64, dir.Path().string());
  // The damage is planted under the cache's own name before the first Get, so that call meets a
  // file it cannot decode.
  std::ofstream(file) << "garbage";
  std::string error;
  const art::Image img = art::PictureCache::Get(8, 64, dir.Path().string(), &error);
  EXPECT_EQ(img.rgba, art::GeneratePicture(8, 64).rgba);
  EXPECT_FALSE(error.empty());
  // The file must be replaced too; otherwise each later Get would meet the same damage.
  EXPECT_EQ(art::LoadPng(file).rgba, img.rgba);
}

TEST(PictureCache, BadArgumentsGiveEmptyImage) {
  std::string error;
  EXPECT_TRUE(art::PictureCache::Get(0, 64, "", &error).Empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(art::PictureCache::Get(3, 0, "", &error).Empty());
}

TEST(PictureExport, WritesPictureAndRejectsBadNumbers) {
  TempDir dir;
  const std::string file = (dir.Path() / "p.png").string();
  ASSERT_TRUE(art::ExportPicture(4, 80, file));
  EXPECT_EQ(art::LoadPng(file).rgba, art::GeneratePicture(4, 80).rgba);
  std::string error;
  // The same path was written a moment ago, so the refusal comes from the number and not from the
  // file.
  EXPECT_FALSE(art::ExportPicture(501, 80, file, &error));
  EXPECT_FALSE(error.empty());
}

TEST(PictureExport, AJpegNameWritesAJpegCloseToThePicture) {
  TempDir dir;
  // The upper-case extension shows that the format is chosen without regard to case.
  const std::string file = (dir.Path() / "p.JPG").string();
  ASSERT_TRUE(art::ExportPicture(9, 96, file));
  std::ifstream in(file, std::ios::binary);
  unsigned char magic[3] = {};
  in.read(reinterpret_cast<char*>(magic), 3);
  EXPECT_EQ(magic[0], 0xFF);  // a JPEG's start-of-image marker, not a PNG signature
  EXPECT_EQ(magic[1], 0xD8);
  const art::Image back = art::LoadImageFile(file);
  const art::Image painted = art::GeneratePicture(9, 96);
  ASSERT_EQ(back.width, 96);
  ASSERT_EQ(back.height, 96);
  double diff = 0;
  // Steps of four with three channels leave out alpha, which JPEG does not store. The bytes are
  // promoted to int before subtracting, so differences may be negative. The 96 * 96 * 3 = 27648
  // samples may differ by less than 12 on average.
  for (size_t i = 0; i < back.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) diff += std::abs(back.rgba[i + c] - painted.rgba[i + c]);
  EXPECT_LT(diff / (96 * 96 * 3), 12.0);  // lossy, but the same picture
  // A missing folder is not created; the export reports failure instead.
  EXPECT_FALSE(art::ExportPicture(9, 96, (dir.Path() / "missing" / "p.jpg").string()));
}

}  // namespace
