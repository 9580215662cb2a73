/*
 * Exercises the text helpers a link scan applies to each fetched page: status notes that flag the
 * main site or a server-side problem, href normalisation, the numbered dump files, line splitting,
 * redirect detection, href value extraction, the page-type test and the per-line link examination.
 * The tests follow the path the scan takes: normalizeHrefs rewrites the page, DumpLineReader or
 * dumpLines splits it into lines, and examineLine turns each line into a value, an address to
 * queue, a rule flag and a status. examineLine consults the siteKnown and foundOnKnown callbacks
 * and the rules carried in its LinkContext.
 */
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "scanner/pagetext.h"
#include "support/files.h"

using namespace tarnwick;
using testsupport::readBytes;

namespace {
LinkContext partnerPage()
{
    LinkContext c;
    c.mainSite = QStringLiteral("main.example");
    c.curUrl = QStringLiteral("www.partner.example/links/index.htm");
    c.curDir = QStringLiteral("www.partner.example/links/");
    c.sockHost = QStringLiteral("www.partner.example");
    c.mainSiteText = QStringLiteral("http://www.main.example");
    c.linkingSiteRow = QStringLiteral("http://www.partner.example/");
    c.fileTypes = QStringList{".htm", ".php", ".asp"};
    return c;
}

// Flattens every field of a LineResult into one string, so a failing expectation shows the whole
// result and not only the field that differed.
std::string show(const LineResult &r)
{
    return ("value=" + r.value + " queue=" + r.queueUrl + " rule=" + (r.ruleProblem ? "1" : "0")
            + " status=" + r.status)
        .toStdString();
}
} // namespace

TEST(PageText, StatusNotesTheLastOneWins)
{
    struct Row {
        QString page;
        bool mentioned;
        QString note;
    } rows[] = {
        {"<p>nothing here</p>", false, ""},
        {"see WWW.MAIN.EXAMPLE for more", true, "Possible Redirected URL"},
        {"you are seeing this text because the source is protected", false, "Source Protected"},
        {"main.example ... You are seeing this text because", true, "Source Protected"},
        {"main.example <?PHP echo 1; ?> You are seeing this text because", true, "Server Script Error"},
        {"<?php", false, "Server Script Error"},
    };
    for (const Row &r : rows) {
        const PageNotes n = pageStatusNotes(r.page, "main.example");
        // The page text is streamed after the expectation so a failure names the row that broke.
        EXPECT_EQ(n.mainSiteMentioned, r.mentioned) << r.page.toStdString();
        EXPECT_EQ(n.statusNote, r.note) << r.page.toStdString();
    }
}

// normalizeHrefs finds href= in any case, writes it lowercase and puts CR LF in front of it, so
// each attribute begins a line of its own; no surrounding tag is needed, as the repeated bare
// href= shows.
TEST(PageText, HrefNormalisation)
{
    EXPECT_EQ(normalizeHrefs("<a HREF=\"x\">a</a><a Href='y'>"), "<a \r\nhref=\"x\">a</a><a \r\nhref='y'>");
    EXPECT_EQ(normalizeHrefs("no links"), "no links");
    EXPECT_EQ(normalizeHrefs("href=href="), "\r\nhref=\r\nhref=");
    // A space before the equals sign is not an attribute we take.
    EXPECT_EQ(normalizeHrefs("<a href =\"x\">"), "<a href =\"x\">");
    // Runs of up to 36 spaces vanish; a longer run keeps its length less 36.
    for (int n = 0; n <= 45; ++n) {
        const QString page = "<a href=" + QString(n, ' ') + "\"x\">";
        // Worked case: 40 spaces after href= leave 4 in the output, while any run of 36 or fewer
        // leaves none.
        const QString expected = "<a \r\nhref=" + QString(std::max(0, n - 36), ' ') + "\"x\">";
        EXPECT_EQ(normalizeHrefs(page), expected) << n;
    }
}

// Checks the two dumps written for one page slot: html<n>.txt holds the normalised text plus CR
// LF, and html2<n>.txt holds it with every CR and LF removed, plus CR LF.
TEST(PageText, DumpsAreReplacedWithThePageAndALineEnd)
{
    QTemporaryDir dir;
    // The sample mixes CR LF, a lone LF and a lone CR, and includes non-ASCII UTF-8 bytes, so both
    // the removal of every kind of line end and the byte-for-byte encoding can be checked.
    const QString text = normalizeHrefs(QString::fromUtf8("<p>caf\xc3\xa9</p>\r\n<a href=\"a.htm\">a</a>\n<b>\r</b>"));
    PageDumps dumps;
    ASSERT_TRUE(dumps.write(dir.path(), 0, text));
    EXPECT_EQ(pageDumpPath(dir.path(), 0), dir.filePath("html0.txt"));
    EXPECT_EQ(pageDump2Path(dir.path(), 0), dir.filePath("html20.txt"));
    EXPECT_EQ(readBytes(dir.filePath("html0.txt")),
              QByteArray("<p>caf\xc3\xa9</p>\r\n<a \r\nhref=\"a.htm\">a</a>\n<b>\r</b>\r\n"));
    EXPECT_EQ(readBytes(dir.filePath("html20.txt")), QByteArray("<p>caf\xc3\xa9</p><a href=\"a.htm\">a</a><b></b>\r\n"));

    // A shorter page leaves nothing of the longer one behind.
    ASSERT_TRUE(dumps.write(dir.path(), 0, "x\r\n"));
    // The first dump of x plus CR LF ends with two line ends, the page's own and the appended one;
    // the second dump drops the page's own, leaving one.
    EXPECT_EQ(readBytes(dir.filePath("html0.txt")), QByteArray("x\r\n\r\n"));
    EXPECT_EQ(readBytes(dir.filePath("html20.txt")), QByteArray("x\r\n"));
    // An empty page still leaves a lone CR LF in the second dump.
    ASSERT_TRUE(dumps.write(dir.path(), 0, ""));
    EXPECT_EQ(readBytes(dir.filePath("html20.txt")), QByteArray("\r\n"));

    // Index 3 writes html3.txt, separate from the files of slot 0.
    ASSERT_TRUE(dumps.write(dir.path(), 3, "y"));
    EXPECT_EQ(readBytes(dir.filePath("html3.txt")), QByteArray("y\r\n"));
    dumps.close();
    // After close, writing into a folder that does not exist returns false.
    EXPECT_FALSE(dumps.write(dir.filePath("missing/folder"), 0, "x"));
}

// dumpLines takes CR LF, a lone LF and a lone CR each as one line end, and a trailing end gives a
// final empty line; LF followed by CR LF counts as two ends, so a, an empty line and b come out.
TEST(PageText, DumpLinesFollowTheDumpFile)
{
    struct Row {
        QString text;
        QStringList lines;
    } rows[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a", ""}},
        {"a\n", {"a", ""}},
        {"a\r", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\r\nhref=x", {"", "href=x"}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(dumpLines(r.text), r.lines) << r.text.toStdString();

    // Read back from the written dump, line ends CR LF: the same lines.
    QTemporaryDir dir;
    const QString text = normalizeHrefs("<html>\r\n<a href=\"a.htm\">a</a> <a href=b.htm>b</a>\r\n</html>");
    PageDumps dumps;
    ASSERT_TRUE(dumps.write(dir.path(), 0, text));
    QByteArray file = readBytes(dir.filePath("html0.txt"));
    ASSERT_TRUE(file.endsWith("\r\n"));
    // Chopping the appended CR LF is needed: without it split would add a trailing empty line that
    // dumpLines does not produce for this text, which ends without a line end.
    file.chop(2);
    EXPECT_EQ(dumpLines(text), QString::fromUtf8(file).split("\r\n"));

    // DumpLineReader hands out lines one at a time as views; once past the last line, next keeps
    // returning an empty view.
    DumpLineReader reader(QStringLiteral("x"));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next().toString(), "x");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.next().isEmpty());
}

// A marker is a 301 or 302 status text or a Document Moved or Object Moved title; 303 does not
// count, and Object moved without a title tag is not a marker, though inside one it is in any
// case, as the redirect-target rows show.
TEST(PageText, RedirectMarkersAndStatuses)
{
    EXPECT_TRUE(isRedirectMarker(u"<h1>302 found</h1>"));
    EXPECT_TRUE(isRedirectMarker(u"HTTP/1.1 301 Moved Permanently"));
    EXPECT_TRUE(isRedirectMarker(u"<TITLE>Document Moved</TITLE>"));
    EXPECT_TRUE(isRedirectMarker(u"<title>Object Moved</title>"));
    EXPECT_FALSE(isRedirectMarker(u"303 See Other"));
    EXPECT_FALSE(isRedirectMarker(u"Object moved"));

    // isRedirectStatus needs both one of 301, 302, 303, 307 and 308 and a Location that is not
    // blank; whitespace alone counts as blank, and 304 and 305 are never redirects.
    for (int status : {301, 302, 303, 307, 308}) {
        EXPECT_TRUE(isRedirectStatus(status, "http://x/")) << status;
        EXPECT_FALSE(isRedirectStatus(status, "  ")) << status;
    }
    for (int status : {0, 200, 304, 305, 404})
        EXPECT_FALSE(isRedirectStatus(status, "http://x/")) << status;
}

// responseStatus reads the code after an HTTP/ version prefix in any case; the code must be
// exactly three digits, so 3020 or letters give 0, as does text with no status line.
TEST(PageText, ResponseStatusAndLocation)
{
    EXPECT_EQ(responseStatus(u"HTTP/1.1 302 Found\r\nLocation: /new.htm\r\n\r\n"), 302);
    EXPECT_EQ(responseStatus(u"HTTP/1.0 200 OK\r\n"), 200);
    EXPECT_EQ(responseStatus(u"HTTP/1.1 404\r\n"), 404);
    EXPECT_EQ(responseStatus(u"http/1.1 301 Moved"), 301);
    EXPECT_EQ(responseStatus(u"HTTP/1.1 3020 x\r\n"), 0);
    EXPECT_EQ(responseStatus(u"HTTP/1.1 abc\r\n"), 0);
    EXPECT_EQ(responseStatus(u"<html>"), 0);
    EXPECT_EQ(responseStatus(u""), 0);

    // responseLocation looks only at headers after the status line, matches the Location name in
    // any case and trims the value; Content-Location is a different header and gives nothing.
    EXPECT_EQ(responseLocation(u"HTTP/1.1 302 Found\r\nServer: x\r\nlocation:   http://x/y \r\n\r\n"), "http://x/y");
    EXPECT_EQ(responseLocation(u"HTTP/1.1 302 Found\r\nContent-Location: /a\r\n\r\n"), "");
    EXPECT_EQ(responseLocation(u"Location: /a\r\n"), "");  // that is the status line
    EXPECT_EQ(responseLocation(u""), "");
}

// Each row gives an href line and what hrefValue extracts, or nullopt when there is no usable
// link; a quoted value ends at its quote or a space, an unquoted one at a space or >, and
// javascript:, mailto: and even a path containing mailto give nothing.
TEST(PageText, ValueExtraction)
{
    struct Row {
        QString line;
        std::optional<QString> value;
    } rows[] = {
        {"href=\"http://www.main.example/\">Main</a>", "http://www.main.example/"},
        {"href='page.htm'>x</a>", "page.htm"},
        {"href=page.htm>x</a>", "page.htm"},
        {"href=page.htm class=x>", "page.htm"},
        {"href=\"page.htm\"", "page.htm"},
        {"href=page.htm", "page.htm"},
        {"xx HREF=\"Up.htm\" title='a'>", "Up.htm"},
        {"href=\"a b.htm\">", "a"},
        {"href=   page.htm   >", "page.htm"},
        {"href=\"#top\">", "#top"},
        {"href=\"file://c/x.htm\">", "file://c/x.htm"},
        {"href=\"\">", std::nullopt},
        {"href=''>", std::nullopt},
        {"href=>", std::nullopt},
        {"href=", std::nullopt},
        {"<a name=x>", std::nullopt},
        {"", std::nullopt},
        {"href=\"javascript:void(0)\">", std::nullopt},
        {"href=\"JavaScript:go()\">", std::nullopt},
        {"href=\"mailto:me@main.example\">", std::nullopt},
        {"href=\"/tools/mailtools.htm\">", std::nullopt},
        // Spaces before the quote are not removed: the value is then empty.
        {"href=" + QString(4, ' ') + "\"http://www.main.example/\">", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(hrefValue(r.line), r.value) << r.line.toStdString();
}

// With the test on, a value passes when it ends in /, when its extension before any query is a
// listed type (case ignored), or when it has a query but no extension; a.cgi with a query, a bare
// host, image.gif and the empty value fail, as does any value when the list is empty or holds only
// an empty type.
TEST(PageText, PageTest)
{
    const QStringList types{".htm", ".php", ".asp"};
    struct Row {
        QString value;
        bool page;
    } rows[] = {
        {"dir/", true},           {"www.main.example/", true}, {"list?id=3", true},
        {"a.cgi?id=3", false},    {"Page.HTML", true},         {"shop.PHP?x=1", true},
        {"www.main.example", false}, {"image.gif", false},     {"", false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(isPageValue(r.value, true, types), r.page) << r.value.toStdString();
        // With the test off every value counts as a page, even the empty one.
        EXPECT_TRUE(isPageValue(r.value, false, types)) << r.value.toStdString();
    }
    EXPECT_FALSE(isPageValue("x.htm", true, {}));
    EXPECT_FALSE(isPageValue("x.htm", true, {""}));
}

// Each row runs one line through examineLine on the partner page: same-site page links are
// resolved and queued, links to the main site get Direct Link and are not queued, and other links
// are returned but neither queued nor marked. Page values lose their http or https scheme, while
// non-page values keep the text as extracted.
TEST(PageText, ExamineLine)
{
    const LinkContext c = partnerPage();
    struct Row {
        QString line;
        LineResult expected;
    } rows[] = {
        {"href=\"page.htm\">", {"www.partner.example/links/page.htm", "www.partner.example/links/page.htm", false, ""}},
        {"href=\"/Top/\">", {"www.partner.example/Top/", "www.partner.example/Top/", false, ""}},
        {"href=\"http://www.main.example/\">", {"www.main.example/", "", false, "Direct Link"}},
        {"href=\"HTTP://WWW.MAIN.EXAMPLE/x.php\">", {"WWW.MAIN.EXAMPLE/x.php", "", false, "Direct Link"}},
        // Not a page: recorded as extracted, when direct.
        {"href=\"http://www.main.example\">", {"http://www.main.example", "", false, "Direct Link"}},
        {"href=\"http://www.other.example\">", {"http://www.other.example", "", false, ""}},
        {"href=\"image.gif\">", {"image.gif", "", false, ""}},
        // A page link with a fragment is dropped, even to the main site.
        {"href=\"http://www.main.example/index.htm#top\">", {"http://www.main.example/index.htm#top", "", false, ""}},
        {"href=\"http://www.main.example/#top\">", {"http://www.main.example/#top", "", false, "Direct Link"}},
        {"href=\"file://x/a.htm\">", {"file://x/a.htm", "", false, ""}},
        {"href=\"unsaved:///a.htm\">", {"unsaved:///a.htm", "", false, ""}},
        {"href=\"https://www.other.example/\">", {"www.other.example/", "", false, ""}},
        {"href=\"mailto:x@main.example\">", {}},
        {"<p>no link</p>", {}},
        {"href=" + QString(40, ' ') + "\"http://www.main.example/\">", {"", "", false, ""}},
    };
    for (const Row &r : rows) {
        const LineResult got = examineLine(r.line, c);
        EXPECT_EQ(got.value, r.expected.value) << r.line.toStdString() << " -> " << show(got);
        EXPECT_EQ(got.queueUrl, r.expected.queueUrl) << r.line.toStdString() << " -> " << show(got);
        EXPECT_EQ(got.ruleProblem, r.expected.ruleProblem) << r.line.toStdString();
        EXPECT_EQ(got.status, r.expected.status) << r.line.toStdString() << " -> " << show(got);
    }
}

// With a subdomain as main site, a page link to its parent domain gets Domain Link, a non-page
// link to it gets nothing, and a link naming the main site itself is a Direct Link even when it is
// not a page.
TEST(PageText, DomainLinksComeOnlyFromPages)
{
    LinkContext c = partnerPage();
    c.mainSite = QStringLiteral("shop.main.example");
    EXPECT_EQ(examineLine(u"href=\"http://www.main.example/a.htm\">", c).status, "Domain Link");
    EXPECT_EQ(examineLine(u"href=\"http://www.main.example\">", c).status, "");
    EXPECT_EQ(examineLine(u"href=\"http://www.shop.main.example\">", c).status, "Direct Link");
    // Exact comparison of the two labels.
    EXPECT_EQ(examineLine(u"href=\"http://WWW.MAIN.EXAMPLE/a.htm\">", c).status, "");
}

// Two ExcludeString rules reject values containing page or main; a rejected link sets ruleProblem,
// is not queued and is written to rules.log in the rule log folder.
TEST(PageText, ExamineLineWithRules)
{
    QTemporaryDir dir;
    LinkContext c = partnerPage();
    c.rules = {Rule{"Global", "Global", "ExcludeString", "page"}, Rule{"Global", "Global", "ExcludeString", "main"}};
    c.ruleLog = RuleLog{true, dir.path()};
    int lookups = 0;
    c.siteKnown = [&](QString &) {
        ++lookups;
        return false;
    };

    LineResult r = examineLine(u"href=\"page.htm\">", c);
    EXPECT_TRUE(r.ruleProblem);
    EXPECT_EQ(r.queueUrl, "");
    EXPECT_EQ(r.status, "");

    // A rejected page to the main site is still recorded as a direct link.
    r = examineLine(u"href=\"http://www.main.example/a.htm\">", c);
    EXPECT_TRUE(r.ruleProblem);
    EXPECT_EQ(r.status, "Direct Link");
    // siteKnown has not run for either rejected link, so the rules are applied before the seen
    // lookup and rejected links cost no lookup.
    EXPECT_EQ(lookups, 0);

    r = examineLine(u"href=\"other.htm\">", c);
    EXPECT_FALSE(r.ruleProblem);
    EXPECT_EQ(r.queueUrl, "www.partner.example/links/other.htm");
    // Only the accepted link reaches siteKnown, exactly once.
    EXPECT_EQ(lookups, 1);

    // Each rejection appends the URL, the rule type and the rule value, each ending in CR LF,
    // followed by two more CR LF pairs.
    EXPECT_EQ(readBytes(dir.filePath("rules.log")),
              QByteArray("Excluded Site: www.partner.example/links/page.htm\r\nRule Type: ExcludeString\r\n"
                         "Rule Value: page\r\n\r\n\r\n"
                         "Excluded Site: www.main.example/a.htm\r\nRule Type: ExcludeString\r\n"
                         "Rule Value: main\r\n\r\n\r\n"));
}

// siteKnown may rewrite the URL it is given, and examineLine then uses the rewritten form as both
// value and queue address; foundOnKnown decides whether a main-site link still needs its Direct
// Link row.
TEST(PageText, ExamineLineUsesTheSeenPageLookups)
{
    LinkContext c = partnerPage();
    QSet<QString> seen{"partner.example/links/old.htm"};
    // Reduces like the seen-page lookup does, then answers from the set.
    c.siteKnown = [&](QString &url) {
        url.remove("www.");
        return seen.contains(url.toLower());
    };
    bool pageRecorded = false;
    c.foundOnKnown = [&] { return pageRecorded; };

    LineResult r = examineLine(u"href=\"new.htm\">", c);
    EXPECT_EQ(r.queueUrl, "partner.example/links/new.htm");
    EXPECT_EQ(r.value, "partner.example/links/new.htm");
    // OLD.htm reduces to the seen entry once lowercased, so it is not queued again.
    EXPECT_EQ(examineLine(u"href=\"OLD.htm\">", c).queueUrl, "");
    // Not of this site: not queued.
    EXPECT_EQ(examineLine(u"href=\"http://www.other.example/x.htm\">", c).queueUrl, "");

    EXPECT_EQ(examineLine(u"href=\"http://www.main.example/\">", c).status, "Direct Link");
    // Once the page counts as recorded, a further main-site link reports no status, so the same
    // page does not get a second row.
    pageRecorded = true;
    EXPECT_EQ(examineLine(u"href=\"http://www.main.example/\">", c).status, "");
    // Queueing does not depend on the page's rows.
    EXPECT_EQ(examineLine(u"href=\"more.htm\">", c).queueUrl, "partner.example/links/more.htm");
}

TEST(PageText, ExamineLineWithoutTheFileTypeTest)
{
    LinkContext c = partnerPage();
    // With the file-type test off, a bare main-site host is treated as a page: it gets a trailing
    // slash and a Direct Link, and image.gif is resolved and queued.
    c.useFileTypes = false;
    LineResult r = examineLine(u"href=\"http://www.main.example\">", c);
    EXPECT_EQ(r.value, "www.main.example/");
    EXPECT_EQ(r.status, "Direct Link");
    EXPECT_EQ(examineLine(u"href=\"image.gif\">", c).queueUrl, "www.partner.example/links/image.gif");
    // An empty value resolves to the current directory.
    EXPECT_EQ(examineLine(QString("href=" + QString(40, ' ') + "\"x\">"), c).queueUrl,
              "www.partner.example/links/");
}

// Each row normalises a page, walks its lines up to the first redirect marker and asks
// redirectTarget for the address; a relative or scheme-less href is resolved against the current
// page, a full one is kept as written, and an href found wins over the Location value.
TEST(PageText, RedirectTargets)
{
    const LinkContext c = partnerPage();
    struct Row {
        QString page, location, target;
    } rows[] = {
        // The address on the first "href=" line from the marker on.
        {"<title>302 Found</title>\r\n<p>The document has moved <a href=\"http://www.partner.example/new.htm\">here</a>",
         "", "http://www.partner.example/new.htm"},
        {"<h1>302 Found</h1><a href='/moved/Here.ht'>here</a>", "http://ignored/", "www.partner.example/moved/Here.htm"},
        {"<title>Object moved</title>\n<a HREF=next.htm>here</a>", "", "www.partner.example/links/next.htm"},
        // The marker line itself counts.
        {"<a href=\"old.htm\"><title>Document Moved</title>\n<a href=next.htm>", "", "www.partner.example/links/old.htm"},
        {"302 Found<a href=\"https://secure.example/x\">", "", "https://secure.example/x"},
        // An empty address: the page itself.
        {"302 Found <a href=\"\">here</a>", "", "www.partner.example/links/index.htm"},
        // No "href=" line: the Location header, resolved when it has no scheme.
        {"<h1>302 Found</h1>", "http://www.partner.example/b.htm", "http://www.partner.example/b.htm"},
        {"<h1>302 Found</h1>", "/b.htm", "www.partner.example/b.htm"},
        {"<h1>302 Found</h1>\n<p>gone</p>", "", ""},
    };
    for (const Row &r : rows) {
        DumpLineReader reader(normalizeHrefs(r.page));
        // The sentinel tells a page with no marker apart from one whose target came back empty.
        QString target = "<no marker>";
        while (!reader.atEnd()) {
            const QStringView line = reader.next();
            if (isRedirectMarker(line)) {
                target = redirectTarget(line, reader, r.location, c);
                break;
            }
        }
        EXPECT_EQ(target, r.target) << r.page.toStdString();
        // An empty target means redirectTarget read on to the end of the page looking for an href
        // line.
        if (target.isEmpty())
            EXPECT_TRUE(reader.atEnd());
    }
}

// The loop the window runs over a page, without the window.
TEST(PageText, AWholePage)
{
    LinkContext c = partnerPage();
    QStringList queue;
    QStringList rows;
    // The queue doubles as the seen set, compared ignoring case, so the repeated page2.htm link is
    // queued once.
    c.siteKnown = [&](QString &url) { return queue.contains(url, Qt::CaseInsensitive); };
    // Any recorded row counts as the page being found already, so only the first main-site link
    // gives a row.
    c.foundOnKnown = [&] { return !rows.isEmpty(); };

    const QString page = "<html><head><title>Links</title></head>\n<body>\n"
                         "<a href=\"page2.htm\">next</a> <a HREF='page2.htm'>again</a>\n"
                         "<a href=http://www.partner.example/about.php>about</a>\n"
                         "<a href=\"http://www.main.example/\">Main</a> and <a href='http://main.example/x.htm'>x</a>\n"
                         "<a href=\"mailto:me@partner.example\">mail</a>\n"
                         "<a href=\"../up/\">up</a></body></html>\n";
    DumpLineReader reader(normalizeHrefs(page));
    int lines = 0;
    while (!reader.atEnd()) {
        const LineResult r = examineLine(reader.next(), c);
        ++lines;
        if (!r.queueUrl.isEmpty())
            queue << r.queueUrl;
        if (!r.status.isEmpty())
            rows << r.status + " " + r.value;
    }
    // page2 appears once, about.php is an absolute link on the same site, and ../up/ is resolved
    // against the links directory; the mailto and main-site links are not queued.
    EXPECT_EQ(queue, QStringList({"www.partner.example/links/page2.htm", "www.partner.example/about.php",
                                  "www.partner.example/up/"}));
    // The second link to the main site finds the page already recorded.
    EXPECT_EQ(rows, QStringList({"Direct Link www.main.example/"}));
    // Seven LFs in the page and one CR LF inserted before each of the seven href attributes give
    // fourteen line ends, hence fifteen lines including the empty one after the final LF.
    EXPECT_EQ(lines, 15);
}

// 100500 links repeat 100000 distinct names, so the last 500 must be caught by siteKnown; the set
// stores lowercased addresses, matching the lowercased lookup.
TEST(PageText, AHundredThousandSameSiteLinks)
{
    LinkContext c = partnerPage();
    QSet<QString> seen;
    c.siteKnown = [&](QString &url) { return seen.contains(url.toLower()); };
    QString page;
    const int count = 100500;
    // Each generated link line is under 40 characters, so reserving 40 per link avoids regrowing
    // the string while it is built.
    page.reserve(count * 40);
    for (int i = 0; i < count; ++i)
        page += QStringLiteral("<a href=\"p%1.htm\">p</a>\n").arg(i % 100000);
    DumpLineReader reader(normalizeHrefs(page));
    qsizetype queued = 0;
    while (!reader.atEnd()) {
        const LineResult r = examineLine(reader.next(), c);
        if (!r.queueUrl.isEmpty()) {
            seen.insert(r.queueUrl.toLower());
            ++queued;
        }
    }
    EXPECT_EQ(queued, 100000);
}
