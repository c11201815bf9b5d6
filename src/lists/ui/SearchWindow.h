#pragma once

#include "lists/ListSearch.h"
#include "lists/ui/ListWindow.h"

#include <array>

class RecordLayout;

// One filter edit of a search window: the control is "txt" + name, its
// caption "lblCampoNN", its focus frame "eff" + name; field is the record
// field it is matched against, after prepare (if any) has turned the typed
// text into the form the field is stored in.
struct SearchField {
    const char *name;
    const char *label;
    int field;
    QString (*prepare)(const QString &typed) = nullptr;
};

// The two search windows: a filter panel of ten edits, shown first, and
// the result panel, which replaces it for good after "Cerca".
class SearchWindow : public ListWindow {
    Q_OBJECT
public:
    static constexpr int FilterCount = 10;

    QWidget *panAvvio = nullptr;
    std::array<QLineEdit *, FilterCount> filterEdits{};
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnCerca = nullptr;
    QLabel *lblRigo04 = nullptr;
    QLabel *lblRigo05 = nullptr;
    QLabel *lblRigo06 = nullptr;
    QLabel *lblAttendere = nullptr;
    // Number of filters in use.
    QLabel *lblConta = nullptr;
    // The CallerMarker written by the opener.
    QLabel *lblMemory = nullptr;

    static const QString CountText; // "Il presente riepilogo contiene %1 schede."

public slots:
    void btnCercaClick();
    void btnAnnullaClick();

protected:
    SearchWindow(const QString &name, const QString &caption, const QString &printTitle,
                 const std::array<SearchField, FilterCount> &filters, const QString &archive,
                 const RecordLayout &layout, ListSearch::LineBuilder line, bool sorted,
                 QWidget *parent);

    // Also focuses the first filter.
    void formShow() override;
    // Also hides lblAttendere.
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilterPanel(const std::array<SearchField, FilterCount> &filters);

    std::array<SearchField, FilterCount> m_filters{};
    QString m_archive;
    const RecordLayout &m_layout;
    ListSearch::LineBuilder m_line;
    bool m_sorted;
};
