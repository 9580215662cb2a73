#pragma once
// How assistive technology reads a window made of a plain widget: as the
// dialog or frame it is on screen, named by its title. Qt reads any plain
// widget as a filler, top-level or not.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace platform {

// Answers Qt's query for widgets of no accessible class of their own.
QAccessibleInterface *windowAccessibleFactory(const QString &className, QObject *object);

// Installs the factory above; the program and the window tests call it once
// their application object exists.
void installWindowAccessibility();

}  // namespace platform
