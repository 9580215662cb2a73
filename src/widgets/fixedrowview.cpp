/*
 * Every row takes one height, measured once from the first row, so where a row lies, which row a
 * point hits, what a paint pass draws and how far the bars reach all come from row number times
 * that height, never from a walk over the rows. With the header shown, column positions and widths
 * come from it; with it hidden, only column 0 is shown, spanning the wider of the viewport and
 * m_listWidth. Model, header, style and font changes only mark m_rowHeight and m_listWidthStale
 * for remeasuring and start m_geometryTimer, which runs updateGeometries once for a burst of
 * changes: at once for most of them, after kRowGeometryDelayMs for rows added or removed.
 * Assistive technology is told of changes through accessibilityUpdate, which goes to Qt while a
 * client is active and straight to m_accessible otherwise.
 */
#include "widgets/fixedrowview.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/fixedrowaccessible.h"

namespace platform {

FixedRowView::FixedRowView(QWidget *parent)
    : QAbstractItemView(parent)
    , m_header(new QHeaderView(Qt::Horizontal, this))
{
    // The header a report-style list has always had.
    m_header->setSectionsMovable(true);
    // Logical column 0 stays leftmost, so the row focus frame in paintEvent, which starts at
    // sectionPosition(0), spans the whole row.
    m_header->setFirstSectionMovable(false);
    m_header->setStretchLastSection(true);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // horizontalOffset hands the bar value on as pixels, so the bar must count pixels.
    setHorizontalScrollMode(ScrollPerPixel);
    // Without this the viewport gets no HoverEnter, HoverMove or HoverLeave, and viewportEvent
    // never tracks m_hoverRow.
    viewport()->setAttribute(Qt::WA_Hover);
    // Assistive technology reads the rows and cells through this.
    [[maybe_unused]] static const bool readable = [] {
        QAccessible::installFactory(fixedRowAccessibleFactory);
        return true;
    }();

    // A resize shifts every later column and changes the header's length, which sets the
    // horizontal bar's range.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        viewport()->update();
        scheduleGeometries();
    });
    // A move only reorders the columns drawn; the header's length is the same, so the bars are
    // left alone.
    connect(m_header, &QHeaderView::sectionMoved, viewport(), [this] { viewport()->update(); });
    connect(m_header, &QHeaderView::sectionCountChanged, this, [this] {
        viewport()->update();
        scheduleGeometries();
    });
    // The header's height hint may have changed, and with it the top margin set in
    // updateGeometries.
    connect(m_header, &QHeaderView::geometriesChanged, this, [this] { scheduleGeometries(); });
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        // As wide as the rows in sight need.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int width = m_header->sectionSizeHint(column);
        // With no rows firstVisibleRow is -1 and the loop does not run, so the header's own hint
        // alone gives the width and the model is never asked for an index. Only the rows in sight
        // are measured, so the cost does not grow with the row count.
        for (int row = firstVisibleRow(), last = lastVisibleRow(); row >= 0 && row <= last; ++row) {
            const QModelIndex index = model()->index(row, column, rootIndex());
            width = qMax(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        m_header->resizeSection(column, width);
    });
}

void FixedRowView::setHeaderHidden(bool hidden)
{
    // The state before is kept so a reset goes out only when the header really flips, not when it
    // is set to the state it already has.
    const bool was = m_header->isHidden();
    m_header->setHidden(hidden);
    // Showing or hiding the header changes the top margin and the horizontal range.
    scheduleGeometries();
    // A table becomes a list or back: its cells are numbered afresh.
    if (was != hidden && accessibilityListens()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        accessibilityUpdate(&event);
    }
}

FixedRowView::~FixedRowView()
{
    // The header is deleted with the other children after this class is
    // gone; what it signals then must not reach this class's members.
    disconnect(m_header, nullptr, this, nullptr);
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    // A pending geometry timer event must not arrive during the rest of destruction.
    m_geometryTimer.stop();
    // The cells read out go with the view, not after it.
    if (m_accessible)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_accessible));
}

bool FixedRowView::isHeaderHidden() const
{
    return m_header->isHidden();
}

int FixedRowView::columnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void FixedRowView::setColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

void FixedRowView::setModel(QAbstractItemModel *newModel)
{
    // Removes every connection from the old model to this view, the item view's own included,
    // before the item view swaps models and connects itself to the new one.
    if (QAbstractItemModel *old = model())
        disconnect(old, nullptr, this, nullptr);
    QAbstractItemView::setModel(newModel);
    // The header's sections follow the new model's columns.
    m_header->setModel(newModel);
    if (newModel) {
        // The signal is emitted after the rows are gone, so onRowsRemoved sees the new row count.
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, &FixedRowView::onRowsRemoved);
        // A reset can bring rows of another height, so the row height and list width are measured
        // afresh.
        connect(newModel, &QAbstractItemModel::modelReset, this, [this] { doItemsLayout(); });
        const auto renumbered = [this] { modelChangedUnheard(QAccessibleTableModelChangeEvent::ModelReset); };
        // The item view announces a new layout, and a move, to a listening
        // client as a reset; the cells read out so far are renumbered here.
        connect(newModel, &QAbstractItemModel::layoutChanged, this, renumbered);
        connect(newModel, &QAbstractItemModel::rowsMoved, this, renumbered);
        connect(newModel, &QAbstractItemModel::columnsMoved, this, renumbered);
        // Column changes reach m_accessible only while no client listens, through
        // modelChangedUnheard.
        connect(newModel, &QAbstractItemModel::columnsInserted, this,
                [this] { modelChangedUnheard(QAccessibleTableModelChangeEvent::ColumnsInserted); });
        connect(newModel, &QAbstractItemModel::columnsRemoved, this,
                [this] { modelChangedUnheard(QAccessibleTableModelChangeEvent::ColumnsRemoved); });
    }
    // The item view's setModel has reset this view (and its cells) already.
    doItemsLayout();
}

int FixedRowView::rowCount() const
{
    // Without a model the count is 0, so callers need no null check before dividing rows or
    // looping.
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int FixedRowView::columnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

void FixedRowView::measureRows()
{
    // The height the first row asks for in any of its columns, as a tree
    // view with uniform rows measures it.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // A width of -1 gives the delegate no cell width to fit its text to.
    option.rect.setWidth(-1);
    int height = -1;
    if (rowCount() > 0) {
        // Hidden, only column 0 is drawn, so only it is measured, and none when the model has no
        // columns.
        const int columns = m_header->isHidden() ? qMin(columnCount(), 1) : columnCount();
        for (int column = 0; column < columns; ++column) {
            // A hidden section's cell is never drawn, so its hint must not raise the height of
            // every row.
            if (!m_header->isHidden() && m_header->isSectionHidden(column))
                continue;
            const QModelIndex index = model()->index(0, column, rootIndex());
            height = qMax(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
        }
    }
    // With no rows, or hints of 0, the font gives the height, at least 1, so the divisions by
    // rowHeight elsewhere never divide by zero. An empty model under a 16 px font gives 16.
    m_rowHeight = height > 0 ? height : qMax(fontMetrics().height(), 1);
}

int FixedRowView::rowHeight() const
{
    // Measured lazily on first use after any change marked it -1, from a const getter, so the
    // cache is written through const_cast.
    if (m_rowHeight < 0)
        const_cast<FixedRowView *>(this)->measureRows();
    return m_rowHeight;
}

int FixedRowView::rowAt(int y) const
{
    // Viewport y to content y: with rows of 20, an offset of 45 and y 10, at is 55 and the row is
    // 2.
    const int at = y + verticalOffset();
    if (at < 0)
        return -1;
    const int row = at / rowHeight();
    return row < rowCount() ? row : -1;
}

int FixedRowView::firstVisibleRow() const
{
    // Clamped to the last row, so a view scrolled past the rows still names an existing one; -1
    // when empty.
    return rowCount() > 0 ? qMin(verticalOffset() / rowHeight(), rowCount() - 1) : -1;
}

int FixedRowView::lastVisibleRow() const
{
    if (rowCount() == 0)
        return -1;
    // The row under the bottom edge: at offset 0, a height of 100 and rows of 20 this gives 5, the
    // row starting just below the edge, clamped to the last row.
    return qMin((verticalOffset() + viewport()->height()) / rowHeight(), rowCount() - 1);
}

QRect FixedRowView::rowRect(int row) const
{
    // The full viewport width whatever the columns, as the hover repaint, selection region and
    // paint pass use it.
    return QRect(0, row * rowHeight() - verticalOffset(), viewport()->width(), rowHeight());
}

int FixedRowView::columnX(int column) const
{
    // Hidden, the single column starts at the left, shifted by the horizontal scroll; the column
    // argument is then ignored.
    return m_header->isHidden() ? -horizontalOffset() : m_header->sectionViewportPosition(column);
}

int FixedRowView::columnSpan(int column) const
{
    // Hidden, the column is as wide as the viewport, or wider when the first or last row needs it,
    // so it can be scrolled into sight.
    return m_header->isHidden() ? qMax(viewport()->width(), m_listWidth) : m_header->sectionSize(column);
}

QRect FixedRowView::visualRect(const QModelIndex &index) const
{
    // An index of another model, not a child of the root, or in a hidden column has no place here
    // and gets an empty rect.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || isIndexHidden(index))
        return QRect();
    return QRect(columnX(index.column()), index.row() * rowHeight() - verticalOffset(), columnSpan(index.column()),
                 rowHeight());
}

QModelIndex FixedRowView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    if (row < 0)
        return QModelIndex();
    int column = 0;
    if (!m_header->isHidden()) {
        // The header lies directly above the viewport with the same offset, so viewport x is
        // header x; past the last section this is -1 and no index is returned.
        column = m_header->logicalIndexAt(point.x());
    } else if (point.x() + horizontalOffset() >= columnSpan(0) || columnCount() == 0) {
        column = -1;
    }
    return column < 0 ? QModelIndex() : model()->index(row, column, rootIndex());
}

void FixedRowView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    // Rows just added may not be in the bar's range yet, and setValue would clamp to the old
    // maximum.
    flushGeometries();
    if (verticalScrollMode() == ScrollPerItem) {
        const int row = index.row();
        // Here the bar counts rows. EnsureVisible with 10 rows in sight, first 0 and row 15 gives
        // first 6; PositionAtCenter for row 20 gives 15.
        const int inSight = rowsInSight();
        int first = verticalScrollBar()->value();
        switch (hint) {
        case EnsureVisible:
            if (row < first)
                first = row;
            else if (row >= first + inSight)
                first = row - inSight + 1;
            break;
        case PositionAtTop:
            first = row;
            break;
        case PositionAtBottom:
            first = row - inSight + 1;
            break;
        case PositionAtCenter:
            first = row - inSight / 2;
            break;
        }
        verticalScrollBar()->setValue(first);
    } else {
        // Here the bar counts pixels. With rows of 20, row 10 has top 200; in a viewport of 100 at
        // value 0, EnsureVisible gives 120 and PositionAtCenter 160.
        const int height = rowHeight();
        const int top = index.row() * height;
        const int view = viewport()->height();
        int value = verticalScrollBar()->value();
        switch (hint) {
        case EnsureVisible:
            if (top < value)
                value = top;
            else if (top + height > value + view)
                value = top + height - view;
            break;
        case PositionAtTop:
            value = top;
            break;
        case PositionAtBottom:
            value = top + height - view;
            break;
        case PositionAtCenter:
            value = top - (view - height) / 2;
            break;
        }
        verticalScrollBar()->setValue(value);
    }

    // Hidden, the horizontal position is left as it is; with the header the current column is
    // brought into sight.
    if (!m_header->isHidden()) {
        const int left = m_header->sectionPosition(index.column());
        const int width = m_header->sectionSize(index.column());
        const int across = viewport()->width();
        int x = horizontalScrollBar()->value();
        if (left < x)
            x = left;
        else if (left + width > x + across)
            x = qMin(left, left + width - across);
        horizontalScrollBar()->setValue(x);
    }
}

void FixedRowView::doItemsLayout()
{
    // Counts every full layout, the one the item view runs on a new model or reset; rows inserted
    // or removed never come here.
    ++m_layoutPasses;
    m_rowHeight = -1;
    m_listWidthStale = true;
    // The row under the mouse may be another one now; the next hover event sets it again.
    m_hoverRow = -1;
    QAbstractItemView::doItemsLayout();
}

void FixedRowView::reset()
{
    QAbstractItemView::reset();
    // The item view tells a listening client of the reset itself; the cells held by m_accessible
    // are renumbered here when none listens.
    modelChangedUnheard(QAccessibleTableModelChangeEvent::ModelReset);
    m_rowHeight = -1;
    m_listWidthStale = true;
    m_hoverRow = -1;
    // Only the bars are scheduled; the item view's reset runs the layout, where m_layoutPasses is
    // counted.
    scheduleGeometries();
}

QModelIndex FixedRowView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // With no current index the row is -1, so MoveUp, MoveDown and MoveNext all land on row 0 and
    // MovePageDown on row page.
    int row = current.isValid() ? current.row() : -1;
    // A page is the whole rows the viewport holds, at least one, so paging always moves.
    const int page = qMax(1, viewport()->height() / rowHeight());
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = row + 1;
        break;
    case MovePageUp:
        row = row - page;
        break;
    case MovePageDown:
        row = row < 0 ? page : row + page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    // Left and right only scroll and keep the current index, so keys never change the current
    // column.
    case MoveLeft:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return current;
    case MoveRight:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return current;
    }
    // Every row move is clamped to the rows there are, so paging past either end stops at the
    // first or last row.
    return model()->index(qBound(0, row, rows - 1), column, rootIndex());
}

int FixedRowView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int FixedRowView::verticalOffset() const
{
    // Scrolled by rows, the bar counts rows; else pixels.
    const int value = verticalScrollBar()->value();
    // Per item, a bar value of 3 with rows of 20 is an offset of 60 pixels.
    return verticalScrollMode() == ScrollPerItem ? value * rowHeight() : value;
}

int FixedRowView::rowsInSight() const
{
    // At least 1 while there are rows, even in a viewport lower than one row; 0 when empty.
    return rowCount() > 0 ? qMax(1, viewport()->height() / rowHeight()) : 0;
}

bool FixedRowView::isIndexHidden(const QModelIndex &index) const
{
    // Hidden, every column but 0 is hidden, as the paint pass draws only column 0 then.
    return m_header->isHidden() ? index.column() != 0 : m_header->isSectionHidden(index.column());
}

void FixedRowView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || !model())
        return;
    const QRect r = rect.normalized();
    const int rows = rowCount();
    const int height = rowHeight();
    // Rows are chosen by y alone and selected across all columns, so a rubber band selects whole
    // rows whatever its width.
    const int top = qMax(0, (r.top() + verticalOffset()) / height);
    const int bottom = qMin(rows - 1, (r.bottom() + verticalOffset()) / height);
    QItemSelection selection;
    // The last test rejects a rect wholly above the content: integer division truncates toward
    // zero, so -10 / 20 would otherwise map to row 0.
    if (rows > 0 && columnCount() > 0 && top <= bottom && r.bottom() + verticalOffset() >= 0)
        selection.select(model()->index(top, 0, rootIndex()), model()->index(bottom, columnCount() - 1, rootIndex()));
    // An empty selection is still passed on, so a command such as Clear takes effect.
    selectionModel()->select(selection, command);
}

QRegion FixedRowView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    // Each range is drawn as a band the viewport's width from its top row to its bottom row,
    // clipped to the viewport; its columns are not looked at.
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const QRect first = rowRect(range.top());
        region += QRect(first.topLeft(), QPoint(view.right(), rowRect(range.bottom()).bottom())) & view;
    }
    return region;
}

void FixedRowView::scheduleGeometries()
{
    // Starts a zero-delay run when the timer is idle, and replaces a pending delayed row run so
    // other changes are not held back; a zero-delay run already pending is left alone.
    if (!m_geometryTimer.isActive() || m_geometryDelayed) {
        m_geometryDelayed = false;
        m_geometryTimer.start(0, this);
    }
}

// Rows come and go many times a second while a scan runs; the bars follow
// them a few times a second rather than at every change.
void FixedRowView::scheduleRowGeometries()
{
    // A run already pending is never pushed back, so rows arriving without pause still bring the
    // bars up to date every kRowGeometryDelayMs.
    if (!m_geometryTimer.isActive()) {
        m_geometryDelayed = true;
        m_geometryTimer.start(kRowGeometryDelayMs, this);
    }
}

void FixedRowView::flushGeometries()
{
    // Nothing is pending when the timer is idle, so the bars are already up to date.
    if (m_geometryTimer.isActive())
        updateGeometries();
}

void FixedRowView::timerEvent(QTimerEvent *event)
{
    // Other timers, the item view's own among them, go on to the base class.
    if (event->timerId() == m_geometryTimer.timerId()) {
        m_geometryTimer.stop();
        updateGeometries();
        return;
    }
    QAbstractItemView::timerEvent(event);
}

void FixedRowView::updateGeometries()
{
    // Also called directly by flushGeometries and the item view, so a pending timed run is
    // cancelled as done.
    m_geometryTimer.stop();
    m_geometryDelayed = false;
    int headerHeight = 0;
    if (!m_header->isHidden()) {
        // The header's hint, kept within its minimum and maximum height; 0 when it is hidden.
        headerHeight = qMax(m_header->minimumHeight(), m_header->sizeHint().height());
        headerHeight = qMin(headerHeight, m_header->maximumHeight());
    }
    // Setting the margins lays out the scroll area again: only when they change.
    if (headerHeight != m_headerHeight) {
        m_headerHeight = headerHeight;
        setViewportMargins(0, headerHeight, 0, 0);
    }
    const QRect vg = viewport()->geometry();
    // The header sits in the top margin, right above the viewport and as wide as it.
    m_header->setGeometry(vg.left(), vg.top() - headerHeight, vg.width(), headerHeight);

    // Only the first and last rows are measured, so the cost stays the same for any row count:
    // widths of 120 and 300 give 300. With one row it is measured twice.
    if (m_header->isHidden() && m_listWidthStale) {
        m_listWidthStale = false;
        m_listWidth = 0;
        if (rowCount() > 0 && columnCount() > 0) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            for (const int row : {0, rowCount() - 1}) {
                const QModelIndex index = model()->index(row, 0, rootIndex());
                m_listWidth = qMax(m_listWidth, itemDelegateForIndex(index)->sizeHint(option, index).width());
            }
        }
    }

    // The bars as a tree view with rows of one height sets them.
    const int view = viewport()->height();
    const int inSight = rowsInSight();
    if (verticalScrollMode() == ScrollPerItem) {
        // Per item, 100 rows with 10 in sight give a range of 0 to 90.
        verticalScrollBar()->setRange(0, rowCount() - inSight);
        verticalScrollBar()->setPageStep(inSight);
        verticalScrollBar()->setSingleStep(1);
    } else {
        // Per pixel, 100 rows of 20 in a viewport of 200 give a range of 0 to 1800.
        verticalScrollBar()->setRange(0, qMax(0, rowCount() * rowHeight() - view));
        verticalScrollBar()->setPageStep(view);
        verticalScrollBar()->setSingleStep(qMax(view / (inSight + 1), 2));
    }
    const int across = viewport()->width();
    const int content = m_header->isHidden() ? m_listWidth : m_header->length();
    horizontalScrollBar()->setRange(0, qMax(0, content - across));
    horizontalScrollBar()->setPageStep(across);
    horizontalScrollBar()->setSingleStep(qMax(across / (columnCount() + 1), 2));
    // Setting the range may have clamped the bar's value, and the header must follow it.
    m_header->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::updateGeometries();
}

void FixedRowView::scrollContentsBy(int dx, int dy)
{
    // The header is not part of the viewport and is scrolled apart from it.
    if (dx)
        m_header->setOffset(horizontalScrollBar()->value());
    // Per item, dy counts rows while the viewport scrolls pixels: 2 rows of 20 scroll 40.
    if (verticalScrollMode() == ScrollPerItem)
        dy *= rowHeight();
    QAbstractItemView::scrollContentsBy(dx, dy);
}

void FixedRowView::rowsMoved(int from)
{
    // Rows at from and below have moved: redrawn when any of them is in sight.
    if (from <= lastVisibleRow() + 1)
        viewport()->update();
    m_hoverRow = -1;
    // The first or the last row may be another one now.
    m_listWidthStale = true;
    // Delayed, so a burst of row changes costs one update of the bars.
    scheduleRowGeometries();
}

void FixedRowView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // The item view's own handling runs first, the accessibility event to an active client
    // included.
    QAbstractItemView::rowsInserted(parent, start, end);
    // Only children of the root are rows of this view.
    if (parent != rootIndex())
        return;
    modelChangedUnheard(QAccessibleTableModelChangeEvent::RowsInserted, start, end);
    // The first rows of an empty list give the height of all.
    if (rowCount() == end - start + 1)
        m_rowHeight = -1;
    rowsMoved(start);
}

void FixedRowView::onRowsRemoved(const QModelIndex &parent, int start, int end)
{
    if (parent != rootIndex())
        return;
    modelChangedUnheard(QAccessibleTableModelChangeEvent::RowsRemoved, start, end);
    rowsMoved(start);
}

bool FixedRowView::accessibilityListens() const
{
    // Something listens when this view's interface has been made, or a client is active and may
    // ask for it.
    return m_accessible || QAccessible::isActive();
}

void FixedRowView::accessibilityUpdate(QAccessibleEvent *event)
{
    // With a client active, Qt gets every event; with none, only table changes reach m_accessible
    // directly and other events go nowhere.
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(event);  // Qt hands table changes on to the interface
    else if (m_accessible && event->type() == QAccessible::TableModelChanged)
        m_accessible->modelChange(static_cast<QAccessibleTableModelChangeEvent *>(event));
}

void FixedRowView::modelChangedUnheard(int type, int first, int last)
{
    // An active client already hears the model's changes from the item view, and without an
    // interface no cells have been read out yet.
    if (!m_accessible || QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelChangeType(type));
    // The default -1 for both rows suits a reset or a column change, which name no rows.
    event.setFirstRow(first);
    event.setLastRow(last);
    accessibilityUpdate(&event);
}

void FixedRowView::announceCell(int type, const QModelIndex &index)
{
    // Cells not shown by this view, or with nobody listening, are not announced.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || !accessibilityListens())
        return;
    QAccessibleEvent event(this, QAccessible::Event(type));
    event.setChild(FixedRowAccessible::childIndex(this, index.row(), index.column()));
    accessibilityUpdate(&event);
}

void FixedRowView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // Without focus nothing is announced; focusInEvent announces the current cell when focus
    // comes.
    if (hasFocus())
        announceCell(QAccessible::Focus, current);
}

void FixedRowView::focusInEvent(QFocusEvent *event)
{
    // The current index is kept to see whether gaining focus changed it, as currentChanged then
    // announced it.
    const QModelIndex before = currentIndex();
    QAbstractItemView::focusInEvent(event);
    // A current cell set on the way in has been announced already.
    if (currentIndex() == before)
        announceCell(QAccessible::Focus, before);
}

void FixedRowView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    // The first cell of each change, as the stock views tell it.
    if (!deselected.isEmpty())
        announceCell(QAccessible::SelectionRemove, deselected.first().topLeft());
    if (!selected.isEmpty())
        announceCell(QAccessible::SelectionAdd, selected.first().topLeft());
}

void FixedRowView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // Only the first or last row sets m_listWidth, so a change touching neither is skipped, as are
    // all while the header shows.
    if (m_header->isHidden() && (topLeft.row() == 0 || bottomRight.row() == rowCount() - 1)
        && topLeft.parent() == rootIndex()) {
        m_listWidthStale = true;
        scheduleGeometries();
    }
}

bool FixedRowView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // Leaving the viewport clears the hover; otherwise the row under the pointer, -1 below the
        // last row.
        const int row =
            event->type() == QEvent::HoverLeave ? -1 : rowAt(static_cast<QHoverEvent *>(event)->position().toPoint().y());
        // Only the row left and the row entered are repainted, and only when the row changes.
        if (row != m_hoverRow) {
            if (m_hoverRow >= 0)
                viewport()->update(rowRect(m_hoverRow));
            m_hoverRow = row;
            if (row >= 0)
                viewport()->update(rowRect(row));
        }
        break;
    }
    default:
        break;
    }
    // The item view still handles every hover event.
    return QAbstractItemView::viewportEvent(event);
}

bool FixedRowView::event(QEvent *event)
{
    // The style (a style sheet's padding, say) comes with the polish when
    // the view is first shown: the rows are measured again under it.
    if (event->type() == QEvent::Polish) {
        // Marked before the item view handles the polish, so the first measuring uses the new
        // style.
        m_rowHeight = -1;
        m_listWidthStale = true;
        scheduleGeometries();
    }
    return QAbstractItemView::event(event);
}

void FixedRowView::changeEvent(QEvent *event)
{
    // Both change the text's size or a delegate's padding, and so the row height and list width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowHeight = -1;
        m_listWidthStale = true;
        scheduleGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void FixedRowView::paintEvent(QPaintEvent *event)
{
    // Without a model nothing is drawn; the viewport keeps the background painted for it.
    if (!model())
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int rows = rowCount();
    const int height = rowHeight();
    // The rows meeting the dirty rect; first exceeds last when the rect lies below the last row or
    // there are no rows.
    const int first = qMax(0, (area.top() + verticalOffset()) / height);
    const int last = qMin(rows - 1, (area.bottom() + verticalOffset()) / height);
    if (first > last)
        return;

    // The columns in sight, left to right.
    QList<int> columns;
    if (m_header->isHidden()) {
        if (columnCount() > 0)
            columns << 0;
    } else {
        // Visual order gives left to right; logical indices are kept, as the model and header take
        // them. Columns wholly outside the dirty rect are skipped.
        for (int visual = 0; visual < m_header->count(); ++visual) {
            const int logical = m_header->logicalIndex(visual);
            if (m_header->isSectionHidden(logical))
                continue;
            const int x = columnX(logical);
            if (x + columnSpan(logical) > area.left() && x <= area.right())
                columns << logical;
        }
    }

    QStyleOptionViewItem base;
    initViewItemOption(&base);
    // A whole row is selected as one, so the cells show it whole.
    if (selectionBehavior() == SelectRows)
        base.showDecorationSelected = true;
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();
    QItemSelectionModel *selection = selectionModel();
    for (int row = first; row <= last; ++row) {
        QStyleOptionViewItem rowOption = base;
        rowOption.rect = rowRect(row);
        // Stripes follow the row number, so they stay with their rows while scrolling.
        if (alternatingRowColors() && (row & 1))
            rowOption.features |= QStyleOptionViewItem::Alternate;
        if (row == m_hoverRow)
            rowOption.state |= QStyle::State_MouseOver;

        for (int c = 0; c < columns.size(); ++c) {
            const int column = columns.at(c);
            const QModelIndex index = model()->index(row, column, rootIndex());
            QStyleOptionViewItem option = rowOption;
            option.rect = QRect(columnX(column), rowOption.rect.top(), columnSpan(column), height);
            // A disabled item is drawn as such while the view stays enabled.
            if (!(model()->flags(index) & Qt::ItemIsEnabled))
                option.state &= ~QStyle::State_Enabled;
            // The cell's share of the row's background (the alternate
            // colour); the delegate draws the rest, the selection included.
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            if (selection && selection->isSelected(index))
                option.state |= QStyle::State_Selected;
            // The cell's own focus is drawn only while the focus frame is not drawn around the
            // whole row.
            if (focus && index == current && !m_rowFocus)
                option.state |= QStyle::State_HasFocus;
            // The style joins the cells of one row by where each stands among the columns drawn.
            option.viewItemPosition = columns.size() == 1 ? QStyleOptionViewItem::OnlyOne
                                      : c == 0             ? QStyleOptionViewItem::Beginning
                                      : c == columns.size() - 1 ? QStyleOptionViewItem::End
                                                                : QStyleOptionViewItem::Middle;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }

        // The focus frame around the whole current row.
        if (m_rowFocus && focus && current.row() == row && current.parent() == rootIndex()) {
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(base);
            frame.state |= QStyle::State_KeyboardFocusChange;
            const QPalette::ColorGroup group = (base.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
            // The frame's background colour is the one behind it: the highlight when the current
            // row is selected.
            frame.backgroundColor =
                base.palette.color(group, selection && selection->isSelected(current) ? QPalette::Highlight : QPalette::Window);
            // From column 0's left edge to the header's end, or across the single column when the
            // header is hidden.
            const int x = m_header->isHidden() ? 0 : m_header->sectionPosition(0);
            const int width = m_header->isHidden() ? columnSpan(0) : m_header->length() - x;
            // Mirrored for a right-to-left layout.
            frame.rect = style()->visualRect(layoutDirection(), viewport()->rect(),
                                             QRect(x - horizontalOffset(), rowOption.rect.top(), width, height));
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter);
        }
    }
}

} // namespace platform
