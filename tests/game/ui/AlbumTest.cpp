/*
 * Checks how the album keeps finished pages on disk as a record and a picture each. Tests keep
 * pages through one Album and often open a second on the same folder, which shows what was really
 * saved and not merely remembered. Pictures are single shades of grey, so one pixel tells which
 * version was kept. The cases cover replays, leftovers of an interrupted save, a second copy that
 * may only read, a linked folder, and the scaling of pictures.
 */
#include "game/ui/Album.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;
using game::Album;

namespace {

struct AlbumTest : ::testing::Test {
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("scrapbeat-album-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A 40 x 30 picture of one colour, kept for page stage-level.
  static bool KeepPage(Album& album, int stage, int level, bool scored, float match, std::uint8_t shade) {
    // The region covers the whole picture, and the shade marks the version for a later look at
    // pixel (0, 0).
    engine::Texture picture(40, 30, {shade, shade, shade, 255});
    return album.Keep(stage, level, scored, match, picture, {0, 0, 40, 30});
  }
  // Counts every entry in the album folder, leftovers included; the folder must exist, or the
  // iterator throws.
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir / Album::FOLDER), {}));
  }

  fs::path dir;
};

TEST_F(AlbumTest, AReplayedPageKeepsItsBestVersionAndOnlyItsPicture) {
  Album album(dir);
  EXPECT_TRUE(KeepPage(album, 2, 1, true, 60.0f, 10));
  EXPECT_FALSE(KeepPage(album, 2, 1, true, 40.0f, 20));  // worse: the kept one stays
  EXPECT_TRUE(KeepPage(album, 2, 2, false, 0.0f, 30));
  EXPECT_TRUE(KeepPage(album, 2, 2, false, 0.0f, 40));  // no score: the latest is kept
  EXPECT_TRUE(KeepPage(album, 2, 1, true, 85.0f, 50));
  EXPECT_EQ(Files(), 4u);  // two records, two pictures

  // Reads everything back from disk. Page 2-1 was offered with 60, 40 and 85, so the 85 with shade
  // 50 must be there; page 2-2 had no score, so its later shade 40 wins.
  Album reopened(dir);
  ASSERT_EQ(reopened.Pages().size(), 2u);
  EXPECT_EQ(reopened.Done(2), 2);
  EXPECT_FLOAT_EQ(reopened.Find(2, 1)->match, 85.0f);
  EXPECT_EQ(reopened.PictureTexture(*reopened.Find(2, 1)).GetPixel32(0, 0).r, 50);
  EXPECT_EQ(reopened.PictureTexture(*reopened.Find(2, 2)).GetPixel32(0, 0).r, 40);
  EXPECT_FALSE(KeepPage(reopened, 10, 1, true, 50.0f, 1));  // no such stage
}

TEST_F(AlbumTest, WhatACutOffSaveLeftIsClearedAndABrokenPictureIsSkipped) {
  {
    // The inner scope ends this album before the leftovers are planted, so only the one opened
    // afterwards can clear them.
    Album album(dir);
    KeepPage(album, 1, 1, true, 70.0f, 10);
    KeepPage(album, 1, 2, true, 70.0f, 10);
  }
  const fs::path folder = dir / Album::FOLDER;
  std::ofstream(folder / "page-1-3-9.png") << "a picture no record names yet";
  std::ofstream(folder / "page-1-3.json.tmp-abc123") << "{";
  Album album(dir);
  EXPECT_FALSE(fs::exists(folder / "page-1-3-9.png"));
  EXPECT_FALSE(fs::exists(folder / "page-1-3.json.tmp-abc123"));
  // Clearing must not touch the two complete pages.
  ASSERT_EQ(album.Pages().size(), 2u);

  std::ofstream(folder / album.Find(1, 1)->picture, std::ios::trunc) << "not a PNG";
  // A damaged picture gives null instead of an exception, and its page stays listed, as the Find()
  // calls show.
  EXPECT_EQ(album.Picture(*album.Find(1, 1)), nullptr);
  auto other = album.Picture(*album.Find(1, 2), 20);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->sprite.GetTexture()->Width(), 20);  // scaled down to the size asked for
}

TEST_F(AlbumTest, ACopyOfTheGameThatDoesNotHoldTheFolderReadsTheAlbumButNeverWritesNorClears) {
  Album first(dir);
  ASSERT_TRUE(KeepPage(first, 1, 1, true, 90.0f, 10));
  // The first copy's next page is in flight: its picture is written, its record not yet.
  const fs::path folder = dir / Album::FOLDER;
  std::ofstream(folder / "page-1-2-7.png") << "the first copy's picture";
  std::ofstream(folder / "page-1-2.json.tmp-abc123") << "{";

  // Opened while the first copy's save is half done: clearing now would delete a picture whose
  // record is still to come.
  Album second(dir, /*writer=*/false);
  ASSERT_NE(second.Find(1, 1), nullptr);
  EXPECT_TRUE(fs::exists(folder / "page-1-2-7.png"));
  EXPECT_TRUE(fs::exists(folder / "page-1-2.json.tmp-abc123"));
  EXPECT_FALSE(KeepPage(second, 1, 1, false, 0.0f, 20));  // would replace the better page
  EXPECT_FALSE(KeepPage(second, 1, 3, true, 60.0f, 30));
  // The record and picture of page 1-1 and the two files in flight: the refused pages added
  // nothing.
  EXPECT_EQ(Files(), 4u);
  // This third album opens as a writer and so clears leftovers, which is why the files are counted
  // before it.
  EXPECT_FLOAT_EQ(Album(dir).Find(1, 1)->match, 90.0f);

  // The writer replaces the page (and removes its old picture): the other copy shows the new one.
  ASSERT_TRUE(KeepPage(first, 1, 1, true, 95.0f, 40));
  // The second copy loaded its record before the replacement, and the picture named there is gone,
  // so it has to look at the folder again to show shade 40.
  const engine::Texture shown = second.PictureTexture(*second.Find(1, 1));
  ASSERT_FALSE(shown.Empty());
  EXPECT_EQ(shown.GetPixel32(0, 0).r, 40);
}

TEST_F(AlbumTest, AnAlbumFolderThatIsALinkIsNeitherReadNorWritten) {
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  // The link is in place before the album opens, so it meets the link where its own folder would
  // be.
  fs::create_directory_symlink(elsewhere, dir / Album::FOLDER);
  Album album(dir);
  EXPECT_FALSE(KeepPage(album, 1, 1, true, 70.0f, 10));
  // A page written through the link would land here.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(album.Pages().empty());
}

TEST(AlbumShrink, AveragesBlocksWithinTheRegionDownToTheLongestSide) {
  engine::Texture image(8, 4, {0, 0, 0, 255});
  for (int y = 0; y < 4; ++y) image.SetPixel32(7, y, {200, 200, 200, 255});
  image.Apply();
  // The region is the right half, x from 4 to 7, shrunk from 4 x 4 to 2 x 2. The block at (1, 1)
  // averages columns 6 and 7, (0 + 200) / 2 = 100, and the one at (0, 0) covers black columns
  // only. Shrinking the whole 8 x 4 image would give a height of 1.
  engine::Texture small = Album::Shrink(image, {4, 0, 4, 4}, 2);
  ASSERT_EQ(small.Width(), 2);
  ASSERT_EQ(small.Height(), 2);
  EXPECT_EQ(small.GetPixel32(0, 0).r, 0);
  EXPECT_EQ(small.GetPixel32(1, 1).r, 100);
}

}  // namespace
