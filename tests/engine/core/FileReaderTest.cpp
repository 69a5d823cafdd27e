/*
 * Runs a file reader against a temporary folder that holds regular, empty and linked files, a
 * directory, a pipe and a link to a device. Only regular files no longer than the limit may give
 * bytes; the rest must give a problem kind, a message and no bytes. A second test checks how byte
 * counts are worded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileReader.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Problem = engine::FileReader::Problem;

class FileReaderTest : public ::testing::Test {
 protected:
  testing_support::TempDir temp{"skeeter-read"};
  // Refers into temp, so temp has to be declared first.
  const fs::path& dir = temp.Path();
  void SetUp() override {
    std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
    std::ofstream(dir / "empty.txt");
    fs::create_directory(dir / "folder.json");
    mkfifo((dir / "pipe.json").c_str(), 0600);  // no writer: a blocking open would hang
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink(dir / "ten.txt", dir / "link.txt");
  }
};

TEST_F(FileReaderTest, ReadsOnlyRegularFilesWithinTheLimit) {
  struct Case {
    fs::path file;
    uint64_t limit;
    Problem problem;
    const char* error;  // part of the message, or the bytes read
  };
  // Ten bytes pass a limit of ten and fail one of nine. The limit for zero.json is huge, so only
  // the kind of file can be why it is refused.
  const Case cases[] = {
      {"ten.txt", 10, Problem::None, "0123456789"},
      {"link.txt", 100, Problem::None, "0123456789"},
      {"empty.txt", 10, Problem::None, ""},
      {"ten.txt", 9, Problem::TooLarge, "is 10 bytes, more than the limit of 9 bytes"},
      {"nothing.txt", 10, Problem::Missing, "does not exist"},
      {"ten.txt/below", 10, Problem::Missing, "does not exist"},
      {"folder.json", 10, Problem::NotRegular, "is a directory"},
      {"pipe.json", 10, Problem::NotRegular, "is a pipe (FIFO)"},
      {"zero.json", uint64_t{1} << 40, Problem::NotRegular, "is a device"},
      {"/dev/null", 10, Problem::NotRegular, "is a device"},
  };
  for (const Case& c : cases) {
    // An absolute right-hand path replaces dir, so /dev/null is read as itself.
    auto result = engine::FileReader::Read(dir / c.file, c.limit);
    EXPECT_EQ(result.problem, c.problem) << c.file;
    EXPECT_EQ(static_cast<bool>(result), c.problem == Problem::None) << c.file;
    if (c.problem == Problem::None) {
      EXPECT_EQ(result.bytes, c.error) << c.file;
    } else {
      EXPECT_NE(result.error.find(c.error), std::string::npos) << c.file << ": " << result.error;
      EXPECT_TRUE(result.bytes.empty());
    }
  }
}

TEST(DescribeByteCountTest, GivesRoundSizesInTheirUnit) {
  EXPECT_EQ(engine::DescribeByteCount(8u << 20), "8 MiB");
  EXPECT_EQ(engine::DescribeByteCount(512u << 10), "512 KiB");
  // Not a whole number of KiB, so it stays in bytes.
  EXPECT_EQ(engine::DescribeByteCount(1000), "1000 bytes");
}

}  // namespace
