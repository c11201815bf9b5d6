#include "lists/ListLines.h"

#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "lists/RecordBytes.h"

#include <algorithm>
#include <iterator>

namespace ListLines {

namespace {

constexpr int MaxPieces = 16;

int literalLength(const char16_t *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

const LinePiece kCustomerLine[] = {
    {nullptr, CustomerRecord::Cliente, 26},
    {u"  Tel. ", -1, 0},
    {nullptr, CustomerRecord::Recapito, 15},
    {u"  Servizi: ", -1, 0},
    {nullptr, CustomerRecord::Servizi, 30},
    {u"  Citt\u00E0: ", -1, 0},
    {nullptr, CustomerRecord::ComuneRes, 26},
    {u"  ", -1, 0},
    {nullptr, CustomerRecord::Note, -1},
};

const LinePiece kRecontactLine[] = {
    {nullptr, CustomerRecord::Cliente, 26},
    {u"  Tel. ", -1, 0},
    {nullptr, CustomerRecord::Recapito, 15},
    {u"  Servizi: ", -1, 0},
    {nullptr, CustomerRecord::Servizi, 30},
    {u"  Citt\u00E0: ", -1, 0},
    {nullptr, CustomerRecord::ComuneRes, 26},
    {u"  ", -1, 0},
    {nullptr, CustomerRecord::Questioni, -1},
};

const LinePiece kRegisterLine[] = {
    {u"Data: ", -1, 0},
    {nullptr, RegisterRecord::Data, 10},
    {u"  Cod. ", -1, 0},
    {nullptr, RegisterRecord::Codice, 26},
    {u"  ", -1, 0},
    {nullptr, RegisterRecord::Servizi, 45},
    {u"  Cliente: ", -1, 0},
    {nullptr, RegisterRecord::Cliente, 30},
    {u"  Tot. \u20AC ", -1, 0},
    {nullptr, RegisterRecord::Dovuto, -1},
};

} // namespace

QString build(const RecordLayout &layout, const QByteArray &record, const LinePiece *pieces,
              int count)
{
    Q_ASSERT(count <= MaxPieces);
    RecordBytes::Field fields[MaxPieces];
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const LinePiece &piece = pieces[i];
        if (piece.literal) {
            total += literalLength(piece.literal);
            continue;
        }
        fields[i] = RecordBytes::field(layout, record, piece.field);
        total += piece.width < 0 ? fields[i].size : piece.width;
    }

    QString line(total, Qt::Uninitialized);
    QChar *out = line.data();
    for (int i = 0; i < count; ++i) {
        const LinePiece &piece = pieces[i];
        if (piece.literal) {
            for (const char16_t *c = piece.literal; *c; ++c)
                *out++ = QChar(*c);
            continue;
        }
        const int shown = piece.width < 0 ? fields[i].size : qMin(fields[i].size, piece.width);
        for (int k = 0; k < shown; ++k)
            *out++ = RecordBytes::decode(fields[i].data[k]);
        for (int k = shown; k < piece.width; ++k)
            *out++ = QLatin1Char(' ');
    }
    return line;
}

QString customerLine(const QByteArray &record)
{
    return build(CustomerRecord::layout(), record, kCustomerLine, int(std::size(kCustomerLine)));
}

QString recontactLine(const QByteArray &record)
{
    return build(CustomerRecord::layout(), record, kRecontactLine, int(std::size(kRecontactLine)));
}

QString registerLine(const QByteArray &record)
{
    return build(RegisterRecord::layout(), record, kRegisterLine, int(std::size(kRegisterLine)));
}

bool lessThan(const QString &a, const QString &b)
{
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        if (ca >= u'a' && ca <= u'z')
            ca -= 32;
        if (cb >= u'a' && cb <= u'z')
            cb -= 32;
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

void sort(std::vector<ListEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ListEntry &x, const ListEntry &y) {
        return lessThan(x.line, y.line);
    });
}

} // namespace ListLines
