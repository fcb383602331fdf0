/*
 * Checks how an image tag's source becomes a picture from the help folder, or the empty 32-pixel
 * box when it cannot. Each test gets a temporary folder tree with good pictures, one file that is
 * no picture, and one picture outside the help folder; Load parses a single tag against it and
 * collects the notices raised on the way.
 */
#include "ParserTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("Help/pictures");
        help = root.path() + "/Help";
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::red);
        ASSERT_TRUE(pic.save(help + "/pictures/pic.png"));
        ASSERT_TRUE(pic.save(help + "/pic one.png"));
        ASSERT_TRUE(pic.save(root.path() + "/outside.png"));
        QFile text(help + "/notes.png");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        // A link that lies inside the help folder but leads to the picture outside it.
        QFile::link(root.path() + "/outside.png", help + "/escape.png");
    }

    std::shared_ptr<qmItemImage> Load(const QString& tag) {
        auto items = ParsePage(tag, help, [this](const QString& m) { notices << m; });
        EXPECT_EQ(items.size(), 1u);
        // Null if the parsed item is of another type.
        return std::dynamic_pointer_cast<qmItemImage>(items.at(0));
    }

    QTemporaryDir root;
    QString help;
    QStringList notices;
};

} // namespace

TEST_F(ImageSourceTest, PictureTakesItsOwnSizeUnlessTheTagGivesOne) {
    auto pic = Load("<img src=\"pictures/pic.png\">");
    EXPECT_FALSE(pic->mImage.isNull());
    EXPECT_EQ(pic->mWidth, 40);
    EXPECT_EQ(pic->mHeight, 30);
    EXPECT_EQ(pic->mAltText, "pictures/pic.png");
    auto wide = Load("<img src=\"pictures/pic.png\" width=80>");
    EXPECT_EQ(wide->mWidth, 80);
    // Giving only a width does not scale the height, which stays at the picture's 30.
    EXPECT_EQ(wide->mHeight, 30);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(ImageSourceTest, EscapedBlankNamesAFileWithABlank) {
    EXPECT_FALSE(Load("<img src=\"pic%20one.png\">")->mImage.isNull());
}

TEST_F(ImageSourceTest, PathsThatLeaveTheHelpFolderGiveNoPicture) {
    // The second path ends at an existing file inside the folder and is still refused for its
    // "..". A leading slash and a doubled slash are refused too, although pictures/pic.png exists.
    for (const char* src : {"../outside.png", "pictures/../pic%20one.png", "escape.png", "/pictures/pic.png",
                            "pictures//pic.png", "missing.png", "", "pictures"}) {
        auto pic = Load(QStringLiteral("<img src=\"%1\">").arg(src));
        EXPECT_TRUE(pic->mImage.isNull()) << src;
        EXPECT_EQ(pic->mWidth, 32) << src;
    }
    // Only the folder exists, and it is no picture.
    EXPECT_EQ(notices, QStringList{qmItemImage::kUnreadableMessage});
}

TEST_F(ImageSourceTest, UnreadableFileIsToldAndDrawsTheFrame) {
    auto pic = Load("<img src=\"notes.png\">");
    EXPECT_TRUE(pic->mImage.isNull());
    // The picture's size is unknown, so the box keeps its default width.
    EXPECT_EQ(pic->mWidth, 32);
    EXPECT_EQ(notices, QStringList{"QuickTime is required to view this file."});
}
