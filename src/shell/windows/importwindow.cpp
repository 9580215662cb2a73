/*
 * Helpers the import windows are built from: naming a window that deletes itself when closed, the
 * file frame and one-panel status bar, picking and checking a text file, reading its lines,
 * wording the status and giving way to the event loop. A caller opens the file with
 * openImportFile, calls readImportLine until it returns false, then reports the skipped count
 * through withSkippedLines.
 */
#include "shell/windows/importwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "exchange/importlinks.h"
#include "platform/textfile.h"
#include "shell/windows/controls.h"
#include "workspace/context.h"

namespace tarnwick {

void setUpImportWindow(QWidget *window, const QString &name, const QString &title)
{
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
}

QGroupBox *makeFileFrame(QWidget *window, const QString &caption, const QString &text, const QString &hint,
                         QLabel *&label, QPushButton *&button)
{
    auto *frame = new QGroupBox(caption, window);
    // The object names are fixed, so every window built with this has its frame, label and button
    // under the same names.
    frame->setObjectName(QStringLiteral("Frame3"));
    label = makeLabel(text, QStringLiteral("Label12"), frame);
    label->setWordWrap(true);
    button = makeButton(QStringLiteral("Import"), hint, QStringLiteral("Command4"), frame);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(label, 1);
    row->addWidget(button);
    return frame;
}

QStatusBar *makeOnePanelStatusBar(QWidget *window, QLabel *&panel)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusBar1Panel1"));
    bar->addWidget(panel, 1);
    return bar;
}

ImportFile openImportFile(AppContext &ctx, QWidget *window, const QString &folder, platform::TextFileReader &in)
{
    const QString name =
        ctx.dialogs().openFile(window, {folder, QStringLiteral("Text Files (*.txt)|*.txt"), QString(), QString()});
    if (name.isEmpty())
        return ImportFile::Cancelled;
    QString error;
    // When opening fails, error keeps what the reader set; an opened file that is binary or holds
    // no text gets a message of its own.
    if (in.open(name, &error)) {
        if (!in.isText())
            error = QStringLiteral("The file holds binary data: it is not a text file.");
        else if (!in.hasText())
            error = QStringLiteral("The file is empty.");
        else
            return ImportFile::Opened;
    }
    ctx.dialogs().msgBox(window,
                         QStringLiteral("The file could not be read.\r\n") + name + QStringLiteral("\r\n") + error,
                         platform::vbOKOnly | platform::vbExclamation);
    return ImportFile::Refused;
}

bool readImportLine(platform::TextFileReader &in, QString &line, int &skipped)
{
    // A line longer than kLongestAddress is counted and the loop reads on; false only when no line
    // is left.
    while (in.readLine(line, kLongestAddress)) {
        if (line.size() <= kLongestAddress)
            return true;
        ++skipped;
    }
    return false;
}

QString withSkippedLines(const QString &status, int skipped)
{
    if (skipped == 0)
        return status;
    return status + QStringLiteral(", skipped %1 line(s) too long for an address").arg(skipped);
}

bool giveWay(AppContext &ctx, const QPointer<QWidget> &window)
{
    // The window may be closed and deleted during the yield; the QPointer is then null and tells
    // the caller to stop touching it.
    ctx.yieldToEventLoop();
    return !window.isNull();
}

} // namespace tarnwick
