#pragma once

#include "lists/ListLines.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class ListModel;
namespace Report {
class Template;
}

// What the four list windows share: the result panel with its list of
// fixed-width lines, "Trova" to walk it, "Stampa" to print it, a
// double-click to open the card a line came from, and "Chiudi".
// Each window is a fresh modal instance created by its opener.
class ListWindow : public QDialog {
    Q_OBJECT
public:

    QWidget *panContainer = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QListView *lstRecords = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnChiudi = nullptr;
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLabel *lblRigo03 = nullptr;
    // The count line; only in the search windows.
    QLabel *lblTrovate = nullptr;

    ListModel *model() const { return m_model; }
    // The texts of the list in the order it shows them.
    QStringList lines() const;
    // The selected line, or -1.
    int selectedRow() const;
    void selectRow(int row);
    // The list printout filled with the title and the lines (and what a
    // window adds after them), as "Stampa" prints it.
    Report::Template printout() const;
    // The lines the printout holds: the list's lines, unless a window adds
    // its own after them.
    virtual QStringList printLines() const;

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void lstRecordsDblClick();

protected:
    // Search windows: find key, Trova, list, Stampa, Chiudi, with a count
    // line. List windows: find key, list, Stampa, Trova, Chiudi.
    enum class Kind { Search, List };

    ListWindow(const QString &name, const QString &caption, const QString &printTitle, Kind kind,
               QWidget *parent);

    // The last find key of the window class, shared by its instances.
    virtual QString &lastFindKey() = 0;
    // Reads record n of the window's archive and shows it where the
    // window's opener wants it; throws ArchiveError when it cannot be read.
    virtual void openCard(qint64 record) = 0;
    // When shown: the last find key and txtTrova are emptied.
    virtual void formShow();
    // When closed: the list is emptied.
    virtual void formClose();

    // A bold line at the foot of the list, left of the buttons.
    QLabel *addFootLine(const QString &name);

    // Puts the lines into the list in one go. A complete list also gets its
    // item width (long lines scroll sideways) and its scroll bars.
    void fillList(std::vector<ListEntry> entries, bool complete);

    // Where the panels stand, all in the same place.
    QGridLayout *panels() const { return m_panels; }
    void finishTabOrder(const QList<QWidget *> &order);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPushButton *makeButton(const QString &name, const QString &text);
    QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent = nullptr);

private:
    void buildContainer(Kind kind);

    ListModel *m_model = nullptr;
    QString m_printTitle;
    QHBoxLayout *m_foot = nullptr;
    int m_footLines = 0;
    QGridLayout *m_panels = nullptr;
};
