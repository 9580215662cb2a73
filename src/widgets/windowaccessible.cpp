#include "widgets/windowaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

// The role follows the widget's window flags as they are when asked: a
// window may be made as a child and given its flags after.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::Role role() const override
    {
        const QWidget *w = widget();
        if (!w->isWindow())
            return QAccessibleWidget::role();
        return w->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
};

// Answers Qt's query for widgets of no accessible class of their own.
QAccessibleInterface *windowAccessibleFactory(const QString &className, QObject *object)
{
    // Asked with each class name from the object's own down; a class with a
    // reader of its own has answered before this one is reached.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    return new WindowAccessible(static_cast<QWidget *>(object));
}

}  // namespace

void installWindowAccessibility()
{
    QAccessible::installFactory(windowAccessibleFactory);
}

}  // namespace platform
