/*
 * Sets the program folder to a fresh temporary directory for the object's lifetime, and reads or
 * writes whole files there.
 */
#include "TestFolder.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>

TestFolder::TestFolder()
{
    ProgramFolder::set(m_dir.path());
}

QString TestFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
