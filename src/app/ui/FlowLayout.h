#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new row when the next one
// does not fit, so a bar of commands wraps on a narrow screen instead of
// being cut off. A trailing item stands at the right end of its row.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    void addTrailingWidget(QWidget *widget);

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        bool trailing;
    };

    int gap() const;
    // Places the items in rect (when apply) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<Entry> m_entries;
};
