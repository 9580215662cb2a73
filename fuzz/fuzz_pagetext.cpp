// Pages of partner sites: notes, the "href=" normalisation, the lines, the
// link values and the examination of every line with rules in force.

#include "platform/services.h"
#include "scanner/pagetext.h"

// Each input is decoded as the program decodes a page, then passed through every page-text step in
// turn. Return values are ignored, so a run checks only that each step finishes on any bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = platform::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    tarnwick::pageStatusNotes(page, QStringLiteral("main.example"));
    // The line reader walks the normalised text, not the raw page, so the lines it gives come
    // after the href normalisation.
    const QString normalized = tarnwick::normalizeHrefs(page);

    tarnwick::LinkContext lc;
    lc.mainSite = QStringLiteral("main.example");
    lc.curUrl = QStringLiteral("partner.example/dir/page.htm");
    lc.curDir = QStringLiteral("partner.example/dir/");
    lc.sockHost = QStringLiteral("partner.example");
    lc.mainSiteText = QStringLiteral("http://www.main.example/");
    lc.linkingSiteRow = QStringLiteral("partner.example/links.htm");
    lc.fileTypes = {QStringLiteral(".htm"), QStringLiteral(".php")};
    // Both rules are Global in both scopes, one an exclusion and one a limit, so examineLine meets
    // a rule of each kind on every line.
    lc.rules = {{QStringLiteral("Global"), QStringLiteral("Global"), QStringLiteral("ExcludeDirectory"),
                 QStringLiteral("private")},
                {QStringLiteral("Global"), QStringLiteral("Global"), QStringLiteral("LimitString"),
                 QStringLiteral("partner")}};
    // The answer depends on the URL's length, so across inputs both known and unknown sites are
    // met.
    lc.siteKnown = [](QString &url) { return url.size() % 3 == 0; };
    lc.foundOnKnown = [] { return false; };

    tarnwick::DumpLineReader reader(normalized);
    // The cap of 100,000 lines bounds the time spent on any one input.
    for (int lines = 0; !reader.atEnd() && lines < 100000; ++lines) {
        const QStringView line = reader.next();
        // A redirect marker line goes to redirectTarget together with the reader and is not
        // examined as a link line.
        if (tarnwick::isRedirectMarker(line)) {
            tarnwick::redirectTarget(line, reader, QStringLiteral("/moved.htm"), lc);
            continue;
        }
        tarnwick::hrefValue(line);
        tarnwick::examineLine(line, lc);
    }
    return 0;
}
