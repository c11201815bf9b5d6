#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A record of an archive file: length-prefixed short strings of fixed
// capacity, one after the other with no gaps. Field i occupies one length
// byte and then capacity bytes; the bytes after the text carry no meaning.
struct FieldSpec {
    const char *name;
    int capacity;
};

class RecordLayout {
public:
    RecordLayout(std::initializer_list<FieldSpec> fields);

    int fieldCount() const { return int(m_fields.size()); }
    int recordSize() const { return m_size; }
    int offset(int field) const { return m_offsets[field]; }
    int capacity(int field) const { return m_fields[field].capacity; }
    const char *name(int field) const { return m_fields[field].name; }
    int indexOf(const QString &name) const;

    // Each value trimmed, converted to Windows-1252 and cut to its field.
    QByteArray encode(const QStringList &values) const;
    // True when the value, as encode stores it, needs no cut.
    bool fits(int field, const QString &value) const;
    // Each field converted back and trimmed. A length byte larger than the
    // capacity (a damaged file) reads no more than the capacity.
    QStringList decode(const QByteArray &record) const;
    QString decodeField(const QByteArray &record, int field) const;

private:
    std::vector<FieldSpec> m_fields;
    std::vector<int> m_offsets;
    int m_size = 0;
};

// The two flag texts stored in both archives.
namespace Flag {
inline const QString Yes = QStringLiteral("S\u00EC");
inline const QString No = QStringLiteral("No");
inline QString fromChecked(bool checked) { return checked ? Yes : No; }
} // namespace Flag
