/*
 * Checks several small helpers: HTML escaping, FixedSizeIcon centring a picture in a 16-pixel
 * square, IconFactory loading the program's icons, TopLinePanel's one-line top border, JHtmlLabel
 * reporting a failed link, QtDesktopLauncher failing on a missing file, and the spacing of
 * DialogUtils::groupBox. The pixel tests paint into white QImages and read single colours back.
 * The link test swaps in a DesktopLauncher subclass that records each URL and throws, and answers
 * the modal box through testsupport::whenModal.
 */
#include "utils/DesktopLauncher.h"
#include "utils/DialogUtils.h"
#include "utils/HTMLCharEntityMap.h"
#include "utils/IconFactory.h"
#include "utils/JHtmlLabel.h"
#include "utils/TopLinePanel.h"
#include "utils/core/Failure.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QStyleOptionGroupBox>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// Only <, >, & and the double quote are replaced; an apostrophe, a newline and non-ASCII letters
// pass through, and an existing entity is escaped again, so "&amp;" becomes "&amp;amp;".
TEST(HTMLCharEntityMap, EscapesTheFourCharacters) {
    EXPECT_EQ(HTMLCharEntityMap::charToEntity("x<y & z>"), "x&lt;y &amp; z&gt;");
    EXPECT_EQ(HTMLCharEntityMap::charToEntity("say \"hi\""), "say &quot;hi&quot;");
    EXPECT_EQ(HTMLCharEntityMap::charToEntity("&amp;"), "&amp;amp;");
    EXPECT_EQ(HTMLCharEntityMap::charToEntity(QString::fromUtf8("it's\nGrüße")), QString::fromUtf8("it's\nGrüße"));
    EXPECT_EQ(HTMLCharEntityMap::charToEntity(""), "");
}

TEST(FixedSizeIcon, CentresThePictureWithoutScaling) {
    // The offset is (16 - size) / 2: 10 gives 3, 16 gives 0, and 20 gives -2, so a larger picture
    // spills past the 16-pixel square instead of being scaled down.
    for (auto [size, offset] : {std::pair{10, 3}, {20, -2}, {16, 0}}) {
        QPixmap picture(size, size);
        picture.fill(Qt::red);
        const FixedSizeIcon icon(picture);
        EXPECT_EQ(icon.getIconWidth(), 16);
        QImage canvas(40, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        // Painted at (10, 10), so the first red pixel is at 10 + offset; the four corner checks
        // prove the red square is exactly size pixels wide.
        icon.paintIcon(p, 10, 10);
        p.end();
        const int first = 10 + offset;
        EXPECT_EQ(canvas.pixelColor(first, first), QColor(Qt::red)) << size;
        EXPECT_EQ(canvas.pixelColor(first - 1, first - 1), QColor(Qt::white)) << size;
        EXPECT_EQ(canvas.pixelColor(first + size - 1, first + size - 1), QColor(Qt::red)) << size;
        EXPECT_EQ(canvas.pixelColor(first + size, first + size), QColor(Qt::white)) << size;
    }
}

// Every program icon must load and report 16 x 16 as its first size; an unknown path yields a null
// icon rather than an exception.
TEST(IconFactory, LoadsEveryProgramIconAfresh) {
    for (const char* name : {"add.png", "box.png", "boxtick.png", "clearalarm.png", "clock.png", "delete.png",
                             "down.png", "print.gif", "red_clock.png", "rename.png", "small_icon_16.gif", "up.png"}) {
        const FixedSizeIcon icon = IconFactory::getInstance().getIcon(QStringLiteral("/resources/") + name);
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.toIcon().availableSizes().value(0), QSize(16, 16)) << name;
    }
    EXPECT_TRUE(IconFactory::getInstance().getIcon("/resources/none.png").isNull());
}

TEST(HorizontalTopBorder, OneLineAlongTheTopAndOnePixelInsets) {
    TopLinePanel panel(HorizontalTopBorder(QColor(0, 0, 255)));
    panel.resize(100, 30);
    EXPECT_EQ(panel.contentsMargins(), QMargins(1, 1, 1, 1));
    QImage image(100, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Renders the panel, children included, into a white image so its border pixels can be read
    // back.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(image.pixelColor(x, 0), QColor(0, 0, 255)) << x;
    // The margins are 1 pixel on all four sides, yet only the top row is painted: the left and
    // right columns below it must not take the line colour.
    for (int y = 1; y < 30; ++y) {
        ASSERT_NE(image.pixelColor(0, y), QColor(0, 0, 255)) << y;
        ASSERT_NE(image.pixelColor(99, y), QColor(0, 0, 255)) << y;
    }
    EXPECT_EQ(HorizontalTopBorder().lineColor(), QColor(128, 128, 128));
}

namespace {
// open always throws; browse records its URL before throwing, so the test can count the calls even
// though each one fails.
class FailingLauncher : public DesktopLauncher {
public:
    void open(const QString&) override { throw IoFailure(QStringLiteral("nope")); }
    void browse(const QUrl& url) override {
        browsed.push_back(url);
        throw IoFailure(QStringLiteral("no browser"));
    }
    std::vector<QUrl> browsed;
};
} // namespace

// Each of two link activations must show its own critical box, parented to the owner, titled by
// the label's last constructor argument, with "Exception: " before the failure's message.
TEST(JHtmlLabel, AFailedLinkShowsTheExceptionBoxOncePerClick) {
    FailingLauncher launcher;
    QWidget owner;
    JHtmlLabel label("<a href=\"https://veskal.example.org/\">site</a>", launcher, &owner, "Veskal!");
    // The label never takes keyboard focus.
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    QStringList boxes;
    for (int click = 0; click < 2; ++click) {
        // The handler is set up again before each emit, since the modal box appears during the
        // emit; accept() closes it so the loop can go on.
        testsupport::whenModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            boxes << box->windowTitle() + "|" + box->text();
            EXPECT_EQ(box->parentWidget(), &owner);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            box->accept();
        });
        emit label.linkActivated("https://veskal.example.org/");
    }
    EXPECT_EQ(boxes, QStringList({"Veskal!|Exception: no browser", "Veskal!|Exception: no browser"}));
    ASSERT_EQ(launcher.browsed.size(), 2u);
    EXPECT_EQ(launcher.browsed[0].toString(), "https://veskal.example.org/");
}

TEST(QtDesktopLauncher, AMissingFileIsAFailureAndLaunchesNothing) {
    // A fresh temporary directory holds no help folder, and making it the current directory makes
    // the relative path resolve there, so the message carries the absolute path.
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtDesktopLauncher launcher;
    try {
        launcher.open("help/index.html");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message().value_or(""), "File not found: " + dir.path() + "/help/index.html");
    }
    // Puts back the previous working directory so later tests resolve relative paths as before.
    QDir::setCurrent(old);
    // A string that is not a URL also ends in a Failure.
    EXPECT_THROW(launcher.browse(QUrl("not a url")), Failure);
}

// groupBox returns a titled box without a layout; the test adds one and checks that the child sits
// 4 pixels inside the style's contents area, with the style's frame itself inset 4 pixels from the
// box.
TEST(DialogUtils, GroupBoxKeepsFourPixelsOutsideAndInsideItsFrame) {
    std::unique_ptr<QGroupBox> box(DialogUtils::groupBox("Alarm"));
    EXPECT_EQ(box->title(), "Alarm");
    EXPECT_TRUE(box->layout() == nullptr);

    auto* layout = new QVBoxLayout(box.get());
    auto* child = new QLabel("child", box.get());
    layout->addWidget(child);
    box->resize(240, 120);
    box->ensurePolished();
    // Polishing and activating the layout settle the child's geometry before it is read.
    layout->activate();

    // The frame is the box less 4 pixels all round; the style places title and contents in it.
    auto styleRect = [&](QStyle::SubControl part) {
        QStyleOptionGroupBox option;
        option.initFrom(box.get());
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style sees a frame 8 pixels smaller than the box, and translated(4, 4) moves its
        // rectangles back into box coordinates, so they describe a frame inset 4 pixels on each
        // side.
        option.rect = QRect(0, 0, box->width() - 8, box->height() - 8);
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box.get())
            .translated(4, 4);
    };
    const QRect label = styleRect(QStyle::SC_GroupBoxLabel);
    const QRect contents = styleRect(QStyle::SC_GroupBoxContents);
    EXPECT_GE(label.top(), 4) << "room outside the frame";
    EXPECT_EQ(child->x(), contents.left() + 4);
    EXPECT_EQ(child->y(), contents.top() + 4);
    EXPECT_GT(child->y(), label.bottom()) << "the child is below the title";
    EXPECT_EQ(child->geometry().right(), contents.right() - 4);

    // A font change makes the style reckon the title's room again; the extra space stays.
    QFont big = box->font();
    // Doubling the point size makes the title taller, so the contents area must start lower while
    // the child stays 4 pixels below its top.
    big.setPointSize(big.pointSize() * 2);
    box->setFont(big);
    layout->activate();
    const QRect bigContents = styleRect(QStyle::SC_GroupBoxContents);
    EXPECT_GT(bigContents.top(), contents.top());
    EXPECT_EQ(child->y(), bigContents.top() + 4);
}
