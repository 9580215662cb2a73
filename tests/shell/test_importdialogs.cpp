// The two import windows on a real main window: Simple and Advanced mode
// against the test server, the file imports, and what happens around them.

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/listview.h"
#include "shell/mainwindow/form1.h"
#include "shell/windows/form4.h"
#include "shell/windows/form4a.h"
#include "support/eventloop.h"
#include "support/files.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/shutdown.h"
#include "support/sitetyping.h"
#include "support/testhttpserver.h"
#include "support/windowcontrols.h"
#include "widgets/fixedrowview.h"
#include "widgets/reportview.h"
#include "workspace/project.h"
#include "workspace/settingkeys.h"

using namespace tarnwick;
using testsupport::click;
using Response = testsupport::TestHttpServer::Response;

namespace {

// Drives the two import windows through a real main window built on a ShellProgram: Form4 adds
// linking sites and Form4a adds main sites. Fetches go to a local TestHttpServer, because the
// fixture maps the links.example hosts onto the server's port. Each window is opened by clicking
// its button on the main window and taking it from the window registry. File imports are fed by
// queuing a file path as the next file dialog's answer. The tests call the windows' handlers
// directly and check the list rows, the status panel text, the message boxes the dialogs record
// and the project's saved flag.
class ImportDialogs : public ::testing::Test {
protected:
    ImportDialogs()
    {
        c.fetchOptions.connectOverride.insert("links.example", server.port());
        c.fetchOptions.connectOverride.insert("www.links.example", server.port());
    }

    void addMainSite(const QString &site)
    {
        testsupport::typeMainSite(form, site);
        form.project().bProjectSaved = true;
    }
    Form4 &form4()
    {
        // The cast result is dereferenced unchecked, so this click must have opened the window.
        click(form, "cmdImport");
        return *qobject_cast<Form4 *>(p.windows.Form4.data());
    }
    Form4a &form4a()
    {
        click(form, "cmdImport2");
        return *qobject_cast<Form4a *>(p.windows.Form4a.data());
    }
    // The next file dialog answers with a file of this text.
    void chooseFile(const QByteArray &text)
    {
        // Every call writes the same file, so a later call replaces the text behind an answer that
        // is still queued. Each test uses up its answer before choosing a file again.
        const QString path = p.path("import.txt");
        testsupport::writeBytes(path, text);
        p.dialogs->fileAnswers.push_back(path);
    }
    static QStringList rows(const platform::ListView *list, int column = 0)
    {
        QStringList out;
        // Rows are numbered from 1. Column 0 reads the row's text and any other column reads that
        // sub-item. A null list yields an empty result instead of failing.
        for (int r = 1; list && r <= list->count(); ++r)
            out << (column == 0 ? list->text(r) : list->subItem(r, column));
        return out;
    }

    // Members are built in declaration order, so the program and its context exist before the main
    // window that takes them.
    testsupport::ShellProgram p;
    AppContext &c = *p.ctx;
    Form1 form{c, p.windows};
    testsupport::TestHttpServer server;
};

TEST_F(ImportDialogs, SimpleModeListsLinksToOtherSitesAndAddsTheChosenOnes)
{
    // The "*" host answers for any host. Of the four links, only the two absolute links to other
    // hosts are expected; the relative link and the javascript: link are not listed.
    server.setRoute("*", "/links.htm",
                    Response::page("<a href=\"http://partner.example/\">P</a> <a href=/about.htm>A</a>\r\n"
                                   "<a href='http://other.example/a|b.htm'>O</a> <a href=\"javascript:x()\">J</a>"));
    addMainSite("mine.example");
    Form4 &f = form4();
    ASSERT_TRUE(f.Option1[0]->isChecked());
    f.Text1->setText("http://www.links.example/links.htm");
    f.Command1_Click();
    EXPECT_EQ(rows(f.ListView1), QStringList({"partner.example/", "other.example/a|b.htm"}));
    EXPECT_EQ(f.panelText(), "Finished Downloading - 2 links found.");

    f.cmdAdd_Click();  // nothing selected: nothing happens
    EXPECT_EQ(form.project().List1(1)->count(), 0);
    EXPECT_TRUE(p.dialogs->boxes.isEmpty());

    // A right click selects every row, which gives the add something to take.
    f.ListView1_MouseUp(Qt::RightButton);
    c.bScanning = true;  // a scan may walk the list that grows
    f.cmdAdd_Click();
    // While a scan is running the add still goes through and leaves cmdNextSearch enabled.
    EXPECT_TRUE(form.findChild<QPushButton *>("cmdNextSearch")->isEnabled());
    c.bScanning = false;
    const platform::ListView *sites = form.project().List1(1);
    // The pipe shown in the import list is stored in the project percent-encoded as %7C, and each
    // new site's second column is 1.
    EXPECT_EQ(rows(sites), QStringList({"partner.example/", "other.example/a%7Cb.htm"}));
    EXPECT_EQ(rows(sites, 1), QStringList({"1", "1"}));
    EXPECT_FALSE(form.project().bProjectSaved);
}

TEST_F(ImportDialogs, ARightClickAnywhereInTheResultListSelectsAll)
{
    Form4 &f = form4();
    for (const char *url : {"a.example/", "b.example/", "c.example/"})
        f.ListView1->add(url);
    QWidget *area = f.ListView1View->viewport();
    const int rowHeight = f.ListView1View->rowHeight();
    // The view must be taller than five rows so the last place, near its bottom corner, lies below
    // all three rows in empty space.
    ASSERT_GT(area->height(), 5 * rowHeight);
    // One place inside the first row, one below the three rows at the height of a fifth, and one
    // at the bottom-right corner.
    const QPoint places[] = {{10, rowHeight / 2}, {10, 4 * rowHeight}, {area->width() - 2, area->height() - 2}};
    for (const QPoint &at : places) {
        SCOPED_TRACE(at.y());
        // The selection is set back to row 0 before each place, so each right click has to select
        // the rows by itself.
        f.ListView1->setSelectedRow(0);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the right button as held and the release reports none, matching
            // the button state after each event.
            QMouseEvent click(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &click);
        }
        // Lets anything queued by the release run before the rows are checked.
        QCoreApplication::processEvents();
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(f.ListView1->isSelected(r)) << r;
    }
}

TEST_F(ImportDialogs, AdvancedModeNeedsADelimiterAndSplitsTheOutput)
{
    // One "domain" longer than any address is passed over and counted.
    server.setRoute("links.example", "/domains",
                    Response::page("<p>a.example|b.example\nc.example|" + QByteArray(2049, 'x') + "</p>\n"));
    Form4 &f = form4();
    f.Option1[1]->setChecked(true);
    f.Text2->setText("links.example/domains");
    f.Command1_Click();
    // Without a delimiter the fetch is refused before any request reaches the server.
    EXPECT_EQ(p.dialogs->lastText(), "You must select a delimiter first");
    EXPECT_EQ(server.requestCount(), 0);

    // The delimiter is saved to the settings as its index as soon as it is chosen.
    f.Combo1->setCurrentIndex(0);
    EXPECT_EQ(c.settings().get(key::getURLCombo), "0");
    f.Command1_Click();
    // The page text splits into four pieces. The three addresses are listed, and the
    // 2049-character piece is skipped and counted in the panel.
    EXPECT_EQ(rows(f.ListView1), QStringList({"a.example", "b.example", "c.example"}));
    EXPECT_EQ(f.panelText(), "Finished Downloading - 3 links found. Skipped 1 link(s) too long for an address.");

    f.Combo1->setEditText("::");  // typed: stored as no item
    EXPECT_EQ(f.comboIndex(), -1);
    EXPECT_EQ(c.settings().get(key::getURLCombo), "-1");
}

TEST_F(ImportDialogs, AFetchThatFailsSaysWhatFailedAndWhere)
{
    Response empty;  // closes before a byte
    empty.mode = Response::Mode::RawBytes;
    Response garbage = empty;
    // The reply's first line is not a status line, and the message for it has to name HTTP/0.9.
    garbage.raw = "not a status line\r\n\r\n";
    server.setRoute("links.example", "/empty", empty);
    server.setRoute("links.example", "/garbage", garbage);
    // A localhost port that nothing listens on, so the connection is refused.
    const QString refused = QString("http://127.0.0.1:%1/links.htm").arg(testsupport::TestHttpServer::unusedPort());
    const struct {
        bool script;
        QString url;
        const char *why;
    } cases[] = {
        {false, refused, "connect"},
        {true, refused, "connect"},
        {false, "http://links.example/empty", "empty reply"},
        {true, "http://links.example/garbage", "HTTP/0.9"},
    };
    Form4 &f = form4();
    // A delimiter is chosen once up front, so the script cases reach the fetch instead of the
    // delimiter message.
    f.Combo1->setCurrentIndex(0);
    for (const auto &c : cases) {
        // Each case switches the mode and fills that mode's own address box.
        f.Option1[c.script ? 1 : 0]->setChecked(true);
        (c.script ? f.Text2 : f.Text1)->setText(c.url);
        f.Command1_Click();
        const QString said = f.panelText();
        // The message begins with the address as typed, then a dash, then the reason.
        EXPECT_TRUE(said.startsWith("Could not download " + c.url + " - ")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.why, Qt::CaseInsensitive)) << said.toStdString();
    }
}

TEST_F(ImportDialogs, GetLinksRunsOnceAtATimeAndSurvivesTheWindowClosing)
{
    server.setRoute("links.example", "/links.htm", Response::page("<a href=http://partner.example/>"));
    Form4 &f = form4();
    f.Text1->setText("http://links.example/links.htm");
    bool busyMeanwhile = false;
    // This runs inside the first click while it waits for the reply. The window must report itself
    // busy, and the second click must not start a second request.
    QTimer::singleShot(0, &f, [&] {
        busyMeanwhile = f.gettingLinks();
        f.Command1_Click();
    });
    f.Command1_Click();
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(rows(f.ListView1), QStringList({"partner.example/"}));
    // The button is enabled again once the fetch has ended.
    EXPECT_TRUE(f.Command1->isEnabled());

    // The window is closed while a fetch is in flight. The click still returns, and the registry
    // pointer becomes null once the window is gone.
    QTimer::singleShot(0, &f, [&] { f.close(); });
    f.Command1_Click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return p.windows.Form4.isNull(); }));
}

TEST_F(ImportDialogs, ClosingEndsGetLinksWhileTheServerIsSilent)
{
    Response silent;
    // The server accepts connections but never answers, so each fetch lasts until something closes
    // it.
    silent.mode = Response::Mode::Silent;
    server.setDefault(silent);
    // The page closed with its window; the script closed with the main window,
    // which ends the program.
    for (const bool script : {false, true}) {
        Form4 &f = form4();
        f.Option1[script ? 1 : 0]->setChecked(true);
        f.Combo1->setCurrentIndex(0);
        (script ? f.Text2 : f.Text1)->setText("http://links.example/held");
        // A QPointer, so the window can be checked for deletion after the close.
        const QPointer<Form4> window(&f);
        EXPECT_TRUE(testsupport::quitsAfterClose(
            c, server,
            [&] {
                window->Command1_Click();
                if (!script)
                    QCoreApplication::exit();  // the program goes on: only the handler had to end
            },
            [&] { script ? form.close() : window->close(); }))
            << script;
    }
}

TEST_F(ImportDialogs, LinkingSitesFromAFile)
{
    addMainSite("mine.example");
    Form4 &f = form4();
    // A line named like a project-file line is refused and not counted.
    // No address is as long as the line before the last.
    chooseFile("x.example|3\r\n  y.example  \n\n \nRESULT:1|a|b\nz.example|2|extra\n" + QByteArray(2049, 'w')
               + "\nw.example");
    f.Command4_Click();
    // Blanks around a line are trimmed and blank lines skipped. The number after a pipe becomes
    // the count, or 1 when there is none, fields past the second are ignored, and the last line is
    // read without a line end: x 3, y 1, z 2, w 1.
    EXPECT_EQ(rows(form.project().List1(1)), QStringList({"x.example", "y.example", "z.example", "w.example"}));
    EXPECT_EQ(rows(form.project().List1(1), 1), QStringList({"3", "1", "2", "1"}));
    EXPECT_EQ(f.panelText(), "Added 4 link(s), skipped 1 line(s) too long for an address");
    EXPECT_FALSE(form.project().bProjectSaved);
    ASSERT_EQ(p.dialogs->fileRequests.size(), 1);
    // The file dialog opens in the project files folder with a text-file filter.
    EXPECT_EQ(p.dialogs->fileRequests[0].initDir, form.project().projectFilesFolder());
    EXPECT_EQ(p.dialogs->fileRequests[0].filter, "Text Files (*.txt)|*.txt");
}

TEST_F(ImportDialogs, ImportFilesAreReadAsProjectFilesAreOrRefusedWithTheReason)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList sites;
        QString refusal;
    };
    // Encodes the text as UTF-16, optionally preceded by the byte order mark FF FE.
    auto utf16 = [](const QString &text, bool mark) {
        return (mark ? QByteArray("\xFF\xFE", 2) : QByteArray()) + testsupport::utf16Bytes(text);
    };
    const QString cyrillic[] = {QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"),
                                QStringLiteral("\u0442\u0435\u0441\u0442.\u0440\u0444")};
    const QByteArray noise = testsupport::noiseBytes(20000, 8);
    const QString binary = "The file holds binary data: it is not a text file.";
    // The NUL case passes an explicit length so the embedded NUL byte is kept instead of ending
    // the literal. In the second case the control character is dropped, leaving b.example.
    const Case cases[] = {
        {"NUL bytes", QByteArray("good.example\r\nbad\0.example\r\n", 29), {}, binary},
        {"UTF-16 and a control character",
         utf16("a.example\r\nb\x01.example\r\n", true),
         {"a.example", "b.example"},
         ""},
        {"binary data without NUL bytes", noise, {}, binary},
        {"UTF-16 without a mark, in Cyrillic",
         utf16(cyrillic[0] + "\r\n" + cyrillic[1] + "\r\n", false),
         {cyrillic[0], cyrillic[1]},
         ""},
        {"no text", " \r\n\t\r\n", {}, "The file is empty."},
    };
    addMainSite("mine.example");
    Project &project = form.project();
    // Each case is imported twice, first as linking sites through Form4 and then as main sites
    // through Form4a, and both imports must give the same sites.
    for (const Case &c : cases) {
        const qsizetype boxes = p.dialogs->boxes.size();
        // What the status said of an earlier import goes with a refused file.
        const QString status = c.refusal.isEmpty() ? QString("Added %1 ").arg(c.sites.size()) : QString();
        chooseFile(c.bytes);
        // A status from an earlier import is planted before each import.
        form4().setPanelText("Added 7 link(s)");
        form4().Command4_Click();
        EXPECT_EQ(rows(project.List1(1)), c.sites) << c.name;
        // An accepted file replaces that status with its own count; a refused file leaves the
        // panel empty.
        EXPECT_EQ(form4().panelText(), status.isEmpty() ? status : status + "link(s)") << c.name;
        // Cleared so the next case's linking sites are compared on their own.
        project.List1(1)->clear();

        // Main sites are not cleared, so only the sites past the count taken here are compared.
        const int before = project.mainSiteCount();
        chooseFile(c.bytes);
        form4a().findChild<QLabel *>("StatusBar1Panel1")->setText("Added 7 site(s)");
        form4a().Command4_Click();
        QStringList added;
        for (int n = before + 1; n <= project.mainSiteCount(); ++n)
            added << project.mainSiteText(n);
        EXPECT_EQ(added, c.sites) << c.name;
        EXPECT_EQ(form4a().panelText(), status.isEmpty() ? status : status + "site(s)") << c.name;

        const QString said = "The file could not be read.\r\n" + p.path("import.txt") + "\r\n" + c.refusal;
        // A refused file shows one box in each window, two in all, and the last box gives the path
        // and the reason on separate lines.
        EXPECT_EQ(p.dialogs->boxes.size(), boxes + (c.refusal.isEmpty() ? 0 : 2)) << c.name;
        if (!c.refusal.isEmpty())
            EXPECT_EQ(p.dialogs->lastText(), said) << c.name;
    }
}

TEST_F(ImportDialogs, LinkingSitesNeedAMainSite)
{
    Form4 &f = form4();
    f.Command4_Click();
    // Without a main site the file import stops with this message before any file dialog is asked
    // for.
    EXPECT_EQ(p.dialogs->lastText(), "Please add a main site first.");
    EXPECT_TRUE(p.dialogs->fileRequests.isEmpty());

    f.ListView1->add("partner.example/");
    f.ListView1->setSelected(1, true);
    f.cmdAdd_Click();
    // Adding the selected row shows a second box.
    EXPECT_EQ(p.dialogs->boxes.size(), 2);
    EXPECT_EQ(form.project().List1Count(), 1);
}

TEST_F(ImportDialogs, MainSitesFromAFile)
{
    addMainSite("mine.example");
    Form4a &f = form4a();
    chooseFile("  a.example  \r\nb.example|3\n\n \n");
    f.Command4_Click();
    // The main site added first plus two from the file: the blanks around a.example are trimmed,
    // the pipe part of b.example is dropped and the blank lines are skipped.
    EXPECT_EQ(form.project().List4->count(), 3);
    EXPECT_EQ(form.project().mainSiteText(2), "a.example");
    EXPECT_EQ(form.project().mainSiteText(3), "b.example");
    EXPECT_EQ(form.project().List1Count(), 4);
    // The site in view stays the first one.
    EXPECT_EQ(form.project().iCurrentMain, 1);
    EXPECT_EQ(f.panelText(), "Added 2 site(s)");
    EXPECT_FALSE(form.project().bProjectSaved);
}

TEST_F(ImportDialogs, ManyMainSitesGoInAFewStepsAndOverlongLinesAreSkipped)
{
    QByteArray file;
    for (int i = 0; i < 1200; ++i)
        file += "site" + QByteArray::number(i) + ".example\r\n";
    file += "a" + QByteArray(2047, 'x') + "\r\n";  // as long as an address may be
    // Both of these lines are skipped: 2049 characters is one too many, and the 100000-character
    // line is far over.
    file += QByteArray(2049, 'y') + "\r\n" + QByteArray(100000, 'z') + "\r\n";
    chooseFile(file);
    int insertions = 0;
    // Counts the insert signals on the main-site list: 1201 rows must arrive in at most three
    // batches.
    QObject::connect(form.project().List4, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    const int viewsBefore = int(form.findChildren<platform::ReportView *>().size());
    const int layoutsBefore = form.List4View->layoutPasses();

    Form4a &f = form4a();
    f.Command4_Click();
    EXPECT_EQ(form.project().List4->count(), 1201);
    EXPECT_EQ(form.project().List1Count(), 1202);
    // Site 1201 is the 2048-character line, so that length is accepted.
    EXPECT_EQ(form.project().mainSiteText(1201).size(), 2048);
    EXPECT_EQ(f.panelText(), "Added 1201 site(s), skipped 2 line(s) too long for an address");
    EXPECT_LE(insertions, 3);
    // The rows already there are not laid out again for each batch.
    EXPECT_EQ(form.List4View->layoutPasses(), layoutsBefore);
    // A site's list gets its view when it is shown.
    EXPECT_EQ(int(form.findChildren<platform::ReportView *>().size()), viewsBefore);
    form.project().List4->setListIndex(1199);
    // Selecting the site at list index 1199 must show link list 1200.
    EXPECT_FALSE(MainWindowTestAccess::linkList(form, 1200)->isHidden());
}

TEST_F(ImportDialogs, MainSiteImportStopsWhenTheProjectIsReplaced)
{
    Form4a &f = form4a();
    chooseFile("a.example\nb.example\nc.example\n");
    p.dialogs->answers.push_back(platform::vbNo);  // New: do not save the sites imported so far
    // The New click runs from the event loop while the import is under way, so the project is
    // replaced partway through.
    QTimer::singleShot(0, &f, [&] { click(form, "cmdNew"); });
    f.Command4_Click();
    // None of the file's sites is left in the new project.
    EXPECT_EQ(form.project().List4->count(), 0);
    EXPECT_TRUE(f.panelText().startsWith("Import stopped")) << f.panelText().toStdString();
    // The import button is enabled again after the stop.
    EXPECT_TRUE(f.Command4->isEnabled());

    // Deleting a main site rebuilds the same project: an import goes on.
    addMainSite("a.example");
    addMainSite("b.example");
    const quint64 before = form.project().generation();
    ASSERT_EQ(form.project().deleteMainSite(1), Project::Deletion::Rebuilt);
    // A rebuild keeps the same generation, unlike the replacement above.
    EXPECT_EQ(form.project().generation(), before);
}

TEST_F(ImportDialogs, SettingsOneWindowEachAndShutDown)
{
    // Stored before the window opens, so the window loads them: option 1 selects Advanced mode and
    // the combo goes to index 2.
    c.settings().set(key::getUrlOption, "1");
    c.settings().set(key::getURL1, "http://mine.example/links.htm");
    c.settings().set(key::getURLCombo, "2");
    Form4 &f = form4();
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_EQ(f.Text1->text(), "http://mine.example/links.htm");
    EXPECT_EQ(f.Text2->text(), "http://");
    EXPECT_EQ(f.comboIndex(), 2);
    f.Text2->setText("http://mine.example/list.php");
    // An edit is saved to the settings at once.
    EXPECT_EQ(c.settings().get(key::getURL2), "http://mine.example/list.php");

    click(form, "Command7");
    EXPECT_EQ(p.windows.Form4.data(), &f);
    form4a();
    form.close();
    // Closing the main window must take both import windows with it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return p.windows.Form4.isNull() && p.windows.Form4a.isNull(); }));
}

} // namespace
