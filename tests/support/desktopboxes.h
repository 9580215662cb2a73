#pragma once
// The desktop's own message boxes in window tests, answered by a user's
// gestures while the event loop runs.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "widgets/qtdialogs.h"

namespace testsupport {

// Message boxes are the desktop's (and recorded); file dialogs still answer
// from the queue.
class DesktopBoxes : public platform::ScriptedDialogs {
public:
    int msgBox(QWidget *owner, const QString &text, int style, const QString &title) override
    {
        ScriptedDialogs::msgBox(owner, text, style, title);
        return m_desktop.msgBox(owner, text, style, title);
    }

private:
    platform::QtDialogs m_desktop{QStringLiteral("Tarnwick")};
};

using BoxGesture = std::function<void(QMessageBox &)>;

inline BoxGesture pressEscape()
{
    return [](QMessageBox &box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &press);
    };
}

// As the close button of the box's title bar does.
inline BoxGesture closeButton()
{
    return [](QMessageBox &box) { box.windowHandle()->close(); };
}

inline BoxGesture clickButton(QMessageBox::StandardButton which)
{
    return [which](QMessageBox &box) {
        if (QAbstractButton *button = box.button(which)) {
            button->click();
        } else {
            ADD_FAILURE() << "the box has no button " << which;
            box.done(0);
        }
    };
}

// Makes the gestures in turn, one each time the event loop comes round with
// a box showing, the same box again when the last gesture left it open.
class BoxHand {
public:
    explicit BoxHand(std::deque<BoxGesture> gestures)
        : m_gestures(std::move(gestures))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || m_gestures.empty() || m_pending)
                return;
            // From a turn of its own: a gesture that opens another box
            // must not hold up the gestures meant for that one.
            m_pending = true;
            QTimer::singleShot(0, &m_timer, [this, box = QPointer<QMessageBox>(box)] {
                m_pending = false;
                if (!box || m_gestures.empty())
                    return;
                const BoxGesture gesture = std::move(m_gestures.front());
                m_gestures.pop_front();
                gesture(*box);
            });
        });
        m_timer.start(10);
    }
    qsizetype left() const { return qsizetype(m_gestures.size()); }

private:
    std::deque<BoxGesture> m_gestures;
    bool m_pending = false;
    QTimer m_timer;
};

}  // namespace testsupport
