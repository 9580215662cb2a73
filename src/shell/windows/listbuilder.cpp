/*
 * List builder window: Form_Load resets its counters and queues startSearch, which empties the
 * web-site list and then fetches result page after result page, adding each new domain through
 * parseResults. endSearch then starts a scan when enough domains were found, or sets the main
 * window's status panels and either goes on to the next search or closes. m_finished, set by
 * closing or ending, is the flag each step checks after giving way to the event loop.
 */
#include "shell/windows/listbuilder.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/listview.h"
#include "platform/services.h"
#include "platform/urlfetch.h"
#include "scanner/scanner.h"
#include "shell/windowregistry.h"
#include "shell/windows/mainwindowlink.h"
#include "shell/windows/modeless.h"
#include "workspace/context.h"
#include "workspace/database.h"
#include "workspace/project.h"
#include "workspace/services.h"

namespace tarnwick {

Form3::Form3(AppContext &ctx, WindowRegistry &windows, Project &project, Scanner &scanner, MainWindowLink &link,
             QWidget *owner)
    : QWidget(owner, kOwnedWindow)
    , m_ctx(ctx)
    , m_windows(windows)
    , m_project(&project)
    , m_scanner(&scanner)
    , m_link(link)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("List Builder - Finding matching websites..."));
    auto *layout = new QVBoxLayout(this);
    Text1 = new QLineEdit(QStringLiteral("Status"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("This shows the number of unique .com, .org and .net domain names found."));
    Text1->setReadOnly(true);
    Text1->setAccessibleName(QStringLiteral("Search status"));  // no label: its text is the status
    layout->addWidget(Text1);
    setMinimumWidth(380);
}

Form3::~Form3() = default;

void Form3::Form_Load(const ListBuilderQuery &query)
{
    m_finished = false;
    m_total = 0;
    m_seen.clear();
    m_query = listbuilder::searchQuery(query.words);
    m_target = listbuilder::searchTarget(query.resultSize);
    m_engine = listbuilder::searchEngine(query.searchType);
    m_position = listbuilder::kFirstPosition;
    // A zero timer makes the search start only after Form_Load has returned and the event loop
    // runs.
    QTimer::singleShot(0, this, [this] { startSearch(); });
}

void Form3::closeEvent(QCloseEvent *event)
{
    // A search under way lets go at its next step.
    m_finished = true;
    QWidget::closeEvent(event);
}

void Form3::startSearch()
{
    if (m_finished)
        return;
    // With no project or the main window unloaded there is nothing to fill, so the search ends
    // without a message.
    if (!m_project || m_windows.mainWindowUnloaded) {
        m_finished = true;
        close();
        return;
    }
    if (m_ctx.bScanning) {
        // Emptying the lists under a running scan would pull its queue away.
        m_finished = true;
        m_ctx.dialogs().msgBox(this, QStringLiteral("The list builder cannot start while a scan is running."),
                               platform::vbOKOnly | platform::vbExclamation);
        close();
        return;
    }
    QString error;
    if (!clearWebsites(*m_project, &error)) {
        m_finished = true;
        m_ctx.dialogs().msgBox(this, QStringLiteral("The web-site list could not be emptied.\r\n") + error,
                               platform::vbOKOnly | platform::vbExclamation);
        close();
        return;
    }

    // Each turn fetches the page at m_position, adds its new domains, then checks in order: window
    // gone, fetch failed, enough results; otherwise it moves on. Parsing comes before the error
    // check, so whatever arrived of a failed page still counts.
    const QPointer<Form3> self(this);
    for (;;) {
        const QString url = listbuilder::resultPageUrl(engines, m_engine, m_query, m_position);
        QString error;
        const QString html = fetchResultPage(url, error);
        // The window was closed meanwhile (and may be gone): nothing more to do.
        if (!self || m_finished)
            return;
        if (!parseResults(html))
            return;
        // A page that could not be fetched ends the search, which says why.
        if (!error.isEmpty()) {
            endSearch(fetchFailedText(url, error));
            return;
        }
        if (listbuilder::searchEnds(m_total, m_target, m_pageCount)) {
            endSearch(QString());
            return;
        }
        m_position = listbuilder::nextPosition(m_engine, m_position);
    }
}

QString Form3::fetchResultPage(const QString &url, QString &error)
{
    platform::FetchOptions options = m_ctx.fetchOptions;
    AppContext &ctx = m_ctx;
    const QPointer<Form3> self(this);
    // The yield captures only the context, not this window, so it never reaches through a window
    // that may be deleted during a yield.
    options.yield = [&ctx] { ctx.yieldToEventLoop(); };
    // Closing the window ends the fetch.
    options.cancelled = [self] { return !self || self->m_finished; };
    platform::FetchResult page = platform::fetchUrl(url, options);
    error = page.ok ? QString() : page.error;
    return platform::decodeText(page.body);
}

bool Form3::parseResults(const QString &html)
{
    const QPointer<Form3> self(this);
    // Only this page's new domains count here; searchEnds weighs them with the total.
    m_pageCount = 0;
    const QStringList found = listbuilder::resultDomains(html, engines, m_seen);
    for (QString domain : found) {
        addWebsite(m_ctx, domain);
        addStat(m_ctx, Stat::PageFound);
        ++m_total;
        ++m_pageCount;
        Text1->setText(QStringLiteral("Extracted %1 unique results.").arg(m_total));
        // Giving way after each domain keeps the window responsive but lets it be closed, so the
        // check stops before m_total or the window is touched again.
        m_ctx.yieldToEventLoop();
        if (!self || m_finished)
            return false;
    }
    Text1->setText(QStringLiteral("Extracted %1 unique results.").arg(m_total));
    return true;
}

void Form3::endSearch(const QString &failure)
{
    const QPointer<Form3> self(this);
    // Set first so any step still running on this window stops at its next check.
    m_finished = true;
    m_seen.clear();
    Text1->setText(QStringLiteral("Finished! Extracted %1 results.").arg(m_total));
    hide();

    if (!m_project || !m_scanner || m_windows.mainWindowUnloaded) {
        close();
        return;
    }
    if (m_total >= listbuilder::kEnoughToScan) {
        // A scan the user started meanwhile is not started twice.
        if (!m_ctx.bScanning)
            m_scanner->cmdDoSearch_Click();
        // The window may have gone while the scan was started, so it is closed only if it still
        // exists.
        if (self)
            close();
        return;
    }
    m_link.setPanelText(1, failure.isEmpty() ? QStringLiteral("Stopped") : failure);
    m_link.setPanelText(2, QStringLiteral("Not enough results"));
    const platform::ListView *sites = m_project->List1(m_project->iCurrentMain);
    // Two or more sites in the current main site's list lead to another search; fewer end with the
    // advice to add search terms.
    if (sites && sites->count() >= 2) {
        // The builder stays loaded, hidden.
        m_link.setPanelText(3, QStringLiteral("Trying next search"));
        m_ctx.yieldToEventLoop();
        onNextSearch();
        return;
    }
    m_link.setPanelText(3, QStringLiteral("Add more search terms"));
    m_ctx.yieldToEventLoop();
    if (self)
        close();
}

Form3 *openListBuilder(AppContext &ctx, WindowRegistry &windows, Project &project, Scanner &scanner,
                       MainWindowLink &link, QWidget *owner, const ListBuilderQuery &query)
{
    return openModeless<Form3>(
        windows.Form3, [&] { return new Form3(ctx, windows, project, scanner, link, owner); }, query);
}

} // namespace tarnwick
