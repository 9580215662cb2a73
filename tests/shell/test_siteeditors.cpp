// The linking-site editor, the main-site editor and the Global Rules Editor
// as windows of the main window.

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "platform/listview.h"
#include "shell/mainwindow/form1.h"
#include "shell/windows/siteeditors.h"
#include "support/eventloop.h"
#include "support/keys.h"
#include "support/mainwindowtestaccess.h"
#include "support/shellprogram.h"
#include "support/windowcontrols.h"
#include "widgets/reportview.h"
#include "workspace/project.h"

using namespace tarnwick;
using testsupport::click;
using testsupport::clickRow;
using testsupport::control;
using testsupport::typeInto;

namespace {

using testsupport::pressEnter;

// Fixture: main sites "main.example" (1) and "other.example" (2), two linking sites under main
// site 1, and three rules. Only the first rule matches a.example exactly under main.example.
class SiteEditors : public ::testing::Test {
protected:
    SiteEditors()
    {
        project.addMainSite("main.example");
        project.addMainSite("other.example");
        // Five fields: the URL is shown in Text1 and the second field, "2", in Text2; b.example
        // below gets only its URL.
        project.addLinkingSite(1, {"a.example", "2", "", "", ""});
        project.addLinkingSite(1, {"b.example"});
        project.lstRules->add("main.example", {"a.example", "LimitString", "x"});
        // Differs from the rule above only in the case of the linking site. The first test expects
        // the editor to leave it out, so the match is case-sensitive.
        project.lstRules->add("main.example", {"A.example", "LimitString", "case"});
        // A rule under "Global", which the linking-site editor must not list.
        project.lstRules->add("Global", {"Global", "ExcludeString", "g"});
        // Starts as saved so each test can see whether an action clears the flag.
        project.bProjectSaved = true;
    }
    // Selects linking site row of main site 1 and presses Edit.
    Form2 *editLinkingSite(int row)
    {
        // Selects "main.example", so that linkList(form, 1) is its linking-site list before the
        // row is clicked.
        project.List4->setListIndex(0);
        clickRow(MainWindowTestAccess::linkList(form, 1), row);
        click(form, "cmdEdit");
        // Null if Edit opened no linking-site editor; callers assert on it.
        return qobject_cast<Form2 *>(p.windows.Form2.data());
    }
    // Flattens a rule list into "main|linking|type|value" strings, so whole lists can be compared
    // in one expectation.
    QStringList rows(const platform::ListView &l) const
    {
        QStringList out;
        // Rows are numbered from 1 to count(), with sub-items 1 to 3 as the further columns.
        for (int r = 1; r <= l.count(); ++r)
            out << QStringList{l.text(r), l.subItem(r, 1), l.subItem(r, 2), l.subItem(r, 3)}.join("|");
        return out;
    }

    // Declared before form so it is built first: form takes p.ctx and p.windows in its
    // initialiser, and project is then taken from form.
    testsupport::ShellProgram p;
    Form1 form{*p.ctx, p.windows};
    Project &project = form.project();
};

TEST_F(SiteEditors, TheLinkingSiteEditorShowsItsEntryAndOnlyItsRules)
{
    Form2 *w = editLinkingSite(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Edit an entry");
    EXPECT_EQ(w->Text1->text(), "a.example");
    EXPECT_EQ(w->Text2->text(), "2");
    EXPECT_EQ(w->Text3->toolTip(),
              "Optional - Enter the URL you would to use for this site in your generated HTML pages.");
    EXPECT_EQ(w->Text5->toolTip(), w->Text4->toolTip());
    // Only the exact "a.example" rule of main.example is shown: not the "A.example" one and not
    // the Global rule.
    EXPECT_EQ(rows(*w->rules()), QStringList({"main.example|a.example|LimitString|x"}));
    EXPECT_EQ(w->Option1[2]->text(), "Limit to URLs that contain this string:");

    // A second Edit, on another row, brings the open editor forward.
    clickRow(MainWindowTestAccess::linkList(form, 1), 2);
    click(form, "cmdEdit");
    // The Form2 slot still holds the same window, and Text1 below shows it was not reloaded with
    // b.example.
    EXPECT_EQ(p.windows.Form2.data(), w);
    EXPECT_EQ(w->Text1->text(), "a.example");
}

TEST_F(SiteEditors, TheRuleColumnsShowTheirValuesWholeWithinTheWindow)
{
    project.lstRules->add("main.example", {"a.example", "ExcludeDirectory", "cgi-bin"});
    // The 400-character value makes column 3 too long to fit, so the other columns can be checked
    // as whole beside it.
    project.lstRules->add("main.example", {"a.example", "LimitRoot", "www.main.example/" + QString(400, 'x')});
    Form2 *w = editLinkingSite(1);
    platform::ReportView *list = w->ListView1;
    // The viewport width is the room the four columns must share.
    const int available = list->viewport()->width();
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        total += list->columnWidth(c);
        if (c < 3)  // the long value is cut, the others are whole
            EXPECT_GE(list->columnWidth(c), list->sizeHintForColumn(c)) << c;
    }
    EXPECT_LT(list->columnWidth(3), list->sizeHintForColumn(3));
    // Together the columns never need a horizontal scroll.
    EXPECT_LE(total, available);

    // A rule added later has its share too.
    const int before = list->columnWidth(1);
    // The added rule takes its linking site from Text1 as it is now, so column 1 must widen for
    // this longer name.
    w->Text1->setText("www.a-longer-partner-name.example/links/");
    w->Option1[1]->setChecked(true);
    w->Text6->setText("tmp");
    w->Command1_Click();
    EXPECT_GT(list->columnWidth(1), before);
}

TEST_F(SiteEditors, TheRuleListGrowsWithItsWindowAndShowsTypicalHostNamesWhole)
{
    // Adding through the main window makes this main site number 3; its two linking sites and one
    // rule follow.
    typeInto(form, "txtDomain", "www.main-example.com");
    click(form, "cmdAdd2");
    project.addLinkingSite(3, {"www.partner-site-example.com/links/"});
    project.addLinkingSite(3, {"www.another-partner-example.com/links/"});
    project.lstRules->add("www.main-example.com", {"www.partner-site-example.com/links/", "LimitString", "links"});
    const auto edit = [this](int row) {
        clickRow(MainWindowTestAccess::linkList(form, 3), row);
        click(form, "cmdEdit");
        return qobject_cast<Form2 *>(p.windows.Form2.data());
    };
    // All columns within the list; whole: each as wide as its values too.
    const auto fits = [](const platform::ReportView *list, bool andWhole) {
        int total = 0;
        bool whole = true;
        for (int c = 0; c < 4; ++c) {
            total += list->columnWidth(c);
            whole = whole && list->columnWidth(c) >= list->sizeHintForColumn(c);
        }
        return total <= list->viewport()->width() && (whole || !andWhole);
    };
    const auto whole = [&](const platform::ReportView *list) { return fits(list, true); };

    // The first rule of a partner without rules shows whole.
    Form2 *w = edit(2);
    w->Option1[1]->setChecked(true);
    w->Text6->setText("cgi-bin");
    w->Command1_Click();
    EXPECT_TRUE(whole(w->ListView1));
    // Command3 closes the editor, so edit(1) below opens one for the other partner.
    w->Command3_Click();

    // Narrower, the columns share what there is; wider again, the list grows
    // with the window and the sites are whole once more.
    w = edit(1);
    platform::ReportView *list = w->ListView1;
    EXPECT_TRUE(whole(list));
    const auto resized = [w](int width) {
        w->resize(width, w->height());
        // Resizes can take effect asynchronously, so this waits up to 2000 ms for the width to
        // arrive.
        return testsupport::waitUntil([&] { return w->width() == width; }, 2000);
    };
    // The narrowest the window allows, at which the site names can no longer be whole.
    const int narrow = w->minimumSizeHint().width();
    ASSERT_TRUE(resized(narrow));
    EXPECT_TRUE(fits(list, false));
    EXPECT_FALSE(whole(list));
    const int before = list->width();
    ASSERT_TRUE(resized(narrow + 300));
    // Every extra pixel of window goes to the list: 300 more window, 300 more list.
    EXPECT_EQ(list->width(), before + 300);
    EXPECT_TRUE(whole(list));
}

TEST_F(SiteEditors, AddRuleRefusesWhatIsMissingAndEnterAddsIt)
{
    Form2 *w = editLinkingSite(1);
    w->Text6->setText(" ");
    w->Command1->click();
    // A single space counts as no value, and that is reported before the missing rule type, under
    // the title "Error".
    EXPECT_EQ(p.dialogs->lastText(), "Please enter a rule to add.");
    EXPECT_EQ(p.dialogs->boxes.last().title, "Error");
    w->Text6->setText("  ");
    // Enter in Text6 does what Add does. This value gets past the value check, so the missing type
    // is reported under the program's title.
    pressEnter(w->Text6);
    EXPECT_EQ(p.dialogs->lastText(), "Please select a rule type before adding a rule.");
    EXPECT_EQ(p.dialogs->boxes.last().title, "Tarnwick");
    // Both refusals added nothing; the one fixture rule remains.
    EXPECT_EQ(w->rules()->count(), 1);

    // Option 5 is the ExcludeRoot type, as the expected row below shows.
    w->Option1[5]->setChecked(true);
    w->Text1->setText("typed.example");
    pressEnter(w->Text6);
    EXPECT_EQ(w->Text6->text(), "");
    EXPECT_EQ(rows(*w->rules()).last(), "main.example|typed.example|ExcludeRoot|  ");
    // Enter adds the rule but leaves the editor open.
    EXPECT_TRUE(w->isVisible());

    // Remove with no selection does nothing and shows no box: only the two earlier boxes are
    // counted below.
    w->Command2->click();  // nothing selected
    EXPECT_EQ(w->rules()->count(), 2);
    // Row 1 is the fixture's LimitString rule, so removing it leaves only the typed one.
    w->rules()->setSelectedRow(1);
    w->Command2->click();
    EXPECT_EQ(rows(*w->rules()), QStringList({"main.example|typed.example|ExcludeRoot|  "}));
    EXPECT_EQ(p.dialogs->boxes.size(), 2);
}

TEST_F(SiteEditors, EnterInTheDescriptionDoesNothingAndInTheUrlConfirms)
{
    Form2 *w = editLinkingSite(1);
    w->Text1->setText("new.example");
    w->Text2->setText("");
    // Enter in Text5 neither closes the editor nor writes anything to the project.
    pressEnter(w->Text5);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(project.List1(1)->text(1), "a.example");

    pressEnter(w->Text1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(project.List1(1)->text(1), "new.example");
    // Text2 was cleared, and the entry is stored with "1" in that column.
    EXPECT_EQ(project.List1(1)->subItem(1, 1), "1");
    // The site's existing rule is carried over to the new name.
    EXPECT_EQ(rows(*project.lstRules).last(), "main.example|new.example|LimitString|x");
    EXPECT_FALSE(project.bProjectSaved);
}

TEST_F(SiteEditors, OkWritesTheEntryCapturedAtLoadOrNothingWhenItIsGone)
{
    Form2 *w = editLinkingSite(2);
    // Another main site and another row become current meanwhile.
    project.List4->setListIndex(1);
    project.iEditIndex = 1;
    w->Text1->setText("bb.example");
    w->cmdSave->click();
    EXPECT_EQ(project.List1(1)->text(2), "bb.example");
    EXPECT_EQ(project.List1(1)->text(1), "a.example");
    // Runs pending deferred deletions before the editor is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = editLinkingSite(2);
    // Removes the edited entry while the editor is still open.
    project.removeLinkingSite(1, 2);
    // Reset so the expectation below shows that the refused save left the flag alone.
    project.bProjectSaved = true;
    w->cmdSave->click();
    EXPECT_EQ(p.dialogs->lastText(),
              "The entry you are editing is no longer in the project, so your changes were not saved.");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(project.bProjectSaved);
    EXPECT_EQ(project.List1(1)->count(), 1);
}

TEST_F(SiteEditors, CancelAndShutDownLeaveTheProjectAsItWas)
{
    // Snapshot taken before any editor opens; nothing below may change it.
    const QStringList before = rows(*project.lstRules);
    Form2 *w = editLinkingSite(1);
    w->Text1->setText("changed.example");
    w->Command3->click();
    EXPECT_FALSE(w->isVisible());

    project.List4->click(0);
    click(form, "cmdEditMain");
    auto *main = qobject_cast<Form2a *>(p.windows.Form2a.data());
    ASSERT_TRUE(main);
    main->Text1->setText("changed.example");
    // Closing the main window closes the open main-site editor without saving its typed change.
    form.close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(project.List4->item(0), "main.example");
    EXPECT_EQ(project.List1(1)->text(1), "a.example");
    EXPECT_EQ(rows(*project.lstRules), before);
    EXPECT_TRUE(project.bProjectSaved);
}

TEST_F(SiteEditors, RenamingTheSelectedMainSiteCarriesItsRulesAndHeading)
{
    // A main-site rule is stored with "Global" as its linking site; the main-site editor shows
    // only these.
    project.lstRules->add("main.example", {"Global", "LimitRoot", "m"});
    project.List4->setListIndex(0);
    click(form, "cmdEditMain");
    auto *w = qobject_cast<Form2a *>(p.windows.Form2a.data());
    ASSERT_TRUE(w);
    EXPECT_EQ(rows(*w->rules()), QStringList({"main.example|Global|LimitRoot|m"}));
    EXPECT_EQ(w->lblExplain->text(), "These rules will apply to all Linking Sites grouped with this Main Site");

    w->Text1->setText("");
    // Enter with an empty URL is refused with a box and changes nothing.
    pressEnter(w->Text1);
    EXPECT_EQ(p.dialogs->lastText(), "Please enter the Main Site URL first.");
    w->Text1->setText("renamed.example");
    pressEnter(w->Text1);
    EXPECT_EQ(project.List4->item(0), "renamed.example");
    EXPECT_EQ(control<QLabel>(form, "lblblah")->text(), "Enter linking sites: renamed.example");
    // Every rule of the old name is renamed in place and keeps its order, including the
    // "A.example" one. The Global rule stays as it was.
    EXPECT_EQ(rows(*project.lstRules),
              QStringList({"renamed.example|a.example|LimitString|x", "renamed.example|A.example|LimitString|case",
                           "Global|Global|ExcludeString|g", "renamed.example|Global|LimitRoot|m"}));

    // Another main site selected meanwhile keeps its heading.
    click(form, "cmdEditMain");
    w = qobject_cast<Form2a *>(p.windows.Form2a.data());
    ASSERT_TRUE(w);
    // The other main site becomes current while the editor is open. The rename still applies to
    // item 0, the site the editor loaded, and the heading keeps showing the current site.
    project.List4->setListIndex(1);
    w->Text1->setText("again.example");
    pressEnter(w->Text1);
    EXPECT_EQ(project.List4->item(0), "again.example");
    EXPECT_EQ(form.findChild<QLabel *>("lblblah")->text(), "Enter linking sites: other.example");
}

TEST_F(SiteEditors, APipeInARuleValueIsRefusedAndEveryEditorsOkMarksTheProjectChanged)
{
    Form2 *w = editLinkingSite(1);
    w->Option1[3]->setChecked(true);
    // The pipe is refused before the rule type matters, and no rule is added.
    w->Text6->setText("a|b");
    w->Command1->click();
    EXPECT_EQ(p.dialogs->lastText(), "A rule value cannot contain \"|\". Please enter the value without it.");
    EXPECT_EQ(w->rules()->count(), 1);
    w->Command3->click();

    project.List4->click(0);
    click(form, "cmdEditMain");
    auto *main = qobject_cast<Form2a *>(p.windows.Form2a.data());
    ASSERT_TRUE(main);
    // Reset before each editor's OK, so each expectation shows that the save itself cleared the
    // flag.
    project.bProjectSaved = true;
    main->cmdSave_Click();
    EXPECT_FALSE(project.bProjectSaved);

    project.bProjectSaved = true;
    // Opened directly rather than through the options window.
    openGlobalRulesEditor(*p.ctx, p.windows, project, &form);
    auto *global = qobject_cast<Form2b *>(p.windows.Form2b.data());
    ASSERT_TRUE(global);
    global->cmdSave_Click();
    EXPECT_FALSE(project.bProjectSaved);
}

} // namespace
