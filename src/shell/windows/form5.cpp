/*
 * Posting Log window: one read-only plain-text box fills the window and is refitted on every
 * resize; appendLog adds text at the end and scrolls to it, and logText returns all of it.
 */
#include "shell/windows/form5.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "shell/skin/skin.h"
#include "shell/windows/modeless.h"
#include "workspace/context.h"

namespace tarnwick {

Form5::Form5(AppContext &ctx, WindowRegistry &windows, QWidget *mainWindow)
    : QWidget(mainWindow, kOwnedWindow)
    , m_ctx(ctx)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Posting Log"));
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    Text4->setAccessibleName(QStringLiteral("Posting log"));
    resize(640, 420);
}

void Form5::Form_Load()
{
    // The log fills the window.
    Text4->setGeometry(rect());
    applySkin(m_ctx, m_windows, this);
}

void Form5::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Text4->setGeometry(rect());
}

void Form5::appendLog(const QString &text)
{
    // A cursor of its own inserts at the end, so where the user clicked or selected never decides
    // where text lands; moving the view's cursor afterwards brings the new text into sight.
    QTextCursor end(Text4->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    Text4->moveCursor(QTextCursor::End);
    Text4->ensureCursorVisible();
}

QString Form5::logText() const
{
    return Text4->toPlainText();
}

} // namespace tarnwick
