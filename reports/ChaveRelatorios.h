#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The keys that sign the pages of saved reports. A page is played only when
// its signature holds: Qt's reader of recorded pages trusts what it reads, and
// a damaged or forged page could crash the program.
//
// A report saved to the disks is signed with the installation's key, kept in
// the database (table CHAVESRELATORIOS, NUMERO 0), where every station of the
// installation and a reinstall find it; a file signed by any other key is
// refused. Earlier versions kept a key in each user's settings
// ("\SOFTWARE\Norlit\Vek\Relatorios", "Chave"): each station brings its own in
// beside the installation's (NUMERO 1 and up), so the reports saved with it
// open at every station; such a key only opens, it never signs.

struct TChavesRelatorios {
    QByteArray Assina;           // the installation's key
    QList<QByteArray> Aceitas;   // every key a page may be signed with, Assina first
};

// Makes the table and the installation's key when they are not there yet, and
// brings in the key the settings file holds (Vek's own file when none is
// named), never replacing a key that is there. Runs serialised between
// stations. Throws VekError.
void AtualizaChavesRelatorios(const QString& ArquivoConfiguracoes = {});

// The installation's keys, brought up to date first on each opening of the
// database. Throws VekError when the database is not open.
TChavesRelatorios ChavesDaInstalacao();

// A key made at random and kept nowhere: for pages only their writer reads
// back (the preview's own file).
QByteArray NovaChaveRelatorio();
