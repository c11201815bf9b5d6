/*
 * Qt layout that keeps its items with a trailing flag, wraps them into rows and reports a height
 * for every width. setGeometry and heightForWidth both go through arrange, so the placement and
 * the height Qt reserves agree. Ordinary items run from the left of a row, and trailing ones are
 * packed from the right.
 */
#include "app/ui/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent)
    : QLayout(parent)
{
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, widget items included, so each one is deleted here.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_entries.append({item, false});
}

void FlowLayout::addTrailingWidget(QWidget *widget)
{
    addChildWidget(widget);
    // The widget is wrapped by hand because addWidget would go through addItem and lose the
    // trailing flag.
    m_entries.append({new QWidgetItem(widget), true});
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_entries.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // The layout never stretches, so items always keep their size hints.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int FlowLayout::gap() const
{
    // A spacing below zero means it is unset, and 4 pixels are used instead.
    return spacing() >= 0 ? spacing() : 4;
}

// The widest item alone on its row.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const Entry &e : m_entries)
        size = size.expandedTo(e.item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Everything on one row.
QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const Entry &e : m_entries) {
        if (e.item->isEmpty())
            continue;
        const QSize hint = e.item->sizeHint();
        width += (width > 0 ? gap() : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int space = gap();

    // Rows of visible items, each as wide as the area allows (at least one item).
    QList<QList<const Entry *>> rows;
    int used = 0;
    for (const Entry &e : m_entries) {
        if (e.item->isEmpty())
            continue;
        const int width = e.item->sizeHint().width();
        // A new row starts when the next item would overflow, unless the current row is still
        // empty. An item wider than the area therefore gets a row of its own. For example, with a
        // width of 100, a gap of 4 and items of 60 and 50, 60+4+50=114 exceeds 100, so the 50
        // opens the second row.
        if (rows.isEmpty() || (used > 0 && used + space + width > area.width())) {
            rows.append(QList<const Entry *>());
            used = 0;
        }
        used += (used > 0 ? space : 0) + width;
        rows.last().append(&e);
    }

    int y = area.top();
    for (const QList<const Entry *> &row : rows) {
        int height = 0;
        for (const Entry *e : row)
            height = qMax(height, e->item->sizeHint().height());
        if (apply) {
            int left = area.left();
            for (const Entry *e : row) {
                if (e->trailing)
                    continue;
                const QSize hint = e->item->sizeHint();
                // An item shorter than its row is centred vertically in it.
                e->item->setGeometry(QRect(QPoint(left, y + (height - hint.height()) / 2), hint));
                left += hint.width() + space;
            }
            int right = area.right() + 1;
            // Trailing items are walked backwards, so the last one sits at the right edge and the
            // earlier ones line up to its left.
            for (int i = int(row.size()) - 1; i >= 0; --i) {
                if (!row[i]->trailing)
                    continue;
                const QSize hint = row[i]->item->sizeHint();
                right -= hint.width();
                row[i]->item->setGeometry(QRect(QPoint(right, y + (height - hint.height()) / 2), hint));
                right -= space;
            }
        }
        y += height + space;
    }
    // Removes the gap added after the last row. With no rows, the height is just the margins.
    if (!rows.isEmpty())
        y -= space;
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}
