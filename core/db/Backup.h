#pragma once
#include <QString>

class QObject;

// Database backups.

// By the setting TipoBackup (1 every 30 days, 2 every 7, 3 every day, other
// values never): a backup when the last one is that old.
void VerificaBackup();
// A folder "Backup_" + time stamp under PastaBackup (or, when that is empty,
// under the folder that holds the program's data) with every file of the
// database folder. The database itself is copied as a consistent snapshot:
// SQLite through its own copy, a server through its dump program. False, with
// the failures shown, when anything could not be copied; UltimoBackup then
// stays.
bool EfetuaBackup();
// The check of VerificaBackup a second from now and then hourly, as long as
// Dono lives; its failures wait for the next hour.
void IniciaVerificacaoBackup(QObject& Dono);
