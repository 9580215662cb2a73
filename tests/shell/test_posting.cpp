// Posting the results: the requests against a live script, the per-main-site
// script URLs, the log and a posting that runs once.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "exchange/posting.h"
#include "shell/mainwindow/form1.h"
#include "shell/windows/form5.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/shutdown.h"
#include "support/testhttpserver.h"
#include "support/windowcontrols.h"
#include "widgets/reportview.h"
#include "workspace/project.h"

using namespace tarnwick;
using testsupport::click;
using testsupport::clickRow;
using testsupport::control;
using testsupport::pressEnter;
using testsupport::TestHttpServer;
using testsupport::typeInto;

namespace {

// Fixture for posting. Every request to scripts.example reaches the local server, which answers
// "stored" on any path. The form is declared after `p` and `server`, so it is built on a ready
// context.
class Posting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.port(), 0);
        p.ctx->fetchOptions.connectOverride.insert("scripts.example", server.port());
        server.setRoute("scripts.example", "*", TestHttpServer::Response::page("stored"));
    }

    // Appends a result row with the link icon, code "001" and a found-on page of the linking site
    // plus "/links".
    void addRow(const QString &main, const QString &linking, const QString &status)
    {
        addResultRow(*form.project().List3,
                     ResultRow{kIconLink, main, linking, status, "001", linking + "/links"});
    }

    // The request paths in the order the server received them.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> out;
        for (const QByteArray &r : server.requests())
            out << TestHttpServer::requestPath(r);
        return out;
    }

    // The text of the Form5 log, or "<no log>" if the slot is empty or holds another kind of
    // window.
    QString log() const
    {
        auto *w = qobject_cast<Form5 *>(p.windows.Form5.data());
        return w ? w->logText() : QStringLiteral("<no log>");
    }

    testsupport::ShellProgram p;
    TestHttpServer server;
    Form1 form{*p.ctx, p.windows};
};

TEST_F(Posting, EachStatusGivesItsRequestAndTheLogShowsThem)
{
    // The linking site is named after the status's first word, for example "None Found (Timeout)"
    // gives none.example.
    for (const char *status : {"Direct Link", "Domain Link", "Missing 001", "None Found (Timeout)", "Redirect Link"})
        addRow("main.example", QString(status).section(' ', 0, 0).toLower() + ".example", status);
    typeInto(form, "txtPost", "scripts.example/post?s=$STATUS&l=$linkingsite");
    click(form, "cmdPost");
    // The Missing row makes no request. Direct and Redirect post True, Domain and None Found post
    // False. The lower-case $linkingsite is replaced as well as $STATUS.
    EXPECT_EQ(targets(), QList<QByteArray>({"/post?s=True&l=direct.example", "/post?s=False&l=domain.example",
                                            "/post?s=False&l=none.example", "/post?s=True&l=redirect.example"}));
    EXPECT_TRUE(log().startsWith("\nURL: http://scripts.example/post?s=True&l=direct.example\n\nReturned: stored\n"
                                 "\nURL: http://scripts.example/post?s=False&l=domain.example\n"))
        << log().toStdString();
    // The status panel reports the four requests, and the button is usable again.
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Finished Posting - 4 request(s) made.");
    EXPECT_TRUE(control<QPushButton>(form, "cmdPost")->isEnabled());
}

TEST_F(Posting, EachMainSiteUsesItsOwnScriptUrl)
{
    addRow("main.example", "p.example", "Direct Link");
    addRow("second.example", "q.example", "Direct Link");
    addRow("third.example", "r.example", "Direct Link");
    // optScript1 takes each row's script URL from the per-main-site list, not from txtPost.
    control<QRadioButton>(form, "optScript1")->setChecked(true);
    form.project().lstMulti->add(" http://www.main.example", {"scripts.example/one?m=$MainSite"});
    form.project().lstMulti->add("third.example", {"http://"});
    form.project().lstMulti->add("second.example", {"scripts.example/two"});
    // A later entry for the same main site is never used: the first match wins.
    form.project().lstMulti->add("main.example", {"scripts.example/never"});
    click(form, "cmdPost");
    EXPECT_EQ(targets(), QList<QByteArray>({"/one?m=main.example", "/two"}));
}

TEST_F(Posting, TheLogOpensClearOfTheStatusBar)
{
    form.show();
    // The form is made lower than the log window, so the log cannot simply sit inside it.
    form.setGeometry(0, 0, 700, 400);  // lower than the log
    click(form, "cmdPost");
    QWidget *log = p.windows.Form5;
    ASSERT_TRUE(log);
    const QRect bar(control<QStatusBar>(form, "StatusBar1")->mapToGlobal(QPoint(0, 0)),
                    control<QStatusBar>(form, "StatusBar1")->size());
    // The log's frame must not overlap the status bar and must fit the screen's available area.
    EXPECT_FALSE(log->frameGeometry().intersects(bar));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(log->frameGeometry()));
}

TEST_F(Posting, NothingToPostIsSaidAndFailuresAreLogged)
{
    // With no results, the log still opens, and the panel says to scan first.
    click(form, "cmdPost");
    EXPECT_NE(p.windows.Form5, nullptr);
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "You must perform a scan for reciprocal links first");

    addRow("main.example", "p.example", "Direct Link");
    typeInto(form, "txtPost", " http:// ");
    click(form, "cmdPost");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "You must enter a script URL to post to first");
    EXPECT_EQ(server.requestCount(), 0);

    // A port with no listener makes the request fail. The failure goes to the log with "Error: "
    // and is counted as failed.
    typeInto(form, "txtPost", QString("http://127.0.0.1:%1/x").arg(TestHttpServer::unusedPort()));
    click(form, "cmdPost");
    EXPECT_TRUE(log().contains("\nError: ")) << log().toStdString();
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Finished Posting - 1 request(s) made, 1 failed.");
    // A 500 answer also counts as a failed request.
    server.setRoute("scripts.example", "/broken", TestHttpServer::Response::page("oops", 500, "Internal Server Error"));
    typeInto(form, "txtPost", "scripts.example/broken");
    click(form, "cmdPost");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Finished Posting - 1 request(s) made, 1 failed.");

    control<QRadioButton>(form, "optScript1")->setChecked(true);
    form.project().lstMulti->add("main.example", {"http://"});
    click(form, "cmdPost");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "You must enter a script URL to post to first");
}

TEST_F(Posting, ASecondClickWaitsAndClosingEndsThePosting)
{
    addRow("main.example", "p.example", "Direct Link");
    addRow("main.example", "q.example", "Direct Link");
    typeInto(form, "txtPost", "scripts.example/$LinkingSite");
    bool nestedRan = false;
    // Runs inside the first click while its requests are still under way. The button is disabled,
    // and a second click and New both leave that posting alone.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(control<QPushButton>(form, "cmdPost")->isEnabled());
        click(form, "cmdPost");
        // A new project does not change the rows of a running posting.
        click(form, "cmdNew");
        nestedRan = true;
    });
    click(form, "cmdPost");
    EXPECT_TRUE(nestedRan);
    // Each row was posted exactly once: the nested click started no second posting.
    EXPECT_EQ(targets(), QList<QByteArray>({"/p.example", "/q.example"}));
    addRow("main.example", "p.example", "Direct Link");

    // Closing the log, or the main window (which closes the log), ends it.
    for (const bool mainWindow : {false, true}) {
        server.clearRequests();
        // The log or the main window closes before the first request goes out, so the posting
        // makes no requests and clears its flag.
        QTimer::singleShot(0, &form, [&] { mainWindow ? form.close() : p.windows.Form5->close(); });
        click(form, "cmdPost");
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_FALSE(MainWindowTestAccess::posting(form));
        if (!mainWindow)
            EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Posting stopped - 0 of 3 request(s) made.");
    }
}

TEST_F(Posting, ClosingTheLogOrTheMainWindowEndsTheRequestUnderWay)
{
    TestHttpServer::Response silent;
    silent.mode = TestHttpServer::Response::Mode::Silent;
    // Requests now hang without an answer, so each posting stays on its first request.
    server.setRoute("scripts.example", "*", silent);
    addRow("main.example", "p.example", "Direct Link");
    addRow("main.example", "q.example", "Direct Link");
    typeInto(form, "txtPost", "scripts.example/$LinkingSite");
    // The log closed: "Post Links Now" comes back at once.
    EXPECT_TRUE(testsupport::quitsAfterClose(
        *p.ctx, server,
        [&] {
            click(form, "cmdPost");
            QCoreApplication::exit();  // the program goes on: only the handler had to end
        },
        [&] { p.windows.Form5->close(); }));
    // Once the log is closed, the posting is over and the button is enabled again.
    EXPECT_TRUE(control<QPushButton>(form, "cmdPost")->isEnabled());
    // The main window closed: the program ends.
    EXPECT_TRUE(testsupport::quitsAfterClose(
        *p.ctx, server, [&] { click(form, "cmdPost"); }, [&] { form.close(); }));
    // Each of the two postings got only its first request out before its close ended it.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(Posting, TheLogFillsItsWindowAndKeepsItsNewestEntryInView)
{
    click(form, "cmdPost");  // nothing to post: the log opens all the same
    auto *w = qobject_cast<Form5 *>(p.windows.Form5.data());
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 100; ++i)
        w->appendLog(QString("\r\nURL: http://scripts.example/%1\r\n").arg(i));
    // The cursor moves to the start, as if the user had scrolled back to an older entry.
    w->Text4->moveCursor(QTextCursor::Start);  // the user reads an older entry
    w->appendLog("\r\nURL: http://scripts.example/newest\r\n");
    // A new entry still moves the cursor to the end and scrolls fully down.
    EXPECT_TRUE(w->Text4->textCursor().atEnd());
    const QScrollBar *bar = w->Text4->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    w->resize(300, 200);
    // The log's text box fills the whole window after a resize.
    EXPECT_EQ(w->Text4->geometry(), w->rect());
}

TEST_F(Posting, ScriptUrlsPerMainSiteAreAddedAndDeleted)
{
    control<QRadioButton>(form, "optScript1")->setChecked(true);
    form.project().bProjectSaved = true;
    // "Select" is not a main site, so Enter in txtPost2 adds nothing.
    control<QComboBox>(form, "cmbSites")->setEditText("Select");
    typeInto(form, "txtPost2", "scripts.example/a");
    pressEnter(form, "txtPost2");
    EXPECT_EQ(form.project().lstMulti->count(), 0);
    control<QComboBox>(form, "cmbSites")->setEditText("main.example");
    // Enter on the site chooser adds the pair with the URL from txtPost2 and marks the project
    // unsaved.
    pressEnter(form, "cmbSites");
    ASSERT_EQ(form.project().lstMulti->count(), 1);
    EXPECT_EQ(form.project().lstMulti->subItem(1, 1), "scripts.example/a");
    EXPECT_FALSE(form.project().bProjectSaved);

    // Delete stays disabled until a row is selected.
    EXPECT_FALSE(control<QPushButton>(form, "cmdScriptDel")->isEnabled());
    clickRow(control<platform::ReportView>(form, "lstMulti"), 1);
    EXPECT_TRUE(control<QPushButton>(form, "cmdScriptDel")->isEnabled());
    form.project().bProjectSaved = true;
    click(form, "cmdScriptDel");
    // The second click finds nothing left to delete and leaves the list empty.
    click(form, "cmdScriptDel");
    EXPECT_EQ(form.project().lstMulti->count(), 0);
    EXPECT_FALSE(form.project().bProjectSaved);
}

} // namespace
