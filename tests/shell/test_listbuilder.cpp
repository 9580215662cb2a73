// The list builder window: whole searches against a fake engine on the test
// server.

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "exchange/listbuilder.h"
#include "shell/mainwindow/form1.h"
#include "shell/windows/listbuilder.h"
#include "support/eventloop.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/shutdown.h"
#include "support/testhttpserver.h"
#include "support/windowcontrols.h"
#include "workspace/context.h"
#include "workspace/database.h"
#include "workspace/project.h"

using namespace tarnwick;
using testsupport::control;
using namespace tarnwick::listbuilder;
using Response = testsupport::TestHttpServer::Response;

namespace {

// Runs the list builder window, Form3, through whole searches with its engine addresses pointed at
// a local TestHttpServer. The fixture loads the main window and types the search words. start()
// reads the search from the main window's controls, opens the builder with openListBuilder, then
// redirects both engine addresses. Routes answer with result pages built by resultPage. The tests
// check the request paths in order, the websites table counted straight from the database, the
// main window's status panels, and whether the builder stays loaded or unloads.
QByteArray resultPage(int first, int count)
{
    QByteArray html = "<html><body>";
    for (int i = first; i < first + count; ++i)
        html += "<a href=\"http://www.site" + QByteArray::number(i) + "-example.com/\">Site</a>\r\n";
    // The closing link back to the engine does not count as a result: the first test's three pages
    // give a count of exactly 21.
    return html + "<a href=\"http://www.google.com/about\">About</a></body></html>";
}

class ListBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A zero port would mean the server is not listening, and every route below would go
        // unanswered.
        ASSERT_NE(server.port(), 0);
        form.Form_Load();
        // These words appear in the expected request paths as q=blue+widget or p=blue+widget.
        control<QLineEdit>(form, "txtSearch")->setText("blue widget");
    }
    Form3 *start()
    {
        // The search as the main window's search controls hold it.
        const ListBuilderQuery query{form.findChild<QLineEdit *>("txtSearch")->text(),
                                     form.findChild<QComboBox *>("Combo1")->currentText(),
                                     form.findChild<QComboBox *>("Combo2")->currentIndex()};
        Form3 *b = openListBuilder(*p.ctx, p.windows, form.project(), form.scanner(), form, &form, query);
        // The addresses are replaced after openListBuilder returns, which works only because the
        // search fetches inside the event loop that the tests' waits turn.
        b->engines.googleSearch = server.url("/search");
        b->engines.yahooDirectory = server.url("/search/dir");
        return b;
    }
    QString google(int start) const
    {
        // Each page asks for 100 results, so the start offset steps 0, 100, 200 over the first
        // three pages.
        return "/search?num=100&hl=en&lr=&ie=UTF-8&oe=UTF-8&safe=off&filter=0&start=" + QString::number(start)
               + "&sa=N&q=blue+widget";
    }
    QStringList requested() const
    {
        QStringList out;
        // Paths in the order the server received them.
        for (const QByteArray &r : server.requests())
            out << QString::fromLatin1(testsupport::TestHttpServer::requestPath(r));
        return out;
    }
    int websiteCount()
    {
        db::Database d(databasePath(*p.ctx));
        db::Statement s = d.prepare("SELECT COUNT(*) FROM websites");
        // The database is opened directly, and the result is -1 when the count query yields no
        // row.
        return s.next() ? s.text(0).toInt() : -1;
    }

    testsupport::ShellProgram p;
    testsupport::TestHttpServer server;
    Form1 form{*p.ctx, p.windows};
};

TEST_F(ListBuilder, PagesUntilAPageGivesNothingThenHandsOverToAScan)
{
    QString left = "left.example.com";
    addWebsite(*p.ctx, left);  // emptied when the search starts
    // The first page gives site1 to site15. The second adds site16 to site21, making 21, and the
    // third adds none, which ends the paging.
    server.setRoute("*", google(0), Response::page(resultPage(1, 15)));
    server.setRoute("*", google(100), Response::page(resultPage(10, 12)));  // 6 new
    server.setRoute("*", google(200), Response::page(resultPage(1, 19)));   // nothing new
    const int first = form.project().addMainSite("first.example");
    form.project().addLinkingSite(first, {"f.example/", "0", {}, {}, {}});
    const int main = form.project().addMainSite("main.example");
    form.project().addLinkingSite(main, {"a.example/", "0", {}, {}, {}});  // ends without a fetch
    // The main site in view decides where the scan starts, not the first one added.
    form.project().iCurrentMain = main;
    QPointer<Form3> b = start();
    EXPECT_EQ(b->windowTitle(), "List Builder - Finding matching websites...");
    // Waits until the builder has finished or is gone, since handing over to a scan unloads it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b || b->finished(); }));
    EXPECT_EQ(requested(), QStringList({google(0), google(100), google(200)}));
    EXPECT_EQ(websiteCount(), 21);
    EXPECT_EQ(p.ctx->lPagesFound, 21);
    // 21 domains are enough: the scan is started and the builder unloads.
    EXPECT_NE(MainWindowTestAccess::panelText(form, 2), "Not enough results");
    // The scan begins with the first linking site of the main site in view:
    // no row for a site that does not exist, and one main site scanned.
    ASSERT_EQ(form.project().List3->count(), 1);
    EXPECT_EQ(form.project().List3->text(1), "main.example");
    EXPECT_EQ(form.project().List3->subItem(1, 1), "a.example");
    EXPECT_EQ(p.ctx->lMainSitesScanned, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b; }));
}

TEST_F(ListBuilder, TooFewDomainsTryTheNextSearchWhenThereAreLinkingSites)
{
    control<QComboBox>(form, "Combo1")->setCurrentIndex(1);  // Yahoo
    // No entry is chosen in the second combo.
    control<QComboBox>(form, "Combo2")->setCurrentIndex(-1);
    const int main = form.project().addMainSite("main.example");
    form.project().iCurrentMain = main;
    form.project().addLinkingSite(main, {"a.example/", "1", {}, {}, {}});
    form.project().addLinkingSite(main, {"b.example/", "1", {}, {}, {}});
    // 20 domains are one too few.
    server.setRoute("*", "/search/dir?h=s&xargs=0&p=blue+widget&b=1", Response::page(resultPage(1, 20)));
    server.setRoute("*", "/search/dir?h=s&xargs=0&p=blue+widget&b=21", Response::page(resultPage(1, 20)));
    QPointer<Form3> b = start();
    // The builder aims for 100 domains.
    EXPECT_EQ(b->target(), 100);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b || b->finished(); }));
    ASSERT_TRUE(b) << "handed over to a scan";
    // The second page, b=21, repeats the same 20 sites, so paging stops after two requests.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(b->Text1->text(), "Finished! Extracted 20 results.");
    // The three panels of the main window say why no scan was started.
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 1), "Stopped");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 2), "Not enough results");
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 3), "Trying next search");
    // Turns the event loop a while longer, so any pending unload would already have happened.
    testsupport::spin(50);
    ASSERT_TRUE(b);  // stays loaded, hidden
    EXPECT_FALSE(b->isVisible());
}

TEST_F(ListBuilder, AnEmptyFirstPageEndsAtOnceAndAScanBlocksTheStart)
{
    QPointer<Form3> b = start();  // every page is a 404 without links
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b || b->finished(); }));
    // Only the first page is asked for.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(MainWindowTestAccess::panelText(form, 3), "Add more search terms");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b; }));

    // With a scan marked as running the builder refuses to start: no new request is made and a
    // message is shown instead.
    p.ctx->bScanning = true;
    b = start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b || b->finished(); }));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(p.dialogs->lastText(), "The list builder cannot start while a scan is running.");
}

TEST_F(ListBuilder, AResultPageThatCannotBeFetchedSaysWhy)
{
    Response empty;  // closes before a byte
    empty.mode = Response::Mode::RawBytes;
    server.setRoute("*", google(0), empty);
    const QString refused = QString("http://127.0.0.1:%1/search").arg(testsupport::TestHttpServer::unusedPort());
    const struct {
        QString engine;
        const char *why;
    } cases[] = {{refused, "connect"}, {server.url("/search"), "empty reply"}};
    for (const auto &c : cases) {
        QPointer<Form3> b = start();
        // Replaces, for this case only, the engine address that start() set.
        b->engines.googleSearch = c.engine;
        ASSERT_TRUE(testsupport::waitUntil([&] { return !b; }));
        const QString said = MainWindowTestAccess::panelText(form, 1);
        // The message names the full first-page URL, which begins with the engine address followed
        // by ?num=100.
        EXPECT_TRUE(said.startsWith("Could not download " + c.engine + "?num=100")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.why, Qt::CaseInsensitive)) << said.toStdString();
        // Either failure leaves too few results.
        EXPECT_EQ(MainWindowTestAccess::panelText(form, 2), "Not enough results");
    }
}

TEST_F(ListBuilder, ClosingTheMainWindowEndsTheProgramWhileTheServerIsSilent)
{
    Response silent;
    silent.mode = Response::Mode::Silent;
    server.setDefault(silent);
    // The search is started against a server that never answers, and then the main window is
    // closed.
    EXPECT_TRUE(testsupport::quitsAfterClose(*p.ctx, server, [&] { start(); }, [&] { form.close(); }));
}

TEST_F(ListBuilder, NothingStartsOnceTheMainWindowHasUnloaded)
{
    form.close();
    // The main window must count as unloaded before the builder is asked to start.
    ASSERT_TRUE(MainWindowTestAccess::unloaded(form));
    QPointer<Form3> b = start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b; }));
    // An unloaded main window stops the search before its first request.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ListBuilder, ClosingTheWindowStopsTheSearch)
{
    Response slow = Response::page(resultPage(1, 30));
    slow.mode = Response::Mode::Trickle;
    // Sends 64 bytes every 20 ms, so the first page is still arriving when the window is closed.
    slow.trickleBytes = 64;
    slow.trickleIntervalMs = 20;
    server.setDefault(slow);
    QPointer<Form3> b = start();
    // The search runs inside the event loop: the window is closed from there.
    QTimer closer;
    // Polled every 5 ms; it closes the window only once the first request has reached the server,
    // while that page is still trickling in.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (server.requestCount() == 1 && b)
            b->close();
    });
    closer.start(5);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b; }));
    // Keeps the event loop turning, so a search that carried on would make a second request or
    // store sites.
    testsupport::spin(100);
    EXPECT_EQ(server.requestCount(), 1);
    // Nothing from the partly received page is stored.
    EXPECT_EQ(websiteCount(), 0);
}

} // namespace
