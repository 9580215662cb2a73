// What assistive technology reads a window made of a plain widget as.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

TEST(WindowAccessible, APlainWidgetReadsAsTheWindowItIsNowByItsTitle)
{
    const std::pair<Qt::WindowFlags, QAccessible::Role> cases[] = {
        {Qt::Widget, QAccessible::Client}, {Qt::Window, QAccessible::Window}, {Qt::Dialog, QAccessible::Dialog}};
    for (const auto &[flags, role] : cases) {
        QWidget owner;
        // Read before it has its flags, as a window made as a part of the
        // main window and given them after may be.
        auto *w = new QWidget(&owner);
        w->setWindowTitle(QStringLiteral("Scanning Options"));
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(read);
        w->setWindowFlags(flags);
        EXPECT_EQ(read->role(), role);
        EXPECT_EQ(read->text(QAccessible::Name), role == QAccessible::Client ? "" : "Scanning Options");
    }
}
