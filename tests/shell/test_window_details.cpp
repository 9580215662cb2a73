// The main window as the user meets it: the save dialogs' questions and
// filters, the skin's colours and hover states, the geometry of the real
// widgets, the window's size on a small screen, clicks in the main-site list
// and counting after the window is gone.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include "shell/mainwindow/form1.h"
#include "shell/mainwindow/layout.h"
#include "shell/mainwindow/reportpanel.h"
#include "shell/skin/skin.h"
#include "shell/windows/splash.h"
#include "support/files.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/sitetyping.h"
#include "support/windowcontrols.h"
#include "widgets/qtdialogs.h"
#include "workspace/project.h"
#include "workspace/services.h"

using namespace tarnwick;
using testsupport::area;
using testsupport::click;
using testsupport::control;

namespace {

double luminance(const QColor &c)
{
    // Turns an sRGB channel in 0..1 into linear light. Small values are scaled; the rest go
    // through the 2.4 power curve.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Weights the linear channels into one luminance: white gives 1.0 and black 0.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast of the pixel farthest from the background against it.
double textContrast(const QImage &img, const QColor &background)
{
    const double bg = luminance(background);
    // Starts at the background, so an image with nothing drawn on it gives a contrast of 1.
    double far = bg;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double l = luminance(img.pixelColor(x, y));
            if (std::abs(l - bg) > std::abs(far - bg))
                far = l;
        }
    }
    // The lighter luminance plus 0.05 over the darker plus 0.05. Black on white gives 1.05 / 0.05
    // = 21.
    return (std::max(bg, far) + 0.05) / (std::min(bg, far) + 0.05);
}

// Fixture with branding set up and the skin loaded from resources, so windows are styled as in the
// program.
class WindowDetails : public ::testing::Test {
protected:
    WindowDetails()
    {
        initBranding(*p.ctx);
        p.windows.objSkin = SkinControl::fromResources();
    }

    testsupport::ShellProgram p;
};

TEST_F(WindowDetails, SavingAReportOrExportAsksOnceBeforeReplacingAFile)
{
    Form1 form{*p.ctx, p.windows};
    // Creates a report first so the save buttons have something to write.
    area<ReportPanel>(form)->makeReport();
    // The .htm file is saved through Command8 and the .tab file through Command8a. Each file
    // already exists with "older" in it.
    for (const QString name : {p.path("old.htm"), p.path("old.tab")}) {
        testsupport::writeBytes(name, "older");
        p.dialogs->boxes.clear();
        p.dialogs->fileRequests.clear();
        // Queues the file dialog's answer and an OK for the overwrite question; the records are
        // cleared so each pass counts only its own requests.
        p.dialogs->fileAnswers = {name};
        p.dialogs->answers = {platform::vbOK};
        if (name.endsWith(".htm"))
            area<ReportPanel>(form)->Command8_Click();
        else
            area<ReportPanel>(form)->Command8a_Click();
        ASSERT_EQ(p.dialogs->fileRequests.size(), 1);
        // The program asks itself, so the dialog must not ask too, or the user would be asked
        // twice.
        EXPECT_FALSE(p.dialogs->fileRequests[0].confirmOverwrite) << "the dialog would ask as well";
        ASSERT_EQ(p.dialogs->boxes.size(), 1);
        EXPECT_EQ(p.dialogs->boxes[0].text, "File already exists.  Are you sure you want to overwrite it?");
        // After OK, the old contents have been replaced.
        EXPECT_NE(testsupport::readBytes(name), "older");
    }
}

TEST(FileDialogFilters, EveryListedPatternReachesTheDialog)
{
    auto patterns = [](const QString &pairs) {
        const QString qt = platform::qtFilterFromPairs(pairs);
        const qsizetype open = qt.lastIndexOf('(');
        // Takes the text between the last '(' and the closing ')' and splits it on spaces. For
        // "Project Files (*.prj)" that gives "*.prj".
        return qt.mid(open + 1, qt.size() - open - 2).split(' ', Qt::SkipEmptyParts);
    };
    const QStringList html = patterns("HTML Files (*.htm, *.html)|*.htm,*.html");
    EXPECT_TRUE(QDir::match(html, "report.htm"));
    EXPECT_TRUE(QDir::match(html, "report.html"));
    EXPECT_FALSE(QDir::match(html, "report.tab"));
    EXPECT_EQ(platform::qtFilterFromPairs("Project Files (*.prj)|*.prj"), "Project Files (*.prj)");
    // Patterns separated by semicolons, with no list in the description, still arrive as separate
    // patterns.
    EXPECT_EQ(patterns("Pages|*.htm;*.php"), (QStringList{"*.htm", "*.php"}));
}

TEST_F(WindowDetails, TheWebsiteButtonStaysReadableUnderThePointer)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    form.show();
    QPushButton *b = control<QPushButton>(form, "cmdWebsite");
    ASSERT_TRUE(b->text().startsWith("Visit "));
    // The skin's window colour, used both as the painted background and as the contrast reference.
    const QColor window = p.windows.objSkin->underlyingObject().colour("window");
    for (const bool hover : {false, true}) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        // Drawn as a flat button, so the window colour shows behind the text.
        o.features = QStyleOptionButton::Flat;
        if (hover)
            o.state |= QStyle::State_MouseOver;
        QImage img(b->size(), QImage::Format_ARGB32);
        img.fill(window);
        QPainter painter(&img);
        b->style()->drawControl(QStyle::CE_PushButton, &o, &painter, b);
        painter.end();
        // At least 3:1 against the window, whether resting or hovered.
        EXPECT_GE(textContrast(img, window), 3.0) << (hover ? "hover" : "resting");
    }
}

TEST_F(WindowDetails, TheColoursOfColorControlsShowThroughTheSkin)
{
    // A skin whose button and picture colours differ from its style sheet's.
    SkinDefinition skin = defaultSkinDefinition();
    // Changes entries 2 and 4 to other colours; the checks below expect them on Command1 and on
    // the picture box.
    skin.values[2] = "splashTop";
    skin.values[4] = "accentDark";
    p.windows.objSkin = std::make_shared<SkinControl>(skin);
    Form1 form{*p.ctx, p.windows};
    // A picture box added to Frame6 before Form_Load, so loading finds it among the controls to
    // colour.
    auto *picture = new QFrame(control<QWidget>(form, "Frame6"));
    markPictureBox(picture);
    picture->setGeometry(0, 0, 20, 20);
    form.Form_Load();
    form.show();

    const QImage button = control<QPushButton>(form, "Command1")->grab().toImage();
    // Sampled 4 px in at mid-height, which is background beside the text.
    EXPECT_EQ(button.pixelColor(4, button.height() / 2), skin.colour("splashTop"));
    const QImage pictureImage = picture->grab().toImage();
    EXPECT_EQ(pictureImage.pixelColor(10, 10), skin.colour("accentDark"));
}

TEST_F(WindowDetails, SkinnedControlsKeepTheirPlacesWithoutOverlapping)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    form.show();
    // The default client size excludes the menu bar, so its height is added to the window.
    form.resize(layout::defaultClientSize() + QSize(0, form.menuBar()->height()));
    // Runs the window's layout for the new size before geometries are read.
    MainWindowTestAccess::resized(form);
    for (QWidget *container : {control<QWidget>(form, "Frame6"), control<QWidget>(form, "innerFrame1"),
                               static_cast<QWidget *>(control<QFrame>(form, "innerFrame2")),
                               control<QPushButton>(form, "Command1")->parentWidget()}) {
        QList<QWidget *> shown;
        for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only direct children that the user can see are checked: not separate windows, and
            // not empty ones.
            if (w->isVisibleTo(&form) && !w->isWindow() && !w->geometry().isEmpty())
                shown << w;
        }
        // Every pair is compared once, and a failure names both controls and their container.
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " " << shown[i]->geometry().height() << " and "
                    << shown[j]->objectName().toStdString() << " in " << container->objectName().toStdString();
        }
    }
}

TEST_F(WindowDetails, TheWindowFitsTheScreen)
{
    Form1 form{*p.ctx, p.windows};
    const QSize room = form.screen()->availableGeometry().size();
    EXPECT_LE(form.width(), room.width());
    EXPECT_LE(form.height(), room.height());
    form.show();
    // Checked again after showing, now with the frame included.
    EXPECT_LE(form.frameGeometry().width(), room.width());
    EXPECT_LE(form.frameGeometry().height(), room.height());
}

TEST_F(WindowDetails, OneClickInTheMainSiteListSelectsItOnce)
{
    Form1 form{*p.ctx, p.windows};
    form.show();
    for (const char *site : {"one.example", "two.example"}) {
        testsupport::typeMainSite(form, site);
    }
    int clicks = 0;
    // Counts every clicked signal of the main-site list.
    QObject::connect(form.project().List4, &platform::ListBox::clicked, [&clicks] { ++clicks; });
    QWidget *viewport = control<QAbstractItemView>(form, "List4")->viewport();
    auto click = [&](int row) {
        const QPoint at =
            control<QAbstractItemView>(form, "List4")->visualRect(form.project().List4->index(row)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // A left press followed by a release at the centre of the row, sent straight to the
            // viewport as a mouse would send them.
            QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
    };
    click(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form.project().List4->listIndex(), 0);
    // Clicking the row that is already selected is still one click.
    click(0);  // the selected one again
    EXPECT_EQ(clicks, 2);
    // Moving the current row without the mouse also counts as one click.
    control<QAbstractItemView>(form, "List4")->setCurrentIndex(form.project().List4->index(1));  // the keyboard
    EXPECT_EQ(clicks, 3);
    click(1);
    EXPECT_EQ(clicks, 4);
}

TEST(MainWindowLifetime, CountingAfterTheWindowIsGoneIsSafe)
{
    testsupport::ShellProgram p;
    {
        Form1 form{*p.ctx, p.windows};
        // The form is destroyed at the end of this block, before the counters are used.
        form.Form_Load();
    }
    addStat(*p.ctx, Stat::PageScanned);
    addStat(*p.ctx, Stat::LinkFound);
    // The counts land in the context even with no window to show them.
    EXPECT_EQ(p.ctx->lPagesScanned, 1);
    EXPECT_EQ(p.ctx->lLinksFound, 1);
}

} // namespace
