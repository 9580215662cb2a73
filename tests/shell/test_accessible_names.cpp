// What a screen reader calls the controls and lists of the program's windows:
// each its own caption, never the title of its frame, and no two alike in
// one window.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/mainwindow/form1.h"
#include "shell/mainwindow/resultspanel.h"
#include "shell/mainwindow/statistics.h"
#include "shell/windows/form4.h"
#include "shell/windows/listbuilder.h"
#include "shell/windows/optionswindow.h"
#include "shell/windows/splash.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/sitetyping.h"
#include "support/windowcontrols.h"
#include "widgets/fixedrowview.h"
#include "widgets/reportview.h"
#include "workspace/project.h"

using namespace tarnwick;
using testsupport::area;
using testsupport::chooseMenuItem;
using testsupport::chooseTab;
using testsupport::click;
using testsupport::clickRow;
using testsupport::control;

namespace {

// Checks what the accessibility layer reports as the name of each control in the program's
// windows, first against a fixed table of expected names, then by walking the accessible tree of
// every open window. readControls recurses down from a window's interface. It keys each control by
// a path of object names and child indexes, and records the control's accessible name beside the
// caption a button shows. The second test opens every window through the main window's buttons and
// menus, and gathers the controls of all five main-window tabs into one map. It then requires each
// name to be non-blank, to differ from any caption shown on several buttons, and to belong to one
// control only.
struct Read {
    QString name;
    QString caption;  // what a button shows
};

// Each control shown in a window, by its place in the tree; the items and
// parts of a control are its own. A picture counts: unnamed, it is read out
// as nothing but "image".
void readControls(QAccessibleInterface *iface, const QString &path, QMap<QString, Read> &controls)
{
    // These roles end the descent: an interface with one of them is recorded as a control, and its
    // own children, such as list rows or tab parts, are never walked.
    static const QSet<QAccessible::Role> kControls = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::List,
        QAccessible::Table,      QAccessible::PageTab,      QAccessible::Graphic};
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // Hidden children are skipped, so controls on a tab that is not shown are left out unless
        // the caller shows that tab first, as the second test does.
        if (!child || child->state().invisible)
            continue;
        const QObject *object = child->object();
        // Object names can be empty or repeated, so the child index is appended and the parent's
        // path is prefixed. The key is therefore unique within one walk, and walking the same
        // window again rewrites the same keys instead of adding new ones.
        const QString at = path + u'/' + (object ? object->objectName() : QString()) + QString::number(i);
        // Only buttons get a caption; every other control records an empty one. Every ampersand,
        // the shortcut marker, is removed so the caption can be compared with the spoken name.
        const auto *button = qobject_cast<const QAbstractButton *>(object);
        if (kControls.contains(child->role()))
            controls[at] = {child->text(QAccessible::Name), button ? button->text().remove(u'&') : QString()};
        else
            readControls(child, at, controls);
    }
}

}  // namespace

TEST(AccessibleNames, ControlsAndListsAreReadOutByTheirOwnCaptions)
{
    testsupport::ShellProgram p;
    Form1 form{*p.ctx, p.windows};
    testsupport::typeMainSite(form, "mine.example");
    form.project().bProjectSaved = true;
    click(form, "cmdImport");
    // The click leaves the import window in the program's window registry, and the test takes it
    // from there.
    auto *import = qobject_cast<Form4 *>(p.windows.Form4.data());
    ASSERT_TRUE(import);
    click(form, "Command9");
    auto *options = qobject_cast<frmOptions *>(p.windows.frmOptions.data());
    ASSERT_TRUE(options);

    // Some expected names are read from the windows' own labels at run time, so the radio buttons
    // and the import result list must carry whatever their caption labels say. The link list's
    // name includes the main site typed above.
    const struct {
        QWidget *control;
        QString name;
    } cases[] = {
        {control<QPlainTextEdit>(form, "txtHTML1"), "HTML before the links:"},
        {control<QPlainTextEdit>(form, "txtHTML2"), "Generated links"},
        {control<QPlainTextEdit>(form, "txtHTML3"), "HTML after the links:"},
        {control<QComboBox>(form, "Combo3"), "Main site to generate links for"},
        {import->Option1[0], import->Option1Caption[0]->text()},
        {import->Option1[1], import->Option1Caption[1]->text()},
        {import->Text1, "Simple URL:"},
        {import->Text2, "Advanced URL:"},
        {area<ResultsPanel>(form)->lstErrView, "Errors/Warnings:"},
        {MainWindowTestAccess::linkList(form, 1), "Enter linking sites: mine.example"},
        {area<StatisticsPanel>(form)->List2View, "Webpages Queued:"},
        {import->ListView1View, import->Label9->text()},
        {area<ResultsPanel>(form)->List3View, "Results"},
        {control<QWidget>(form, "lstMulti"), "Post targets"},
        {options->txtTimeout, "Timeout when pages don't respond:"},
    };
    for (const auto &c : cases) {
        // A null control fails the case at once, before the interface is queried.
        ASSERT_TRUE(c.control);
        SCOPED_TRACE(c.control->objectName().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    }
}

TEST(AccessibleNames, EveryControlOfAWindowHasANameOfItsOwn)
{
    testsupport::ShellProgram p;
    Form1 form{*p.ctx, p.windows};
    form.Form_Load();
    form.show();
    testsupport::typeMainSite(form, "www.main-example.com");
    testsupport::typeLinkingSite(form, "www.partner-site-example.com/links/");
    form.project().bProjectSaved = true;
    // Each of these steps leaves one more window open, and the loop below requires every listed
    // window to be visible.
    clickRow(MainWindowTestAccess::linkList(form, 1), 1);
    click(form, "cmdEdit");
    clickRow(control<QAbstractItemView>(form, "List4"), 1);
    click(form, "cmdEditMain");
    click(form, "Command9");
    qobject_cast<frmOptions *>(p.windows.frmOptions.data())->Command1_Click();
    click(form, "cmdImport");
    click(form, "cmdImport2");
    click(form, "cmdPost");  // nothing to post: the log opens all the same
    click(form, "Command2");
    chooseMenuItem(form, "mnuAbout", "About this software");
    frmSplash splash{*p.ctx, p.windows};
    splash.Form_Load();
    splash.Timer2->stop();  // its main window is the one above
    splash.show();          // turns the event loop
    // No control opens the list builder. Its search, once the event loop
    // runs, hides it: it is read first and closed before that.
    openListBuilder(*p.ctx, p.windows, form.project(), form.scanner(), form, &form, {});
    // The guard closes the list builder on every way out of the test, including an assertion that
    // returns early.
    const auto stopSearch = qScopeGuard([&] {
        if (p.windows.Form3)
            p.windows.Form3->close();
    });

    QWidget *windows[] = {p.windows.Form3,
                          &splash,
                          &form,
                          p.windows.Form2,
                          p.windows.Form2a,
                          p.windows.Form2b,
                          p.windows.frmOptions,
                          p.windows.Form4,
                          p.windows.Form4a,
                          p.windows.Form5,
                          p.windows.frmExport,
                          p.windows.frmAbout};
    for (QWidget *window : windows) {
        // The test stops at the first window that is missing or hidden.
        ASSERT_TRUE(window && window->isVisible());
        SCOPED_TRACE(window->objectName().toStdString());
        QMap<QString, Read> controls;
        // The main window is walked once per tab, five times, into one map. A control seen on
        // several tabs keeps the same key, so it is counted once.
        for (int tab = 1; tab <= (window == &form ? 5 : 1); ++tab) {  // the main window as each tab shows it
            if (window == &form)
                chooseTab(form, tab);
            readControls(QAccessible::queryAccessibleInterface(window), {}, controls);
        }
        // An empty map would let every check below pass without testing anything.
        ASSERT_FALSE(controls.isEmpty());
        QMap<QString, QStringList> holders;
        QMap<QString, int> shown;
        // Counts how many recorded controls show each caption. Empty captions add zero, so
        // non-buttons never trigger the shared-caption rule. For example, two buttons captioned
        // Close give shown["Close"] == 2, and both must then be named differently from "Close".
        for (const Read &c : std::as_const(controls))
            shown[c.caption] += c.caption.isEmpty() ? 0 : 1;
        for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
            EXPECT_FALSE(it->name.trimmed().isEmpty()) << it.key().toStdString();
            // Every path is collected under its name, the blank name included, so a duplicated
            // name is reported with all its holders together.
            holders[it->name] << it.key();
            // A caption shown on several buttons: the name says which.
            if (shown[it->caption] > 1)
                EXPECT_NE(it->name, it->caption) << it.key().toStdString();
        }
        // Each name must map to exactly one path; on failure the message lists the name and every
        // path that holds it.
        for (auto it = holders.cbegin(); it != holders.cend(); ++it)
            EXPECT_EQ(it->size(), 1) << '"' << it.key().toStdString() << "\" names " << it->join(", ").toStdString();
    }
}
