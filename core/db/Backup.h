#pragma once
#include <QString>
#include <QStringList>

class QObject;

// Database backups.

// By the setting TipoBackup (1 every 30 days, 2 every 7, 3 every day, other
// values never): a backup when the last one is that old.
void VerificaBackup();
// What one backup did: the folder it made (or meant to make) and, when
// anything could not be copied, each failure with its reason.
struct TResultadoBackup {
    QString Pasta;
    QStringList Falhas;
    bool Ok() const { return Falhas.isEmpty(); }
};

// A folder "Backup_" + time stamp under Destino (or, when that is empty, under
// the installation folder or else the folder that holds the program's data)
// with every file of the database folder, each with its permissions. The
// database itself is copied as a consistent snapshot: SQLite through its own
// copy, a server through its dump program. The folder is filled under a
// hidden name and takes its own only once whole: a backup that fails leaves
// nothing behind. Shows nothing; UltimoBackup moves only when everything was
// copied.
TResultadoBackup EfetuaBackup(const QString& Destino);
// The same under the saved PastaBackup, the failures shown in one box.
bool EfetuaBackup();
// The check of VerificaBackup a second from now and then hourly, as long as
// Dono lives; its failures wait for the next hour.
void IniciaVerificacaoBackup(QObject& Dono);
