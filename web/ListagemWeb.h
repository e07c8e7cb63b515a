#pragma once
#include "web/ItensWeb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

struct TRequisicaoWeb;

// What the listing screens share: the page a form asks for, the value lines
// that fill its grid, the lines after the rows, the ticked rows to delete and
// how calls name their extensions and numbers.

// Rows a page may ask for: more are refused, not read.
constexpr int MaxLinhasPaginaWeb = 500;

// NUM_LINHAS (required, 1 to MaxLinhasPaginaWeb) and PAGINA (0 when empty).
struct TPaginaWeb {
    int Linhas = 0;
    int Pagina = 0;
    qint64 Inicio() const { return qint64(Pagina) * Linhas; }
};
// VekError naming the text that is no number or is out of range.
TPaginaWeb LePaginaWeb(const TItensWeb& Itens);

// A screen's answer: the lines Gera makes, in the page that replaces the
// reply or (NaFrente) goes in front of the user check's page. A failure is
// raised again with Erro in front of its message.
void RespondeTelaWeb(TRequisicaoWeb& Requisicao, const QString& Erro, bool NaFrente,
                     const std::function<void(QStringList&)>& Gera);

// The rows the WHERE text selects from a table, its values bound by name,
// through the request's kept counts.
qint64 ContaLinhasWeb(const TRequisicaoWeb& Requisicao, const QString& Tabela, const QString& Where,
                      const QVariantMap& Valores);

// "lkForm.<Campo>.value = \"<Texto>\";", the text escaped.
QString LinhaValorWeb(const QString& Campo, const QString& Texto);
// The same line put at the end of Destino, for the field Campo + Indice
// ("eCodigo" and "3"): a page's grid goes into one text, with no text per line.
void AcrescentaLinhaValorWeb(QString& Destino, QLatin1StringView Campo, QStringView Indice, QStringView Texto);

// The lines after a page's Listadas rows: PAGINA, TOTAL and eTotal "Total:
// <Total> <Texto> - Exibindo de <first> a <last>" (the last never past the
// total). None when the page listed no row: the grid's clearing empties the
// total.
QStringList RodapeListagemWeb(const TPaginaWeb& Pagina, qint64 Total, const QString& Texto, int Listadas);

// The codes of the ticked rows (ckbApagarI with a non-empty eCodigoI), every
// one checked as a positive integer before any is used. VekError otherwise.
QList<qint32> CodigosMarcadosWeb(const TItensWeb& Itens, const TPaginaWeb& Pagina);

// Deletes the ticked rows with Apaga (true: the row went), forgets the
// table's kept counts, lists the page again with Relista and ends with the
// alert of AlertaApagadosWeb.
void ApagaMarcadosWeb(const TRequisicaoWeb& Requisicao, const QString& Tabela, const std::function<bool(qint32)>& Apaga,
                      const QString& NenhumSelecionado, const std::function<void()>& Relista, QStringList& Linhas);

// The alert after a deletion: done when any row went, else the "none
// selected" text (also when the ticked rows could not be deleted).
QString AlertaApagadosWeb(int Apagados, const QString& NenhumSelecionado);

// "0" to "3" of rbtnPeriodo (today, week, month, range) as an integer; any
// other text 0.
int PeriodoWeb(const TItensWeb& Itens);

// The index of a typed extension or group number of the PBX's numbering;
// -1 when it names none.
int RamalFisicoOuNada(const QString& Texto);

// An extension: its user's name with Nomes when it has one, else its number;
// an invalid extension shows the logical number stored with the call.
QString TextoRamalWeb(quint16 Ramal, const QString& Logico, bool Nomes);
// Types whose number may be an extension: internal, unanswered, consultation
// and voice mail.
bool TipoInternoWeb(quint8 Tipo);
// A call's number: for internal types an extension's number names it like
// TextoRamalWeb; else, with Nomes, the contact's name when one has it.
QString TextoNumeroWeb(quint8 Tipo, const QString& Numero, bool Nomes);
