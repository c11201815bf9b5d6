#pragma once

#include "import/TableReader.h"

#include <QXmlStreamReader>
#include <memory>
#include <vector>

class QuaZip;
class QuaZipFile;

// The first sheet of an .xlsx (Office Open XML) or .ods (OpenDocument)
// workbook: both are a zip of XML files, read here with QuaZip and streamed
// with QXmlStreamReader. Texts come as they are (shared strings, inline
// strings, rich text joined), numbers with "," before the decimals and no
// thousands separators, dates as "dd/mm/yyyy", true/false as "Sì"/"No".
// A damaged entry (a read error of the zip mid-way) ends reading with an
// error, never a wait for more data.
class WorkbookReader : public TableReader {
public:
    ~WorkbookReader() override;

    // Null with *error set when the zip is not a workbook or is damaged.
    static std::unique_ptr<WorkbookReader> open(const QString &path, QString *error);

    bool next(QStringList &row) override;
    int progress() const override;

    // A number as a cell shows it in Italian: "1234,5", "12".
    static QString numberText(const QString &xmlNumber);
    // A serial day of the 1900 date system as "dd/mm/yyyy"; empty when out
    // of range.
    static QString serialDate(double serial);
    // "2022-03-05" or "2022-03-05T10:00:00" as "05/03/2022"; empty when not
    // a date.
    static QString isoDate(const QString &text);

private:
    enum class Kind { Xlsx, Ods };
    WorkbookReader();

    bool startXlsx(QString *error);
    bool startOds(QString *error);
    bool openEntry(const QString &name);
    bool nextXlsx(QStringList &row);
    bool nextOds(QStringList &row);
    QString xlsxCell(const QString &type, int style);
    QString odsCell();
    bool xmlFailed();

    Kind m_kind = Kind::Xlsx;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QuaZipFile> m_entry;
    qint64 m_entrySize = 0;
    QXmlStreamReader m_xml;
    std::vector<QString> m_sharedStrings;
    std::vector<bool> m_dateStyles;
    // An .ods row repeated: what is still to be given out.
    QStringList m_repeatedRow;
    qint64 m_repeatsLeft = 0;
    qint64 m_rowsGiven = 0;
    bool m_done = false;
};
