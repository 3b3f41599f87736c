/*
 * Checks where FileHelper puts files and what a save leaves behind, using the temporary data
 * folder that DownloadFixture installs as the writable folder. A save answers with a SaveResult:
 * path is set when the file was written, and error gives the reason when writing failed. The
 * replacing and failing cases also search the folder for leftover temporary files.
 */
#include "game/catalogue/FileHelper.h"

#include "DownloadFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class FileHelperTest : public DownloadFixture {};

TEST_F(FileHelperTest, WritablePathIsTheDataFolderASeparatorAndThePath) {
    EXPECT_EQ(FileHelper::GetWritablePath("AssetBundles/"), data_.Path().string() + "/AssetBundles/");
}

TEST_F(FileHelperTest, AnEmptyPathWritesNothing) {
    // An empty path gives neither a path nor an error, so callers have to check path to know
    // whether anything was written.
    FileHelper::SaveResult saved = FileHelper::SaveFile(Bytes("data"), "", false);
    EXPECT_FALSE(saved.path);
    EXPECT_TRUE(saved.error.empty());
    EXPECT_TRUE(fs::is_empty(data_.Path()));
}

TEST_F(FileHelperTest, ARelativePathIsSavedBelowTheWritableFolderWithItsFolders) {
    // The last argument says whether the path is absolute: false places it below the writable
    // folder, true uses it as given.
    FileHelper::SaveResult saved = FileHelper::SaveFile(Bytes("archive"), "AssetBundles/Music/boss", false);
    ASSERT_TRUE(saved.path) << saved.error;
    EXPECT_EQ(*saved.path, data_.Path().string() + "/AssetBundles/Music/boss");
    EXPECT_EQ(ReadText(*saved.path), "archive");
}

TEST_F(FileHelperTest, AnExistingFileIsReplacedWhole) {
    fs::path path = data_.Path() / "file.bin";
    // The old content is much longer than the new three bytes, so writing over it without
    // truncating would leave old bytes behind and fail the comparison.
    WriteText(path, std::string(10'000, 'o'));
    FileHelper::SaveResult saved = FileHelper::SaveFile(Bytes("new"), path.string(), true);
    ASSERT_TRUE(saved.path);
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
}

TEST_F(FileHelperTest, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    // A folder stands where the file should go: the bytes can be written beside it, but the
    // rename onto it fails.
    fs::path path = data_.Path() / "taken";
    WriteText(path / "inside", "kept");
    FileHelper::SaveResult saved = FileHelper::SaveFile(Bytes("new"), path.string(), true);
    EXPECT_FALSE(saved.path);
    EXPECT_NE(saved.error.find("cannot move"), std::string::npos) << saved.error;
    EXPECT_EQ(ReadText(path / "inside"), "kept");
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());

    // A file stands where a parent folder should be.
    WriteText(data_.Path() / "plain", "kept too");
    saved = FileHelper::SaveFile(Bytes("new"), (data_.Path() / "plain" / "child").string(), true);
    EXPECT_FALSE(saved.path);
    EXPECT_NE(saved.error.find("cannot create folder"), std::string::npos) << saved.error;
    EXPECT_EQ(ReadText(data_.Path() / "plain"), "kept too");
}

} // namespace
} // namespace game::test
