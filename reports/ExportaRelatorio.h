#pragma once
#include "reports/Relatorio.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The files a report is saved as. Each throws VekError when the file cannot
// be written and then leaves no half-written file behind.

enum class TFormatoExportacao { Texto, Csv, Html, Planilha, Pdf, Rtf, Png, Svg, Relatorio };

struct TInfoFormato {
    TFormatoExportacao Formato;
    QString Filtro;      // "Arquivo PDF (*.pdf)"
    QString Extensao;    // "pdf"
};

// The formats the preview's save dialog offers for a layout's set, the saved
// report first.
QList<TInfoFormato> FormatosDoLayout(TExportacoes Conjunto);

// The format a name typed in the save dialog is written in: its extension's
// when that is one of Formatos ("lista.pdf" whatever type the list shows),
// else the chosen one's, whose extension the name then gets ("lista.v2" gives
// "lista.v2.pdf"). The extension of a type not in Formatos throws VekError.
TInfoFormato FormatoDoNome(const QList<TInfoFormato>& Formatos, qsizetype Escolhido, QString& Nome);

// What a saved report (its pages, not its rows) can be saved as: the file
// itself and a web page of its pages.
QList<TInfoFormato> FormatosDoRelatorioSalvo();
class TLePaginas;
// The pages as one HTML page, each an SVG picture whose texts stay text.
void ExportaPaginasHtml(TLePaginas& Paginas, const QString& Arquivo);

// The value a spreadsheet stores for a text of a typed column: the number,
// the amount, the date as days from 30/12/1899, the time or duration as a
// fraction of a day. None for a text column or a text that is no such value.
std::optional<double> ValorPlanilha(TTipoColuna Tipo, const QString& Texto);

// Answers the page count for paged formats, 0 for data formats. Pictures
// (PNG, SVG) go one file a page: the first as named, the next ones with
// "-2", "-3" ... before the extension. The saved report is signed with the
// installation's key (ChaveRelatorios.h).
int ExportaRelatorio(const TRelatorio& Relatorio, TFormatoExportacao Formato, const QString& Arquivo,
                     const QDateTime& Impressao);
// The saved report signed with Chave; the page count.
int GravaRelatorioAssinado(const TRelatorio& Relatorio, const QString& Arquivo, const QDateTime& Impressao,
                           const QByteArray& Chave);
