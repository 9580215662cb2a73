// The site and rule editors.

#include "shell/windows/siteeditors.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include "platform/listbox.h"
#include "platform/listview.h"
#include "shell/mainwindow/layout.h"
#include "shell/skin/skin.h"
#include "shell/windowregistry.h"
#include "shell/windows/controls.h"
#include "shell/windows/modeless.h"
#include "widgets/reportview.h"
#include "workspace/context.h"
#include "workspace/project.h"

namespace tarnwick {

namespace {

// Tooltip text shared by the site box of the linking-site editor and that of the main-site editor.
const QString kSiteHint = QStringLiteral("Enter the URL of the website/page you want to search for links.");
const QString kLinkTextHint = QStringLiteral(
    "Optional - Enter the link text you would to use for this site in your generated HTML pages.");

// Each caption's index is also its rule-type index: the button's id, and the position
// Command1_Click looks up in kRuleTypes. Even indexes are "Limit" rules and odd ones are "Exclude"
// rules, so the loop lays them out as two columns.
const char *const kRuleCaptions[6] = {
    "Limit to directories with this name:",   "Exclude Directories with this name:",
    "Limit to URLs that contain this string:", "Exclude URLs that contain this string:",
    "Limit to URLs in this directory root:",   "Exclude URLs in this directory root:",
};

} // namespace

// ---- The shared part ----

RuleEditorWindow::RuleEditorWindow(AppContext &ctx, WindowRegistry &windows, Project &project, QWidget *owner,
                                   const QString &caption, const QString &heading, const QString &explanation)
    : QWidget(owner, kOwnedWindow)
    , m_ctx(ctx)
    , m_windows(windows)
    , m_project(&project)
{
    // Cancel, OK and a vanished entry all end in close(), which then deletes the window together
    // with its working rules and its m_edit.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    auto *layout = new QVBoxLayout(this);
    // The grid stays empty here; the subclass constructors fill it through addField, so the site
    // boxes sit above the rule heading.
    m_fields = new QGridLayout;
    layout->addLayout(m_fields);

    lblRules = makeLabel(heading, QStringLiteral("lblRules"), this);
    layout->addWidget(lblRules);
    // With an empty explanation lblExplain stays null, as it does in Form2.
    if (!explanation.isEmpty()) {
        lblExplain = makeLabel(explanation, QStringLiteral("lblExplain"), this);
        layout->addWidget(lblExplain);
    }

    m_rules = new platform::ListView(this);
    m_rules->setColumnHeaders({QStringLiteral("Main Site"), QStringLiteral("Linking Site"),
                               QStringLiteral("Rule Type"), QStringLiteral("Rule Value")});
    // The ReportView displays the rows held in m_rules, and the heading's buddy points at it so
    // the heading's shortcut focuses the list.
    ListView1 = new platform::ReportView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setListView(m_rules);
    lblRules->setBuddy(ListView1);
    ListView1->setMinimumSize(520, 140);
    layout->addWidget(ListView1, 1);
    // The columns share the list's width whenever it changes.
    ListView1->viewport()->installEventFilter(this);

    auto *types = new QGridLayout;
    auto *group = new QButtonGroup(this);
    // The button group makes the six choices exclusive, and each button's id is its index. Row i /
    // 2 and column i % 2 place index 3, for example, at row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(kRuleCaptions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        group->addButton(Option1[i], i);
        types->addWidget(Option1[i], i / 2, i % 2);
    }
    layout->addLayout(types);

    auto *value = new QHBoxLayout;
    QLabel *lblValue = makeLabel(QStringLiteral("Value:"), QStringLiteral("lblValue"), this);
    value->addWidget(lblValue);
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    nameByLabel(Text6, lblValue);
    value->addWidget(Text6, 1);
    Command1 = makeButton(QStringLiteral("Add Rule"), QString(), QStringLiteral("Command1"), this);
    Command2 = makeButton(QStringLiteral("Delete Rule"), QString(), QStringLiteral("Command2"), this);
    value->addWidget(Command1);
    value->addWidget(Command2);
    layout->addLayout(value);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command3 = makeButton(QStringLiteral("Cancel"), QString(), QStringLiteral("Command3"), this);
    cmdSave = makeButton(QStringLiteral("OK"), QString(), QStringLiteral("cmdSave"), this);
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    buttons->addWidget(Command3);
    buttons->addWidget(cmdSave);
    layout->addLayout(buttons);

    // Enter in a box never presses a button by itself: each box says what
    // its Enter does.
    for (QPushButton *b : {Command1, Command2, Command3, cmdSave})
        b->setAutoDefault(false);

    // The buttons call the same slots that the Enter handlers and callers outside the window use,
    // so each action has one code path.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Enter in the value box goes through the key handler with code 13, which adds the rule.
    connect(Text6, &QLineEdit::returnPressed, this, [this] { Text6_KeyPress(13); });
}

// Each call puts a label and a box on a new row after those already added. The box joins
// m_fieldBoxes, which Form_Load uses to start the tab order.
QLineEdit *RuleEditorWindow::addField(const QString &name, const QString &label, const QString &hint)
{
    const int row = m_fields->rowCount();
    QLabel *caption = makeLabel(label, QStringLiteral("lbl") + name, this);
    m_fields->addWidget(caption, row, 0);
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setToolTip(hint);
    nameByLabel(box, caption);
    m_fields->addWidget(box, row, 1);
    m_fieldBoxes.append(box);
    return box;
}

// loadEntry runs first. When it fails, the method returns before any row, tab order or skin is
// applied, and the window is left unfilled.
bool RuleEditorWindow::Form_Load()
{
    QVector<RuleRow> loaded;
    if (!loadEntry(loaded))
        return false;
    for (const RuleRow &r : std::as_const(loaded))
        m_rules->add(r.mainSite, {r.remoteSite, r.ruleType, r.ruleValue});

    // The site's boxes come first, from the top down.
    QList<QWidget *> order(m_fieldBoxes.cbegin(), m_fieldBoxes.cend());
    order << ListView1;
    for (QRadioButton *option : Option1)
        order << option;
    order << Text6 << Command1 << Command2 << Command3 << cmdSave;
    // Chains each widget to the one after it, giving one tab path down the window.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    order.first()->setFocus();
    skinWindow(m_ctx, m_windows, this);
    return true;
}

void RuleEditorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the list has its size.
    if (m_columnsFitted)
        return;
    // The flag is set before the resize below, so the viewport Resize event that the resize brings
    // is already refitted by eventFilter.
    m_columnsFitted = true;
    // The window opens wide enough for the columns, as far as the screen
    // allows; a scroll bar may come and take its width.
    int wanted = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
    for (int w : wantedColumnWidths())
        wanted += w;
    const int missing = wanted - ListView1->viewport()->width();
    if (missing > 0) {
        constexpr int kFrame = 32;  // the desktop's frame around the window
        const int most = screen()->availableGeometry().width() - kFrame;
        // The outer max means the window never shrinks, and the inner min caps its width at the
        // available screen width minus the frame.
        resize(std::max(width(), std::min(width() + missing, most)), height());
    }
    fitRuleColumns();
}

bool RuleEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Before the first show the flag is false and resizes are ignored. After it, every viewport
    // resize refits the columns.
    if (watched == ListView1->viewport() && event->type() == QEvent::Resize && m_columnsFitted)
        fitRuleColumns();
    return QWidget::eventFilter(watched, event);
}

// Builds the same item-view style option the list uses for its cells, so the width matches what a
// cell of that text needs.
int RuleEditorWindow::cellWidth(const QString &text) const
{
    // Measured as the list measures its cells.
    QStyleOptionViewItem option;
    option.initFrom(ListView1);
    option.font = ListView1->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.widget = ListView1;
    return ListView1->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), ListView1).width();
}

QList<int> RuleEditorWindow::wantedColumnWidths() const
{
    QList<int> wanted;
    for (int c = 0; c < ListView1->header()->count(); ++c)
        wanted << std::max(ListView1->header()->sectionSizeHint(c), ListView1->sizeHintForColumn(c));
    // With fewer than three columns the padding below would index past the list, so the raw hints
    // are returned.
    if (wanted.size() < 3)
        return wanted;
    // Widens the site columns for the sites a new rule would get, and the type column for the
    // longest rule type, so rules added later need no wider columns there. The value column is not
    // padded.
    const RuleScope scope = scopeOfNewRule();
    wanted[0] = std::max(wanted[0], cellWidth(scope.mainSite));
    wanted[1] = std::max(wanted[1], cellWidth(scope.remoteSite));
    for (const QString &type : kRuleTypes)
        wanted[2] = std::max(wanted[2], cellWidth(type));
    return wanted;
}

void RuleEditorWindow::fitRuleColumns()
{
    // The columns show their values whole as far as the list allows.
    const QList<int> widths = layout::fitColumnWidths(wantedColumnWidths(), ListView1->viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        ListView1->setColumnWidth(c, widths[c]);
}

void RuleEditorWindow::Command1_Click()
{
    const QString value = Text6->text();
    // The checks run in order: a usable value, no "|" in it, and then a chosen type. The first one
    // that fails shows its message and stops, leaving the box as typed.
    if (!isRuleValue(value)) {
        m_ctx.dialogs().msgBox(this, QStringLiteral("Please enter a rule to add."), platform::vbOKOnly,
                               QStringLiteral("Error"));
        return;
    }
    // The project file separates a rule's fields with it.
    if (value.contains(QLatin1Char('|'))) {
        m_ctx.dialogs().msgBox(this,
                               QStringLiteral("A rule value cannot contain \"|\". Please enter the value without it."),
                               platform::vbOKOnly, QStringLiteral("Error"));
        return;
    }
    int type = -1;
    // The group is exclusive, so at most one button is checked; the loop stops at it.
    for (int i = 0; i < 6 && type < 0; ++i) {
        if (Option1[i]->isChecked())
            type = i;
    }
    if (type < 0) {
        m_ctx.dialogs().msgBox(this, QStringLiteral("Please select a rule type before adding a rule."),
                               platform::vbOKOnly, m_ctx.appTitle);
        return;
    }
    const RuleScope scope = scopeOfNewRule();
    // The main site goes in the row's text column and the linking site, type and value go in its
    // sub-items, matching the column headers and workingRules.
    m_rules->add(scope.mainSite, {scope.remoteSite, kRuleTypes.at(type), value});
    // Before the first show, showEvent does the fitting, so the refit here is only needed
    // afterwards.
    if (m_columnsFitted)
        fitRuleColumns();
    Text6->clear();
    // Clearing the box and returning focus lets several rules be added in a row, pressing Enter
    // after each.
    Text6->setFocus();
}

void RuleEditorWindow::Command2_Click()
{
    // Rows are numbered from 1, so a row number below 1 removes nothing.
    const int row = m_rules->selectedRow();
    if (row > 0)
        m_rules->remove(row);
}

void RuleEditorWindow::Command3_Click()
{
    close();
}

QVector<RuleRow> RuleEditorWindow::workingRules() const
{
    QVector<RuleRow> rows;
    // Reads rows 1 through count, mapping the text column and sub-items 1 to 3 onto the four
    // RuleRow fields in column order.
    for (int r = 1; r <= m_rules->count(); ++r)
        rows.append(RuleRow{m_rules->text(r), m_rules->subItem(r, 1), m_rules->subItem(r, 2), m_rules->subItem(r, 3)});
    return rows;
}

void RuleEditorWindow::cmdSave_Click()
{
    // Only saveEntry writes to the project. Every result other than Saved leaves the window open
    // with its working copy, except Gone.
    switch (saveEntry(workingRules())) {
    case EditResult::Saved:
        close();
        break;
    case EditResult::EmptySite:
        m_ctx.dialogs().msgBox(this, emptySiteMessage(), platform::vbOKOnly);
        // siteBox is null in Form2b, so there the message is shown without moving focus.
        if (QLineEdit *box = siteBox())
            box->setFocus();
        break;
    case EditResult::TagWord:
        // The tag-word message is built from the site box's text, so it is shown only in editors
        // that have a site box.
        if (QLineEdit *box = siteBox()) {
            m_ctx.dialogs().msgBox(this, tagWordMessage(leadingTagWord(box->text())), platform::vbOKOnly);
            box->setFocus();
        }
        break;
    case EditResult::Gone:
        m_ctx.dialogs().msgBox(
            this,
            QStringLiteral("The entry you are editing is no longer in the project, so your changes were not saved."),
            platform::vbOKOnly | platform::vbExclamation);
        // The entry no longer exists, so the window closes and its unsaved changes are discarded.
        close();
        break;
    }
}

void RuleEditorWindow::Text6_KeyPress(int keyAscii)
{
    // Only code 13, Enter, acts; any other key code does nothing.
    if (keyAscii == 13)
        Command1_Click();
}

// ---- Linking-site editor ----

Form2::Form2(AppContext &ctx, WindowRegistry &windows, Project &project, QWidget *owner)
    : RuleEditorWindow(ctx, windows, project, owner, QStringLiteral("Edit an entry"),
                       QStringLiteral("Edit rules for this remote site:"), {})
{
    setObjectName(QStringLiteral("Form2"));
    // The order of these calls sets both the rows' top-to-bottom order and the start of the tab
    // order.
    Text1 = addField(QStringLiteral("Text1"), QStringLiteral("Website URL:"), kSiteHint);
    Text2 = addField(QStringLiteral("Text2"), QStringLiteral("Links expected:"),
                     QStringLiteral("Optional - Enter the number of links you expect to be on this site.  Default "
                                    "is 1."));
    Text3 = addField(QStringLiteral("Text3"), QStringLiteral("Link Page URL:"),
                     QStringLiteral("Optional - Enter the URL you would to use for this site in your generated HTML "
                                    "pages."));
    Text4 = addField(QStringLiteral("Text4"), QStringLiteral("Link Page Text:"), kLinkTextHint);
    Text5 = addField(QStringLiteral("Text5"), QStringLiteral("Description:"), kLinkTextHint);
    // Enter in the first four boxes confirms the whole edit.
    for (QLineEdit *box : {Text1, Text2, Text3, Text4})
        connect(box, &QLineEdit::returnPressed, this, [this] { cmdSave_Click(); });
}

// The edit object captures the entry at the project's current main-site and edit indexes. If it
// cannot, nothing is filled and Form_Load fails.
bool Form2::loadEntry(QVector<RuleRow> &rules)
{
    Project &project = *m_project;
    m_edit = std::make_unique<LinkingSiteEdit>(project, project.iCurrentMain, project.iEditIndex);
    if (!m_edit->captured())
        return false;
    const LinkingSiteRow &row = m_edit->loaded();
    Text1->setText(row.website);
    Text2->setText(row.expected);
    Text3->setText(row.htmlLink);
    Text4->setText(row.htmlName);
    Text5->setText(row.description);
    rules = m_edit->loadedRules();
    return true;
}

RuleScope Form2::scopeOfNewRule() const
{
    // The linking site is whatever Text1 holds now, edited or not, while the main site comes from
    // the captured entry.
    return {m_edit->mainSite(), Text1->text()};
}

EditResult Form2::saveEntry(const QVector<RuleRow> &working)
{
    // The five boxes are packed into the row in field order, together with the working rules.
    return m_edit->save(LinkingSiteRow{Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text()},
                        working);
}

QString Form2::emptySiteMessage() const
{
    return QStringLiteral("Please enter the Website URL first.");
}

// ---- Main-site editor ----

Form2a::Form2a(AppContext &ctx, WindowRegistry &windows, Project &project, QWidget *owner)
    : RuleEditorWindow(ctx, windows, project, owner, QStringLiteral("Edit an entry"),
                       QStringLiteral("Edit rules for this main site:"),
                       QStringLiteral("These rules will apply to all Linking Sites grouped with this Main Site"))
{
    setObjectName(QStringLiteral("Form2a"));
    Text1 = addField(QStringLiteral("Text1"), QStringLiteral("Main Site URL:"), kSiteHint);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { cmdSave_Click(); });
}

bool Form2a::loadEntry(QVector<RuleRow> &rules)
{
    Project &project = *m_project;
    // Only the edit index picks the main-site entry.
    m_edit = std::make_unique<MainSiteEdit>(project, project.iEditIndex);
    if (!m_edit->captured())
        return false;
    Text1->setText(m_edit->loaded());
    rules = m_edit->loadedRules();
    return true;
}

RuleScope Form2a::scopeOfNewRule() const
{
    // The main site is the text as loaded, not Text1's current text, and the linking-site column
    // is the global scope.
    return {m_edit->loaded(), kGlobalScope};
}

EditResult Form2a::saveEntry(const QVector<RuleRow> &working)
{
    return m_edit->save(Text1->text(), working);
}

QString Form2a::emptySiteMessage() const
{
    return QStringLiteral("Please enter the Main Site URL first.");
}

// ---- Global Rules Editor ----

Form2b::Form2b(AppContext &ctx, WindowRegistry &windows, Project &project, QWidget *owner)
    : RuleEditorWindow(ctx, windows, project, owner, QStringLiteral("Global Rules Editor"),
                       QStringLiteral("Edit Global Rules"),
                       QStringLiteral("These rules will apply globally to all sites"))
{
    setObjectName(QStringLiteral("Form2b"));
}

bool Form2b::loadEntry(QVector<RuleRow> &rules)
{
    // There is no entry to find, so loading always succeeds.
    m_edit = std::make_unique<GlobalRulesEdit>(*m_project);
    rules = m_edit->loadedRules();
    return true;
}

RuleScope Form2b::scopeOfNewRule() const
{
    return {kGlobalScope, kGlobalScope};
}

EditResult Form2b::saveEntry(const QVector<RuleRow> &working)
{
    return m_edit->save(working);
}

void openGlobalRulesEditor(AppContext &ctx, WindowRegistry &windows, Project &project, QWidget *owner)
{
    // The factory builds and fills a Form2b for the registry slot. Form_Load's result is not
    // checked because Form2b's loadEntry always succeeds.
    showSingleWindow(windows.Form2b, [&]() -> QWidget * {
        auto *w = new Form2b(ctx, windows, project, owner);
        w->Form_Load();
        return w;
    });
}

} // namespace tarnwick
