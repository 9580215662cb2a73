// The main window's menus, tabs, Web tab, statistics, layout and shut-down.

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/socket.h"
#include "scanner/scanner.h"
#include "shell/mainwindow/form1.h"
#include "shell/mainwindow/reportpanel.h"
#include "shell/mainwindow/resultspanel.h"
#include "shell/mainwindow/statistics.h"
#include "shell/mainwindow/tabstrip.h"
#include "shell/mainwindow/webbrowser.h"
#include "shell/mainwindow/webpanel.h"
#include "shell/skin/skin.h"
#include "shell/windows/splash.h"
#include "support/desktopboxes.h"
#include "support/eventloop.h"
#include "support/keys.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/sitetyping.h"
#include "support/testhttpserver.h"
#include "support/windowcontrols.h"
#include "widgets/reportview.h"
#include "workspace/project.h"
#include "workspace/services.h"

using namespace tarnwick;
using testsupport::area;
using testsupport::chooseMenuItem;
using testsupport::chooseTab;
using testsupport::click;
using testsupport::control;
using testsupport::menuItem;
using testsupport::typeInto;

namespace {

// Fixture for the main-window tests. Each test gets a fresh ShellProgram with branding set up, and
// the program's end hook is replaced by a counter. Closing or exiting in a test therefore leaves
// the test process running, and tests check `ended` for exactly 0 or 1 calls.
class MainWindow : public ::testing::Test {
protected:
    MainWindow()
    {
        initBranding(*p.ctx);
        // The hook only counts. Any test that expects the program to end looks for `ended == 1`,
        // and a second call would show that shut-down ran twice.
        p.ctx->endProgram = [this] { ++ended; };
    }

    // Whether exactly the controls of tab `index` are showing.
    static void expectTabShowing(Form1 &form, int index)
    {
        // Tabs are numbered 1 to 5, as on the TabStrip. Every tab's controls are checked, not just
        // the selected tab's, so a control left showing on the wrong tab also fails. The message
        // names the tab, the control and the selected tab.
        for (int t = 1; t <= 5; ++t) {
            for (QWidget *w : MainWindowTestAccess::tabControls(form, t))
                EXPECT_EQ(w->isHidden(), t != index) << "tab " << t << " control " << w->objectName().toStdString()
                                                     << " with tab " << index << " selected";
        }
    }

    // Owns the context, the scripted dialogs, the shell record and the window slots that each
    // Form1 in these tests is built on.
    testsupport::ShellProgram p;
    int ended = 0;
};

// ---- Menus ----

TEST_F(MainWindow, MenuBarCaptionsShortcutsAndHiddenItems)
{
    // Form_Load is not called here: the menus and their items already exist once the form is
    // constructed.
    Form1 form{*p.ctx, p.windows};
    QStringList bar;
    for (QAction *a : form.menuBar()->actions())
        bar << a->text();
    // The bar holds exactly these four top-level menus, in this order, and nothing else.
    EXPECT_EQ(bar, QStringList({"File", "Scan Type", "Help", "About"}));

    const QList<QAction *> fileItems = control<QMenu>(form, "mnuFile")->actions();
    // In the File menu, Import Project (index 2) is the only hidden item and the only one without
    // a shortcut, so its expected key string is empty.
    ASSERT_EQ(fileItems.size(), 5);
    const QStringList captions = {"New Project", "Open Project", "Import Project", "Save Project", "Exit"};
    const QStringList keys = {"Ctrl+N", "Ctrl+O", "", "Ctrl+S", "Ctrl+Q"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fileItems[i]->text(), captions[i]);
        EXPECT_EQ(fileItems[i]->shortcut().toString(), keys[i]) << i;
        EXPECT_EQ(fileItems[i]->isVisible(), i != 2) << i;
    }
    // The Scan Type menu has three items, and only the linking-site item is hidden; it still keeps
    // its caption.
    ASSERT_EQ(control<QMenu>(form, "mnuScan")->actions().size(), 3);
    EXPECT_TRUE(menuItem(form, "mnuScan", "Scan all main sites")->isVisible());
    EXPECT_TRUE(menuItem(form, "mnuScan", "Just scan the selected main site")->isVisible());
    EXPECT_FALSE(menuItem(form, "mnuScan", "Just scan the selected linking site")->isVisible());
    EXPECT_EQ(menuItem(form, "mnuScan", "Just scan the selected linking site")->text(),
              "Just scan the selected linking site");
    ASSERT_EQ(control<QMenu>(form, "mnuHelp")->actions().size(), 1);
    EXPECT_EQ(menuItem(form, "mnuHelp", "View Help File")->text(), "View Help File");
    ASSERT_EQ(control<QMenu>(form, "mnuAbout")->actions().size(), 1);
    EXPECT_EQ(menuItem(form, "mnuAbout", "About this software")->text(), "About this software");
    // Popup1 holds the single Delete Site item that the linking-site lists use.
    ASSERT_EQ(control<QMenu>(form, "Popup1")->actions().size(), 1);
    EXPECT_EQ(menuItem(form, "Popup1", "Delete Site")->text(), "Delete Site");
    // The pop-up menus are not on the bar.
    for (QAction *a : form.menuBar()->actions()) {
        // The three pop-ups are reached only as context menus, so none of them may be the menu of
        // any action on the bar.
        EXPECT_NE(a->menu(), control<QMenu>(form, "mnuSkipPopup"));
        EXPECT_NE(a->menu(), control<QMenu>(form, "Popup1"));
        EXPECT_NE(a->menu(), area<ResultsPanel>(form)->Popup2);
    }
}

TEST_F(MainWindow, FileMenuItemsRunTheirCommands)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    // Typing a main site leaves the project unsaved, so each File command first meets the save
    // question.
    testsupport::typeMainSite(form, "www.one.example");
    p.dialogs->defaultAnswer = platform::vbNo;  // nothing to save first

    // New empties the project; Open and Import ask for a file.
    chooseMenuItem(form, "mnuFile", "New Project");
    // New, with the save question answered No, leaves List4 with no main sites.
    EXPECT_EQ(form.project().List4->count(), 0);
    chooseMenuItem(form, "mnuFile", "Open Project");
    chooseMenuItem(form, "mnuFile", "Import Project");
    // One file request each from Open and Import. New asked for no file because No skipped saving.
    EXPECT_EQ(p.dialogs->fileRequests.size(), 2);
    // Save asks where, the project having no file yet.
    chooseMenuItem(form, "mnuFile", "Save Project");
    // Save with no project file falls through to the file dialog, making the third request.
    EXPECT_EQ(p.dialogs->fileRequests.size(), 3);
    // None of the File items, apart from Exit, may end the program.
    EXPECT_EQ(ended, 0);
}

TEST_F(MainWindow, NewAndOpenAreRefusedWhileAScanRuns)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "www.one.example");
    // The flag is set directly, with no scan running; the File commands consult it alone.
    p.ctx->bScanning = true;
    chooseMenuItem(form, "mnuFile", "New Project");
    chooseMenuItem(form, "mnuFile", "Open Project");
    chooseMenuItem(form, "mnuFile", "Import Project");
    // The main site typed before is still there, so New was refused, and Open and Import requested
    // no file.
    EXPECT_EQ(form.project().List4->count(), 1);
    EXPECT_TRUE(p.dialogs->fileRequests.isEmpty());

    // The items rest with the buttons the scan disables.
    control<QPushButton>(form, "cmdNew")->setEnabled(false);
    control<QPushButton>(form, "cmdOpen")->setEnabled(false);
    EXPECT_FALSE(menuItem(form, "mnuFile", "New Project")->isEnabled());
    EXPECT_FALSE(menuItem(form, "mnuFile", "Open Project")->isEnabled());
    EXPECT_FALSE(menuItem(form, "mnuFile", "Import Project")->isEnabled());
    EXPECT_TRUE(menuItem(form, "mnuFile", "Save Project")->isEnabled());
    EXPECT_TRUE(menuItem(form, "mnuFile", "Exit")->isEnabled());
    // Re-enabling the buttons re-enables the items as well.
    p.ctx->bScanning = false;
    control<QPushButton>(form, "cmdNew")->setEnabled(true);
    control<QPushButton>(form, "cmdOpen")->setEnabled(true);
    EXPECT_TRUE(menuItem(form, "mnuFile", "New Project")->isEnabled());
    EXPECT_TRUE(menuItem(form, "mnuFile", "Open Project")->isEnabled());

    // The scanner finds the controls it rests by these names.
    for (const char *name : {"cmdViewDatabase", "Command2", "Command3", "cmdNew", "Frame1"})
        EXPECT_NE(form.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
}

TEST_F(MainWindow, PopupDeleteRemovesTheSelectedLinkingSite)
{
    Form1 form{*p.ctx, p.windows};
    testsupport::typeMainSite(form, "www.one.example");
    testsupport::typeLinkingSite(form, "partner.example");
    // With one linking site typed under main site 1, row 1 is that site. After Delete Site the
    // list is empty.
    form.project().List1(1)->setSelectedRow(1);
    chooseMenuItem(form, "Popup1", "Delete Site");
    EXPECT_EQ(form.project().List1(1)->count(), 0);
}

// ---- Tabs ----

TEST_F(MainWindow, EachTabShowsExactlyItsControls)
{
    Form1 form{*p.ctx, p.windows};
    // The strip is indexed from 1, so caption(i) is compared with captions[i - 1].
    ASSERT_EQ(control<TabStrip>(form, "TabStrip1")->count(), 5);
    const QStringList captions = {"Links", "Web", "Pages", "Reports", "Post"};
    const QStringList tips = {"View Link Results", "Visit Linking Sites", "Create link pages based on results",
                              "View Reports", "Post links to a database"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(control<TabStrip>(form, "TabStrip1")->caption(i), captions[i - 1]);
        EXPECT_EQ(control<TabStrip>(form, "TabStrip1")->toolTip(i), tips[i - 1]);
    }

    // The window opens on "Links".
    EXPECT_EQ(control<TabStrip>(form, "TabStrip1")->selectedIndex(), 1);
    expectTabShowing(form, 1);
    // The sequence moves backward, returns to tab 1 and chooses tab 4 twice in a row. Showing and
    // hiding must therefore not depend on the tab that was shown before.
    for (int i : {2, 3, 4, 5, 1, 4, 4, 2}) {
        chooseTab(form, i);
        expectTabShowing(form, i);
    }
    // An index out of range changes nothing.
    control<TabStrip>(form, "TabStrip1")->setSelectedIndex(7);
    expectTabShowing(form, 2);

    // Spot checks that particular controls are in each tab's list, so expectTabShowing covers them
    // at all.
    EXPECT_TRUE(MainWindowTestAccess::tabControls(form, 1).contains(area<ResultsPanel>(form)->lblErr));
    EXPECT_TRUE(MainWindowTestAccess::tabControls(form, 2).contains(area<WebPanel>(form)->txtURL));
    EXPECT_TRUE(MainWindowTestAccess::tabControls(form, 3).contains(control<QWidget>(form, "Frame5")));
    EXPECT_TRUE(MainWindowTestAccess::tabControls(form, 5).contains(control<QLabel>(form, "SkinLabel9")));
    EXPECT_TRUE(MainWindowTestAccess::tabControls(form, 5).contains(control<QWidget>(form, "framePost")));
}

TEST_F(MainWindow, ReportsShowsItsButtonsOverTheReportView)
{
    Form1 form{*p.ctx, p.windows};
    chooseTab(form, 4);
    // The buttons and the report view share a parent, so their order in its child list is their
    // stacking order: later children paint over earlier ones.
    QWidget *report = area<ReportPanel>(form)->WebBrowser2->widget();
    const QObjectList order = report->parentWidget()->children();
    // Command8 and Command8a come after the report in that list and lie inside its rectangle, so
    // they sit visibly on top of it.
    EXPECT_GT(order.indexOf(area<ReportPanel>(form)->Command8), order.indexOf(report));
    EXPECT_GT(order.indexOf(area<ReportPanel>(form)->Command8a), order.indexOf(report));
    EXPECT_TRUE(report->geometry().contains(area<ReportPanel>(form)->Command8->geometry()));
    EXPECT_TRUE(report->geometry().contains(area<ReportPanel>(form)->Command8a->geometry()));

    // Leaving the Reports tab hides the report and both buttons with it.
    chooseTab(form, 1);
    EXPECT_TRUE(area<ReportPanel>(form)->Command8->isHidden());
    EXPECT_TRUE(area<ReportPanel>(form)->Command8a->isHidden());
    EXPECT_TRUE(report->isHidden());
}

TEST_F(MainWindow, ChoosersListTheMainSitesOnceAndKeepTheChoice)
{
    Form1 form{*p.ctx, p.windows};
    // No main sites: empty.
    chooseTab(form, 3);
    EXPECT_EQ(control<QComboBox>(form, "Combo3")->count(), 0);
    chooseTab(form, 5);
    EXPECT_EQ(control<QComboBox>(form, "cmbSites")->count(), 0);

    for (const char *site : {"www.a.example", "www.b.example", "www.c.example"})
        testsupport::typeMainSite(form, site);
    for (QComboBox *chooser : {control<QComboBox>(form, "Combo3"), control<QComboBox>(form, "cmbSites")}) {
        // Combo3 belongs to the Pages tab (3), and cmbSites belongs to the Post tab (5).
        const int tab = chooser == control<QComboBox>(form, "Combo3") ? 3 : 5;
        SCOPED_TRACE(chooser->objectName().toStdString());
        // Showing the tab twice refills the chooser twice. The count still equals List4's count,
        // so a refill replaces the entries and does not append to them.
        chooseTab(form, tab);
        chooseTab(form, tab);
        ASSERT_EQ(chooser->count(), form.project().List4->count());
        EXPECT_EQ(chooser->itemText(0), "www.a.example");
        EXPECT_EQ(chooser->itemText(2), "www.c.example");
        // A fresh fill leaves nothing chosen.
        EXPECT_EQ(chooser->currentIndex(), -1);

        chooser->setCurrentIndex(1);
        chooseTab(form, 1);
        testsupport::typeMainSite(form,
                                  chooser == control<QComboBox>(form, "Combo3") ? "www.d.example" : "www.e.example");
        chooseTab(form, tab);
        EXPECT_EQ(chooser->count(), form.project().List4->count());
        EXPECT_EQ(chooser->currentText(), "www.b.example");
    }

    // A choice whose main site is gone is dropped.
    p.dialogs->defaultAnswer = platform::vbNo;
    click(form, "cmdNew");
    testsupport::typeMainSite(form, "www.z.example");
    chooseTab(form, 3);
    EXPECT_EQ(control<QComboBox>(form, "Combo3")->count(), 1);
    // Combo3 shows no choice at all. For cmbSites the test checks the text instead, which is
    // empty.
    EXPECT_EQ(control<QComboBox>(form, "Combo3")->currentIndex(), -1);
    chooseTab(form, 5);
    EXPECT_EQ(control<QComboBox>(form, "cmbSites")->count(), 1);
    EXPECT_EQ(control<QComboBox>(form, "cmbSites")->currentText(), "");
}

// ---- Web tab ----

TEST_F(MainWindow, TheWebTabBrowsesWithoutTheNetwork)
{
    Form1 form{*p.ctx, p.windows};
    // The Web tab's browser exists from construction, before Form_Load.
    ASSERT_NE(area<WebPanel>(form)->WebBrowser1, nullptr);

    // Back with no history does nothing and says nothing.
    area<WebPanel>(form)->cmdBack_Click();
    area<WebPanel>(form)->cmdForward_Click();
    area<WebPanel>(form)->cmdRefresh_Click();
    area<WebPanel>(form)->cmdWebStop_Click();
    EXPECT_TRUE(p.dialogs->boxes.isEmpty());
    EXPECT_EQ(area<WebPanel>(form)->txtURL->text(), "");

    // A local page shows; the address box follows the browser.
    const QString page = p.path("page.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>Local page</p></body></html>");
    f.close();
    area<WebPanel>(form)->txtURL->setText(page);
    // Key code 13 is Enter: it navigates to the address typed in the box.
    area<WebPanel>(form)->txtURL_KeyPress(13);
    EXPECT_EQ(area<WebPanel>(form)->WebBrowser1->locationURL(), page);

    area<WebPanel>(form)->txtURL->setText("www.second.example");
    area<WebPanel>(form)->cmdGo_Click();
    EXPECT_EQ(area<WebPanel>(form)->WebBrowser1->locationURL(), "www.second.example");  // passed on unchanged
    // Back and Forward move through the two pages visited, and each move rewrites the address box
    // from the browser.
    area<WebPanel>(form)->cmdBack_Click();
    EXPECT_EQ(area<WebPanel>(form)->txtURL->text(), page);
    area<WebPanel>(form)->cmdForward_Click();
    EXPECT_EQ(area<WebPanel>(form)->txtURL->text(), "www.second.example");
    area<WebPanel>(form)->txtURL_KeyPress('a');  // other keys do nothing
    EXPECT_EQ(area<WebPanel>(form)->WebBrowser1->locationURL(), "www.second.example");
    // Nothing was passed to the shell to open outside the program.
    EXPECT_TRUE(p.shell->opened.isEmpty());
}

TEST_F(MainWindow, BrowsingAResultSelectsTheWebTab)
{
    Form1 form{*p.ctx, p.windows};
    form.project().List3->add("www.main.example", {"partner.example", "Direct Link", "001", "partner.example/links.html"});
    form.project().List3->setSelectedRow(1);
    area<ResultsPanel>(form)->mnuPopup2Item_Click(2);
    EXPECT_EQ(control<TabStrip>(form, "TabStrip1")->selectedIndex(), 2);
    expectTabShowing(form, 2);
    EXPECT_EQ(area<WebPanel>(form)->txtURL->text(), "http://partner.example/links.html");
    // The browser is put in silent mode for a result page.
    EXPECT_TRUE(area<WebPanel>(form)->WebBrowser1->silent());
    EXPECT_TRUE(p.shell->opened.isEmpty());
}

// ---- Statistics ----

TEST_F(MainWindow, StatisticsShowEveryCounterAsPlainDigits)
{
    Form1 form{*p.ctx, p.windows};
    // The values include zero, a negative number and 9876543210, which is above the 32-bit range.
    // All must show as bare digits without separators or truncation.
    p.ctx->lPagesScanned = 1234567;
    p.ctx->lPagesFound = 0;
    p.ctx->lLinksFound = -12;
    p.ctx->lHistWebScanned = 9876543210LL;
    p.ctx->lHistEmailFound = 42;
    p.ctx->lLinkingSitesScanned = 5;
    p.ctx->lMainSitesScanned = 2;
    area<StatisticsPanel>(form)->StatsD();
    // lblStats[0..6] show these counters in the order they are assigned above.
    const QStringList expected = {"1234567", "0", "-12", "9876543210", "42", "5", "2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[i]->text(), expected[i]) << i;

    // Counting redraws the panel: the run's and the lifetime rows apart.
    addStat(*p.ctx, Stat::PageScanned);
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[0]->text(), "1234568");
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[3]->text(), "9876543211");
    addStat(*p.ctx, Stat::MainSiteScanned);
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[6]->text(), "3");
}

TEST_F(MainWindow, StartUpShowsTheStoredLifetimeTotals)
{
    // Lifetime totals are stored as settings strings and are read when the window loads.
    p.ctx->settings().set("lHistWebScanned", "777");
    p.ctx->settings().set("lHistEmailFound", "31");
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[3]->text(), "777");
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[4]->text(), "31");
    // The run counter starts from 0 even though the lifetime totals do not.
    EXPECT_EQ(area<StatisticsPanel>(form)->lblStats[0]->text(), "0");
}

// ---- Layout in the window ----

TEST_F(MainWindow, TheLoadStepLaysTheWindowOutAndSetsTheColumnsOnce)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    // bSized becomes set during Form_Load.
    EXPECT_TRUE(MainWindowTestAccess::layoutGeometry(form).bSized);
    const int listWidth = area<ResultsPanel>(form)->List3View->width();
    int sum = 0;
    // The five columns are wider in total than the view, so the results scroll sideways.
    for (int c = 0; c < 5; ++c)
        sum += area<ResultsPanel>(form)->List3View->columnWidth(c);
    EXPECT_GT(sum, listWidth);  // the results scroll sideways

    // The user's width survives later resizes.
    area<ResultsPanel>(form)->List3View->setColumnWidth(2, 333);
    form.resize(form.width() + 200, form.height() + 100);
    // The test calls resized itself after each resize, so the layout runs at once for the new
    // size.
    MainWindowTestAccess::resized(form);
    // Column widths are set only the first time, so the user's 333 survives while the view itself
    // widens.
    EXPECT_EQ(area<ResultsPanel>(form)->List3View->columnWidth(2), 333);
    EXPECT_GT(area<ResultsPanel>(form)->List3View->width(), listWidth);

    // The status bar lies at the foot with the progress bar over its last
    // panel.
    const QRect bar = control<QStatusBar>(form, "StatusBar1")->geometry();
    EXPECT_EQ(control<QProgressBar>(form, "pb1")->parentWidget(), control<QStatusBar>(form, "StatusBar1"));
    EXPECT_GE(control<QProgressBar>(form, "pb1")->geometry().top(), 0);
    EXPECT_LE(control<QProgressBar>(form, "pb1")->geometry().bottom(), bar.height() - 1);
    EXPECT_GT(control<QProgressBar>(form, "pb1")->geometry().left(), bar.width() / 2);
}

TEST_F(MainWindow, ShrinkingToNothingAndBackRestoresTheArrangement)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "www.a.example");
    // Frames, lists, the tab strip, an editor, a report view, the progress bar and a button are
    // watched across a shrink and a restore.
    const QList<QWidget *> watched = {
        control<QWidget>(form, "Frame1"),          control<QWidget>(form, "Frame2"),
        control<QWidget>(form, "Frame6"),          control<QFrame>(form, "innerFrame2"),
        area<ResultsPanel>(form)->List3View,       area<ResultsPanel>(form)->lstErrView,
        MainWindowTestAccess::linkList(form, 1),   control<TabStrip>(form, "TabStrip1"),
        control<QPlainTextEdit>(form, "txtHTML2"), control<platform::ReportView>(form, "lstMulti"),
        control<QProgressBar>(form, "pb1"),        control<QPushButton>(form, "cmdWebsite")};
    QList<QRect> before;
    for (QWidget *w : watched)
        before << w->geometry();
    const QSize size = form.size();

    // At 1 by 1 the layout must still give every watched widget a width and height of 0 or more,
    // never negative.
    form.resize(1, 1);
    MainWindowTestAccess::resized(form);
    for (QWidget *w : watched) {
        EXPECT_GE(w->width(), 0) << w->objectName().toStdString();
        EXPECT_GE(w->height(), 0) << w->objectName().toStdString();
    }
    // Back at the old size, every geometry must equal the one before, so the arrangement depends
    // only on the current size and not on the sizes in between.
    form.resize(size);
    MainWindowTestAccess::resized(form);
    for (int i = 0; i < watched.size(); ++i)
        EXPECT_EQ(watched[i]->geometry(), before[i]) << watched[i]->objectName().toStdString();
}

TEST_F(MainWindow, ListsOfNewMainSitesTakeTheTemplatesPlace)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    for (const char *site : {"www.a.example", "www.b.example", "www.c.example"})
        testsupport::typeMainSite(form, site);
    // List 0 is the template that the lists for new main sites copy.
    const QRect templ = MainWindowTestAccess::linkList(form, 0)->geometry();
    // Each later list has exactly the template's rectangle.
    for (int i = 1; i < form.project().List1Count(); ++i)
        EXPECT_EQ(MainWindowTestAccess::linkList(form, i)->geometry(), templ) << i;

    // After growing, the template widens, and every other list takes its new rectangle too.
    form.resize(form.width() + 300, form.height() + 150);
    MainWindowTestAccess::resized(form);
    const QRect wider = MainWindowTestAccess::linkList(form, 0)->geometry();
    EXPECT_GT(wider.width(), templ.width());
    for (int i = 1; i < form.project().List1Count(); ++i)
        EXPECT_EQ(MainWindowTestAccess::linkList(form, i)->geometry(), wider) << i;
    // The layout keeps one geometry entry for each list counted by List1Count.
    EXPECT_EQ(MainWindowTestAccess::layoutGeometry(form).List1.size(), size_t(form.project().List1Count()));
}

// ---- Shut-down ----

TEST_F(MainWindow, ClosingASavedProjectAsksNothing)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    // A saved project needs no question, so Exit closes straight away.
    form.project().bProjectSaved = true;
    chooseMenuItem(form, "mnuFile", "Exit");
    EXPECT_TRUE(p.dialogs->boxes.isEmpty());
    EXPECT_EQ(ended, 1);
    // Exit ends the program once and also unloads the form.
    EXPECT_TRUE(MainWindowTestAccess::unloaded(form));
}

TEST_F(MainWindow, ClosingAnUnsavedProjectAsksOnceAndNoSavesNothing)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "www.one.example");
    // Only one No is queued, so a second save question would get no scripted answer.
    p.dialogs->answers.push_back(platform::vbNo);
    // Two closes and then Exit, yet only one question is asked and the program ends once. After
    // shut-down has run, later closes neither ask again nor end again.
    form.close();
    form.close();
    chooseMenuItem(form, "mnuFile", "Exit");
    ASSERT_EQ(p.dialogs->boxes.size(), 1);
    EXPECT_EQ(p.dialogs->boxes[0].title, "Save Project?");
    EXPECT_EQ(p.dialogs->boxes[0].text,
              "The current project has been edited but has not been saved.\r\nWould you like to save now?");
    // The low three bits of the style hold the button set, which must be Yes/No.
    EXPECT_EQ(p.dialogs->boxes[0].style & 7, platform::vbYesNo);
    // Answering No opens no save dialog.
    EXPECT_TRUE(p.dialogs->fileRequests.isEmpty());
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, TypingInALinkPageBlockIsAChangeToSave)
{
    // Restoring the stored blocks and opening a project mark nothing.
    p.ctx->settings().set("txtHTML1", "<p>stored</p>");
    const QString path = p.path("blocks.prj");
    {
        Form1 other{*p.ctx, p.windows};
        other.project().setHtml(3, "<p>saved</p>");
        ASSERT_TRUE(other.project().saveProject(path));
    }
    // With no last project recorded, Form_Load opens no project of its own.
    p.ctx->settings().set("LastProject", "");
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtHTML1")->toPlainText(), "<p>stored</p>");
    EXPECT_TRUE(form.project().bProjectSaved);
    // Opening the saved project fills block 3 and still leaves the project marked saved.
    ASSERT_TRUE(testsupport::openProjectFile(form, *p.dialogs, path));
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtHTML3")->toPlainText(), "<p>saved</p>");
    EXPECT_TRUE(form.project().bProjectSaved);
    click(form, "cmdNew");  // the new project's blocks show, nothing typed
    // A new project shows its own block-3 placeholder, again without marking any change.
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtHTML3")->toPlainText(), kHtml3Placeholder);
    EXPECT_TRUE(form.project().bProjectSaved);

    for (QPlainTextEdit *block : {control<QPlainTextEdit>(form, "txtHTML1"), control<QPlainTextEdit>(form, "txtHTML2"),
                                  control<QPlainTextEdit>(form, "txtHTML3")}) {
        // The flag is reset before each block, so each block must mark the change on its own.
        form.project().bProjectSaved = true;
        testsupport::typeKeys(block, "x");
        EXPECT_FALSE(form.project().bProjectSaved) << block->objectName().toStdString();
    }
    // After typing, Exit asks the save question exactly once, and No ends the program.
    p.dialogs->answers.push_back(platform::vbNo);
    chooseMenuItem(form, "mnuFile", "Exit");
    ASSERT_EQ(p.dialogs->boxes.size(), 1);
    EXPECT_EQ(p.dialogs->boxes[0].title, "Save Project?");
}

TEST_F(MainWindow, AnsweringYesEndsOnlyOnceTheProjectIsSaved)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "www.two.example");
    // Yes to the save question at both closes. The first file answer is empty, which cancels the
    // Save dialog.
    p.dialogs->answers = {platform::vbYes, platform::vbYes};
    p.dialogs->fileAnswers = {QString(), p.path("kept.prj")};  // cancelled, then saved
    // With the dialog cancelled, close() reports false and the program keeps running.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(ended, 0);
    // The second close saves to kept.prj, which makes two file requests in all. Only then is the
    // close accepted and the program ended.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(p.dialogs->fileRequests.size(), 2);
    EXPECT_TRUE(QFile::exists(p.path("kept.prj")));
    EXPECT_TRUE(form.project().bProjectSaved);
    EXPECT_EQ(ended, 1);
}

// The desktop's own question, answered by hand while the program runs:
// only "No" or a save that happened ends it.
TEST(ShutDown, ExitEndsOnlyOnNoOrAfterTheProjectWasSaved)
{
    // Real message boxes are shown and answered by the scripted hand below, not by queued answers.
    testsupport::ShellProgram p{std::make_unique<testsupport::DesktopBoxes>()};
    initBranding(*p.ctx);
    int ended = 0;
    // Ending the program also quits the event loop that QApplication::exec runs below.
    p.ctx->endProgram = [&ended] {
        ++ended;
        QCoreApplication::quit();
    };
    QWidget listBuilder;  // one of the windows the shut-down closes
    p.windows.Form3 = &listBuilder;
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "www.one.example");
    form.show();
    listBuilder.show();
    // The scan flag must survive every refused close and be cleared only when the program ends.
    p.ctx->bScanning = true;
    const QString unwritable = p.path("no such folder/one.prj");
    // Three Save dialogs in turn: cancelled, a path whose folder does not exist, and cancelled
    // again.
    p.dialogs->fileAnswers = {QString(), unwritable, QString()};
    using testsupport::clickButton;
    // Run while a question box is open: a further close event on the form must be refused, not
    // start a second shut-down.
    auto closeMeanwhile = [&form](QMessageBox &) {
        QCloseEvent again;
        QCoreApplication::sendEvent(&form, &again);
        EXPECT_FALSE(again.isAccepted());
    };
    // Each action acts on the box showing at its turn. The first question survives a close event,
    // Esc and its close button, then gets Yes. The second question gets Yes, the failure box gets
    // Ok, and the last question gets No.
    testsupport::BoxHand hand({closeMeanwhile, testsupport::pressEscape(), testsupport::closeButton(),
                               clickButton(QMessageBox::Yes), clickButton(QMessageBox::Yes),
                               clickButton(QMessageBox::Ok), clickButton(QMessageBox::No)});
    // After a close is refused, nothing has shut down: the window and Form3 are open, the scan
    // flag is set, and the project still holds its unsaved site.
    auto expectStillRunning = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(MainWindowTestAccess::unloaded(form));
        EXPECT_TRUE(p.ctx->bScanning);
        EXPECT_TRUE(listBuilder.isVisible());
        EXPECT_EQ(form.project().List4->count(), 1);
        EXPECT_FALSE(form.project().bProjectSaved);
    };
    // The steps run from inside QApplication::exec, so the modal boxes have a running event loop
    // to be answered in.
    QTimer::singleShot(0, &form, [&] {
        // Another close event, Esc and the box's close button leave the
        // question open; Yes, then the Save dialog cancelled.
        chooseMenuItem(form, "mnuFile", "Exit");
        expectStillRunning("save cancelled");
        // The window's close button: Yes, a save that fails, and the second
        // try cancelled.
        form.windowHandle()->close();
        expectStillRunning("save failed");
        form.windowHandle()->close();  // No
        EXPECT_EQ(ended, 1);
    });
    // A ten-second limit quits the loop in case the steps never end the program, so the test
    // cannot hang.
    QTimer bound;  // never reached
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::quit(); });
    bound.start(10000);
    QApplication::exec();

    // Every scripted action was used, so no box was missed and none was extra.
    EXPECT_EQ(hand.left(), 0);
    QStringList titles;
    for (const platform::ScriptedDialogs::Box &box : p.dialogs->boxes)
        titles << box.title;
    // Four boxes: two questions, the save-failure box with an empty title, and the final question.
    EXPECT_EQ(titles, QStringList({"Save Project?", "Save Project?", "", "Save Project?"}));
    ASSERT_EQ(p.dialogs->fileRequests.size(), 3);
    // The third Save dialog, the retry after the failed save, is offered the name "unnamed.prj".
    EXPECT_EQ(p.dialogs->fileRequests[2].fileName, "unnamed.prj");
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(p.ctx->bScanning);
}

TEST_F(MainWindow, ClosingDuringAScanStopsItAndClosesTheSockets)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    p.ctx->bScanning = true;
    form.project().bProjectSaved = false;
    // One No is queued, so the unsaved project asks once and is not saved.
    p.dialogs->answers.push_back(platform::vbNo);
    // The scan's socket is busy connecting to a port nobody listens on.
    form.scanner().connection().wscVersion->Connect(QStringLiteral("127.0.0.1"), 9);
    form.scanner().connection().timTimeout->start();
    // Closing clears the scan flag, closes the socket, stops the timeout timer, asks once and ends
    // the program once.
    form.close();
    EXPECT_FALSE(p.ctx->bScanning);
    EXPECT_EQ(form.scanner().connection().wscVersion->state(), platform::Socket::State::Closed);
    EXPECT_FALSE(form.scanner().connection().timTimeout->isActive());
    EXPECT_EQ(p.dialogs->boxes.size(), 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, ShutDownUnloadsTheOtherWindowsInOrderAndFixesTheSkin)
{
    QStringList closed;
    // Logs the object name of each window that receives a Close event. It returns false, so every
    // close still goes through.
    struct Recorder : QObject {
        QStringList *log;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                *log << o->objectName();
            return false;
        }
    } recorder;
    recorder.log = &closed;
    std::vector<std::unique_ptr<QWidget>> windows;
    // Each window is owned by `windows` and registered in its slot in p.windows under its own
    // name.
    auto make = [&](QPointer<QWidget> &slot, const QString &name) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setObjectName(name);
        windows.back()->installEventFilter(&recorder);
        slot = windows.back().get();
    };
    // Windows are created in one order, so the order checked below must come from shut-down
    // itself.
    make(p.windows.frmSplash, "frmSplash");
    make(p.windows.frmExport, "frmExport");
    make(p.windows.Form4, "Form4");
    make(p.windows.Form8, "Form8");
    make(p.windows.Form3, "Form3");
    make(p.windows.Form5, "Form5");

    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    p.ctx->bSkin = true;
    // With skins on and no skin helper, shut-down must create one and run its window fix exactly
    // once.
    p.windows.objSkinHelper.reset();
    form.close();
    // Shut-down closes exactly these six windows, once each, in this fixed order.
    EXPECT_EQ(closed, QStringList({"Form3", "Form8", "Form4", "frmExport", "frmSplash", "Form5"}));
    ASSERT_TRUE(p.windows.objSkinHelper);
    EXPECT_EQ(p.windows.objSkinHelper->windowFixCount(), 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, WhileTheWebsiteOpenerShowsTheProgramWaitsForIt)
{
    QWidget opener;
    opener.show();
    // While the website opener is registered and showing, closing the main window hides it but
    // does not end the program.
    p.windows.frmWebsite = &opener;
    QWidget editor;  // another window still open
    editor.show();

    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    form.show();
    form.close();
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(opener.isVisible());
    // The other open window, though not registered anywhere, is closed all the same, while the
    // opener stays.
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(MainWindow, TheScanButtonsSteerTheScannerAndTheWindowShowsIt)
{
    testsupport::TestHttpServer server;
    testsupport::TestHttpServer::Response silent;
    // A silent server accepts requests but never answers, so the scan stays on its first download
    // until stopped.
    silent.mode = testsupport::TestHttpServer::Response::Mode::Silent;
    server.setDefault(silent);
    // Requests for partner.example go to the local test server instead of the network.
    p.ctx->fetchOptions.connectOverride.insert("partner.example", server.port());
    p.ctx->settings().set("chkAudioNext", "0");
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    testsupport::typeMainSite(form, "main.example");
    form.project().addLinkingSite(1, {"partner.example/", "1", {}, {}, {}});

    // Command1 starts the scan, and the window locks the controls that could change the project
    // while it runs.
    click(form, "Command1");
    ASSERT_TRUE(p.ctx->bScanning);
    EXPECT_FALSE(control<QPushButton>(form, "Command1")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, "cmdStop")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, "cmdSkip")->isEnabled());
    EXPECT_FALSE(control<QWidget>(form, "Frame1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(form, "cmdOpen")->isEnabled());
    // Waits until the scan's first request has reached the server before reading the status
    // panels.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requestCount() >= 1; }));
    // Panel 1 begins with "Downloading: ", which is 13 characters, followed by what is being
    // fetched.
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1).left(13), "Downloading: ");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 3), "Searching partner.example/");

    // Stop reverses every control state and fills the progress bar to 100.
    click(form, "cmdStop");
    EXPECT_FALSE(p.ctx->bScanning);
    EXPECT_TRUE(control<QPushButton>(form, "Command1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(form, "cmdStop")->isEnabled());
    EXPECT_TRUE(control<QWidget>(form, "Frame1")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(form, "cmdOpen")->isEnabled());
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Stopped");
    EXPECT_EQ(control<QProgressBar>(form, "pb1")->value(), 100);
    // Stop builds the report and shows it.
    EXPECT_EQ(area<ReportPanel>(form)->WebBrowser2->locationURL(), p.path("tempreport.html"));
}

TEST_F(MainWindow, TheScanMovingToTheNextMainSiteLeavesTheEntryBoxAlone)
{
    p.ctx->settings().set("chkAudioNext", "0");
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    for (const char *site : {"one.example", "two.example"}) {
        testsupport::typeMainSite(form, site);
        // No link expected: each linking site ends before its first page.
        form.project().addLinkingSite(form.project().List4->count(), {"partner.example/", "0", {}, {}, {}});
    }
    typeInto(form, "Text1", "typed.example");
    // The scan finishes within the click, since no linking site fetches anything, and the flag is
    // already cleared.
    click(form, "Command1");
    EXPECT_FALSE(p.ctx->bScanning);
    // The main-site list's index has moved on during the scan, and the second site's link list is
    // the one showing.
    EXPECT_EQ(form.project().List4->listIndex(), 1);
    EXPECT_FALSE(MainWindowTestAccess::linkList(form, 2)->isHidden());  // the window followed the scan
    // The text typed in the entry box is left as it was.
    EXPECT_EQ(control<QLineEdit>(form, "Text1")->text(), "typed.example");
}

TEST_F(MainWindow, OptionsButtonWaitsForItsWindow)
{
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    EXPECT_EQ(control<QPushButton>(form, "Command9")->text(), "Options");
    EXPECT_EQ(control<QPushButton>(form, "Command9")->toolTip(), "Open the options menu");
    // With no options window set up, the click raises no box and does not end the program.
    click(form, "Command9");
    EXPECT_TRUE(p.dialogs->boxes.isEmpty());
    EXPECT_EQ(ended, 0);
}

} // namespace
