// The parameter file (*.n_p): its text, writing it safely and reading it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "params/parameter_file.h"
#include "temporary_folder.h"

namespace npc {
namespace {

namespace fs = std::filesystem;

// Checks the parameter file from end to end: seven numbers become text, the text is written to
// disk and read back, and the numbers return with a status, a count and an error text. Most tests
// work in a temporary folder and list its entries after a write, so a leftover file beside the
// target shows up. The readers are held against each other: reading a whole string gives the
// expected result, and reading the file in pieces of each size must match it. Later tests cover
// special files, files of 100 MB and the name=value settings after the numbers.
const ParameterValues kStartingValues{1e16, 39, 1e10, 45, 10, 1000, 10};
const ParameterValues kZeros{0, 0, 0, 0, 0, 0, 0};

using ParameterFileFolder = testing::TemporaryFolder;

// ---------------------------------------------------------------------------------------------
// The text

TEST(ParameterFileText, StartingValuesAre43Bytes) {
  const std::string text = parameterFileText(kStartingValues);
  // Each line is a number, a blank, CR and LF, so its size is the digits plus 3. For these values
  // that is 8 + 5 + 8 + 5 + 5 + 7 + 5 = 43 bytes. A change to the blank or the line end changes
  // the files that are written.
  EXPECT_EQ(text, "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");
  EXPECT_EQ(text.size(), 43u);
}

TEST(ParameterFileText, SevenZerosAre28Bytes) {
  const std::string text = parameterFileText(kZeros);
  EXPECT_EQ(text, "0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n");
  EXPECT_EQ(text.size(), 28u);
}

// Six significant digits as the stream writes them, and more only where six would lose the
// number ("1.23457e+06" read back is 1234570).
TEST(ParameterFileText, AsManyDigitsAsGiveEachNumberBack) {
  // Six digits would turn 299.9999 into 300, so it needs seven, and 1.23456789e16 needs nine.
  // 0.00001 comes back from one digit and keeps the stream's two-digit exponent, 1e-05.
  const std::string text =
      parameterFileText({1234567, 0.00001, 299.9999, 1.23456789e16, 1.25e16, -3, 1e-300});
  EXPECT_EQ(text,
            "1234567 \r\n1e-05 \r\n299.9999 \r\n1.23456789e+16 \r\n1.25e+16 \r\n-3 \r\n1e-300 \r\n");
}

TEST(ParameterFileText, OnlyAsciiOfTheFile) {
  const std::string text = parameterFileText({1234567, 0.00001, 0.5, -2.35e16, 1e-300, 39, 0});
  // The permitted set has no comma, so a decimal comma or a digit group separator from a locale
  // would fail here. The character is reported as an integer, which keeps an unprintable one
  // readable.
  for (char c : text) {
    EXPECT_NE(std::string("0123456789.e+- \r\n").find(c), std::string::npos) << int(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(ParameterFileFolder, WritesTheStartingValuesByteForByte) {
  const std::string path = pathOf("start.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  ASSERT_TRUE(result.ok) << result.errorText;
  EXPECT_TRUE(result.errorText.empty());
  EXPECT_EQ(contentOf(path), "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n");
  EXPECT_EQ(fs::file_size(path), 43u);
  // The new file must be the folder's single entry: a helper file used during the write may not
  // outlive it.
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"start.n_p"});
}

TEST_F(ParameterFileFolder, WritesSevenZeros) {
  const std::string path = pathOf("zeros.n_p");
  ASSERT_TRUE(writeParameterFile(path, kZeros));
  EXPECT_EQ(contentOf(path), "0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n0 \r\n");
  EXPECT_EQ(fs::file_size(path), 28u);
}

TEST_F(ParameterFileFolder, ReplacesAnExistingFileKeepingItsPermissions) {
  const std::string path = pathOf("old.n_p");
  // The old content is longer than the 28 bytes that replace it, so an overwrite without
  // truncation would leave a tail of x behind.
  putContent(path, std::string(1000, 'x'));
  // Mode 0640 differs from the 0644 that a new file gets under the common mask 022. A replacement
  // that took default permissions instead of the old file's would show there.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(writeParameterFile(path, kZeros));
  EXPECT_EQ(contentOf(path), parameterFileText(kZeros));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"old.n_p"});
}

TEST_F(ParameterFileFolder, NewFileGetsThePermissionsOfTheFileCreationMask) {
  // The mask belongs to the whole process, so it is put back right after the write and before the
  // first assertion, which could leave the test early. With mask 027, the usual 0666 of a new file
  // becomes 0640.
  const mode_t mask = ::umask(027);
  const std::string path = pathOf("new.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kZeros);
  ::umask(mask);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ParameterFileFolder, WritesThroughASymbolicLink) {
  const std::string real = pathOf("real.n_p");
  const std::string link = pathOf("link.n_p");
  putContent(real, "old");
  // The link's target is relative and is resolved from the link's own folder, not from the working
  // directory. The write must reach real.n_p and leave the link in place; renaming a new file onto
  // the link's path would destroy the link.
  fs::create_symlink("real.n_p", link);
  ASSERT_TRUE(writeParameterFile(link, kStartingValues));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(real), parameterFileText(kStartingValues));
}

TEST_F(ParameterFileFolder, FailsInAMissingFolderAndLeavesNothing) {
  const std::string path = pathOf("missing/file.n_p");
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」に保存できませんでした（フォルダがありません）。");
  // The writer does not create the missing folder, and it leaves no helper file in the parent
  // either.
  EXPECT_TRUE(entriesOfFolder().empty());
}

TEST_F(ParameterFileFolder, FailsOnAReadOnlyFileAndKeepsItsContent) {
  // Also when the tests run as root, who could write the file: no write bit means read-only.
  const std::string path = pathOf("readonly.n_p");
  putContent(path, "1 \r\n2 \r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ParameterWriteResult result = writeParameterFile(path, kStartingValues);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「" + path + "」に保存できませんでした（読み取り専用のファイルです）。");
  EXPECT_EQ(contentOf(path), "1 \r\n2 \r\n");
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"readonly.n_p"});
}

TEST_F(ParameterFileFolder, FailsOnAReadOnlyFileThroughALink) {
  const std::string path = pathOf("readonly.n_p");
  putContent(path, "old");
  // The permissions are set on the file before the link exists. The writer has to judge the file
  // the link leads to, since the link itself carries no such restriction.
  fs::permissions(path, fs::perms::owner_read);
  fs::create_symlink("readonly.n_p", pathOf("link.n_p"));
  EXPECT_FALSE(writeParameterFile(pathOf("link.n_p"), kStartingValues).ok);
  EXPECT_EQ(contentOf(path), "old");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  // Lists with one entry do without them.
  EXPECT_EQ(entriesOfFolder(), (std::vector<std::string>{"link.n_p", "readonly.n_p"}));
}

TEST_F(ParameterFileFolder, FailsInAFolderWithoutWriteAccess) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  putContent((locked / "old.n_p").string(), "old");
  // Mode 0500 lets the folder be listed and entered but not changed. old.n_p itself stays
  // writable, yet the write is expected to fail: replacing a file needs write access to its
  // folder, and there is no fallback to overwriting it in place.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const ParameterWriteResult result = writeParameterFile((locked / "old.n_p").string(), kZeros);
  const ParameterWriteResult created = writeParameterFile((locked / "new.n_p").string(), kZeros);
  // Write access returns before the checks, because removing old.n_p later needs it. Both results
  // are already stored, so the checks still describe the locked folder.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(created.ok);
  EXPECT_EQ(contentOf((locked / "old.n_p").string()), "old");
  // One entry means that neither new.n_p nor a helper file was left beside old.n_p.
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator{}), 1);
}

TEST_F(ParameterFileFolder, FailsOnAFolderAsTarget) {
  fs::create_directory(folder_ / "sub");
  const ParameterWriteResult result = writeParameterFile(pathOf("sub"), kZeros);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「" + pathOf("sub") + "」に保存できませんでした（フォルダです）。");
  EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"sub"});
}

TEST_F(ParameterFileFolder, FailsWhenAFileStandsForAFolder) {
  putContent(pathOf("plain"), "x");
  // A path that runs through a plain file cannot be resolved. Just the failure is checked here,
  // not its wording, along with the plain file's content.
  EXPECT_FALSE(writeParameterFile(pathOf("plain/file.n_p"), kZeros).ok);
  EXPECT_EQ(contentOf(pathOf("plain")), "x");
}

TEST(WriteParameterFile, FailsWithoutAName) {
  const ParameterWriteResult result = writeParameterFile("", kZeros);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.errorText,
            "ファイル「」に保存できませんでした（ファイル名が指定されていません）。");
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST_F(ParameterFileFolder, ReadsWhatWasWritten) {
  const std::string path = pathOf("start.n_p");
  ASSERT_TRUE(writeParameterFile(path, kStartingValues));
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, ParameterReadResult::Ok);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.numbersRead, 7);
  EXPECT_EQ(result.values, kStartingValues);
  EXPECT_TRUE(result.errorText.empty());
}

TEST_F(ParameterFileFolder, RoundTripThroughTheText) {
  const std::string path = pathOf("densities.n_p");
  const ParameterValues values{2.35e16, 39, 1.25e16, 45, 10, 300, 0.5};
  ASSERT_TRUE(writeParameterFile(path, values));
  EXPECT_EQ(contentOf(path), "2.35e+16 \r\n39 \r\n1.25e+16 \r\n45 \r\n10 \r\n300 \r\n0.5 \r\n");
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, values);
}

// Saved, loaded and written into the boxes, the numbers are those of the run that saved them:
// the file and the box texts carry as many digits as that takes.
TEST_F(ParameterFileFolder, RoundTripKeepsEveryDigit) {
  const std::string path = pathOf("exact.n_p");
  // These values need different numbers of digits: 1.0 / 3.0 comes back from 16, while 0.1 + 0.2
  // needs 17 to stay apart from 0.3. Doubles near 1e15 lie 0.125 apart, so 1e15 + 0.5 is held
  // exactly and its half must survive.
  const ParameterValues values{1.23456789e16, 274.4195576588601, 1234567, 1.0 / 3.0,
                               299.9999,      1e15 + 0.5,        0.1 + 0.2};
  ASSERT_TRUE(writeParameterFile(path, values));
  EXPECT_EQ(contentOf(path),
            "1.23456789e+16 \r\n274.4195576588601 \r\n1234567 \r\n0.3333333333333333 \r\n"
            "299.9999 \r\n1000000000000000.5 \r\n0.30000000000000004 \r\n");
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, values);

  const auto texts = boxTextsForLoadedValues(result.values);
  // 274.4195576588601 read at extended precision and stored gives another double: 17 digits.
  EXPECT_EQ(texts, (std::array<std::string, kParameterCount>{
                       "1.23456789E+16", "274.41955765886013", "1.234567E+6", "0.3333333333333333",
                       "299.9999", "1000000000000000.5", "0.30000000000000004"}));
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    // The comparison is exact, not approximate: each box text, parsed and stored as a double, must
    // give the very value that was saved. A text one digit short would fail here even though it
    // looks right.
    EXPECT_EQ(storeDouble(parseNumberText(texts[i])), values[i]) << texts[i];
  }
}

TEST(BoxTextsForLoadedValues, StartingValuesAsBefore) {
  EXPECT_EQ(boxTextsForLoadedValues(kStartingValues),
            (std::array<std::string, kParameterCount>{"1.0E+16", "39", "1.0E+10", "45", "10",
                                                       "1000", "10"}));
  // The form depends on the field as well as on the number. Zero becomes "0.0E+0" in the first
  // field but "0" in the last two. The first and third fields have a signed exponent, as in
  // 2.35E+16, while 1e20 in the fourth is the plain "1E20".
  EXPECT_EQ(boxTextsForLoadedValues({0, 0.5, 2.35e16, 1e20, 1e-5, 0, 0}),
            (std::array<std::string, kParameterCount>{"0.0E+0", "0.5", "2.35E+16", "1E20", "1E-5",
                                                       "0", "0"}));
}

// What the reader makes of a file: its status, the numbers it read, the error text, and what
// Open does with them (the fields take the numbers read and keep their values from the first
// failed read on).
struct ReadCase {
  // This becomes part of the test's name, so it must be unique within the suite and made of
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // File writes the content first, NoFile leaves the path without a file, and TheFolder hands the
  // reader the temporary folder itself.
  enum Target { File, NoFile, TheFolder } target;
  std::string content;  // of the file, for File
  ParameterReadResult::Status status;
  int numbersRead;
  ParameterValues values;           // the numbers read, then zeros
  std::string error;                // after 「 and the path; empty when Ok
  ParameterValues fieldsAfterOpen;  // Open's fields, which held the starting values
};

// GoogleTest finds this through the argument's type and uses it in its messages; without it, a
// case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ParameterFileReading : public testing::TemporaryFolder,
                             public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ParameterFileReading, GivesStatusNumbersAndText) {
  const ReadCase& c = GetParam();
  const std::string path = c.target == ReadCase::TheFolder ? folder_.string() : pathOf("read.n_p");
  if (c.target == ReadCase::File) putContent(path, c.content);
  const ParameterReadResult result = readParameterFile(path);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.numbersRead, c.numbersRead);
  EXPECT_EQ(result.values, c.values);
  // The expected text is put together from the fixed opening, the path and the case's ending,
  // because the path differs from run to run. An empty ending stands for no error text at all.
  EXPECT_EQ(result.errorText, c.error.empty() ? "" : "ファイル「" + path + c.error);
  ParameterValues fields = kStartingValues;
  // The fields start from the starting values, so what applyTo leaves alone can be told from what
  // it sets. With a word on the fourth line, the result holds 0 from the fourth value on, but the
  // fields keep 45, 10, 1000 and 10: the count of numbers read decides, not the zeros.
  result.applyTo(fields);
  EXPECT_EQ(fields, c.fieldsAfterOpen);
}

// The position in an error text is one more than the count of numbers read: with "1e16 1e400 ..."
// one number is read and the second is named as out of range, since a double ends near 1.8e308. In
// ShortFile the two numbers read equal the starting values, so the fields look unchanged although
// two of them were set.
INSTANTIATE_TEST_SUITE_P(
    Files, ParameterFileReading,
    ::testing::Values(
        ReadCase{"SevenNumbersOnOneLine", ReadCase::File, "1.5e16 39 0 0 100 300 5",
                 ParameterReadResult::Ok, 7, {1.5e16, 39, 0, 0, 100, 300, 5}, "",
                 {1.5e16, 39, 0, 0, 100, 300, 5}},
        // Classic Mac OS line ends: a lone CR is white space to the stream input.
        ReadCase{"CarriageReturnsOnly", ReadCase::File, "1e16 \r39 \r1e10 \r45 \r10 \r1000 \r10 \rmaterial=ge\r",
                 ParameterReadResult::Ok, 7, kStartingValues, "", kStartingValues},
        ReadCase{"AnyWhiteSpaceSeparatesAndTextAfterTheSeventhIsIgnored", ReadCase::File,
                 "\t1e16\n\n  39\r\n1e10\v45\f10 1000\n10 and then some words 8 9\n",
                 ParameterReadResult::Ok, 7, kStartingValues, "", kStartingValues},
        // Open's rule: the first three fields take the file's numbers, the others keep theirs.
        ReadCase{"WordOnTheFourthLine", ReadCase::File,
                 "2e16 \r\n40 \r\n3e10 \r\nabc \r\n10 \r\n1000 \r\n10 \r\n",
                 ParameterReadResult::NotEnoughNumbers, 3, {2e16, 40, 3e10, 0, 0, 0, 0},
                 "」から7つの数値を読み取れませんでした（4個目が数値ではありません）。",
                 {2e16, 40, 3e10, 45, 10, 1000, 10}},
        ReadCase{"ShortFile", ReadCase::File, "1e16 \r\n39 \r\n",
                 ParameterReadResult::NotEnoughNumbers, 2, {1e16, 39, 0, 0, 0, 0, 0},
                 "」には数値が2個しかありません（7個必要です）。", kStartingValues},
        ReadCase{"EmptyFile", ReadCase::File, "", ParameterReadResult::NotEnoughNumbers, 0, kZeros,
                 "」に数値がありません（7個必要です）。", kStartingValues},
        ReadCase{"NumberBeyondTheDoubleRange", ReadCase::File, "1e16 1e400 0 0 10 100 10",
                 ParameterReadResult::NotEnoughNumbers, 1, {1e16, 0, 0, 0, 0, 0, 0},
                 "」から7つの数値を読み取れませんでした（2個目の数値が倍精度の範囲を超えています）。",
                 kStartingValues},
        ReadCase{"MissingFile", ReadCase::NoFile, "", ParameterReadResult::CannotOpen, 0, kZeros,
                 "」を開けませんでした（ファイルがありません）。", kStartingValues},
        ReadCase{"FolderCannotBeOpened", ReadCase::TheFolder, "", ParameterReadResult::CannotOpen, 0,
                 kZeros, "」を開けませんでした（フォルダです）。", kStartingValues}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What is not a regular file is refused at once, before anything is read: a FIFO would wait
// for a writer for ever, a device might never end.
TEST_F(ParameterFileFolder, OnlyRegularFilesAreRead) {
  const std::string fifo = pathOf("fifo.n_p");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = pathOf("socket.n_p");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The size must be strictly smaller: copy writes no terminating null, and the zeroed address
  // supplies it just when at least one byte stays free.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the folder; without it there would be no path to
  // refuse.
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  putContent(pathOf("real.n_p"), "1e16 39 1e10 45 10 1000 10");
  fs::create_symlink("real.n_p", pathOf("link.n_p"));
  fs::create_symlink("fifo.n_p", pathOf("link-to-fifo.n_p"));

  // Links are judged by what they lead to, so the link to the FIFO gets the same reason as the
  // FIFO. /dev/null is listed although reading it would end at once: the kind of file decides, not
  // whether a read would finish.
  const std::pair<std::string, std::string> refused[] = {
      {fifo, "通常のファイルではありません"},
      {pathOf("link-to-fifo.n_p"), "通常のファイルではありません"},
      {socketPath, "通常のファイルではありません"},
      {"/dev/null", "通常のファイルではありません"},
      {"/dev/zero", "通常のファイルではありません"},
      {folder_.string(), "フォルダです"},
  };
  for (const auto& [path, reason] : refused) {
    // Should the reader wait on the FIFO after all, a writer that comes and goes ends the wait
    // and the test fails instead of hanging.
    auto reading = std::async(std::launch::async, [&path] { return readParameterFile(path); });
    // The reader runs in its own thread so that this one can time it. Opening the FIFO for writing
    // with O_NONBLOCK returns at once even when no reader is there. The wait has to be ended,
    // because get() below would otherwise block as well.
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << path << " was waited on";
    }
    const ParameterReadResult result = reading.get();
    EXPECT_EQ(result.status, ParameterReadResult::CannotOpen) << path;
    EXPECT_EQ(result.numbersRead, 0);
    EXPECT_EQ(result.errorText, "ファイル「" + path + "」を開けませんでした（" + reason + "）。");
  }
  ::close(listening);

  // The counterpart to the refusals: a link that leads to a regular file is followed and read
  // normally.
  const ParameterReadResult linked = readParameterFile(pathOf("link.n_p"));
  ASSERT_TRUE(linked.ok()) << linked.errorText;
  EXPECT_EQ(linked.values, kStartingValues);
}

// A UTF-8 byte-order mark at the very start is skipped; anywhere else it is no number. Held
// whole or read in pieces of every size, the file reads the same.
TEST_F(ParameterFileFolder, ByteOrderMarkAtTheStart) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string content;
    int numbersRead;
    std::string error;  // after the file's name; empty when Ok
  };
  // One mark is skipped, so a second one counts as the first number and fails with none read. In
  // the last case the literal is split after \xBB because the hex escape would otherwise swallow
  // the digits 1e16 that follow it. Those two bytes are an incomplete mark and are not skipped.
  const Case cases[] = {
      {bom + "1e+16 \r\n39 \r\n1e+10 \r\n45 \r\n10 \r\n1000 \r\n10 \r\n", 7, ""},
      {bom + "\r\n 1e16 39 1e10 45 10 1000 10", 7, ""},
      {bom, 0, "」に数値がありません（7個必要です）。"},
      {bom + bom + "1e16 39 1e10 45 10 1000 10", 0,
       "」から7つの数値を読み取れませんでした（1個目が数値ではありません）。"},
      {" " + bom + "1e16 39 1e10 45 10 1000 10", 0,
       "」から7つの数値を読み取れませんでした（1個目が数値ではありません）。"},
      {"1e16 " + bom + "39 1e10 45 10 1000 10", 1,
       "」から7つの数値を読み取れませんでした（2個目が数値ではありません）。"},
      {"\xEF\xBB" "1e16 39 1e10 45 10 1000 10", 0,
       "」から7つの数値を読み取れませんでした（1個目が数値ではありません）。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string path = pathOf("bom.n_p");
    putContent(path, c.content);
    // Reading the string gives the reference for the pieces below; the path passed along just
    // names the file in the error text.
    const ParameterReadResult whole = readParameterText(c.content, path);
    EXPECT_EQ(whole.numbersRead, c.numbersRead);
    EXPECT_EQ(whole.errorText, c.error.empty() ? "" : "ファイル「" + path + c.error);
    if (c.numbersRead == 7) {
      EXPECT_EQ(whole.values, kStartingValues);
    }
    // Pieces of 1 and 2 bytes cut the mark itself apart, and the last size is one byte more than
    // the file, so a single short read is covered too.
    for (std::size_t piece = 1; piece <= c.content.size() + 1; ++piece) {
      const ParameterReadResult result = detail::readParameterFileInPieces(path, piece);
      EXPECT_EQ(result.numbersRead, whole.numbersRead) << "piece " << piece;
      EXPECT_EQ(result.values, whole.values) << "piece " << piece;
      EXPECT_EQ(result.errorText, whole.errorText) << "piece " << piece;
    }
  }
}

TEST(ReadParameterFile, EmptyNameCannotBeOpened) {
  const ParameterReadResult result = readParameterFile("");
  EXPECT_EQ(result.status, ParameterReadResult::CannotOpen);
  EXPECT_EQ(result.errorText, "ファイル「」を開けませんでした（ファイル名が指定されていません）。");
}

TEST_F(ParameterFileFolder, PathIsTakenLiterally) {
  // A shell or a wildcard expansion would change this name. The folder must hold an entry with
  // exactly these characters.
  const std::string path = pathOf("$(echo x) 'quoted' *.n_p");
  ASSERT_TRUE(writeParameterFile(path, kStartingValues));
  EXPECT_EQ(entriesOfFolder(), std::vector<std::string>{"$(echo x) 'quoted' *.n_p"});
  EXPECT_TRUE(readParameterFile(path).ok());
}

// Reading in pieces gives the same numbers wherever the pieces end.
TEST_F(ParameterFileFolder, ReadingInPiecesOfEverySize) {
  const std::string path = pathOf("pieces.n_p");
  // The last number is followed directly by an x, with no white space: 2.5e+0 is read as 2.5 and
  // the x is left over as text after the seventh number.
  const std::string content = "  1.5e+16 \r\n-39 \r\n1e1 \r\n45.25 \r\n1e-5 \r\n1000 \r\n2.5e+0x";
  putContent(path, content);
  const ParameterReadResult whole = readParameterText(content, path);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.values, (ParameterValues{1.5e16, -39, 10, 45.25, 1e-5, 1000, 2.5}));
  for (std::size_t piece = 1; piece <= content.size() + 1; ++piece) {
    const ParameterReadResult result = detail::readParameterFileInPieces(path, piece);
    EXPECT_EQ(result.status, whole.status) << "piece " << piece;
    EXPECT_EQ(result.values, whole.values) << "piece " << piece;
  }
}

TEST_F(ParameterFileFolder, ExponentAtTheEndOfAPiece) {
  // "2e" at the end of a piece must not end the number before the exponent's digits arrive.
  const std::string path = pathOf("exponent.n_p");
  // The text has 16 characters and "2e" ends at the 14th, so pieces of 7 and 14 stop exactly
  // there, and a piece of 13 stops after the bare 2. Nothing follows the 5, so the end of the file
  // has to complete the number.
  const std::string content = "1 2 3 4 5 6 2e+5";
  putContent(path, content);
  for (std::size_t piece = 1; piece <= content.size(); ++piece) {
    const ParameterReadResult result = detail::readParameterFileInPieces(path, piece);
    ASSERT_TRUE(result.ok()) << "piece " << piece;
    EXPECT_EQ(result.values[6], 2e5) << "piece " << piece;
  }
}

TEST_F(ParameterFileFolder, LargeFileWithTheNumbersFirst) {
  const std::string path = pathOf("large.n_p");
  putContent(path, parameterFileText(kStartingValues) + std::string(1 << 20, 'x'));
  const ParameterReadResult result = readParameterFile(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.values, kStartingValues);
  // This holds as long as a piece is no longer than the file, which has 43 + 1048576 = 1048619
  // bytes.
  EXPECT_EQ(result.charactersRead, kParameterFilePieceBytes);  // one piece, not the whole file
}

// The peak of this process's resident memory since the last reset, in bytes; -1 where the
// kernel cannot reset it.
long long residentPeakSinceReset(bool reset) {
  if (reset) {
    // On Linux, writing 5 to clear_refs sets the peak back to the memory resident now. The stream
    // is closed before it is tested, because a buffered write may fail only when it is flushed.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    if (!clear) return -1;
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel gives the value in kB after the label. substr(6) drops "VmHWM:", and stoll skips
    // the blanks and stops before the unit: 5120 kB becomes 5242880 bytes.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}

// Files of 100 MB chosen by mistake: read in pieces with memory that stays flat, and no further
// than the numbers need.
TEST_F(ParameterFileFolder, HundredMegabyteFiles) {
  constexpr std::size_t kSize = std::size_t{100} << 20;
  struct Case {
    std::string name, start;
    char fill;
    ParameterReadResult::Status status;
    std::string error;  // after the file's name
    bool readWhole;
  };
  // The fills decide how far the reader must go. Endless sevens form one number far beyond the
  // double range, the threes all belong to the seventh number, and the blanks might still be
  // followed by a third number. Just the first file has its seven numbers complete at the start.
  const Case cases[] = {
      {"numbers-first.n_p", parameterFileText(kStartingValues), '\xA5', ParameterReadResult::Ok, "", false},
      {"digits.n_p", "", '7', ParameterReadResult::NotEnoughNumbers,
       "」から7つの数値を読み取れませんでした（1個目の数値が倍精度の範囲を超えています）。", true},
      {"fraction.n_p", "1 2 3 4 5 6 0.", '3', ParameterReadResult::Ok, "", true},
      {"blanks.n_p", "1e16 39 ", ' ', ParameterReadResult::NotEnoughNumbers,
       "」には数値が2個しかありません（7個必要です）。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pathOf(c.name);
    {
      std::ofstream file(path, std::ios::binary);
      file << c.start;
      const std::string block(1 << 20, c.fill);
      // The last block is cut so that the file has exactly kSize bytes: after a start of 43 bytes,
      // it writes 1048533 instead of 1048576. The check of charactersRead against kSize depends on
      // this.
      for (std::size_t written = c.start.size(); written < kSize; written += block.size())
        file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kSize - written)));
    }
    // The reset comes for each file, after it is written, so the peak of writing it or of an
    // earlier case does not hide growth during this read. If the peak cannot be reset or read, the
    // memory check is left out and the others still run.
    const bool measured = residentPeakSinceReset(true) >= 0;
    const long long before = residentPeakSinceReset(false);
    const ParameterReadResult result = readParameterFile(path);
    const long long growth = residentPeakSinceReset(false) - before;
    EXPECT_EQ(result.status, c.status);
    if (!c.error.empty()) {
      EXPECT_EQ(result.errorText, "ファイル「" + path + c.error);
    }
    if (c.readWhole) {
      EXPECT_EQ(result.charactersRead, kSize);
    } else {
      EXPECT_LE(result.charactersRead, kParameterFilePieceBytes);
    }
    if (measured) {
      // The limit is 16 MiB, while holding the file whole would add about 100 MiB.
      EXPECT_LT(growth, 16 << 20) << "resident memory grew by " << growth << " bytes";
    }
    if (c.name == "fraction.n_p") {
      // The threes stop a little short of one third, but by far less than half the distance
      // between neighbouring doubles, so correct rounding gives exactly 1.0 / 3.0.
      EXPECT_EQ(result.values[6], 1.0 / 3.0);
    }
    // Each file goes before the next is written, so the test needs disk space for one of them at a
    // time.
    fs::remove(path);
  }
}

}  // namespace
}  // namespace npc

namespace npc {
namespace {

// Settings after the seven numbers: written after their lines, read back by Open, and unseen by
// a reader of the seven numbers alone.
TEST_F(ParameterFileFolder, SettingsFollowTheSevenNumbers) {
  const ParameterValues values = {1e16, 39, 1e10, 45, 10, 1000, 10};
  const std::string path = pathOf("ge.n_p");
  ASSERT_TRUE(writeParameterFile(path, values, {{"material", "ge"}, {"statistics", "fd"}}));
  const std::string bytes = contentOf(path);
  // Settings lines have no blank before CR LF, unlike the number lines, and they keep the order in
  // which they were passed.
  EXPECT_EQ(bytes, parameterFileText(values) + "material=ge\r\nstatistics=fd\r\n");
  const ParameterReadResult read = readParameterFile(path);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.values, values);
  EXPECT_EQ(read.settings, (ParameterSettings{{"material", "ge"}, {"statistics", "fd"}}));
  EXPECT_EQ(readParameterText(bytes, "ge.n_p").values, values);  // the numbers alone, as before

  struct Case {
    const char* name;
    std::string afterNumbers;
    ParameterSettings settings;
  };
  // Lines without an equals sign are passed over, and so is "=x", which has no name, but "empty="
  // gives a setting with an empty value. Blanks around names and values are trimmed. The search
  // starts right after the seventh number, so a setting on the same line counts, and it ends after
  // kParameterSettingsCharacters characters, which the blanks in "beyond the look" use up.
  const Case cases[] = {
      {"none", "", {}},
      {"blanks and other lines", "\n# note\n  material = gaas \r\nno equals sign\n=x\nempty=\n",
       {{"material", "gaas"}, {"empty", ""}}},
      {"on the seventh number's line", " material=si", {{"material", "si"}}},
      {"beyond the look", std::string(kParameterSettingsCharacters, ' ') + "material=ge\n", {}},
      // Every line end ends a line: CR LF, LF, and the lone CR of classic Mac OS editors.
      {"CR only", "\rmaterial=ge\rstatistics=fd\r", {{"material", "ge"}, {"statistics", "fd"}}},
      {"CR only, no end", "\rmaterial=ge\rstatistics=fd", {{"material", "ge"}, {"statistics", "fd"}}},
      {"mixed", "\r\nmaterial=ge\nstatistics=fd\rmode=donors\r\n\r\rcolour=blue",
       {{"material", "ge"}, {"statistics", "fd"}, {"mode", "donors"}, {"colour", "blue"}}},
      {"blanks around a CR", "\r material = ge \r\tstatistics=fd\t\r", {{"material", "ge"}, {"statistics", "fd"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text of each case follows the 7 directly, so its own first character has to end the
    // number; in the case "none" the file ends there.
    putContent(path, "1 2 3 4 5 6 7" + c.afterNumbers);
    EXPECT_EQ(readParameterFile(path).settings, c.settings);
  }
}

}  // namespace
}  // namespace npc
