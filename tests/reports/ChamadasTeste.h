#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <utility>

// A call row of the report tests.
struct LinhaTeste {
    qint32 codigo;
    int tipo;
    int categoria;
    int tronco;
    int ramal;
    int ramalA;
    QString numero;
    int ddd;
    int senha;
    QDate data;
    QTime hora;
    qint64 duracao = 60;
    int tarifa = -1;
    double custo = 0;
    QString ramalLog = {};
    QString ramalALog = {};
    QString destino = {};
};

// Creates CHAMADAS on the open database and puts the rows in.
void GravaChamadas(const QList<LinhaTeste>& Linhas);
// Creates DEPARTAMENTOS and RAMAIS_DEPTO with the departments (code, name)
// and the extensions of each (extension, department code).
void GravaDepartamentos(const QList<std::pair<int, QString>>& Departamentos, const QList<std::pair<int, int>>& Ramais);

// The text of a PDF file (pdftotext -layout); empty when it cannot be read.
QString TextoPdf(const QString& Arquivo);
// The same with ligatures as their letters and every run of blanks as one.
QString TextoPdfSimples(const QString& Arquivo);
// The page count of a PDF file (pdfinfo); -1 when it cannot be read.
int PaginasPdf(const QString& Arquivo);
// The first page's size as pdfinfo names it ("792 x 612 pts (letter)").
QString PapelPdf(const QString& Arquivo);
// The cells of a spreadsheet's first sheet, a row a line: "A=s:text" for a
// text, "B=n:1.52[0.00" horas"]" for a number with its format's code.
QString CelulasPlanilha(const QString& Arquivo);
