#pragma once
#include <QString>
#include <QtGlobal>

// The rules of the options window apart from its controls.
namespace Opcoes {

// Screen-pop boxes: "Ao retirar telefone do gancho:" items 0-3 stand for
// codes 1, 4, 5, 6; "Ao efetuar acesso c/ senha:" items 0-1 for 2, 6; the
// call boxes' items are the codes themselves, no selection saving 255.
int IndiceGancho(quint8 Codigo);
quint8 CodigoGancho(int Indice);
int IndiceAcesso(quint8 Codigo);
quint8 CodigoAcesso(int Indice);
int IndiceChamada(quint8 Codigo);
quint8 CodigoChamada(int Indice);

// The screen-pop choices the window refuses. Items are combo indexes (-1 no
// selection); a refused choice is corrected (Externa/Gancho emptied, Interna
// set to "Agenda") and the answer is true.
bool VerificaOpcoes(int& Externa, int& Interna, int& Gancho);
inline const QString MsgOpcaoRecusada = QStringLiteral("Esse usuário não pode executar essa ação!");

// "0,4Mb/min" ... of a recording quality 0-3.
QString TamanhoGravacao(int Qualidade);
inline const QString AvisoQualidade = QStringLiteral(
    "A gravação nesta qualidade \"somente\" é recomendada  para computadores de alta performance, e com grande "
    "capacidade de armazenamento, ou para pequenas gravações!");

// The database folder typed: empty when it is a full path, there yet or not
// (the next start asks for a folder that is not there); otherwise the
// problem. The settings take no other: the next start would drop it, and
// until then files would go to the folder the program was started from.
QString ValidaBaseDados(const QString& BaseDados);

// "&Restaurar": the checks in order; empty when the restore may be asked.
QString VerificaRestauracao(const QString& BaseDados, const QString& PastaRestauracao);
inline const QString PerguntaRestauracao = QStringLiteral("Deseja realmente efetuar a restauração da cópia de backup?");

// Restores a backup into the database folder without writing over the open
// database: the caller has closed it; the backup's files are copied into a
// temporary folder beside it; the folder's current files are moved aside into
// "<folder>-anterior-<stamp>" beside it; then the copies take their place.
// False (with the current files back in place) when anything failed; Erro
// says what. Anterior receives the folder holding the previous files.
bool RestauraBackup(const QString& BaseDados, const QString& PastaRestauracao, QString& Anterior, QString& Erro);

}
